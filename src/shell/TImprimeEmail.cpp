/*
 * Lays out one internal message as a printed page, fed by a query on its INDICE. The constructor
 * builds the query and the bands once; setINDICE then selects the message, and the dataset is
 * closed after printing. Calling setINDICE before each printing lets the same object serve for
 * many messages.
 */
#include "shell/TImprimeEmail.h"

#include "shell/TextoCarta.h"

TImprimeEmail::TImprimeEmail(Transaction &tr, TDados *dados) : Carta(tr), m_fonte(Carta), m_mobilia(*this, dados)
{
    Carta.setObjectName(QStringLiteral("Carta"));
    // USUARIOS is joined twice, once for the sender and once for the recipient. The left joins
    // keep the message when either code has no user row; that name is then null.
    Carta.setSelectSql(QStringLiteral("SELECT Carta.INDICE, Carta.DE, Carta.PARA, Carta.ASSUNTO, Carta.MENSAGEM, "
                                      "Carta.DATA1, De.A_NOME AS NOMEDE, Para.A_NOME AS NOMEPARA\n"
                                      "FROM CARTA Carta\n"
                                      "LEFT JOIN USUARIOS De ON (De.CODIGO = Carta.DE)\n"
                                      "LEFT JOIN USUARIOS Para ON (Para.CODIGO = Carta.PARA)\n"
                                      "WHERE Carta.INDICE = :INDICE"));
    Carta.setReadOnly(true);
    Carta.addField(QStringLiteral("DATA1")).setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));

    title = QStringLiteral("EMAIL INTERNO");
    m_mobilia.Titulo(QStringLiteral("EMAIL INTERNO"), MobiliaRelatorio::LinhaData::Nenhuma);
    // Values start at 26, just right of the 25 wide labels, and take the rest: a content width of
    // 190 leaves 164.
    const double largura = page.contentRect().width();
    ReportBand &corpo = detail(&m_fonte, 40).band();
    corpo.label(QStringLiteral("De........:"), {0, 2, 25, 5}).bold();
    corpo.field(QStringLiteral("NOMEDE"), {26, 2, largura - 26, 5});
    corpo.label(QStringLiteral("Para.....:"), {0, 8, 25, 5}).bold();
    corpo.field(QStringLiteral("NOMEPARA"), {26, 8, largura - 26, 5});
    corpo.label(QStringLiteral("Data:"), {0, 14, 25, 5}).bold();
    corpo.field(QStringLiteral("DATA1"), {26, 14, 60, 5});
    corpo.label(QStringLiteral("Assunto:"), {0, 20, 25, 5}).bold();
    corpo.field(QStringLiteral("ASSUNTO"), {26, 20, largura - 26, 5}).wrap();
    corpo.label(QStringLiteral("Mensagem"), {0, 28, 40, 5}).bold();
    // The body goes through TextoCarta when the band is printed, so the raw MENSAGEM column is not
    // what appears on paper.
    corpo.expression([](const PrintContext &c) { return TextoCarta(c.value(QStringLiteral("MENSAGEM")).toString()); },
                     {0, 34, largura, 5})
        .named(QStringLiteral("Mensagem"))
        .wrap();
    m_mobilia.Rodape(QStringLiteral("TImprimeEmail"), MobiliaRelatorio::CorRodape::CorRelatorio);

    afterPrint = [this](Report &) { Carta.close(); };
}

void TImprimeEmail::setINDICE(int indice)
{
    // Closed before the parameter changes, so that rows of the previous message are not kept for
    // the next printing.
    Carta.close();
    Carta.setParam(QStringLiteral("INDICE"), indice);
}

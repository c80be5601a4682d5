/*
 * Lays out and queries the list of messages for one user and period, in either direction. The
 * constructor fixes the SQL, the bands and the print handlers once; setParametros() then gives the
 * user and the days before a printing. The rows reach the bands through m_fonte, and afterPrint
 * closes the dataset again.
 */
#include "shell/ListaCartas.h"

#include "shell/TextoCarta.h"

ListaCartas::ListaCartas(Transaction &tr, Sentido sentido, TDados *dados)
    : Cartas(tr), m_sentido(sentido), m_fonte(Cartas), m_mobilia(*this, dados)
{
    const bool recebidas = sentido == Sentido::Recebidas;
    Cartas.setObjectName(QStringLiteral("Cartas"));
    // %1 is the column that joins the other user and %2 the one compared with :CODIGO. For
    // received messages the join is on DE and the filter on PARA; for sent ones they swap. The
    // LEFT JOIN keeps a message whose other user has no row in USUARIOS.
    Cartas.setSelectSql(QStringLiteral("SELECT Carta.INDICE, Carta.ASSUNTO, Carta.MENSAGEM, Carta.DATA1, "
                                       "Usuarios.CODIGO AS CODIGOUSUARIO, Usuarios.A_NOME\n"
                                       "FROM CARTA Carta\n"
                                       "LEFT JOIN USUARIOS Usuarios ON (Usuarios.CODIGO = Carta.%1)\n"
                                       "WHERE Carta.%2 = :CODIGO AND Carta.DATA1 >= :data1 AND Carta.DATA1 < :data2\n"
                                       "ORDER BY Carta.DATA1 DESC, Carta.INDICE DESC")
                            .arg(recebidas ? QStringLiteral("DE") : QStringLiteral("PARA"),
                                 recebidas ? QStringLiteral("PARA") : QStringLiteral("DE")));
    Cartas.setReadOnly(true);
    Cartas.addField(QStringLiteral("DATA1")).setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));

    page.orientation = PageOrientation::Landscape;
    title = recebidas ? QStringLiteral("Lista E-mails Recebidos") : QStringLiteral("Lista E-mails Enviados");
    m_mobilia.Titulo(title, MobiliaRelatorio::LinhaData::Periodo);
    const double largura = page.contentRect().width();

    ReportGroup &mensagem = detail(&m_fonte, 6).addGroup(QStringLiteral("INDICE"), 7);
    mensagem.header().label(QStringLiteral("Assunto"), {0, 1, 20, 5}).bold();
    mensagem.header().field(QStringLiteral("ASSUNTO"), {21, 1, largura - 21, 5}).bold();
    ReportBand &linha = detail().band();
    linha.field(QStringLiteral("INDICE"), {0, 0, 18, 5});
    linha.field(QStringLiteral("CODIGOUSUARIO"), {19, 0, 14, 5});
    linha.field(QStringLiteral("A_NOME"), {34, 0, 70, 5});
    linha.field(QStringLiteral("DATA1"), {105, 0, 32, 5});
    linha.expression([](const PrintContext &c) { return TextoCarta(c.value(QStringLiteral("MENSAGEM")).toString()); },
                     {138, 0, largura - 138, 5})
        .wrap();

    ReportBand &fim = summary(8);
    fim.label(QStringLiteral("Valor Total:"), {0, 2, 30, 5}).bold();
    fim.count({31, 2, 25, 5}).named(QStringLiteral("Total")).overRows(detail()).resetting(true);

    ReportBand &rodape = m_mobilia.Rodape(recebidas ? QStringLiteral("TLista_recebidos") : QStringLiteral("TLista_enviados"),
                                          recebidas ? MobiliaRelatorio::CorRodape::Prata
                                                    : MobiliaRelatorio::CorRodape::CorRelatorio);
    if (recebidas) {
        // The received list colours only the user's name in its footer.
        auto anterior = rodape.beforePrint;
        // The handler already on the band is kept and run first, so the colour set here is applied
        // after whatever it does. m_corRelatorio is read when the footer prints, by which time the
        // report's own beforePrint below has filled it.
        rodape.beforePrint = [this, anterior](ReportBand &b, bool &imprime) {
            if (anterior)
                anterior(b, imprime);
            if (ReportElement *nome = b.element(QStringLiteral("NomeUsuario")))
                nome->background = m_corRelatorio;
        };
    }
    beforePrint = [this](Report &) {
        if (m_sentido == Sentido::Recebidas)
            m_corRelatorio = m_mobilia.DadosEmpresa().CorRelatorio;
    };
    afterPrint = [this](Report &) { Cartas.close(); };
}

void ListaCartas::setParametros(int CODIGO, const QDate &data1, const QDate &data2)
{
    // Closed before the parameters change, so the next opening runs the query with the new values.
    Cartas.close();
    Cartas.setParam(QStringLiteral("CODIGO"), CODIGO);
    Cartas.setParam(QStringLiteral("data1"), QDateTime(data1, QTime(0, 0)));
    // The upper limit is the midnight after the last day, and the SQL compares with "<": for a
    // period ending 31/03 it is 01/04 00:00, which takes in a message of 31/03 23:59.
    Cartas.setParam(QStringLiteral("data2"), QDateTime(data2.addDays(1), QTime(0, 0)));
    // In QDate's format the month is "MM", unlike the dataset's display format above.
    const QString formato = QStringLiteral("dd/MM/yyyy");
    if (ReportElement *e = element(QStringLiteral("w_DataInicial")))
        e->text = data1.toString(formato);
    if (ReportElement *e = element(QStringLiteral("w_DataFinal")))
        e->text = data2.toString(formato);
}

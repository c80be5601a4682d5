/*
 * Lays out a one-request form in the constructor: title, a band with date, time and a wrapped
 * text, and a footer, all fed by a query on agenda. Prepara has to run before each output, because
 * it opens the query for the request and fills the text element; the afterPrint handler then
 * closes the query again.
 */
#include "integrations/TFicha_SolManutencao.h"

#include "report/ReportElement.h"

TFicha_SolManutencao::TFicha_SolManutencao(Transaction &trPatrim, TDados *dados)
    : Query1(trPatrim), m_fonte(Query1), m_mobilia(*this, dados)
{
    Query1.setObjectName(QStringLiteral("Query1"));
    Query1.setReadOnly(true);
    Query1.setSelectSql(QStringLiteral("select * from agenda\n"
                                       "where indice = :indice\n"
                                       "order by agenda.indice"));
    Query1.addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Query1.addField(QStringLiteral("HORA")).setDisplayFormat(QStringLiteral("hh:nn"));

    const QString titulo = QStringLiteral("Solicitação de Manutenção");
    title = titulo;
    m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);

    ReportBand &linha = detail(&m_fonte, 30).band();
    linha.label(QStringLiteral("DATA:"), {0, 2, 14, 5}).bold();
    linha.field(QStringLiteral("DATA"), {15, 2, 30, 5}).named(QStringLiteral("w_Data"));
    linha.label(QStringLiteral("HORA:"), {50, 2, 14, 5}).bold();
    linha.field(QStringLiteral("HORA"), {65, 2, 20, 5}).named(QStringLiteral("w_Hora"));
    linha.label(QString(), {0, 10, page.contentRect().width(), 18}).named(QStringLiteral("Memo1")).wrap();

    ReportBand &rodape = m_mobilia.Rodape(QStringLiteral("Ficha_SolManutencao"));
    // A handler already on the footer is kept and run first, since the prefix has to go before
    // whatever text the element holds by then.
    auto anterior = rodape.beforePrint;
    rodape.beforePrint = [anterior](ReportBand &b, bool &imprime) {
        if (anterior)
            anterior(b, imprime);
        if (ReportElement *el = b.element(QStringLiteral("NomeUsuario")))
            el->text = QStringLiteral("Digitador: ") + el->text;
    };
    afterPrint = [this](Report &) { Query1.close(); };
}

void TFicha_SolManutencao::Prepara(qint64 indice, const QString &assunto)
{
    // Closing first makes the reopening read the new request, even if the query was still open
    // from an earlier output.
    Query1.close();
    Query1.setParam(QStringLiteral("indice"), indice);
    Query1.open();
    element(QStringLiteral("Memo1"))->text = assunto;
}

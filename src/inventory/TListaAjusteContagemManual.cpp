/*
 * Prints a count sheet from two independent queries: Cabecalho for the page header and Produtos
 * for the rows. The constructor fixes the layout and the header's SQL, while Prepara supplies the
 * products' SQL with its values, so Prepara has to run before a print. At print time beforePrint
 * resets the numbering, reads the reason and opens both datasets, and afterPrint closes them.
 */
#include "inventory/TListaAjusteContagemManual.h"

#include "inventory/RelatorioAjuste.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

#include <QDateTime>

TListaAjusteContagemManual::TListaAjusteContagemManual(Transaction &trZelva, TDados *dados)
    : Cabecalho(trZelva), Produtos(trZelva), m_tr(trZelva), m_fonte(Produtos), m_mobilia(*this, dados)
{
    Cabecalho.setObjectName(QStringLiteral("Cabecalho"));
    Cabecalho.setReadOnly(true);
    // The inner join returns no row when the cost centre doesn't exist, which blanks the whole
    // header. The left join keeps the row when only the stock's name is missing.
    Cabecalho.setSelectSql(QStringLiteral(
        "SELECT AJUSTE.NUMERO, AJUSTE.DATA, AJUSTE.HORA, AJUSTE.CCUSTO, CCUSTO.A_NOME AS NOMECCUSTO, AJUSTE.STOK, "
        "ESTOQUE.A_NOME AS NOMEESTOQUE FROM AJUSTE\n"
        "INNER JOIN CCUSTO ON (CCUSTO.CCUSTO = AJUSTE.CCUSTO)\n"
        "LEFT JOIN ESTOQUE ON (ESTOQUE.ESTOQUE = AJUSTE.STOK)\n"
        "WHERE AJUSTE.NUMERO = :NUMERO"));
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    title = QStringLiteral("Listagem p/ Contagem");
    m_mobilia.Titulo(title, MobiliaRelatorio::LinhaData::Nenhuma);

    // The adjustment's header: from its own query, so products still print without one.
    ReportBand &cab = pageHeader(18);
    cab.printOnFirstPage = true;
    // Every header value goes through this lambda, which gives a null QVariant when the query is
    // closed or has no row. The captions therefore print with nothing beside them.
    auto valor = [this](const char *campo) { return Cabecalho.active() && !Cabecalho.isEmpty()
                                                        ? Cabecalho.fieldByName(QLatin1String(campo)).value()
                                                        : QVariant(); };
    cab.label(QStringLiteral("Nº :"), {0, 1, 10, 4}).bold();
    cab.expression([valor](const PrintContext &) { return valor("NUMERO"); }, {11, 1, 20, 4});
    cab.label(QStringLiteral("Data:"), {35, 1, 10, 4}).bold();
    cab.expression(
           [valor](const PrintContext &) {
               const QVariant d = valor("DATA");
               // A null date prints nothing at all, while a null time leaves just the date. In
               // Qt's patterns MM is the month and mm the minutes.
               return d.isNull() ? QString()
                                 : d.toDateTime().toString(QStringLiteral("dd/MM/yyyy")) + u' '
                                       + valor("HORA").toDateTime().toString(QStringLiteral("hh:mm"));
           },
           {46, 1, 35, 4});
    cab.label(QStringLiteral("Centro de Custo: "), {0, 6, 30, 4}).bold();
    cab.expression(
           [valor](const PrintContext &) {
               // The null test keeps a lone " - " off the page. Code 3 with the name "LOJA  "
               // prints "3 - LOJA", the padding trimmed.
               return valor("CCUSTO").isNull() ? QString()
                                               : valor("CCUSTO").toString() + QStringLiteral(" - ")
                                                     + valor("NOMECCUSTO").toString().trimmed();
           },
           {31, 6, 80, 4});
    cab.label(QStringLiteral("Estoque:"), {115, 6, 15, 4}).bold();
    cab.expression(
           [valor](const PrintContext &) {
               return valor("STOK").isNull() ? QString()
                                             : valor("STOK").toString() + QStringLiteral(" - ")
                                                   + valor("NOMEESTOQUE").toString().trimmed();
           },
           {131, 6, 59, 4});
    cab.expression([this](const PrintContext &) { return m_motivo; }, {0, 11, 190, 5}).wrap();

    RelatorioTabular t;
    // Evaluating this column advances the counter, so it must be evaluated once per printed row.
    // The first row after a reset gets 1.
    t.colunas = {{.titulo = QStringLiteral("Ord"), .funcao = [this](const PrintContext &) { return ++m_ordem; }, .x = 0, .largura = 10},
                 {.titulo = QStringLiteral("Código"), .campo = QStringLiteral("NUMERO"), .x = 11, .largura = 20},
                 {.titulo = QStringLiteral("Contagem"), .x = 32, .largura = 30, .texto = RelatorioAjuste::Caixa},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 63, .largura = 127}};
    t.fonte = &m_fonte;
    t.yLinha = 0.5;
    // The group relies on the query sorting by classes.nome first; with another order a class
    // would be split over several headers and its numbering would restart in each.
    t.grupos = {{.campo = QStringLiteral("CLASSE"),
                 .cabecalho = {6, {}, {}, {{.campo = QStringLiteral("CLASSE"), .rect = Milimetros::r(0, 1, 150), .negrito = true}}}}};
    t.rodape = QStringLiteral("ListaAjusteContagemManual");
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    ReportBand &classe = bandas.grupos[0]->header();
    m_mobilia.ColoreComCorRelatorio(classe);
    // Restarts the numbering with each class header: three products in one class take 1 to 3, and
    // the next class begins at 1 again.
    classe.beforePrint = [this](ReportBand &, bool &) { m_ordem = 0; };
    ReportBand &linha = bandas.dados->band();
    linha.background = MobiliaRelatorio::CorZebra();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);

    beforePrint = [this](Report &) {
        m_ordem = 0;
        m_motivo = RelatorioAjuste::Motivo(m_tr, m_numero);
        Cabecalho.setParam(QStringLiteral("NUMERO"), m_numero);
        Cabecalho.open();
        Produtos.open();
    };
    afterPrint = [this](Report &) {
        Produtos.close();
        Cabecalho.close();
    };
}

// The condition is pasted as text right after the joins, so it must bring its own "where"; its
// values travel separately as bound parameters.
void TListaAjusteContagemManual::Prepara(qint64 numero, const QString &condicao, const QVariantMap &valores, int estoque)
{
    m_numero = numero;
    Produtos.close();
    Produtos.setSelectSql(QStringLiteral("select classes.nome Classe, produtos.numero, produtos.a_nome, prodstok.saldo "
                                         "from produtos\n"
                                         "inner join prodstok on (produtos.numero = prodstok.produto and prodstok.stok = :stok)\n"
                                         "inner join classes on (classes.classe = produtos.tipo)\n")
                          + condicao + QStringLiteral("\norder by classes.nome, produtos.a_nome"));
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        Produtos.setParam(it.key(), it.value());
    // Bound after the loop, so the stock given here prevails over an entry named STOK in valores.
    Produtos.setParam(QStringLiteral("STOK"), estoque);
}

/*
 * Prints the count sheet of a single stock, grouped by class, with the balance and the open lots
 * as options. The constructor creates the elements for both options, and Prepara() rewrites the
 * query, then shows, hides and resizes them, so one object serves runs with different choices. The
 * lots are not part of the main SELECT: as Query1 computes its calculated fields, the handler
 * calls LotesAbertos(), which runs a query of its own. That happens after Prepara() has returned,
 * so the choice is kept in m_escolha.
 */
#include "inventory/TListaProdutosContagem1.h"

#include "data/Field.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

namespace {

// Title and value of the balance column; they must match nomeTitulo and nome in the constructor's
// column list.
const char *const kSaldo[] = {"t_Saldo", "d_Saldo"};

} // namespace

TListaProdutosContagem1::TListaProdutosContagem1(Transaction &trZelva, TDados *dados)
    : Query1(trZelva), m_tr(trZelva), m_linhas(Query1), m_mobilia(*this, dados)
{
    Query1.setObjectName(QStringLiteral("Query1"));
    Query1.setReadOnly(true);
    Query1.addCalculatedField(QStringLiteral("LOTES"), FieldType::String, 400);
    // LOTES stays unset when lots were not asked for, which spares one query per product.
    Query1.onCalcFields.add([this](Dataset &d) {
        if (m_escolha.lote)
            d.fieldByName("LOTES").setValue(LotesAbertos(d.fieldByName("NUMERO").value().toInt()));
    });
    printIfEmpty = false;
    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Listagem de Produtos para Contagem"),
                                          MobiliaRelatorio::LinhaData::Nenhuma);
    titulo.height = 37;
    titulo.label(QString(), {0, 31, 190, 5}).named(QStringLiteral("w_Stok")).bold().alignCenter();

    RelatorioTabular t;
    t.colunas = {
        {.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("NUMERO"), .x = 0, .largura = 13},
        {.titulo = QStringLiteral("Cod. Int."), .campo = QStringLiteral("CODPUBLICO"), .x = 14, .largura = 18},
        {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("PRODUTO"), .x = 33, .largura = 58},
        {.titulo = QStringLiteral("Und. Medida"), .campo = QStringLiteral("NOMEMEDIDA"), .x = 92, .largura = 20},
        {.titulo = QStringLiteral("Saldo"), .campo = QStringLiteral("SALDO"), .x = 113, .largura = 14,
         .alinhamento = Qt::AlignRight, .formato = QStringLiteral("#,##0.##"), .nome = QStringLiteral("d_Saldo"),
         .nomeTitulo = QStringLiteral("t_Saldo")},
    };
    // The counts are boxes the counter fills in, drawn on the row below their titles.
    for (const auto &[x, titulo] : {std::pair{128.0, "1º Contagem"}, {149.0, "2º Contagem"}, {170.0, "3º Contagem"}})
        t.faixaTitulos.celulas.push_back({.texto = QString::fromUtf8(titulo), .rect = Milimetros::r(x, 1, 20), .negrito = true});
    t.titulosCorRelatorio = false;
    t.fonte = &m_linhas;
    // The same 6 that Prepara() gives the row when no lots are printed.
    t.alturaLinha = 6;
    t.yLinha = 1;
    t.grupos = {GrupoRotulado(QStringLiteral("NOME"), QStringLiteral("Classe:"), 0, 14, 170)};
    t.rodape = QStringLiteral("ListaProdutosContagem1");
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);

    ReportBand &linha = bandas.dados->band();
    // The boxes share the x positions and the width of 20 with the count titles above. They end at
    // 0.3 + 5.4 = 5.7, within the row's 6.
    for (double x : {128.0, 149.0, 170.0})
        linha.shape(ShapeKind::Rectangle, {x, 0.3, 20, 5.4});
    // The lot line starts at 6.5, below the plain row, and ends at 10.5, so it needs the height of
    // 11 set by Prepara().
    linha.label(QStringLiteral("Lote/Validade:"), {14, 6.5, 24, 4}).bold().named(QStringLiteral("d_RotuloLote"));
    linha.field(QStringLiteral("LOTES"), {38, 6.5, 152, 4}).wrap().named(QStringLiteral("d_Lotes"));

    ReportBand &resumo = summary(14);
    resumo.label(Nota, {0, 2, 190, 10}).wrap().bold();
    afterPrint = [this](Report &) { Query1.close(); };
}

QString TListaProdutosContagem1::LotesAbertos(int produto)
{
    Query q(m_tr);
    // Movements are summed per lot and expiry, and HAVING drops sums of 0 or less: +10 and -4
    // print as 6, +10 and -10 print nothing. The result is empty when no lot is open.
    q.setSql(QStringLiteral("SELECT LOTE, VALIDADE, SUM(QTDE) FROM LOTEVALIDADE(:NUMERO, :STOK)\n"
                            "GROUP BY LOTE, VALIDADE\nHAVING SUM(QTDE) > 0\nORDER BY VALIDADE, LOTE"));
    q.setParam(QStringLiteral("NUMERO"), produto);
    q.setParam(QStringLiteral("STOK"), m_escolha.estoque);
    QStringList lotes;
    // A lot without expiry gets an empty date, leaving two spaces between the lot and its
    // quantity.
    for (q.open(); !q.eof(); q.next())
        lotes << q.value(0).toString().trimmed() + u' ' + q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")) + u' '
                     + Field::formatValue(q.value(2), FieldType::Numeric, QStringLiteral("#,##0"));
    q.close();
    return lotes.join(QStringLiteral(" / "));
}

void TListaProdutosContagem1::Prepara(const EscolhaContagem &e)
{
    m_escolha = e;
    Query1.close();
    // The inner joins leave out products with no PRODSTOK row in this stock or no matching unit.
    // With saldo, a product that had 5 in and 5 out stays although its balance is 0, because
    // ENTRADA is not 0; one with all four columns at 0 goes.
    Query1.setSelectSql(
        QStringLiteral("SELECT CLASSES.NOME, PRODUTOS.NUMERO, PRODUTOS.CODPUBLICO, PRODUTOS.A_NOME AS PRODUTO,\n"
                       "  PRODSTOK.SALDO, MEDIDAS.NOME AS NOMEMEDIDA\n"
                       "FROM PRODUTOS\n"
                       "JOIN CLASSES ON CLASSES.CLASSE = PRODUTOS.TIPO\n"
                       "JOIN PRODSTOK ON PRODSTOK.PRODUTO = PRODUTOS.NUMERO\n"
                       "JOIN MEDIDAS ON MEDIDAS.UNIDADE = PRODUTOS.COD_EMBALAGEM\n"
                       "WHERE PRODSTOK.STOK = :STOK")
        + e.Condicoes()
        + (e.saldo ? QStringLiteral("\n  AND (PRODSTOK.SALDOANTERIOR <> 0 OR PRODSTOK.ENTRADA <> 0 OR PRODSTOK.SAIDA <> 0"
                                    " OR PRODSTOK.DEVOLUCAO <> 0)")
                   : QString())
        + QStringLiteral("\nORDER BY CLASSES.NOME, PRODUTOS.A_NOME"));
    // Bound here because Parametros() knows nothing of :STOK.
    Query1.setParam(QStringLiteral("STOK"), e.estoque);
    e.Parametros(Query1);
    // Height and visibility are set both ways on each call, since the previous run may have left
    // the opposite.
    detail().band().height = e.lote ? 11 : 6;
    for (const char *n : kSaldo)
        if (ReportElement *el = element(QLatin1String(n)))
            el->visible = e.saldo;
    for (const char *n : {"d_RotuloLote", "d_Lotes"})
        if (ReportElement *el = element(QLatin1String(n)))
            el->visible = e.lote;
    if (ReportElement *s = element(QStringLiteral("w_Stok")))
        s->text = e.nomeEstoque.trimmed();
}

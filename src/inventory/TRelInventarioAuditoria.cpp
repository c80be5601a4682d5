/*
 * Lays out a stock report and runs it against the INVENTARIO procedure. The constructor builds the
 * bands once and adds the calculated fields to Query1, while Prepara rewrites the query, its
 * parameters and the header texts for one set of options. When printing starts, somaTotais walks
 * the whole query and rewinds it, because the summary band and its legend depend on x_Total and
 * x_TemMarca. The rows then print from the same open query, which is closed at the end of the run.
 */
#include "inventory/TRelInventarioAuditoria.h"

#include "data/Field.h"
#include "data/FieldType.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"
#include "reportkit/RelatorioTabular.h"
#include "reportkit/SaldoNegativo.h"

namespace {

// The trailing space is wanted: Prepara appends the stock label straight after it.
const QString kTitulo = QStringLiteral("Auditoria de Estoque ");

} // namespace

// m_linhas is built on Query1, so Query1 must stay declared before it in the class: members are
// initialised in declaration order, whatever the order written here.
TRelInventarioAuditoria::TRelInventarioAuditoria(Transaction &trZelva, TDados *dados)
    : Query1(trZelva), m_linhas(Query1), m_mobilia(*this, dados)
{
    Query1.setObjectName(QStringLiteral("Query1"));
    Query1.setReadOnly(true);
    printIfEmpty = false;
    Query1.addCalculatedField(QStringLiteral("QUANTSALDO"), FieldType::Numeric);
    Query1.addCalculatedField(QStringLiteral("CUSTOTCALC"), FieldType::Numeric);
    Query1.addCalculatedField(QStringLiteral("SALDOTOTAL"), FieldType::Numeric);
    // Two characters are enough for the longest mark, "**".
    Query1.addCalculatedField(QStringLiteral("STATUSPRODUTOS"), FieldType::String, 2);
    // Works out the closing balance for each row. An opening of 10, entries of 5, returns of 1 and
    // exits of 4 give 12; at a unit cost of 2.5 the row is worth 30. Prepara repeats this formula
    // in SQL for SALDOQUANT and SALDOVALOR, so the two must change together or the order will not
    // match the printed figures.
    Query1.onCalcFields.add([](Dataset &d) {
        const auto v = [&d](const char *c) { return Convert::toDecimal(d.fieldByName(QLatin1String(c)).value()); };
        const Decimal quant = v("SALDOANTERIOR") + v("ENTRADA") + v("DEVOLUCAO") - v("SAIDA");
        const Decimal custo = v("CUSTOT");
        d.fieldByName("QUANTSALDO").setValue(QVariant::fromValue(quant));
        d.fieldByName("CUSTOTCALC").setValue(QVariant::fromValue(custo));
        d.fieldByName("SALDOTOTAL").setValue(QVariant::fromValue(quant * custo));
        d.fieldByName("STATUSPRODUTOS")
            .setValue(StatusProdutos(d.fieldByName("NEGATIVOANT").asString(),
                                     d.fieldByName("NEGATIVO").asString()));
    });

    ReportBand &titulo = m_mobilia.Titulo(kTitulo);
    titulo.height = 42;
    m_mobilia.LinhaIntervalo(titulo, 36, QStringLiteral("Tipo de Produto:"), QStringLiteral("x_Classe1"),
                             QStringLiteral("x_Classe2"), 0, 28);

    RelatorioTabular t;
    // The columns end at 168 + 22 = 190, the length of the rule above the grand total; a change of
    // width has to keep them in step.
    t.colunas = {{.campo = QStringLiteral("STATUSPRODUTOS"), .x = 0, .largura = 4},
                 {.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("CODIGOMM"), .x = 4, .largura = 14},
                 {.titulo = QStringLiteral("Cod. Proprio"), .campo = QStringLiteral("CODPUBLICO"), .x = 18, .largura = 27},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 46, .largura = 66},
                 {.campo = QStringLiteral("MEDIDA"), .x = 113, .largura = 16},
                 {.titulo = QStringLiteral("Quant."), .campo = QStringLiteral("QUANTSALDO"), .x = 130, .largura = 18,
                  .alinhamento = Qt::AlignRight, .formato = QStringLiteral("0.###")},
                 {.titulo = QStringLiteral("Unitário"), .campo = QStringLiteral("CUSTOTCALC"), .x = 149, .largura = 18,
                  .alinhamento = Qt::AlignRight, .formato = QStringLiteral("0.000")},
                 {.titulo = QStringLiteral("Total"), .campo = QStringLiteral("SALDOTOTAL"), .x = 168, .largura = 22,
                  .alinhamento = Qt::AlignRight, .formato = QStringLiteral("0.00")}};
    // "Saldo" starts at 130 and is 60 wide, so it is centred over the quantity, unit cost and
    // total columns, which run from 130 to 190.
    t.faixaTitulos = {10, {}, {}, {{.texto = QStringLiteral("Saldo"), .rect = Milimetros::r(130, 0.5, 60), .alinhamento = Qt::AlignHCenter,
                                    .negrito = true}}};
    t.yTitulos = 5;
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.3;
    // The total is read through a function because x_Total is still zero while the layout is
    // built; the text must be fetched when the band prints.
    t.sumario = {24,
                 {},
                 {QLineF(0, 0.5, 190, 0.5)},
                 {{.texto = QStringLiteral("Total Geral:"), .rect = Milimetros::r(120, 1.5, 40), .alinhamento = Qt::AlignRight, .negrito = true},
                  {.funcao = [this](const PrintContext &) -> QVariant { return QVariant::fromValue(x_Total); },
                   .rect = Milimetros::r(160, 1.5, 30),
                   .alinhamento = Qt::AlignRight,
                   .formato = QStringLiteral("#,##0.000"),
                   .negrito = true},
                  {.texto = QStringLiteral("Legenda:"), .rect = Milimetros::r(0, 7, 30), .negrito = true, .nome = QStringLiteral("w_Legenda")}}};
    // The three legend lines fall at 11.5, 15.5 and 19.5. Their names share the "w_Legenda" prefix
    // with the heading, which is how the summary's handler finds all four.
    for (int i = 0; i < 3; ++i)
        t.sumario.celulas.push_back({.texto = LegendaSaldoNegativo.at(i), .rect = Milimetros::r(4, 11.5 + 4 * i, 180),
                                     .nome = QStringLiteral("w_Legenda%1").arg(i + 1)});
    t.rodape = QStringLiteral("RelInventarioAuditoria");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);

    ReportBand &linha = bandas.dados->band();
    linha.background = MobiliaRelatorio::CorZebra();
    // The flag is read through a lambda, so a later Prepara can turn the stripes on or off without
    // rebuilding the layout.
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::Fixa, [this] { return m_zebra; });
    // Any handler already on the band is kept and run first; a plain assignment would drop it.
    auto anterior = linha.beforePrint;
    linha.beforePrint = [this, anterior, q = linha.element(QStringLiteral("QUANTSALDO"))](ReportBand &b, bool &imprime) {
        if (anterior)
            anterior(b, imprime);
        // Black is set explicitly because the same element serves every row, and red would
        // otherwise carry over to the next one. A balance of exactly zero stays black.
        q->color = Convert::toDecimal(m_linhas.value(QStringLiteral("QUANTSALDO"))) < Decimal() ? QColor(Qt::red)
                                                                                                : QColor(Qt::black);
    };
    bandas.sumario->beforePrint = [this](ReportBand &b, bool &) {
        for (auto &e : b.elements())
            if (e->name.startsWith(QStringLiteral("w_Legenda")))
                e->visible = x_TemMarca;
    };
    beforePrint = [this](Report &) { somaTotais(); };
    afterPrint = [this](Report &) { Query1.close(); };
}

// Classes 1 to 3 with groups 10 to 20 give "WHERE (TIPO between 1 AND 3)" followed by "and (grupo
// between 10 and 20)"; without groups only the first part is returned.
QString TRelInventarioAuditoria::Condicao(int classe1, int classe2, const std::optional<std::pair<int, int>> &grupos)
{
    QString c = QStringLiteral("WHERE (TIPO between %1 AND %2) ").arg(classe1).arg(classe2);
    if (grupos)
        c += QStringLiteral(" and (grupo between %1 and %2)").arg(grupos->first).arg(grupos->second);
    return c;
}

QString TRelInventarioAuditoria::StatusProdutos(const QString &negativoAnt, const QString &negativo)
{
    return MarcaSaldoNegativo(negativoAnt, negativo);
}

void TRelInventarioAuditoria::Prepara(const Opcoes &o)
{
    Query1.close();
    // The entries must follow the order of the Ordem enum, whose value is the index: Valor is 1
    // and picks SALDOVALOR DESC. In the query below, COALESCE counts a null column as 0, since a
    // single null would make the whole sum null.
    static const QString ordens[] = {QStringLiteral("SALDOQUANT DESC"), QStringLiteral("SALDOVALOR DESC"),
                                     QStringLiteral("PRODUTOS.A_NOME")};
    // The closing quantity and value are worked out beside the procedure's columns, so the
    // report can order by them.
    Query1.setSelectSql(
        QStringLiteral("SELECT I.CODIGOMM, PRODUTOS.A_NOME, PRODUTOS.CODPUBLICO, MEDIDAS.NOME AS MEDIDA,\n"
                       "  I.SALDOANTERIOR, I.ENTRADA, I.SAIDA, I.DEVOLUCAO, I.CUSTOA, I.CUSTOE, I.CUSTOS, I.CUSTOD,\n"
                       "  I.CUSTOT, I.NEGATIVOANT, I.NEGATIVO,\n"
                       "  COALESCE(I.SALDOANTERIOR, 0) + COALESCE(I.ENTRADA, 0) + COALESCE(I.DEVOLUCAO, 0)\n"
                       "    - COALESCE(I.SAIDA, 0) AS SALDOQUANT,\n"
                       "  (COALESCE(I.SALDOANTERIOR, 0) + COALESCE(I.ENTRADA, 0) + COALESCE(I.DEVOLUCAO, 0)\n"
                       "    - COALESCE(I.SAIDA, 0)) * COALESCE(I.CUSTOT, 0) AS SALDOVALOR\n"
                       "FROM INVENTARIO(:DATA1, :DATA2, :STOK, :CONDICAO) I\n"
                       "JOIN PRODUTOS ON PRODUTOS.NUMERO = I.CODIGOMM\n"
                       "JOIN MEDIDAS ON MEDIDAS.UNIDADE = PRODUTOS.COD_EMBALAGEM\n"
                       "ORDER BY ")
        + ordens[int(o.ordem)]);
    // The dates travel as day-first text, so 31 January 2026 is sent as "31/01/2026".
    Query1.setParam(QStringLiteral("DATA1"), o.data1.toString(QStringLiteral("dd/MM/yyyy")));
    Query1.setParam(QStringLiteral("DATA2"), o.data2.toString(QStringLiteral("dd/MM/yyyy")));
    Query1.setParam(QStringLiteral("STOK"), o.estoque);
    Query1.setParam(QStringLiteral("CONDICAO"), Condicao(o.classe1, o.classe2, o.grupos));
    m_zebra = o.zebra;

    // Stock 0 gives the title "Auditoria de Estoque Geral"; stock 3 named Central gives "Auditoria
    // de Estoque 3 - Central".
    const QString rotulo =
        o.estoque == 0 ? QStringLiteral("Geral") : QString::number(o.estoque) + QStringLiteral(" - ") + o.nomeEstoque;
    m_mobilia.TituloPeriodo(kTitulo + rotulo, o.data1, o.data2);
    if (ReportElement *e = element(QStringLiteral("x_Classe1")))
        e->text = o.textoClasse1;
    if (ReportElement *e = element(QStringLiteral("x_Classe2")))
        e->text = o.textoClasse2;
}

// Both results are reset first, so printing the same report again does not add to the previous
// total.
void TRelInventarioAuditoria::somaTotais()
{
    x_Total = Decimal();
    x_TemMarca = false;
    if (!Query1.active())
        Query1.open();
    for (Query1.first(); !Query1.eof(); Query1.next()) {
        x_Total += Query1.fieldByName("SALDOTOTAL").asDecimal();
        // One marked row is enough to bring out the legend.
        if (!Query1.fieldByName("STATUSPRODUTOS").asString().isEmpty())
            x_TemMarca = true;
    }
    // The loop leaves the query at its end; without this rewind the rows would have nothing to
    // print.
    Query1.first();
}

/*
 * Prints consumption beside billing for each product, from figures already stored in RESUMO. The
 * constructor lays out the columns, the summary and the hooks; Periodo and Custos only write texts
 * into the title and do not filter the query. When a run begins, beforePrint clears the totals and
 * leLinhas fills m_linhas, with ResultadoConsumo working out the derived figures. As each row
 * prints, its band colours the difference and adds to the three totals, which the summary reads at
 * the end.
 */
#include "stockreports/TRelatorioResultado.h"

#include "data/Query.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"
#include "stockreports/ResultadoConsumo.h"

namespace {

// Indexes into an m_linhas row. They must follow the order of the names passed to m_linhas and of
// the values in addRow, because the row band reads its amounts by these positions.
enum Coluna {
    CODIGO, A_NOME, QUANT_CONSUMO, DEVOLUCAO, CONSUMO, ULTCOMPRA, TOTALCONSUMO, QUANT_FATURA, QUANT_FATURA1,
    TOTALFATURA, DIFERENCA, UNITARIOFATURADO, VALORFATURADO, LUCRO
};

// Wraps a Decimal as a QVariant, the form in which the row source is given its values.
QVariant d(const Decimal &v)
{
    return QVariant::fromValue(v);
}

} // namespace

TRelatorioResultado::TRelatorioResultado(Transaction &tr, TDados *dados)
    : m_tr(tr),
      m_linhas({QStringLiteral("CODIGO"), QStringLiteral("A_NOME"), QStringLiteral("QUANT_CONSUMO"), QStringLiteral("DEVOLUCAO"), QStringLiteral("CONSUMO"), QStringLiteral("ULTCOMPRA"),
                QStringLiteral("TOTALCONSUMO"), QStringLiteral("QUANT_FATURA"), QStringLiteral("QUANT_FATURA1"), QStringLiteral("TOTALFATURA"), QStringLiteral("DIFERENCA"),
                QStringLiteral("UNITARIOFATURADO"), QStringLiteral("VALORFATURADO"), QStringLiteral("LUCRO")}),
      m_mobilia(*this, dados)
{
    page.paper = PaperSize::A4;
    page.orientation = PageOrientation::Landscape;
    // Read once the page is landscape A4, since the last column, the summary line and the
    // "Faturamento" caption stretch to this width.
    const double largura = page.contentRect().width();

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Relatório de Consumo/Faturado"));
    // The two names given here are the ones Custos looks up to write the range.
    m_mobilia.LinhaIntervalo(titulo, titulo.height, QStringLiteral("Centro de Custo:"), QStringLiteral("x_Custo1"), QStringLiteral("x_Custo2"), 0, 28);
    titulo.height += 6;

    // columns: x and width, in mm; each wide enough for its bold title
    struct Col {
        // A null formato marks a text column: the loop below then aligns it left and gives it no
        // format, while a column with a format is aligned right.
        const char *campo;
        const char *titulo;
        double x, w;
        const char *formato;
    };
    const Col cols[] = {
        {"CODIGO", "Codigo", 0, 12, nullptr},
        {"A_NOME", "Descrição", 13, 54, nullptr},
        {"QUANT_CONSUMO", "Quant. Saidas", 68, 19, "#,##0"},
        {"DEVOLUCAO", "Quant. Dev.", 88, 16, "#,##0"},
        {"CONSUMO", "Liquido (S-D)", 105, 18, "#,##0"},
        {"ULTCOMPRA", "Unitario", 124, 17, "#,##0.00"},
        {"TOTALCONSUMO", "Total", 142, 20, "#,##0.00"},
        {"QUANT_FATURA", "Cobrado", 163, 14, "#,##0"},
        {"QUANT_FATURA1", "Não", 178, 12, "#,##0"},
        {"TOTALFATURA", "Total", 191, 14, "#,##0"},
        {"DIFERENCA", "Dif.", 206, 12, "#,##0"},
        {"UNITARIOFATURADO", "Unitário", 219, 16, "#,##0.00"},
        {"VALORFATURADO", "Total", 236, 20, "#,##0.00"},
        {"LUCRO", "Liquido", 257, largura - 257, "#,##0.00"},
    };

    RelatorioTabular t;
    for (const Col &c : cols)
        t.colunas.push_back({.titulo = QString::fromUtf8(c.titulo), .campo = QString::fromLatin1(c.campo), .x = c.x, .largura = c.w,
                             .alinhamento = c.formato ? Qt::AlignRight : Qt::AlignLeft,
                             .formato = c.formato ? QString::fromLatin1(c.formato) : QString()});
    // the captions over the column groups
    t.faixaTitulos = {10, {}, {}, {{.texto = QStringLiteral("Produto"), .rect = Milimetros::r(0, 0.5, 67), .alinhamento = Qt::AlignHCenter, .negrito = true},
                                   {.texto = QStringLiteral("Consumo"), .rect = Milimetros::r(68, 0.5, 94), .alinhamento = Qt::AlignHCenter, .negrito = true},
                                   {.texto = QStringLiteral("Faturamento"), .rect = Milimetros::r(163, 0.5, largura - 163), .alinhamento = Qt::AlignHCenter, .negrito = true}}};
    // Puts the column titles in the lower part of the 10 mm band, below the group captions placed
    // at 0.5.
    t.yTitulos = 5.2;
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.3;
    t.nomeLinha = QStringLiteral("Detalhe");
    // Keeps the address of the total and reads it when the cell prints; taking the value here
    // would print the zero it has during construction.
    const auto total = [](Decimal *valor, double x, double w, const char *nome) {
        return CelulaTabular{.funcao = [valor](const PrintContext &) { return valor->toBrString(2); },
                             .rect = Milimetros::r(x, 1.5, w),
                             .alinhamento = Qt::AlignRight,
                             .negrito = true,
                             .nome = QString::fromLatin1(nome)};
    };
    // The three totals repeat the x and width of the TOTALCONSUMO, VALORFATURADO and LUCRO
    // columns, so moving one of those columns means changing its total here too.
    t.sumario = {7,
                 {},
                 {QLineF(0, 0.5, largura, 0.5)},
                 {{.texto = QStringLiteral("Total"), .rect = Milimetros::r(68, 1.5, 40), .negrito = true},
                  total(&TotalConsumo, 142, 20, "w_TotalConsumo"),
                  total(&TotalFaturado, 236, 20, "w_TotalFaturado"),
                  total(&TotalLucro, 257, largura - 257, "w_TotalLucro")}};
    t.rodape = QStringLiteral("RelatorioResultado");
    ReportBand &linha = t.monta(*this, &m_mobilia).dados->band();
    // Looked up once and reused for every row; the name is the column's campo, so renaming that
    // column breaks this lookup.
    m_diferenca = linha.element(QStringLiteral("DIFERENCA"));
    linha.beforePrint = [this](ReportBand &, bool &) {
        const Decimal dif = Convert::toDecimal(m_linhas.value(DIFERENCA));
        // Both colours are set each time because the same element prints every row; setting only
        // red would leave the later rows red too. A difference of zero is black.
        m_diferenca->textColor(dif < Decimal() ? QColor(Qt::red) : QColor(Qt::black));
        TotalConsumo += Convert::toDecimal(m_linhas.value(TOTALCONSUMO));
        TotalFaturado += Convert::toDecimal(m_linhas.value(VALORFATURADO));
        TotalLucro += Convert::toDecimal(m_linhas.value(LUCRO));
    };

    // The totals are cleared first because the object can be run again, and the rows are read
    // afresh so that the report shows what RESUMO holds at that moment.
    beforePrint = [this](Report &) {
        TotalConsumo = TotalFaturado = TotalLucro = Decimal();
        leLinhas();
    };
    // Frees the rows once printed, while the three totals keep their values until the next run.
    afterPrint = [this](Report &) { m_linhas.clear(); };
}

void TRelatorioResultado::Periodo(const QDate &inicio, const QDate &fim)
{
    // Changes the title text only; the dates do not reach the query, so the caller must pass the
    // period the stored figures were calculated for.
    m_mobilia.TituloPeriodo(QStringLiteral("Relatório de Consumo/Faturado"), inicio, fim);
}

void TRelatorioResultado::Custos(const QString &custo1, const QString &custo2)
{
    // Writes straight into the title's elements, so it has to be called before the report is laid
    // out. A missing element is skipped.
    if (ReportElement *e = element(QStringLiteral("x_Custo1")))
        e->text = custo1;
    if (ReportElement *e = element(QStringLiteral("x_Custo2")))
        e->text = custo2;
}

Decimal TRelatorioResultado::Diferenca(const Decimal &faturado, const Decimal &consumo)
{
    // Each quantity is made whole before subtracting, which keeps the result a whole number: 8
    // charged against 10 consumed gives -2, printed in red.
    return ResultadoConsumo::Inteiro(faturado) - ResultadoConsumo::Inteiro(consumo);
}

void TRelatorioResultado::leLinhas()
{
    m_linhas.clear();
    Query q(m_tr);
    // A product needs an issue, a return or a charge to appear; an uncharged quantity alone does
    // not bring it in. COALESCE keeps classes whose AGRUPAMENTO is null, since comparing null with
    // <> would drop them.
    q.setSql(QStringLiteral("SELECT R.CODIGO, P.A_NOME, R.QUANT_FATURA, R.QUANT_CONSUMO, R.QUANT_FATURA1, R.DEVOLUCAO, "
               "R.DATAULTCOMPRA, R.ULTCOMPRA, R.VALORFATURADO\n"
               "FROM RESUMO R\n"
               "INNER JOIN PRODUTOS P ON (P.NUMERO = R.CODIGO)\n"
               "INNER JOIN CLASSES C ON (C.CLASSE = P.TIPO)\n"
               "WHERE ((R.QUANT_CONSUMO<>0) OR (R.DEVOLUCAO<>0) OR (R.QUANT_FATURA<>0)) "
               "AND (COALESCE(C.AGRUPAMENTO, '') <> '99999999')\n"
               "ORDER BY P.A_NOME\n"
               "ASC"));
    for (q.open(); !q.eof(); q.next()) {
        // Reads a column of the current record as Decimal; it holds q by reference and is used
        // only within this pass of the loop.
        const auto v = [&q](const char *campo) { return q.fieldByName(campo).asDecimal(); };
        const Decimal faturado = v("QUANT_FATURA"), naoCobrado = v("QUANT_FATURA1"), saidas = v("QUANT_CONSUMO"),
                      devolucao = v("DEVOLUCAO"), ultCompra = v("ULTCOMPRA"), valor = v("VALORFATURADO");
        // Net consumption, its cost, the unit price charged and the result all come from this one
        // call, so they rest on the same inputs.
        const ResultadoConsumo r = ResultadoConsumo::De(faturado, saidas, devolucao, ultCompra, valor);
        // TOTALFATURA adds the charged and uncharged quantities as whole numbers, so 7 and 2 give
        // 9, whereas DIFERENCA sets only the charged quantity against net consumption.
        m_linhas.addRow({q.fieldByName("CODIGO").value(), q.fieldByName("A_NOME").asString().trimmed(),
                         d(saidas), d(devolucao), d(r.consumo), d(ultCompra), d(r.totalConsumo), d(faturado),
                         d(naoCobrado),
                         d(ResultadoConsumo::Inteiro(faturado) + ResultadoConsumo::Inteiro(naoCobrado)),
                         d(Diferenca(faturado, r.consumo)), d(r.unitario), d(valor), d(r.lucro)});
    }
    q.close();
}

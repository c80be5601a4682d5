/*
 * Prints the inventory summary: one line per class with its opening, entries, exits, returns and
 * closing values, and a grand total. The query still returns products; preparaLinhas values each
 * one and stores it in m_linhas, and the hidden detail band feeds those rows to the sums of the
 * class footer and the summary. The layout is built once, while the rows are worked out anew at
 * each run and the queries closed after it.
 */
#include "stockreports/TRelInventarioProcedure2.h"

#include "stockreports/ValoracaoInventario.h"

namespace {

constexpr const char *const Consulta[] = {"GRUPO",  "SUBGRUPO", "CODIGOMM", "SALDOANTERIOR", "SAIDA", "DEVOLUCAO",
                                          "ENTRADA", "CUSTOA",  "CUSTOE",   "CUSTOS",        "CUSTOD"};
// preparaLinhas appends these values by position after those of the query, so this order and the
// order of its appends must stay the same.
constexpr const char *const Calculadas[] = {"CUSTOACALC",    "CUSTOECALC",   "CUSTOSCALC", "CUSTODCALC",     "ANTERIORTOTAL",
                                            "ENTRADATOTAL",  "SAIDATOTAL",   "DEVOLUCAOTOTAL", "TOTAL"};
// In the order of the captions in montaLayout; the same index places caption, class sum and grand
// total in one column.
constexpr const char *const Somas[] = {"ANTERIORTOTAL", "ENTRADATOTAL", "SAIDATOTAL", "DEVOLUCAOTOTAL", "TOTAL"};

// The five value columns start here: the last one begins at 90 + 4 * 36 = 234 and ends at 270,
// where the summary's line ends too.
constexpr double XValores = 90;
constexpr double LarguraValor = 36;

QVariant dv(Decimal d) { return QVariant::fromValue(d); }

} // namespace

// Grouping by all eleven selected columns merges rows that are alike in every one, so a repeated
// row counts once. The order by class keeps its products together, as the single group on GRUPO
// needs.
const QStringList TRelInventarioProcedure2::LinhasPadrao = LinhasInventario(
    QStringLiteral("Select classes.nome Grupo, grupo1.a_nome subgrupo, inventario.codigomm, inventario.saldoanterior, "
                   "inventario.saida, inventario.devolucao, inventario.entrada, inventario.custoa, inventario.custoe, "
                   "inventario.custos, inventario.custod from inventario(:inicio, :final, :stok, :CONSULTA)"),
    QStringLiteral("GROUP BY 1, 2,3,4,5,6,7,8,9,10,11"), QStringLiteral("ORDER BY 1, 2"));

TRelInventarioProcedure2::TRelInventarioProcedure2(Transaction &TransZelva, TDados *dados)
    : RelatorioInventario(TransZelva, dados, TituloPadrao, LinhasPadrao, Consulta, Calculadas)
{
    montaLayout();
}

void TRelInventarioProcedure2::montaLayout()
{
    montaTitulo(PageOrientation::Landscape, 7);

    ReportBand &cab = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Classes"), {0, 1, 80, 4}).bold();
    const char *const titulos[] = {"Saldo Anterior", "Entradas", "Saídas", "Devolução", "Saldo"};
    for (int i = 0; i < 5; ++i)
        cab.label(QString::fromUtf8(titulos[i]), {XValores + i * LarguraValor, 1, LarguraValor, 4}).bold().alignRight();

    DataBand &dados = detail(&m_linhas, 0);
    // The product rows do not print, but they stay the source of the sums below.
    dados.band().visible = false;
    ReportGroup &classe = dados.addGroup(QStringLiteral("GRUPO"), 0.3);
    ReportBand &total = classe.footer(5);
    m_mobilia.Zebrado(total, MobiliaRelatorio::CorZebrado::Fixa, [this] { return x_Zebra == 1; });
    total.field(QStringLiteral("GRUPO"), {0, 0.5, 88, 4});
    for (int i = 0; i < 5; ++i)
        total.sum(QString::fromLatin1(Somas[i]), {XValores + i * LarguraValor, 0.5, LarguraValor, 4}).format(QStringLiteral("#,##0.00")).alignRight();

    ReportBand &fim = summary(7);
    fim.line(QLineF(0, 0.5, XValores + 5 * LarguraValor, 0.5));
    fim.label(QStringLiteral("Total Geral:"), {0, 1.5, 60, 4}).bold();
    for (int i = 0; i < 5; ++i)
        fim.sum(QString::fromLatin1(Somas[i]), {XValores + i * LarguraValor, 1.5, LarguraValor, 4}).format(QStringLiteral("#,##0.00")).alignRight().bold();
    m_mobilia.Rodape(QStringLiteral("RelInventarioProcedure2"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) { preparaLinhas(); };
    afterPrint = [this](Report &) { fechaConsultas(); };
}

void TRelInventarioProcedure2::preparaLinhas()
{
    namespace V = ValoracaoInventario;
    iniciaLinhas();
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        QVariantList l = linhaLida();
        std::optional<CustosCMU> geral;
        const V::Custos c = custos(valor("CODIGOMM").toInt(), geral);
        // the closing balance takes the opening cost of the report's own period
        const std::optional<Decimal> custoFechamento = geral ? std::optional(geral->custo1) : std::nullopt;
        V::Valores v = V::Valora(quantidades(), c);
        const std::optional<Fechamento> f = ProdutosSF(valor("CODIGOMM").toInt(), custoFechamento);
        // A product without a closing row counts as 0, both in the total and in the reconciling of
        // its exits.
        const Decimal total = f ? f->valor : Decimal();
        // Done before the row is filled, so the class sums take the reconciled exits.
        v.saidaTotal = V::Reconcilia(v.saidaTotal, v.saldoTotal, total);
        // The nine values follow Calculadas: four unit costs, four block values, then the closing
        // value. They are matched by place alone, so a swapped pair would be summed under the
        // wrong caption.
        l << dv(c.anterior) << dv(c.entrada) << dv(c.saida) << dv(c.devolucao) << dv(v.anteriorTotal)
          << dv(v.entradaTotal) << dv(v.saidaTotal) << dv(v.devolucaoTotal) << dv(total);
        m_linhas.addRow(l);
    }
}

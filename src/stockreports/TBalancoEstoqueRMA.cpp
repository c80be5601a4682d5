/*
 * Prints the monthly stock movement in values: opening balance, entries, exits and current
 * balance, by product group. The constructor lays out the bands once; at each output the hooks
 * copy the caller's captions, switch between the product listing and the one-line-per-group
 * summary, and call preparaLinhas. That method walks Produtos, which the caller has opened,
 * computes quantities and values for each row, sorts the rows by group number and loads them into
 * m_linhas. The row, group and grand total bands all read the same four value columns, so the
 * totals follow from the rows in both modes.
 */
#include "stockreports/TBalancoEstoqueRMA.h"

#include "report/PrintContext.h"

#include <algorithm>

namespace {

// A_GRUPO has to stay first, because preparaLinhas sorts the rows on position 0.
constexpr const char *const Consulta[] = {"A_GRUPO", "DESCGRUPO", "CODIGOMM", "A_NOME", "SALDOANTERIOR", "SAIDA",
                                          "DEVOLUCAO", "ENTRADA",  "CUSTOA",   "CUSTOE", "CUSTOS",        "CUSTOD"};
// preparaLinhas appends its results in exactly this order, after the query's columns; the two must
// be changed together.
constexpr const char *const Calculadas[] = {"TOTALSAIDA",    "SALDOFINAL",  "SATERIORVALOR",
                                            "SENTRADAVALOR", "TSAIDAVALOR", "SALDOFINALVALOR"};
// The value columns that are printed and summed, in step with the four x positions in montaLayout.
constexpr const char *const Valores[] = {"SATERIORVALOR", "SENTRADAVALOR", "TSAIDAVALOR", "SALDOFINALVALOR"};
// x of the value columns: opening, budget entries, off-budget entries, exits, current balance
constexpr double XValor[] = {80, 102, 124, 144, 166};
constexpr double LarguraValor = 22;

QVariant dv(Decimal d) { return QVariant::fromValue(d); }

// The value of a quantity, with a negative quantity counted as zero: 4 at a cost of 2.50 gives 10,
// and -4 gives 0. The sign of the cost is not looked at.
Decimal positivo(Decimal quantidade, Decimal custo)
{
    return quantidade < Decimal() ? Decimal() : quantidade * custo;
}

} // namespace

// The group by names all twelve selected columns by position, so identical rows collapse into one;
// a thirteenth column would need its number there too. The left join keeps products whose group is
// not found, with a null group.
const QStringList TBalancoEstoqueRMA::LinhasPadrao{
    QStringLiteral("select grupo1.A_grupo, grupo1.a_nome DescGrupo,inventario.codigomm,produtos.a_nome, "
                   "inventario.saldoanterior,inventario.saida, inventario.devolucao, inventario.entrada, "
                   "inventario.custoa, inventario.custoe, inventario.custos, inventario.custod from "
                   "inventario(:inicio,:fim,:Stok,:CONSULTA)"),
    QStringLiteral("inner join produtos on (produtos.numero = inventario.codigomm)"),
    QStringLiteral("left join grupo1 on (grupo1.a_grupo = produtos.grupo)"),
    QStringLiteral("group by 1,2,3,4,5,6,7,8,9,10,11,12"),
};

TBalancoEstoqueRMA::TBalancoEstoqueRMA(Transaction &TransZelva, TDados *dados)
    : RelatorioInventario(TransZelva, dados, QStringLiteral("Relatório de Consumo"), LinhasPadrao, Consulta, Calculadas)
{
    montaLayout();
}

// The first two characters of the group number and up to four after them are put behind the fixed
// prefix: "301234" gives "3.3.3.9.0.30.1234". Nothing is padded, so "30" gives "3.3.3.9.0.30."
// with nothing after the last dot.
QString TBalancoEstoqueRMA::LinhaOrcamento(const QVariant &grupo)
{
    const QString g = grupo.toString().trimmed();
    return QStringLiteral("3.3.3.9.0.") + g.left(2) + QLatin1Char('.') + g.mid(2, 4);
}

// Runs once, in the constructor, so labels whose text belongs to the caller are created empty and
// named. The names are what the hooks use later to fill or hide them, and a renamed element must
// be renamed there as well.
void TBalancoEstoqueRMA::montaLayout()
{
    title = QStringLiteral("RMA");
    font.pointSize = 7;
    const double largura = page.contentRect().width();

    ReportBand &t = titleBand(47);
    t.label(QStringLiteral("NOME DA UG:"), {0, 0, 22, 5}).bold();
    t.label(QString(), {22, 0, largura - 22, 5}).named(QStringLiteral("RazaoSocial")).bold();
    t.label(QString(), {0, 5, largura, 4}).named(QStringLiteral("Ministerio"));
    t.label(QString(), {0, 9, largura / 2, 4}).named(QStringLiteral("CodigoUG"));
    t.label(QString(), {largura / 2, 9, largura / 2, 4}).named(QStringLiteral("CodigoGestao"));
    t.line(QLineF(0, 14, largura, 14), 0.3);
    t.label(QString(), {0, 15, largura, 6}).named(QStringLiteral("TituloOficial")).fontSize(11).bold().alignCenter();
    t.label(QString(), {0, 21, largura, 6}).named(QStringLiteral("w_Titulo")).fontSize(10).bold().alignCenter();
    t.label(QStringLiteral("REF.MÊS/ANO:"), {0, 28, 22, 4}).bold();
    t.label(QString(), {22, 28, 30, 4}).named(QStringLiteral("qrlMesReferencia"));
    m_mobilia.LinhaIntervalo(t, 33, QStringLiteral("Data:"), QStringLiteral("w_DataInicial"), QStringLiteral("w_DataFinal"));
    m_mobilia.LinhaIntervalo(t, 38, QStringLiteral("Centro de Custo:"), QStringLiteral("x_Classe1"), QStringLiteral("x_Classe2"), 0, 22);
    // The title prints before the groups, which makes it the place to restart the group counter
    // and the row shading. The captions are copied here at each run, because the caller may change
    // them while the report object is kept.
    t.beforePrint = [this](ReportBand &b, bool &) {
        m_mobilia.ReiniciaZebrado();
        m_cont = 0;
        const std::pair<const char *, QString> textos[] = {
            {"RazaoSocial", m_mobilia.DadosEmpresa().RazaoSocial},
            {"Ministerio", Ministerio},
            {"CodigoUG", CodigoUG},
            {"CodigoGestao", CodigoGestao},
            {"TituloOficial", TituloOficial},
            {"w_Titulo", w_Titulo},
            {"qrlMesReferencia", qrlMesReferencia},
            {"w_DataInicial", w_DataInicial},
            {"w_DataFinal", w_DataFinal},
            {"x_Classe1", x_Classe1},
            {"x_Classe2", x_Classe2},
        };
        for (const auto &[nome, texto] : textos)
            if (ReportElement *e = b.element(QString::fromLatin1(nome)))
                e->text = texto;
    };

    ReportBand &cab = columnHeader(10);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Nº"), {0, 5, 8, 4}).bold().named(QStringLiteral("w_ordem"));
    cab.label(QStringLiteral("ESPECIFICAÇÃO"), {8, 5, 70, 4}).bold();
    cab.label(QStringLiteral("Saldo Anterior"), {XValor[0], 5, LarguraValor, 4}).bold().alignRight();
    cab.label(QStringLiteral("ENTRADAS"), {XValor[1], 0.5, 2 * LarguraValor, 4}).bold().alignCenter();
    cab.label(QStringLiteral("Orçamento"), {XValor[1], 5, LarguraValor, 4}).bold().alignRight();
    cab.label(QStringLiteral("Extraorç."), {XValor[2], 5, 20, 4}).bold().alignRight();
    cab.label(QStringLiteral("SAIDAS"), {XValor[3], 0.5, LarguraValor, 4}).bold().alignRight();
    cab.label(QStringLiteral("Saídas"), {XValor[3], 5, LarguraValor, 4}).bold().alignRight();
    cab.label(QStringLiteral("SALDO ATUAL"), {XValor[4], 5, LarguraValor + 2, 4}).bold().alignRight();

    DataBand &dados = detail(&m_linhas, 4);
    // A group break comes from a change of A_GRUPO between consecutive rows, which is why
    // preparaLinhas sorts before loading them.
    ReportGroup &grupo = dados.addGroup(QStringLiteral("A_GRUPO"), 5.3);
    grupo.name = QStringLiteral("QRGroup3");
    grupo.header().label(QStringLiteral("Grupo: "), {0, 1, 12, 4}).bold();
    grupo.header().field(QStringLiteral("A_GRUPO"), {12, 1, 14, 4}).bold();
    grupo.header().field(QStringLiteral("DESCGRUPO"), {27, 1, 120, 4}).bold();

    ReportBand &linha = dados.band();
    linha.name = QStringLiteral("Lista");
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::Fixa, [this] { return x_Zebra == 1; });
    linha.field(QStringLiteral("CODIGOMM"), {0, 0, 12, 4});
    linha.field(QStringLiteral("A_NOME"), {12, 0, 67, 4});
    // XValor has five positions and Valores four names; the off-budget column, XValor[2], is left
    // out here and gets its own fixed text. The group footer and the grand total reuse these
    // positions, so the columns line up.
    const double xs[] = {XValor[0], XValor[1], XValor[3], XValor[4]};
    for (int i = 0; i < 4; ++i)
        linha.field(QString::fromLatin1(Valores[i]), {xs[i], 0, LarguraValor, 4}).format(QStringLiteral("#,##0.00")).alignRight();
    // A constant text, not a field: no off-budget value is read, and none enters the current
    // balance.
    linha.label(QStringLiteral("0,00"), {XValor[2], 0, 20, 4}).alignRight();

    ReportBand &total = grupo.footer(5.5);
    total.line(QLineF(XValor[0], 0.3, largura, 0.3)).named(QStringLiteral("QRShape9"));
    // Read while the footer prints, so it shows the running number of the group and not the value
    // m_cont had when the layout was built.
    total.expression([this](const PrintContext &) -> QVariant { return m_cont; }, {0, 1, 8, 4}).named(QStringLiteral("w_Cont"));
    total.expression([](const PrintContext &c) -> QVariant { return LinhaOrcamento(c.value(QStringLiteral("A_GRUPO"))); },
                     {8, 1, 40, 4})
        .named(QStringLiteral("qrlGrupo"));
    total.label(QStringLiteral("Total do Grupo:"), {48, 1, 30, 4}).bold().named(QStringLiteral("QRLabel16"));
    for (int i = 0; i < 4; ++i)
        total.sum(QString::fromLatin1(Valores[i]), {xs[i], 1, LarguraValor, 4}).format(QStringLiteral("#,##0.00")).alignRight().bold();
    total.label(QStringLiteral("0,00"), {XValor[2], 1, 20, 4}).alignRight().bold();
    // Counts in both modes, although the number is visible only in the summary.
    total.beforePrint = [this](ReportBand &, bool &) { ++m_cont; };

    ReportBand &fim = summary(7);
    fim.line(QLineF(0, 0.5, largura, 0.5));
    fim.label(QStringLiteral("Total Geral:"), {8, 1.5, 40, 4}).bold();
    for (int i = 0; i < 4; ++i)
        fim.sum(QString::fromLatin1(Valores[i]), {xs[i], 1.5, LarguraValor, 4}).format(QStringLiteral("#,##0.00")).alignRight().bold();
    fim.label(QStringLiteral("0,00"), {XValor[2], 1.5, 20, 4}).alignRight().bold();
    m_mobilia.Rodape(QStringLiteral("BalancoEstoqueRMA"), MobiliaRelatorio::CorRodape::CorRelatorio);

    // The visibility is set in both directions at every output, since the same object may print a
    // summary first and a full listing next. The summary hides the group header and the product
    // rows and shows the order number and budget line; the listing shows the "Total do Grupo:"
    // label and the line above the totals instead.
    beforePrint = [this](Report &) {
        Texto.Inicia();
        DataBand &d = detail();
        // Relies on A_GRUPO being the first group added in montaLayout.
        ReportGroup &g = *d.groups()[0];
        g.header().visible = !Resumo;
        d.band().visible = !Resumo;
        for (const char *nome : {"w_ordem", "w_Cont", "qrlGrupo"})
            element(QString::fromLatin1(nome))->visible = Resumo;
        element(QStringLiteral("QRLabel16"))->visible = !Resumo;
        element(QStringLiteral("QRShape9"))->visible = !Resumo;
        preparaLinhas();
    };
    afterPrint = [this](Report &) { fechaConsultas(); };
}

// Takes every row through the same sums. With an opening of 10 at cost 2, entries of 5 at cost 3,
// exits of 4 and returns of 1 at cost 2, the net exits are 3 and the final quantity 12. The values
// are 20, 15 and 6, and the final value is 20 + 15 - 6 = 29.
void TBalancoEstoqueRMA::preparaLinhas()
{
    iniciaLinhas();
    std::vector<QVariantList> linhas;
    // Starts again from the first row, wherever the cursor was left.
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        QVariantList l = linhaLida();
        const Decimal totalSaida = decimal("SAIDA") - decimal("DEVOLUCAO");
        const Decimal saldoFinal = decimal("SALDOANTERIOR") + decimal("ENTRADA") - totalSaida;
        const Decimal anterior = positivo(decimal("SALDOANTERIOR"), decimal("CUSTOA"));
        const Decimal entrada = positivo(decimal("ENTRADA"), decimal("CUSTOE"));
        // returns are netted at the exit cost
        const Decimal saida = positivo(totalSaida, decimal("CUSTOS"));
        // The current value is the balance of the three values and not the final quantity times a
        // cost, so each printed row adds up across, and so do the totals.
        l << dv(totalSaida) << dv(saldoFinal) << dv(anterior) << dv(entrada) << dv(saida)
          << dv(anterior + entrada - saida);
        linhas.push_back(std::move(l));
    }
    // the groups print in number order, whatever order the database hands the rows in
    std::stable_sort(linhas.begin(), linhas.end(), [](const QVariantList &a, const QVariantList &b) {
        // Rows without a group come first. Two nulls compare as equal, which keeps the ordering
        // consistent, as the sort requires.
        if (a[0].isNull() || b[0].isNull())
            return a[0].isNull() && !b[0].isNull();
        // Compared as numbers, so 9 comes before 10. The sort is stable, so products of one group
        // keep the order in which they were read.
        return a[0].toLongLong() < b[0].toLongLong();
    });
    for (const QVariantList &l : linhas)
        m_linhas.addRow(l);
}

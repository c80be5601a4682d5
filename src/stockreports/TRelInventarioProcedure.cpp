/*
 * Prints the full inventory valuation: five blocks per product (opening, entries, exits, returns,
 * closing), with totals by product group, by class and overall. The layout is built once by
 * montaLayout; at each run beforePrint applies the caller's switches to it and then preparaLinhas
 * works out the rows, and afterPrint closes the queries. The switches find their elements by name,
 * so the name tables here, the names given in montaLayout and those used in aplicaOpcoes have to
 * change together.
 */
#include "stockreports/TRelInventarioProcedure.h"

#include "stockreports/ValoracaoInventario.h"

#include "report/PrintContext.h"

namespace {

// Columns worked out for each row, beyond those that the query returns. Their values are put in by
// name, so the order here does not have to follow the order of calculation.
constexpr const char *const Calculadas[] = {
    "CUSTOACALC", "CUSTOECALC", "CUSTOSCALC",  "CUSTODCALC",      "ANTERIORTOTAL",    "ENTRADATOTAL",
    "SAIDATOTAL", "DEVOLUCAOTOTAL", "QUANTSALDO", "SALDOTOTAL",   "NOMEPRODUTO",      "STATUSPRODUTOS",
    "FECHAMENTO", "CUSTOFECHAMENTO", "TOTALMEDICAMENTO", "TOTALMATERIAL", "TOTALORTESEPROTESE", "OUTROS"};

// The value columns that "Sem Valores" takes away, by name.
const QStringList ElementosValor{
    QStringLiteral("QRDBText2"),  QStringLiteral("QRDBText5"),  QStringLiteral("QRDBText10"), QStringLiteral("QRDBText8"),  QStringLiteral("QRDBText13"), QStringLiteral("QRDBText12"),
    QStringLiteral("QRDBText16"), QStringLiteral("QRDBText15"), QStringLiteral("w_UnitarioFinal"), QStringLiteral("w_SaldoFinal"), QStringLiteral("QRLabel28"), QStringLiteral("QRLabel27"),
    QStringLiteral("QRLabel24"),  QStringLiteral("QRLabel23"),  QStringLiteral("QRLabel20"),  QStringLiteral("QRLabel19"),  QStringLiteral("QRLabel15"),  QStringLiteral("QRLabel14"),
    QStringLiteral("QRLabel11"),  QStringLiteral("QRLabel8"),   QStringLiteral("QRExpr1"),    QStringLiteral("QRExpr3"),    QStringLiteral("QRExpr5"),    QStringLiteral("w_TDevGrupo"),
    QStringLiteral("w_SaldoGrupo"), QStringLiteral("w_SaldoClasse"), QStringLiteral("w_TDClasse"), QStringLiteral("QRExpr6"), QStringLiteral("QRExpr4"),  QStringLiteral("QRExpr2"),
    QStringLiteral("w_SaldoAnt"), QStringLiteral("QRExpr12"),   QStringLiteral("QRExpr13"),   QStringLiteral("w_TDProd2"),  QStringLiteral("w_Saldo2"),   QStringLiteral("QRShape7"),
    QStringLiteral("QRShape6"),   QStringLiteral("QRShape8")};
// The names of each block's heading, unit-cost and value labels.
constexpr const char *const NomesCabecalho[5][3] = {{"QRLabel34", "QRLabel28", "QRLabel27"},
                                                    {"QRLabel26", "QRLabel24", "QRLabel23"},
                                                    {"QRLabel22", "QRLabel20", "QRLabel19"},
                                                    {"QRLabel13", "QRLabel15", "QRLabel14"},
                                                    {"QRLabel6", "QRLabel11", "QRLabel8"}};
// The detail's unit cost and value of each block.
const char *const UnitariosLinha[] = {"QRDBText2", "QRDBText10", "QRDBText13", "QRDBText16", "w_UnitarioFinal"};
// Like UnitariosLinha, indexed by block: 0 opening, 1 entries, 2 exits, 3 returns, 4 closing. The
// lists unitarios and totais in montaLayout follow the same order.
const char *const TotaisLinha[] = {"QRDBText5", "QRDBText8", "QRDBText12", "QRDBText15", "w_SaldoFinal"};

QVariant dv(Decimal d) { return QVariant::fromValue(d); }

} // namespace

const QStringList TRelInventarioProcedure::LinhasPadrao = LinhasCompleto(QStringLiteral("ORDER BY 1, 2, 5"));

TRelInventarioProcedure::TRelInventarioProcedure(Transaction &TransZelva, TDados *dados)
    : RelatorioInventario(TransZelva, dados, QStringLiteral("Posição de Estoque "), LinhasPadrao, ColunasCompleto, Calculadas)
{
    montaLayout();
}

void TRelInventarioProcedure::montaLayout()
{
    // The footers' sums: opening, entries, exits (as the rows print them, reconciled),
    // returns and closing value.
    montaBlocos(
        {.nomes = NomesCabecalho,
         .larguraNome = 47,
         .formatoUnitario = QStringLiteral("0.0000"),
         .unitarios = {"CUSTOACALC", "CUSTOECALC", "CUSTOSCALC", "CUSTODCALC", "CUSTOFECHAMENTO"},
         .totais = {"ANTERIORTOTAL", "ENTRADATOTAL", "SAIDATOTAL", "DEVOLUCAOTOTAL", "FECHAMENTO"},
         .ajustaColunas =
             [](std::vector<ColunaTabular> &colunas) {
                 // the whole description, on as many lines as it takes: names that differ only
                 // past the column's width (100 ml and 1000 ml of a solution) print apart
                 colunas[2].quebra = true;
                 // Naming the unit column lets aplicaOpcoes hide it when ColunaUnidade is off.
                 colunas[3].nome = QStringLiteral("QRDBText23");
                 // Within a block, column 1 is the unit cost and column 2 the value. The names
                 // given here are also in ElementosValor; one that differs would stay visible
                 // under SemValores, because names that are not found there are passed over.
                 for (int b = 0; b < 5; ++b) {
                     colunas[ColunaDoBloco(b, 1)].nome = QString::fromLatin1(UnitariosLinha[b]);
                     colunas[ColunaDoBloco(b, 2)].nome = QString::fromLatin1(TotaisLinha[b]);
                 }
                 // no closing row: both closing columns read 0,00
                 for (int c : {1, 2}) {
                     ColunaTabular &fechamento = colunas[ColunaDoBloco(4, c)];
                     // The field's name is copied into the function at this point, which is why
                     // campo can be cleared further down without the function losing it.
                     fechamento.funcao = [campo = fechamento.campo](const PrintContext &ctx) -> QVariant {
                         const QVariant v = ctx.value(campo);
                         return v.isNull() ? QVariant(QStringLiteral("0,00")) : v;
                     };
                     // still the column of its field, where the sums of that field go
                     fechamento.coluna = fechamento.campo;
                     // Has to come last: both the function's copy and coluna are taken from campo
                     // before it is emptied.
                     fechamento.campo.clear();
                 }
             },
         .grupo = {.rotulo = QStringLiteral("Total Grupo de Produtos:"), .xRotulo = 4, .campo = QStringLiteral("SUBGRUPO"),
                   .larguraCampo = 56, .nomeRotulo = QStringLiteral("QRLabel38"), .nomeCampo = QStringLiteral("w_NomeSubGrupo"),
                   .nomesSomas = {QStringLiteral("QRExpr1"), QStringLiteral("QRExpr3"), QStringLiteral("QRExpr5"),
                                  QStringLiteral("w_TDevGrupo"), QStringLiteral("w_SaldoGrupo")}},
         .classe = {.rotulo = QStringLiteral("Total Tipo de Produtos: "), .y = 1.5, .regua = true, .campo = QStringLiteral("GRUPO"),
                    .larguraCampo = 60, .nomeRegua = QStringLiteral("QRShape7"), .nomeRotulo = QStringLiteral("QRLabel37"),
                    .nomeCampo = QStringLiteral("w_NomeGrupo"),
                    .nomesSomas = {QStringLiteral("QRExpr6"), QStringLiteral("QRExpr4"), QStringLiteral("QRExpr2"),
                                   QStringLiteral("w_TDClasse"), QStringLiteral("w_SaldoClasse")}},
         .geral = {.rotulo = QStringLiteral("Total Geral:"), .y = 1.5, .regua = true, .nomeRegua = QStringLiteral("QRShape6"),
                   .nomesSomas = {QStringLiteral("w_SaldoAnt"), QStringLiteral("QRExpr12"), QStringLiteral("QRExpr13"),
                                  QStringLiteral("w_TDProd2"), QStringLiteral("w_Saldo2")}},
         .nomeRodapeClasse = QStringLiteral("TotalClasse"),
         .rotuloOutros = QStringLiteral("Constrastes e Produtos não cobrados do paciente:")});

    beforePrint = [this](Report &) {
        // Read before aplicaOpcoes, which picks the row height from it.
        CodigoPublicoInventario = parametro(QStringLiteral("CodigoPublicoInventario"));
        aplicaOpcoes();
        preparaLinhas();
    };
    afterPrint = [this](Report &) { fechaConsultas(); };
}

void TRelInventarioProcedure::aplicaOpcoes()
{
    // The visibility is set in both directions, so a run with values after one without them shows
    // the columns again.
    for (const QString &nome : ElementosValor)
        if (ReportElement *e = element(nome))
            e->visible = !SemValores;
    // Without values the block headings stand over their quantities.
    for (int b = 0; b < 5; ++b) {
        ReportElement *e = element(QString::fromLatin1(NomesCabecalho[b][0]));
        // Each block is three columns wide, so block 2 starts six columns after XBlocos. The place
        // is worked out from the constants and not from the present one; moving the heading by a
        // column each time would make it drift over repeated runs.
        const double x = XBlocos + b * 3 * LarguraColuna;
        e->rect.setX(SemValores ? x - LarguraColuna : x);
        e->rect.setWidth(3 * LarguraColuna);
    }

    ReportElement *descricao = element(QStringLiteral("w_Variavel2"));
    // 47 is the full width given as larguraNome; 33 leaves 14 for the unit column beside it.
    descricao->rect.setWidth(ColunaUnidade ? 33 : 47);
    element(QStringLiteral("QRDBText23"))->visible = ColunaUnidade;

    DataBand &dados = detail();
    // Group 0 is the class and group 1 the product group inside it.
    ReportGroup &classe = *dados.groups()[0];
    ReportGroup &grupo = *dados.groups()[1];
    classe.header().visible = !TotalPorGrupo;
    classe.footerBand()->visible = !TotalPorGrupo;
    // TotalPorGrupo takes away the group header but not the footer, which depends on
    // xcbAgruparGrupo alone. The caller therefore has to turn on both to get a list of group
    // totals; with TotalPorGrupo alone only the summary is left.
    grupo.header().visible = xcbAgruparGrupo && !TotalPorGrupo;
    grupo.footerBand()->visible = xcbAgruparGrupo;
    // The fixed caption and the group's name take turns in the footer: with the header gone, only
    // the name tells which group the total belongs to.
    element(QStringLiteral("QRLabel38"))->visible = !TotalPorGrupo;
    element(QStringLiteral("QRLabel37"))->visible = !TotalPorGrupo;
    element(QStringLiteral("w_NomeSubGrupo"))->visible = TotalPorGrupo;
    element(QStringLiteral("w_NomeGrupo"))->visible = TotalPorGrupo;
    dados.band().visible = !xw_Resumo && !TotalPorGrupo;
    // Only the exact text "S" gives the taller row of 6.6; an empty or other value gives 4.2.
    dados.band().height = CodigoPublicoInventario == u"S" ? 6.6 : 4.2;
}

void TRelInventarioProcedure::preparaLinhas()
{
    namespace V = ValoracaoInventario;
    iniciaLinhas();
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        QVariantList l = linhaLida();
        const int produto = valor("CODIGOMM").toInt();
        // custos returns the unit costs and may also fill geral; whether it did decides below if a
        // closing cost is looked up.
        std::optional<CustosCMU> geral;
        const V::Custos c = custos(produto, geral);
        // the closing balance is costed on the day after the period
        std::optional<Decimal> custoFechamento;
        if (geral) {
            // The same day is start and end, so custo1 is the cost at the opening of that day. For
            // a period ending on 31 January it is the cost on 1 February. Without geral the
            // closing cost stays empty and ProdutosSF is called without one.
            const QString dia = DiaSeguinte();
            custoFechamento = ProdutoCMU(produto, dia, dia).custo1;
        }
        V::Valores v = V::Valora(quantidades(), c);
        const std::optional<Fechamento> f = ProdutosSF(produto, custoFechamento);
        // Must come before poeValoracao, which writes v into the row; otherwise the exits would
        // print, and be summed, as they were before being reconciled. A product without a closing
        // row passes no value here, which is not the same as passing 0.
        v.saidaTotal = V::Reconcilia(v.saidaTotal, v.saldoTotal, f ? std::optional(f->valor) : std::nullopt);
        poeValoracao(l, c, v);
        // The summary splits by category the same closing value that its grand total sums (the
        // valuation on the day after), so the split adds up to that total to the cent.
        poeCategoria(l, f ? f->valor : Decimal());
        // Without a closing row both columns are left unset, and the functions set in montaLayout
        // print 0,00 for them.
        if (f) {
            poe(l, "FECHAMENTO", dv(f->valor));
            poe(l, "CUSTOFECHAMENTO", dv(f->custo));
        }
        m_linhas.addRow(l);
    }
}

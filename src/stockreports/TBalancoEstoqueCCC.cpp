/*
 * Prints a consumption report by product, with quantities, unit costs and values for exits,
 * returns and their difference, grouped by class, group and sub-group. The layout is built once,
 * in the constructor, and keeps pointers to its groupings. Before printing, Calcula applies the
 * caller's flags to those groupings, reads the query rows, adds costs taken from Custos and stores
 * the completed rows in m_linhas. The same pass accumulates the class, group, medicine and
 * material totals and the memo texts that the closing band shows. Handlers in the layout read the
 * flags at print time, so callers may change them between runs.
 */
#include "stockreports/TBalancoEstoqueCCC.h"

#include "core/FuncoesTexto.h"
#include "core/TDados.h"
#include "data/Field.h"
#include "report/PrintContext.h"

namespace {

// Same names and order as the select list of LinhasPadrao; a column added to one belongs in the
// other.
constexpr const char *const ColunasConsulta[] = {"NOME",       "AGRUPAMENTO", "CLASSEABC", "GRUPO",  "NOMESUBGRUPO",
                                                 "CODIGOMM",   "UNITARIO",    "PRODUTO",   "PSALDOANT", "CODPUBLICO",
                                                 "SAIDA",      "DEVOLUCAO",   "PADRAO",    "VENDA"};
// Not in the query: Calcula fills these in on each row, and the columns and sums of the layout
// refer to them by name.
constexpr const char *const ColunasCalculadas[] = {"CMU",      "CMUDEV",    "TOTALSAIDA",       "TOTALDEV",
                                                   "CONSQTDE", "CMUTOTAL",  "TOTALCONS",        "TOTALMEDICAMENTO",
                                                   "TOTALMATERIAL", "SALDO2"};

// Turns a column name into its position in a row at compile time, so the row loop does no name
// lookups while running.
consteval int C(const char *nome) { return ColunaObrigatoria(ColunasConsulta, ColunasCalculadas, nome); }

// Caption, quantity, unit cost and value columns, then the left edge in millimetres. The table
// columns and the footer sums both use this array, which keeps them aligned. The edges are 50
// apart, so the last group ends at 245, where the balance starts.
const RelatorioBalancoCC::GrupoColunas Grupos[] = {
    {QStringLiteral("Saidas"), "SAIDA", "CMU", "TOTALSAIDA", 95},
    {QStringLiteral("Devolução"), "DEVOLUCAO", "CMUDEV", "TOTALDEV", 145},
    {QStringLiteral("Consumo"), "CONSQTDE", "CMUTOTAL", "TOTALCONS", 195, QStringLiteral("0.0")},
};
// Shared by the balance caption and its column. The column is 14 wide, so it ends at 259, where
// ABC begins.
constexpr double XSaldo = 245;

} // namespace

// Sub-groups are keyed by their group (A_VINCULO) and their code within it (CODIGOANT), as
// products store them; joining on A_GRUPO would name another group's sub-group.
const QStringList TBalancoEstoqueCCC::LinhasPadrao{
    QStringLiteral("SELECT C.nome, C.agrupamento, P.classeABC, G1.a_nome as grupo, G2.a_nome as NOMESUBGRUPO, "
                   "B.codigomm, cast(avg(B.unitario) as float) AS unitario,  P.a_nome AS produto,P.psaldoant, "
                   "P.codpublico, cast(sum(B.saida) as float) AS saida, cast(sum(B.devolucao) AS float) devolucao, "
                   "P.padrao, B.venda  FROM  balancoccusto(:data1, :data2, :custo1, :custo2, :tipo1, :tipo2, :stok,  "
                   ":classeabc) B"),
    QString(),
    QStringLiteral("INNER JOIN produtos P ON  (P.numero=B.codigomm)"),
    QStringLiteral("INNER JOIN classes C   ON  (C.classe = P.tipo)"),
    QStringLiteral("LEFT JOIN grupo1 G1    ON  (G1.a_grupo =P.grupo)"),
    QStringLiteral("LEFT JOIN grupo2 G2    ON  (G2.a_vinculo = P.grupo and G2.codigoant = P.SUBGRUPO)"),
    QString(),
    QStringLiteral("GROUP BY C.NOME, C.agrupamento, G1.a_nome, G2.A_NOME, B.codigomm, P.a_nome, P.classeABC, "
                   "P.psaldoant, P.codpublico, P.padrao,  B.venda"),
    QStringLiteral("ORDER BY C.NOME, G1.A_NOME, P.A_NOME"),
};

TBalancoEstoqueCCC::TBalancoEstoqueCCC(Transaction &TransZelva, TDados *dados)
    : RelatorioBalancoCC(TransZelva, dados, QStringLiteral("Relatório de Consumo - Geral"), QStringLiteral("Consumo"),
                         LinhasPadrao, ColunasConsulta, ColunasCalculadas)
{
    montaLayout();
}

// Runs once per object, before any setting of the caller is known. Whatever depends on a flag is
// therefore decided in a print handler or in Calcula, not here.
void TBalancoEstoqueCCC::montaLayout()
{
    montaTitulo();
    title = QStringLiteral("Relatório do QUANDEL - Balanço por Centro de Custo");

    RelatorioTabular t = tabela(QStringLiteral("BalancoEstoqueCCC"));
    t.faixaTitulos.celulas.push_back({.texto = QStringLiteral("Produto"), .rect = Milimetros::r(0, 0.5, 14), .negrito = true});
    // The description runs from 14 to 94, just short of the first column group at 95.
    t.colunas = {{.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("CODIGOMM"), .x = 0, .largura = 14},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("PRODUTO"), .x = 14, .largura = 80,
                  .larguraTitulo = 60}};
    for (const GrupoColunas &g : Grupos)
        poeGrupo(t, g);
    t.faixaTitulos.celulas.push_back(
        {.texto = QStringLiteral("Saldo"), .rect = Milimetros::r(XSaldo, 0.5, 14), .alinhamento = Qt::AlignRight, .negrito = true});
    t.colunas.push_back({.titulo = QStringLiteral("Quant."), .campo = QStringLiteral("SALDO2"), .x = XSaldo, .largura = 14,
                         .alinhamento = Qt::AlignRight, .formato = QStringLiteral("0.###")});
    t.colunas.push_back({.titulo = QStringLiteral("ABC"), .campo = QStringLiteral("CLASSEABC"), .x = 259, .largura = 8,
                         .alinhamento = Qt::AlignHCenter});

    // Puts the caption at x and the field right after it: for the sub-group, 8 plus a caption
    // width of 18 starts the name at 26.
    const auto cabecalho = [](const QString &legenda, double x, double largura, const QString &campo) {
        return FaixaTabular{5,
                            {},
                            {},
                            {{.texto = legenda, .rect = Milimetros::r(x, 0.5, largura), .negrito = true},
                             {.campo = campo, .rect = Milimetros::r(x + largura, 0.5, 150), .negrito = true}}};
    };
    // Outermost grouping first, in the order of the query's leading sort keys, class then group.
    // The positions matter: b.grupos is read by index below.
    t.grupos = {{.campo = QStringLiteral("NOME"), .cabecalho = cabecalho(QStringLiteral("Classe:"), 0, 14, QStringLiteral("NOME"))},
                {.campo = QStringLiteral("GRUPO"), .cabecalho = cabecalho(QStringLiteral("Grupo:"), 4, 14, QStringLiteral("GRUPO"))},
                {.campo = QStringLiteral("NOMESUBGRUPO"),
                 .cabecalho = cabecalho(QStringLiteral("Sub-Grupo:"), 8, 18, QStringLiteral("NOMESUBGRUPO"))}};
    // zebra rows always: this report has no option for them
    const RelatorioTabular::Bandas b = montaTabela(t, [] { return true; });
    m_classe = b.grupos[0];
    m_grupo = b.grupos[1];
    m_subgrupo = b.grupos[2];
    // With Lista off the rows are not printed, but they stay in m_linhas and Calcula's totals
    // still count them.
    encadeia(b.dados->band(), [this](ReportBand &, bool &imprime) {
        if (!Lista)
            imprime = false;
    });

    const QString quantidade = QStringLiteral("#,##0.###"), valor = QStringLiteral("0.00");
    somas(m_grupo->footer(5), 0.5, QStringLiteral("Total do Grupo:"), 70, Grupos, quantidade, valor);
    somas(m_classe->footer(5), 0.5, QStringLiteral("Total da Classe:"), 70, Grupos, quantidade, valor);

    ReportBand &fim = summary(40);
    fim.line(QLineF(0, 0.5, 267, 0.5));
    // the grand total of the exits' value is the sum of the class footers', each to 3 decimals
    const std::vector<ReportElement *> geral = somas(fim, 1.5, QStringLiteral("Total Geral:"), 70, Grupos, quantidade, valor);
    // The plain sum of the exits' value gives way to xTotalGeralSaida, drawn below in the same
    // column. Showing both would print one over the other.
    geral[1]->visible = false;
    // Evaluated when the band prints, after Calcula has set the total; a text built here would
    // hold the value from construction time.
    fim.expression([this](const PrintContext &) -> QVariant { return formata(xTotalGeralSaida, "#,##0.00"); },
                   Milimetros::r(Grupos[0].xTotal(), 1.5, 19))
        .alignRight()
        .bold()
        .named(QStringLiteral("xTotalGeralSaida"));
    fim.label(QStringLiteral("Total de Medicamento:"), Milimetros::r(150, 7, 40)).bold().named(QStringLiteral("LabelMedicamento"));
    fim.sum(QStringLiteral("TOTALMEDICAMENTO"), Milimetros::r(190, 7, 30)).format(QStringLiteral("#,##0.000")).alignRight().named(QStringLiteral("SomaMedicamento"));
    fim.label(QStringLiteral("Total de Material:"), Milimetros::r(150, 12, 40)).bold().named(QStringLiteral("LabelMaterial"));
    fim.sum(QStringLiteral("TOTALMATERIAL"), Milimetros::r(190, 12, 30)).format(QStringLiteral("#,##0.000")).alignRight().named(QStringLiteral("SomaMaterial"));
    poeFrase(fim, Milimetros::r(0, 7, 145));
    fim.label(QStringLiteral("Os custos dos produtos atribuidos neste relatório, são de ultima compra baseada na data "
                             "final do relatório, logo não deve bater com o inventário, normalmente sempre um pouco a "
                             "mais"),
              Milimetros::r(0, 12, 145, 8))
        .wrap()
        .named(QStringLiteral("LabelUltimaCompra"));
    poeMemo(fim, QRMemoStatus, Milimetros::r(0, 21, 267), QStringLiteral("QRMemoStatus"));
    poeMemo(fim, QRMemo1, Milimetros::r(0, 26, 150), QStringLiteral("QRMemo1"));
    // Finds the elements by the names given above, so a renamed element must be renamed here too.
    // Company type "3" prints no medicine and material totals, and the last-purchase note appears
    // only when that price is in use.
    fim.beforePrint = [this](ReportBand &banda, bool &) {
        const bool tipo3 = m_tipoEmpresa == u"3";
        for (const char *nome : {"LabelMedicamento", "SomaMedicamento", "LabelMaterial", "SomaMaterial"})
            banda.element(QString::fromLatin1(nome))->visible = !tipo3;
        banda.element(QStringLiteral("LabelUltimaCompra"))->visible = PrecoUltimaCompra;
    };

    beforePrint = [this](Report &) { Calcula(); };
}

// Must finish before the first band prints, because it sets band visibility as well as data. The
// accumulators are reset at the start, since the object can be run again.
void TBalancoEstoqueCCC::Calcula()
{
    iniciaRun();
    ListaGrupo.clear();
    ListaTotalGrupo.clear();
    xTotalGeralSaida = Decimal();
    TotalMedicamento = TotalMaterial = Decimal();
    m_linhas.clear();

    // Hiding the class or group bands leaves the grouping itself in place, whereas the sub-group,
    // which has no footer here, is switched off as a whole.
    m_classe->header().visible = ExibeClasse;
    m_classe->footerBand()->visible = ExibeClasse;
    m_grupo->header().visible = ExibirGrupos;
    m_grupo->footerBand()->visible = ExibirGrupos;
    m_subgrupo->enabled = ExibeSubGrupo;

    const QDate data1 = dataDe(w_DataInicial);
    const QDate data2 = dataDe(w_DataFinal);
    const int stok = m_stok.toInt();
    // Sets the period and stock for the costs, so it has to precede the Custos.De calls in the
    // loop. With CustoGeral, stock 0 is passed instead of the report's own; a blank or non-numeric
    // m_stok also becomes 0.
    Custos.Inicia({data1, data2, CustoGeral ? 0 : stok, PrecoUltimaCompra, 1, true, true});

    const int largura = int(std::size(ColunasConsulta) + std::size(ColunasCalculadas));
    std::vector<QVariantList> linhas = leLinhas(ColunasConsulta, largura);
    std::vector<Decimal> totaisGrupo;
    QVariant classeAnterior;
    Decimal saidaClasse;
    bool primeira = true;
    for (QVariantList &l : linhas) {
        const int produto = l[C("CODIGOMM")].toInt();
        const Decimal saida = quantidadeExata(l, C("SAIDA"));
        const Decimal devolucao = quantidadeExata(l, C("DEVOLUCAO"));
        const CustosProdutoCC::Custo &c = Custos.De(produto);
        // Values are rounded per row before subtracting, so the consumption value equals the
        // exits' value minus the returns' value. Example: 10 issued at 2.50 and 2 returned at 2.40
        // give 25.000 and 4.800, hence 20.200.
        const Decimal totalDev = RoundTo(devolucao * c.cmudev, 3);
        const Decimal totalSaida = RoundTo(saida * c.cmu, 3);
        const Decimal consQtde = saida - devolucao;
        const Decimal totalCons = totalSaida - totalDev;
        // A row without exits shows a zero unit cost rather than the product's cost; the returns'
        // cost below follows the same rule.
        l[C("CMU")] = dv(saida.isZero() ? Decimal() : c.cmu);
        l[C("CMUDEV")] = dv(devolucao.isZero() ? Decimal() : c.cmudev);
        l[C("TOTALSAIDA")] = dv(totalSaida);
        l[C("TOTALDEV")] = dv(totalDev);
        l[C("CONSQTDE")] = dv(consQtde);
        l[C("TOTALCONS")] = dv(totalCons);
        // Average cost of what was consumed: 20.200 over 8 units gives 2.525. Zero or negative
        // consumption yields 0, which also avoids dividing by zero.
        l[C("CMUTOTAL")] = dv(consQtde > Decimal() ? totalCons / consQtde : Decimal());
        // Trimmed so that padding does not stop a code from matching. A code in neither list adds
        // nothing to the medicine and material totals, though the row still counts in the others.
        const QString agrupamento = l[C("AGRUPAMENTO")].toString().trimmed();
        const Decimal medicamento = CodigosMedicamento.contains(agrupamento) ? totalCons : Decimal();
        const Decimal material = CodigosMaterial.contains(agrupamento) ? totalCons : Decimal();
        l[C("TOTALMEDICAMENTO")] = dv(medicamento);
        l[C("TOTALMATERIAL")] = dv(material);
        // The balance comes from the cost lookup, not from the query's PSALDOANT.
        l[C("SALDO2")] = dv(c.saldo);
        TotalMedicamento += medicamento;
        TotalMaterial += material;

        // each class footer adds its exit value, to 3 decimals, to the grand total
        if (!primeira && l[C("NOME")] != classeAnterior) {
            // Closes the previous class when the name changes. With exits of 10.000 and 5.500 in
            // one class and 2.250 in the next, 15.500 is added here and 2.250 after the loop,
            // making 17.750.
            xTotalGeralSaida += RoundTo(saidaClasse, 3);
            saidaClasse = Decimal();
        }
        primeira = false;
        classeAnterior = l[C("NOME")];
        saidaClasse += totalSaida;

        const QString grupo = l[C("GRUPO")].toString();
        // ListaGrupo and totaisGrupo run in parallel, so the position of a name is also that of
        // its total. Products without a group have a null name, which reads as empty, and share
        // one entry.
        if (const qsizetype i = ListaGrupo.indexOf(grupo); i >= 0) {
            totaisGrupo[size_t(i)] += totalCons;
        } else {
            ListaGrupo << grupo;
            totaisGrupo.push_back(RoundTo(totalCons, 2));
        }

        // Returns larger than exits are enough to list a product: 3 issued and 5 returned give a
        // consumption of -2. The empty string appended after the text separates the entries.
        if (saida < Decimal() || devolucao < Decimal() || consQtde < Decimal()) {
            QRMemoStatus << QStringLiteral("CódProd=") + CompletaDireita(l[C("CODIGOMM")].toString(), 13)
                                + QStringLiteral(" Desc.= ") + l[C("PRODUTO")].toString().left(30)
                                + QStringLiteral(" QtdSaida = ") + ExportaRelatorioTxt::Campo(dv(saida))
                                + QStringLiteral(" QtdDev. = ") + ExportaRelatorioTxt::Campo(dv(devolucao))
                                + QStringLiteral(" QtdConsumo=") + ExportaRelatorioTxt::Campo(dv(consQtde))
                         << QString();
        }
        m_linhas.addRow(l);
    }
    // The last class has no following row to close it. With no rows at all, primeira is still true
    // and the total stays zero.
    if (!primeira)
        xTotalGeralSaida += RoundTo(saidaClasse, 3);

    // Formatted only now, since a group's total can grow until the last row.
    for (const Decimal t : totaisGrupo)
        ListaTotalGrupo << formata(t, "0.00");
    QRMemo1 = ResumoGrupos(ListaGrupo, totaisGrupo, "#,##0.00");
}

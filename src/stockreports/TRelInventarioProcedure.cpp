#include "stockreports/TRelInventarioProcedure.h"

#include "stockreports/ValoracaoInventario.h"

#include "report/PrintContext.h"

namespace {

constexpr const char *const Colunas[] = {
    "GRUPO",         "SUBGRUPO",      "CODIGOMM",      "AGRUPAMENTO",    "A_NOME",         "ORTESEPROTESE",
    "MEDIDA",        "CODPUBLICO",    "SALDOANTERIOR", "SAIDA",          "DEVOLUCAO",      "ENTRADA",
    "CUSTOA",        "CUSTOE",        "CUSTOS",        "CUSTOD",         "CUSTOT",         "NEGATIVOANT",
    "NEGATIVO",      "CLASSEABC",     "CUSTOACALC",    "CUSTOECALC",     "CUSTOSCALC",     "CUSTODCALC",
    "ANTERIORTOTAL", "ENTRADATOTAL",  "SAIDATOTAL",    "DEVOLUCAOTOTAL", "QUANTSALDO",     "SALDOTOTAL",
    "NOMEPRODUTO",   "STATUSPRODUTOS", "FECHAMENTO",   "CUSTOFECHAMENTO", "TOTALMEDICAMENTO", "TOTALMATERIAL",
    "TOTALORTESEPROTESE", "OUTROS"};

// Columns of the page: the product block, then five blocks of quantity, unit cost and value.
constexpr double XBlocos = 62;
constexpr double LarguraColuna = 14.3;
double xColuna(int bloco, int coluna) { return XBlocos + (bloco * 3 + coluna) * LarguraColuna; }

// The value columns that "Sem Valores" takes away, by name.
const QStringList ElementosValor{
    QStringLiteral("QRDBText2"),  QStringLiteral("QRDBText5"),  QStringLiteral("QRDBText10"), QStringLiteral("QRDBText8"),  QStringLiteral("QRDBText13"), QStringLiteral("QRDBText12"),
    QStringLiteral("QRDBText16"), QStringLiteral("QRDBText15"), QStringLiteral("w_UnitarioFinal"), QStringLiteral("w_SaldoFinal"), QStringLiteral("QRLabel28"), QStringLiteral("QRLabel27"),
    QStringLiteral("QRLabel24"),  QStringLiteral("QRLabel23"),  QStringLiteral("QRLabel20"),  QStringLiteral("QRLabel19"),  QStringLiteral("QRLabel15"),  QStringLiteral("QRLabel14"),
    QStringLiteral("QRLabel11"),  QStringLiteral("QRLabel8"),   QStringLiteral("QRExpr1"),    QStringLiteral("QRExpr3"),    QStringLiteral("QRExpr5"),    QStringLiteral("w_TDevGrupo"),
    QStringLiteral("w_SaldoGrupo"), QStringLiteral("w_SaldoClasse"), QStringLiteral("w_TDClasse"), QStringLiteral("QRExpr6"), QStringLiteral("QRExpr4"),  QStringLiteral("QRExpr2"),
    QStringLiteral("w_SaldoAnt"), QStringLiteral("QRExpr12"),   QStringLiteral("QRExpr13"),   QStringLiteral("w_TDProd2"),  QStringLiteral("w_Saldo2"),   QStringLiteral("QRShape7"),
    QStringLiteral("QRShape6"),   QStringLiteral("QRShape8")};
// The block headings and the names of their unit-cost and value headings.
const char *const Cabecalhos[] = {"QRLabel34", "QRLabel26", "QRLabel22", "QRLabel13", "QRLabel6"};
const char *const Unitarios[] = {"QRLabel28", "QRLabel24", "QRLabel20", "QRLabel15", "QRLabel11"};
const char *const Totais[] = {"QRLabel27", "QRLabel23", "QRLabel19", "QRLabel14", "QRLabel8"};
// The detail's unit cost and value of each block.
const char *const UnitariosLinha[] = {"QRDBText2", "QRDBText10", "QRDBText13", "QRDBText16", "w_UnitarioFinal"};
const char *const TotaisLinha[] = {"QRDBText5", "QRDBText8", "QRDBText12", "QRDBText15", "w_SaldoFinal"};

QVariant dv(Decimal d) { return QVariant::fromValue(d); }

} // namespace

const QStringList TRelInventarioProcedure::LinhasPadrao{
    QStringLiteral("Select classes.nome Grupo, grupo1.a_nome subgrupo, inventario.codigomm, classes.agrupamento, "
                   "produtos.a_nome, produtos.ORTESEPROTESE, medidas.nome medida, produtos.codpublico, "
                   "inventario.saldoanterior, inventario.saida, inventario.devolucao, inventario.entrada, "
                   "inventario.custoa, inventario.custoe, inventario.custos, inventario.custod, inventario.custot, "
                   "inventario.negativoant, inventario.negativo, produtos.classeabc from inventario(:inicio, :final, "
                   ":stok, :CONSULTA)"),
    JuncoesPadrao()[0],
    JuncoesPadrao()[1],
    JuncoesPadrao()[2],
    QString(),
    QStringLiteral("GROUP BY 1, 2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19, 20"),
    QStringLiteral("ORDER BY 1, 2, 5"),
};

TRelInventarioProcedure::TRelInventarioProcedure(Transaction &TransZelva, TDados *dados)
    : RelatorioInventario(TransZelva, dados, QStringLiteral("Posição de Estoque "), Colunas)
{
    Produtos.selectSql() = LinhasPadrao;
    montaLayout();
}

void TRelInventarioProcedure::montaLayout()
{
    page.orientation = PageOrientation::Landscape;
    font.pointSize = 6.5;
    montaTitulo();

    const char *const nomes[5][3] = {{Cabecalhos[0], Unitarios[0], Totais[0]}, {Cabecalhos[1], Unitarios[1], Totais[1]},
                                     {Cabecalhos[2], Unitarios[2], Totais[2]}, {Cabecalhos[3], Unitarios[3], Totais[3]},
                                     {Cabecalhos[4], Unitarios[4], Totais[4]}};
    cabecalhoBlocos(XBlocos, LarguraColuna, nomes);

    DataBand &dados = gruposDeProdutos(4.2, QStringLiteral("Tipo de Produtos:"), 25, QStringLiteral("Grupo:"), 4, 12);
    ReportGroup &classe = *dados.groups()[0];
    ReportGroup &grupo = *dados.groups()[1];
    const char *const unitarios[] = {"CUSTOACALC", "CUSTOECALC", "CUSTOSCALC", "CUSTODCALC", "CUSTOFECHAMENTO"};
    const char *const totais[] = {"ANTERIORTOTAL", "ENTRADATOTAL", "SAIDATOTAL", "DEVOLUCAOTOTAL", "FECHAMENTO"};
    std::vector<ColunaTabular> colunas = colunasBlocos(XBlocos, LarguraColuna, 47, QStringLiteral("0.0000"), unitarios, totais);
    colunas[3].nome = QStringLiteral("QRDBText23");
    for (int b = 0; b < 5; ++b) {
        colunas[ColunaDoBloco(b, 1)].nome = QString::fromLatin1(UnitariosLinha[b]);
        colunas[ColunaDoBloco(b, 2)].nome = QString::fromLatin1(TotaisLinha[b]);
    }
    // no closing row: both closing columns read 0,00
    for (int c : {1, 2}) {
        ColunaTabular &fechamento = colunas[ColunaDoBloco(4, c)];
        fechamento.funcao = [campo = fechamento.campo](const PrintContext &ctx) -> QVariant {
            const QVariant v = ctx.value(campo);
            return v.isNull() ? QVariant(QStringLiteral("0,00")) : v;
        };
        fechamento.campo.clear();
    }
    montaColunas(std::move(colunas));
    ReportBand &linha = dados.band();
    auto antesLinha = linha.beforePrint;
    linha.beforePrint = [this, antesLinha](ReportBand &b, bool &imprime) {
        if (antesLinha)
            antesLinha(b, imprime);
        b.element(QStringLiteral("QuantSaldo"))->color =
            m_linhas.value(QStringLiteral("QUANTSALDO")).value<Decimal>() < Decimal() ? Qt::red : Qt::black;
    };

    // The footers' sums: opening, entries, exits (as the rows print them, reconciled),
    // returns and closing value.
    totaisBlocos(grupo.footer(5.8), XBlocos, LarguraColuna, totais,
                 {.rotulo = QStringLiteral("Total Grupo de Produtos:"), .xRotulo = 4, .campo = QStringLiteral("SUBGRUPO"),
                  .larguraCampo = 56, .nomeRotulo = QStringLiteral("QRLabel38"), .nomeCampo = QStringLiteral("w_NomeSubGrupo"),
                  .nomesSomas = {QStringLiteral("QRExpr1"), QStringLiteral("QRExpr3"), QStringLiteral("QRExpr5"), QStringLiteral("w_TDevGrupo"), QStringLiteral("w_SaldoGrupo")}});

    ReportBand &totalClasse = classe.footer(6);
    totalClasse.name = QStringLiteral("TotalClasse");
    totaisBlocos(totalClasse, XBlocos, LarguraColuna, totais,
                 {.rotulo = QStringLiteral("Total Tipo de Produtos: "), .y = 1.5, .regua = true, .campo = QStringLiteral("GRUPO"),
                  .larguraCampo = 60, .nomeRegua = QStringLiteral("QRShape7"), .nomeRotulo = QStringLiteral("QRLabel37"), .nomeCampo = QStringLiteral("w_NomeGrupo"),
                  .nomesSomas = {QStringLiteral("QRExpr6"), QStringLiteral("QRExpr4"), QStringLiteral("QRExpr2"), QStringLiteral("w_TDClasse"), QStringLiteral("w_SaldoClasse")}});

    ReportBand &fim = summary(44);
    totaisBlocos(fim, XBlocos, LarguraColuna, totais,
                 {.rotulo = QStringLiteral("Total Geral:"), .y = 1.5, .regua = true, .nomeRegua = QStringLiteral("QRShape6"),
                  .nomesSomas = {QStringLiteral("w_SaldoAnt"), QStringLiteral("QRExpr12"), QStringLiteral("QRExpr13"), QStringLiteral("w_TDProd2"), QStringLiteral("w_Saldo2")}});
    totaisPorCategoria(fim, XBlocos, QStringLiteral("Constrastes e Produtos não cobrados do paciente:"));
    legenda(fim, 26.5, 160, 26);
    m_mobilia.Rodape(QStringLiteral("RelInventarioProcedure"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        NomeCompletoProdutoINV = parametro(QStringLiteral("NomeCompletoProdutoINV"));
        CodigoPublicoInventario = parametro(QStringLiteral("CodigoPublicoInventario"));
        aplicaOpcoes();
        preparaLinhas();
    };
    afterPrint = [this](Report &) { fechaConsultas(); };
}

void TRelInventarioProcedure::aplicaOpcoes()
{
    for (const QString &nome : ElementosValor)
        if (ReportElement *e = element(nome))
            e->visible = !SemValores;
    // Without values the block headings stand over their quantities.
    for (int b = 0; b < 5; ++b) {
        ReportElement *e = element(QString::fromLatin1(Cabecalhos[b]));
        e->rect.setX(SemValores ? xColuna(b, 0) - LarguraColuna : xColuna(b, 0));
        e->rect.setWidth(3 * LarguraColuna);
    }

    ReportElement *descricao = element(QStringLiteral("w_Variavel2"));
    descricao->rect.setWidth(ColunaUnidade ? 33 : 47);
    element(QStringLiteral("QRDBText23"))->visible = ColunaUnidade;
    // the whole name, on as many lines as it takes
    descricao->wordWrap = descricao->stretch = NomeCompletoProdutoINV == u"S";

    DataBand &dados = detail();
    ReportGroup &classe = *dados.groups()[0];
    ReportGroup &grupo = *dados.groups()[1];
    classe.header().visible = !TotalPorGrupo;
    classe.footerBand()->visible = !TotalPorGrupo;
    grupo.header().visible = xcbAgruparGrupo && !TotalPorGrupo;
    grupo.footerBand()->visible = xcbAgruparGrupo;
    element(QStringLiteral("QRLabel38"))->visible = !TotalPorGrupo;
    element(QStringLiteral("QRLabel37"))->visible = !TotalPorGrupo;
    element(QStringLiteral("w_NomeSubGrupo"))->visible = TotalPorGrupo;
    element(QStringLiteral("w_NomeGrupo"))->visible = TotalPorGrupo;
    dados.band().visible = !xw_Resumo && !TotalPorGrupo;
    dados.band().height = CodigoPublicoInventario == u"S" ? 6.6 : 4.2;
}

void TRelInventarioProcedure::preparaLinhas()
{
    namespace V = ValoracaoInventario;
    m_linhas.clear();
    w_MostraLegenda = false;
    if (!Produtos.active())
        Produtos.open();
    const QVariant inicio = parametroProdutos("inicio");
    const QVariant final = parametroProdutos("final");
    const int largura = m_linhas.fieldCount();
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        QVariantList l = colunas(Colunas, "CUSTOACALC");
        l.resize(largura);
        const auto poe = [&](const char *coluna, const QVariant &v) { l[m_linhas.indexOf(QString::fromLatin1(coluna))] = v; };
        const int produto = valor("CODIGOMM").toInt();
        const V::Quantidades q{decimal("SALDOANTERIOR"), decimal("ENTRADA"), decimal("SAIDA"), decimal("DEVOLUCAO")};
        V::Custos c{decimal("CUSTOA"), decimal("CUSTOE"), decimal("CUSTOS"), decimal("CUSTOD")};
        std::optional<Decimal> custoFechamento;
        if (CustoGeral) {
            const CustosCMU g = ProdutoCMU(produto, inicio, final);
            c = {g.custo1, g.custoE, g.custoS, g.custoD};
            const QString dia = DiaSeguinte();
            custoFechamento = ProdutoCMU(produto, dia, dia).custo1;
        }
        V::Valores v = V::Valora(q, c);
        const QString marca = V::Marca(valor("NEGATIVOANT").toString(), valor("NEGATIVO").toString());
        if (!marca.isEmpty())
            w_MostraLegenda = true;
        const std::optional<Fechamento> f = ProdutosSF(produto, custoFechamento);
        v.saidaTotal = V::Reconcilia(v.saidaTotal, v.saldoTotal, f ? std::optional(f->valor) : std::nullopt);

        poe("CUSTOACALC", dv(c.anterior));
        poe("CUSTOECALC", dv(c.entrada));
        poe("CUSTOSCALC", dv(c.saida));
        poe("CUSTODCALC", dv(c.devolucao));
        poe("ANTERIORTOTAL", dv(v.anteriorTotal));
        poe("ENTRADATOTAL", dv(v.entradaTotal));
        poe("SAIDATOTAL", dv(v.saidaTotal));
        poe("DEVOLUCAOTOTAL", dv(v.devolucaoTotal));
        poe("QUANTSALDO", dv(v.quantSaldo));
        poe("SALDOTOTAL", dv(v.saldoTotal));
        poe("NOMEPRODUTO", V::NomeProduto(valor("CLASSEABC").toString(), valor("A_NOME").toString()));
        poe("STATUSPRODUTOS", marca);
        if (f) {
            poe("FECHAMENTO", dv(f->valor));
            poe("CUSTOFECHAMENTO", dv(f->custo));
        }
        const char *categoria = "OUTROS";
        switch (V::CategoriaDe(valor("ORTESEPROTESE").toString(), valor("AGRUPAMENTO").toString())) {
        case V::Categoria::Medicamento: categoria = "TOTALMEDICAMENTO"; break;
        case V::Categoria::Material: categoria = "TOTALMATERIAL"; break;
        case V::Categoria::OrteseProtese: categoria = "TOTALORTESEPROTESE"; break;
        case V::Categoria::Outros: break;
        }
        poe(categoria, dv(v.saldoTotal));
        m_linhas.addRow(l);
    }
}

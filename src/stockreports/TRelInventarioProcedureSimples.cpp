#include "stockreports/TRelInventarioProcedureSimples.h"

#include "stockreports/ValoracaoInventario.h"

#include "core/TDados.h"
#include "data/Query.h"

namespace {

constexpr const char *const Colunas[] = {
    "GRUPO",       "SUBGRUPO",    "CODIGOMM",     "A_NOME",       "CODPUBLICO",   "MEDIDA",        "SALDOANTERIOR",
    "SAIDA",       "DEVOLUCAO",   "ENTRADA",      "CUSTOA",       "CUSTOE",       "CUSTOS",        "CUSTOD",
    "CUSTOT",      "NEGATIVOANT", "NEGATIVO",     "CUSTOACALC",   "CUSTOECALC",   "CUSTOSCALC",    "CUSTODCALC",
    "CUSTOTCALC",  "ANTERIORTOTAL", "ENTRADATOTAL", "SAIDATOTAL", "DEVOLUCAOTOTAL", "SALDOTOTAL", "QUANTSALDO",
    "STATUSPRODUTOS", "LOCALPRODUTO"};

QVariant dv(Decimal d) { return QVariant::fromValue(d); }

// quantity × unit cost as it comes, 0 for a negative quantity
Decimal produto(Decimal quantidade, Decimal custo)
{
    return quantidade < Decimal() ? Decimal() : quantidade * custo;
}

} // namespace

TRelInventarioProcedureSimples::TRelInventarioProcedureSimples(Transaction &TransZelva, TDados *dados)
    : RelatorioInventario(TransZelva, dados, QStringLiteral("Posição de Estoque "), Colunas)
{
    montaLayout();
}

TRelInventarioProcedureSimples::~TRelInventarioProcedureSimples() = default;

QString TRelInventarioProcedureSimples::FormatoQuantidade(const QString &casaDecimal)
{
    const QString c = casaDecimal.trimmed();
    if (c.isEmpty() || c == u"0")
        return QStringLiteral("#,##0");
    if (c == u"1")
        return QStringLiteral("#,##0.#");
    if (c == u"2")
        return QStringLiteral("#,##0.##");
    if (c == u"3")
        return QStringLiteral("#,##0.###");
    return QStringLiteral("0.000");
}

QString TRelInventarioProcedureSimples::CabecalhoTexto() const
{
    return QStringLiteral("Grupo¬SubGrupo¬Negativo¬Cód. Produto¬Descrição¬") + (ColunaUnidade ? QStringLiteral("Medida¬") : QString())
           + QStringLiteral("Ant_Qtd¬Ant_Valor¬Ant_Total¬Ent_Qtd¬Ent_Valor¬Ent_Total¬Saida_Qtd¬Saida_Valor¬"
                            "Saida_Total¬Dev_Qtd¬Dev_Valor¬Dev_Total¬Saldo_Qtd¬Saldo_valor¬Saldo_Total");
}

void TRelInventarioProcedureSimples::montaLayout()
{
    font.pointSize = 6.5;
    montaTitulo();
    const double largura = page.contentRect().width();

    ReportBand &cab = columnHeader(9);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Produto"), {5, 4.5, 14, 4}).bold();
    cab.label(QStringLiteral("Descrição"), {19, 4.5, 38, 4}).bold();
    cab.label(QStringLiteral("Saldo Anterior"), {69, 0.5, 49, 4}).bold().alignCenter();
    cab.label(QStringLiteral("Saldo"), {118, 0.5, 49, 4}).bold().alignCenter();
    const char *const colunas[] = {"Quant.", "Unitário", "Total"};
    const double xs[] = {0, 16, 31}, larguras[] = {16, 15, 18};
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < 3; ++i)
            cab.label(QString::fromUtf8(colunas[i]), {69 + b * 49 + xs[i], 4.5, larguras[i], 4}).bold().alignRight();
    cab.label(QStringLiteral("Localização"), {168, 4.5, largura - 168, 4}).bold();

    DataBand &dados = gruposDeProdutos(4, QStringLiteral("Grupo de Produtos:"), 28, QStringLiteral("Sub-Grupo:"), 5, 17);
    ReportGroup &classe = *dados.groups()[0];
    ReportGroup &grupo = *dados.groups()[1];
    ReportBand &linha = dados.band();
    linha.field(QStringLiteral("STATUSPRODUTOS"), {0, 0, 5, 4});
    linha.field(QStringLiteral("CODIGOMM"), {5, 0, 14, 4}).named(QStringLiteral("w_Variavel1"));
    linha.field(QStringLiteral("A_NOME"), {19, 0, 50, 4}).named(QStringLiteral("w_Variavel2"));
    linha.field(QStringLiteral("MEDIDA"), {57, 0, 12, 4}).named(QStringLiteral("QRDBText23"));
    linha.field(QStringLiteral("SALDOANTERIOR"), {69, 0, 16, 4}).alignRight().named(QStringLiteral("QRDBText3"));
    linha.field(QStringLiteral("CUSTOACALC"), {85, 0, 15, 4}).format(QStringLiteral("0.000")).alignRight();
    linha.field(QStringLiteral("ANTERIORTOTAL"), {100, 0, 18, 4}).format(QStringLiteral("0.00")).alignRight();
    linha.field(QStringLiteral("QUANTSALDO"), {118, 0, 16, 4}).alignRight().named(QStringLiteral("QuantSaldo"));
    linha.field(QStringLiteral("CUSTOTCALC"), {134, 0, 15, 4}).format(QStringLiteral("0.000")).alignRight();
    linha.field(QStringLiteral("SALDOTOTAL"), {149, 0, 18, 4}).format(QStringLiteral("0.00")).alignRight();
    linha.field(QStringLiteral("LOCALPRODUTO"), {168, 0, largura - 168, 4}).named(QStringLiteral("w_Resumo"));
    auto antesLinha = linha.beforePrint;
    linha.beforePrint = [this, antesLinha](ReportBand &b, bool &imprime) {
        if (antesLinha)
            antesLinha(b, imprime);
        b.element(QStringLiteral("QuantSaldo"))->color =
            m_linhas.value(QStringLiteral("QUANTSALDO")).value<Decimal>() < Decimal() ? Qt::red : Qt::black;
    };

    ReportBand &totalGrupo = grupo.footer(5.5);
    totalGrupo.name = QStringLiteral("TotalSubGrupoProd");
    totalGrupo.label(QStringLiteral("Total Sub-Grupo de Produtos:"), {5, 1, 50, 4}).bold();
    totalGrupo.sum(QStringLiteral("ANTERIORTOTAL"), {85, 1, 33, 4}).format(QStringLiteral("#,##0.00")).alignRight().bold();
    totalGrupo.sum(QStringLiteral("SALDOTOTAL"), {134, 1, 33, 4}).format(QStringLiteral("#,##0.00")).alignRight().bold();
    ReportBand &totalClasse = classe.footer(5.5);
    totalClasse.name = QStringLiteral("TotalGrupoProduto");
    totalClasse.label(QStringLiteral("Total Grupo de Produtos: "), {0, 1, 50, 4}).bold();
    totalClasse.sum(QStringLiteral("ANTERIORTOTAL"), {85, 1, 33, 4}).format(QStringLiteral("#,##0.00")).alignRight().bold();
    totalClasse.sum(QStringLiteral("SALDOTOTAL"), {134, 1, 33, 4}).format(QStringLiteral("#,##0.00")).alignRight().bold();

    ReportBand &fim = summary(24);
    fim.line(QLineF(69, 0.5, 167, 0.5));
    fim.label(QStringLiteral("Total Geral:"), {0, 1.5, 40, 4}).bold();
    fim.sum(QStringLiteral("ANTERIORTOTAL"), {85, 1.5, 33, 4}).format(QStringLiteral("#,##0.000")).alignRight().bold();
    fim.sum(QStringLiteral("SALDOTOTAL"), {134, 1.5, 33, 4}).format(QStringLiteral("#,##0.000")).alignRight().bold();
    legenda(fim, 6.5, 150, 6.5);
    m_mobilia.Rodape(QStringLiteral("RelInventarioProcedureSimples"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        Texto.Inicia();
        Texto.AdicionaLinha(CabecalhoTexto());
        aplicaOpcoes();
        tipolocalizacao = parametro(QStringLiteral("LocalFisico"));
        preparaLinhas();
    };
    afterPrint = [this](Report &) {
        fechaConsultas();
        if (m_local)
            m_local->close();
    };
}

void TRelInventarioProcedureSimples::aplicaOpcoes()
{
    element(QStringLiteral("QRDBText23"))->visible = ColunaUnidade;
    element(QStringLiteral("w_Variavel2"))->rect.setWidth(ColunaUnidade ? 36 : 50);
    element(QStringLiteral("w_Variavel1"))->field = CampoCodigo;
    DataBand &dados = detail();
    for (ReportGroup *g : {dados.groups()[0].get(), dados.groups()[1].get()}) {
        const bool ativo = g == dados.groups()[0].get() ? AgruparClasse : AgruparGrupo;
        g->header().visible = ativo;
        g->footerBand()->visible = ativo;
    }
    QString casas;
    if (m_dados) {
        Dataset &estoque = m_dados->Estoque();
        if (estoque.active() && !estoque.isEmpty())
            casas = estoque.fieldByName("CASADECIMAL").asString();
    }
    const QString formato = FormatoQuantidade(casas);
    element(QStringLiteral("QuantSaldo"))->displayFormat = formato;
    element(QStringLiteral("QRDBText3"))->displayFormat = formato;
}

QString TRelInventarioProcedureSimples::local(int produto, int stok)
{
    if (stok <= 0)
        return {};
    if (!m_local)
        m_local = std::make_unique<Query>(Produtos.transaction());
    Query &q = *m_local;
    q.close();
    q.setSql(tipolocalizacao == u"S"
                 ? QStringLiteral("SELECT LOCALREAL FROM PRODSTOK WHERE STOK = :stok AND PRODUTO = :codigomm")
                 : QStringLiteral("Select localizaprod.resumo from localizaprod\ninner join prodstok on (prodstok.stok = "
                     "localizaprod.stok) and (prodstok.localizacao = localizaprod.sequencia)\nwhere prodstok.produto "
                     "= :codigomm and ProdStok.stok = :stok"));
    q.setParam(QStringLiteral("codigomm"), produto);
    q.setParam(QStringLiteral("stok"), stok);
    q.open();
    const QString r = q.eof() ? QString() : q.field(0).asString().trimmed();
    q.close();
    return r;
}

void TRelInventarioProcedureSimples::preparaLinhas()
{
    m_linhas.clear();
    w_MostraLegenda = false;
    if (!Produtos.active())
        Produtos.open();
    const QVariant inicio = parametroProdutos("inicio");
    const QVariant final = parametroProdutos("final");
    const int stok = parametroProdutos("stok").toInt();
    const bool exporta = Texto.Ativo();
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        QVariantList l = colunas(Colunas, "CUSTOACALC");
        const int produto = valor("CODIGOMM").toInt();
        Decimal ca = decimal("CUSTOA"), ce = decimal("CUSTOE"), cs = decimal("CUSTOS"), cd = decimal("CUSTOD"),
                ct = decimal("CUSTOT");
        if (CustoGeral) {
            const CustosCMU g = ProdutoCMU(produto, inicio, final);
            ca = g.custo1, ce = g.custoE, cs = g.custoS, cd = g.custoD, ct = g.custo2;
        }
        const Decimal saldoAnterior = decimal("SALDOANTERIOR"), entrada = decimal("ENTRADA"), saida = decimal("SAIDA"),
                      devolucao = decimal("DEVOLUCAO");
        const Decimal anteriorTotal = ::produto(saldoAnterior, ca), entradaTotal = ::produto(entrada, ce),
                      saidaTotal = ::produto(saida, cs), devolucaoTotal = ::produto(devolucao, cd);
        const Decimal quantSaldo = saldoAnterior + entrada + devolucao - saida;
        // a negative closing balance gives a negative value
        const Decimal saldoTotal = quantSaldo * ct;
        const QString marca = ValoracaoInventario::Marca(valor("NEGATIVOANT").toString(),
                                                         valor("NEGATIVO").toString());
        if (!marca.isEmpty())
            w_MostraLegenda = true;
        l << dv(ca) << dv(ce) << dv(cs) << dv(cd) << dv(ct) << dv(anteriorTotal) << dv(entradaTotal) << dv(saidaTotal)
          << dv(devolucaoTotal) << dv(saldoTotal) << dv(quantSaldo) << marca << local(produto, stok);
        if (exporta) {
            QVariantList campos{l[0], l[1], marca, l[2], l[3]};
            if (ColunaUnidade)
                campos << l[5];
            campos << l[6] << valor("CUSTOA") << dv(anteriorTotal) << l[9]
                   << valor("CUSTOE") << dv(entradaTotal) << l[7]
                   << valor("CUSTOS") << dv(saidaTotal) << l[8]
                   << valor("CUSTOD") << dv(devolucaoTotal) << dv(quantSaldo)
                   << valor("CUSTOT") << dv(saldoTotal);
            Texto.AdicionaLinha(ExportaRelatorioTxt::Linha(campos));
        }
        m_linhas.addRow(l);
    }
}

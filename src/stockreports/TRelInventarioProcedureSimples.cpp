/*
 * Computes and prints a portrait stock listing, and can write the same rows as delimited text. The
 * constructor lays out the bands once, and each print then runs a fixed sequence: start the text
 * and its header, apply the switches to the existing elements, read the kind of location, and
 * build the rows. preparaLinhas takes each product from Produtos, works out its costs, values,
 * mark and location, and adds the result to m_linhas, the source of the printed columns. Because
 * the rows are complete before the first band prints, the summary already knows whether the legend
 * is needed.
 */
#include "stockreports/TRelInventarioProcedureSimples.h"

#include "stockreports/ValoracaoInventario.h"

#include "core/TDados.h"
#include "data/Query.h"

namespace {

// The order matters: preparaLinhas picks the export fields out of the row by index, for example
// l[5] for MEDIDA, l[7] for SAIDA and l[9] for ENTRADA. A column inserted in the middle shifts
// those indexes.
constexpr const char *const Consulta[] = {"GRUPO",       "SUBGRUPO", "CODIGOMM", "A_NOME", "CODPUBLICO", "MEDIDA",
                                          "SALDOANTERIOR", "SAIDA",  "DEVOLUCAO", "ENTRADA", "CUSTOA",    "CUSTOE",
                                          "CUSTOS",      "CUSTOD",   "CUSTOT",   "NEGATIVOANT", "NEGATIVO"};
// preparaLinhas appends its values in exactly this order, with SALDOTOTAL ahead of QUANTSALDO.
// Change both places together, or figures land under the wrong name.
constexpr const char *const Calculadas[] = {"CUSTOACALC",     "CUSTOECALC",  "CUSTOSCALC",   "CUSTODCALC", "CUSTOTCALC",
                                            "ANTERIORTOTAL",  "ENTRADATOTAL", "SAIDATOTAL",  "DEVOLUCAOTOTAL",
                                            "SALDOTOTAL",     "QUANTSALDO",  "STATUSPRODUTOS", "LOCALPRODUTO"};

QVariant dv(Decimal d) { return QVariant::fromValue(d); }

// quantity × unit cost as it comes, 0 for a negative quantity
Decimal produto(Decimal quantidade, Decimal custo)
{
    return quantidade < Decimal() ? Decimal() : quantidade * custo;
}

} // namespace

TRelInventarioProcedureSimples::TRelInventarioProcedureSimples(Transaction &TransZelva, TDados *dados)
    : RelatorioInventario(TransZelva, dados, QStringLiteral("Posição de Estoque "), {}, Consulta, Calculadas)
{
    montaLayout();
}

TRelInventarioProcedureSimples::~TRelInventarioProcedureSimples() = default;

// The text is trimmed before it is compared, so " 2 " gives "#,##0.##". Empty text counts as 0
// decimals, and a value outside 0 to 3, such as "4", falls through to "0.000".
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

// The names must follow the order of the fields built in preparaLinhas. Both sides add the unit
// column under the same ColunaUnidade test, giving 21 fields with it and 20 without.
QString TRelInventarioProcedureSimples::CabecalhoTexto() const
{
    return QStringLiteral("Grupo¬SubGrupo¬Negativo¬Cód. Produto¬Descrição¬") + (ColunaUnidade ? QStringLiteral("Medida¬") : QString())
           + QStringLiteral("Ant_Qtd¬Ant_Valor¬Ant_Total¬Ent_Qtd¬Ent_Valor¬Ent_Total¬Saida_Qtd¬Saida_Valor¬"
                            "Saida_Total¬Dev_Qtd¬Dev_Valor¬Dev_Total¬Saldo_Qtd¬Saldo_valor¬Saldo_Total");
}

void TRelInventarioProcedureSimples::montaLayout()
{
    montaTitulo(PageOrientation::Portrait, 6.5);
    const double largura = page.contentRect().width();

    DataBand &dados = gruposDeProdutos(4, QStringLiteral("Grupo de Produtos:"), 28, QStringLiteral("Sub-Grupo:"), 5, 17);
    ReportGroup &classe = *dados.groups()[0];
    ReportGroup &grupo = *dados.groups()[1];

    // the opening and the closing balance, each quantity, unit cost and value under a caption
    RelatorioTabular t;
    const auto saldo = [](const QString &legenda, double x) {
        return CelulaTabular{.texto = legenda, .rect = Milimetros::r(x, 0.5, 49), .alinhamento = Qt::AlignHCenter, .negrito = true};
    };
    t.faixaTitulos = {9, {}, {}, {saldo(QStringLiteral("Saldo Anterior"), 69), saldo(QStringLiteral("Saldo"), 118)}};
    t.yTitulos = 4.5;
    const auto numero = [](const QString &titulo, const QString &campo, double x, double largura, const QString &formato,
                           const QString &nome = {}) {
        return ColunaTabular{.titulo = titulo, .campo = campo, .x = x, .largura = largura, .alinhamento = Qt::AlignRight,
                             .formato = formato, .nome = nome};
    };
    // MEDIDA starts at 57, inside the description's full span of 19 to 69. The two fit only
    // because aplicaOpcoes cuts the description to 36, ending at 55, whenever the unit shows. The
    // names given here are the keys by which aplicaOpcoes finds the elements, so renaming one
    // means changing it there too.
    t.colunas = {
        {.campo = QStringLiteral("STATUSPRODUTOS"), .x = 0, .largura = 5},
        {.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("CODIGOMM"), .x = 5, .largura = 14, .nome = QStringLiteral("w_Variavel1")},
        {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 19, .largura = 50,
         .nome = QStringLiteral("w_Variavel2"), .larguraTitulo = 38},
        {.campo = QStringLiteral("MEDIDA"), .x = 57, .largura = 12, .nome = QStringLiteral("QRDBText23")},
        numero(QStringLiteral("Quant."), QStringLiteral("SALDOANTERIOR"), 69, 16, {}, QStringLiteral("QRDBText3")),
        numero(QStringLiteral("Unitário"), QStringLiteral("CUSTOACALC"), 85, 15, QStringLiteral("0.000")),
        numero(QStringLiteral("Total"), QStringLiteral("ANTERIORTOTAL"), 100, 18, QStringLiteral("0.00")),
        numero(QStringLiteral("Quant."), QStringLiteral("QUANTSALDO"), 118, 16, {}, QStringLiteral("QuantSaldo")),
        numero(QStringLiteral("Unitário"), QStringLiteral("CUSTOTCALC"), 134, 15, QStringLiteral("0.000")),
        numero(QStringLiteral("Total"), QStringLiteral("SALDOTOTAL"), 149, 18, QStringLiteral("0.00")),
        {.titulo = QStringLiteral("Localização"), .campo = QStringLiteral("LOCALPRODUTO"), .x = 168, .largura = largura - 168,
         .nome = QStringLiteral("w_Resumo")},
    };
    t.fonte = &m_linhas;
    t.alturaLinha = 4;
    t.monta(*this, &m_mobilia);
    ReportBand &linha = dados.band();
    saldoNegativoEmVermelho(linha);

    ReportBand &totalGrupo = grupo.footer(5.5);
    totalGrupo.name = QStringLiteral("TotalSubGrupoProd");
    totalGrupo.label(QStringLiteral("Total Sub-Grupo de Produtos:"), {5, 1, 50, 4}).bold();
    // The sums are wider than the value columns but share their right edges: 85 + 33 = 118 matches
    // 100 + 18, and 134 + 33 = 167 matches 149 + 18. Moving a value column means moving its sums
    // in the two footers and the summary.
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
        // Must be read before preparaLinhas, because local() chooses its SQL from it for each
        // product.
        tipolocalizacao = parametro(QStringLiteral("LocalFisico"));
        preparaLinhas();
    };
    afterPrint = [this](Report &) {
        fechaConsultas();
        if (m_local)
            m_local->close();
    };
}

// The elements are kept from run to run, so each option writes its value for both states;
// otherwise a width or a hidden band from the previous run would remain.
void TRelInventarioProcedureSimples::aplicaOpcoes()
{
    element(QStringLiteral("QRDBText23"))->visible = ColunaUnidade;
    element(QStringLiteral("w_Variavel2"))->rect.setWidth(ColunaUnidade ? 36 : 50);
    element(QStringLiteral("w_Variavel1"))->field = CampoCodigo;
    DataBand &dados = detail();
    for (ReportGroup *g : {dados.groups()[0].get(), dados.groups()[1].get()}) {
        const bool ativo = g == dados.groups()[0].get() ? AgruparClasse : AgruparGrupo;
        // An inactive group only has its header and footer hidden; the group itself stays in the
        // layout, so the indexes 0 for the class and 1 for the product group hold in either case.
        g->header().visible = ativo;
        g->footerBand()->visible = ativo;
    }
    QString casas;
    // The decimals come from the record on which the Estoque dataset currently stands. Without
    // m_dados, or with that dataset closed or empty, casas stays empty and the mask is "#,##0".
    if (m_dados) {
        Dataset &estoque = m_dados->Estoque();
        if (estoque.active() && !estoque.isEmpty())
            casas = estoque.fieldByName("CASADECIMAL").asString();
    }
    const QString formato = FormatoQuantidade(casas);
    element(QStringLiteral("QuantSaldo"))->displayFormat = formato;
    element(QStringLiteral("QRDBText3"))->displayFormat = formato;
}

// Returns an empty text when stok is 0 or less, since a location belongs to one stock, and also
// when the query finds no row. Only the first row is used.
QString TRelInventarioProcedureSimples::local(int produto, int stok)
{
    if (stok <= 0)
        return {};
    if (!m_local)
        m_local = std::make_unique<Query>(Produtos.transaction());
    Query &q = *m_local;
    q.close();
    // The SQL is set again on each call because tipolocalizacao may differ between runs while the
    // query object is kept. Both texts use the same two parameter names, so the code below serves
    // either one.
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
    iniciaLinhas();
    const QVariant inicio = parametroProdutos("inicio");
    const QVariant final = parametroProdutos("final");
    const int stok = parametroProdutos("stok").toInt();
    const bool exporta = Texto.Ativo();
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        QVariantList l = linhaLida();
        const int produto = valor("CODIGOMM").toInt();
        Decimal ca = decimal("CUSTOA"), ce = decimal("CUSTOE"), cs = decimal("CUSTOS"), cd = decimal("CUSTOD"),
                ct = decimal("CUSTOT");
        // With CustoGeral on, the five costs read from the row are replaced by those ProdutoCMU
        // gives for the product and period, and the values below are computed from the
        // replacements.
        if (CustoGeral) {
            const CustosCMU g = ProdutoCMU(produto, inicio, final);
            ca = g.custo1, ce = g.custoE, cs = g.custoS, cd = g.custoD, ct = g.custo2;
        }
        const Decimal saldoAnterior = decimal("SALDOANTERIOR"), entrada = decimal("ENTRADA"), saida = decimal("SAIDA"),
                      devolucao = decimal("DEVOLUCAO");
        // The :: prefix is needed because the local product number has the same name as the
        // function. An opening quantity of -3 at cost 2 is worth 0 here; with an entry of 1 and
        // nothing else the closing quantity is -2, which at cost 2.5 gives -5 below.
        const Decimal anteriorTotal = ::produto(saldoAnterior, ca), entradaTotal = ::produto(entrada, ce),
                      saidaTotal = ::produto(saida, cs), devolucaoTotal = ::produto(devolucao, cd);
        const Decimal quantSaldo = saldoAnterior + entrada + devolucao - saida;
        // a negative closing balance gives a negative value
        const Decimal saldoTotal = quantSaldo * ct;
        const QString marca = ValoracaoInventario::Marca(valor("NEGATIVOANT").toString(),
                                                         valor("NEGATIVO").toString());
        // One marked row is enough to ask for the legend, and later unmarked rows leave the flag
        // alone.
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

/*
 * Lays out inventory listings and fills their rows, for reports that supply their own select lines
 * and column names. The layout methods build the bands over m_linhas: title, five blocks of
 * quantity, unit cost and total, two group levels, and a summary. In a run, iniciaLinhas empties
 * the rows and opens Produtos, linhaLida copies its current record, and poeValoracao adds the
 * computed columns by name. Unit costs come from the record itself or, with CustoGeral, from a
 * query per product. A marked row sets w_MostraLegenda, which the summary reads when it prints, so
 * the rows must be filled before that.
 */
#include "stockreports/RelatorioInventario.h"

#include "reportkit/SaldoNegativo.h"

#include "stockreports/TextosDaFaixa.h"
#include "stockreports/ValoracaoInventario.h"

#include "core/Parametros.h"
#include "data/Query.h"

#include <stdexcept>

// The joins in the order LinhasInventario indexes them. Medidas and classes are inner joins, so a
// product without a matching unit or class drops out of the listing; grupo1 is a left join, so a
// product without a group stays, with a null subgroup.
const QStringList &RelatorioInventario::JuncoesPadrao()
{
    // a function, so the reports' own stored texts can build on it while statics initialise
    static const QStringList j{
        QStringLiteral("inner join produtos on  (produtos.numero = inventario.codigomm) INNER JOIN medidas on "
                       "(medidas.unidade=produtos.cod_embalagem)"),
        QStringLiteral("INNER JOIN CLASSES ON (classes.classe=produtos.tipo)"),
        QStringLiteral("left join grupo1 on (grupo1.a_grupo=produtos.grupo)"),
    };
    return j;
}

// The lines go by position: select at 0, the joins at 1 to 3, GROUP BY at 5 and the order at 6.
// Code that replaces a single line of Produtos' select depends on these places.
QStringList RelatorioInventario::LinhasInventario(const QString &select, const QString &agrupa, const QString &ordem)
{
    return {select, JuncoesPadrao()[0], JuncoesPadrao()[1], JuncoesPadrao()[2], QString(), agrupa, ordem};
}

// The GROUP BY goes by position and covers all 20 columns of the select, which has no aggregate,
// so it merges identical rows. A column added to the select needs its number added there too.
QStringList RelatorioInventario::LinhasCompleto(const QString &ordem)
{
    return LinhasInventario(
        QStringLiteral("Select classes.nome Grupo, grupo1.a_nome subgrupo, inventario.codigomm, classes.agrupamento, "
                       "produtos.a_nome, produtos.ORTESEPROTESE, medidas.nome medida, produtos.codpublico, "
                       "inventario.saldoanterior, inventario.saida, inventario.devolucao, inventario.entrada, "
                       "inventario.custoa, inventario.custoe, inventario.custos, inventario.custod, inventario.custot, "
                       "inventario.negativoant, inventario.negativo, produtos.classeabc from inventario(:inicio, :final, "
                       ":stok, :CONSULTA)"),
        QStringLiteral("GROUP BY 1, 2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19, 20"), ordem);
}

RelatorioInventario::RelatorioInventario(Transaction &TransZelva, TDados *dados, const QString &titulo,
                                         const QStringList &linhas, std::span<const char *const> consulta,
                                         std::span<const char *const> calculadas)
    : Produtos(TransZelva), w_Titulo(titulo), m_dados(dados), m_mobilia(*this, dados), m_consulta(consulta)
{
    // The select's columns come first and the computed ones after them. linhaLida relies on this
    // order, since it appends values by position.
    for (const auto lista : {consulta, calculadas})
        for (const char *c : lista)
            m_linhas.addColumn(QString::fromLatin1(c));
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    Produtos.selectSql() = linhas;
    Parametro = [](const QString &nome) { return LeParametroEmpresa(nome); };
}

RelatorioInventario::~RelatorioInventario() = default;

// Trimmed, so that padding in the stored value does not upset a comparison; empty when no reader
// is set.
QString RelatorioInventario::parametro(const QString &nome) const
{
    return Parametro ? Parametro(nome).trimmed() : QString();
}

ReportBand &RelatorioInventario::cabecalhoBlocos(const Blocos &b)
{
    ReportBand &cab = columnHeader(9);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Produto"), {4, 4.5, 11, 4}).bold();
    cab.label(QStringLiteral("Descrição"), {15, 4.5, 40, 4}).bold();
    const char *const blocos[] = {"Saldo Anterior", "Entradas", "Saídas", "Devolução", "Saldo"};
    for (int i = 0; i < 5; ++i) {
        // Each block is three columns wide, so block 2 (Saídas) starts six column widths after
        // XBlocos. colunasBlocos uses the same formula; change both together or the headings leave
        // their figures.
        const double x = XBlocos + i * 3 * LarguraColuna;
        ReportElement &titulo =
            cab.label(QString::fromUtf8(blocos[i]), {x, 0.5, 3 * LarguraColuna, 4}).bold().alignCenter();
        cab.label(QStringLiteral("Quant."), {x, 4.5, LarguraColuna, 4}).bold().alignRight();
        ReportElement &unitario =
            cab.label(QStringLiteral("Unitário"), {x + LarguraColuna, 4.5, LarguraColuna, 4}).bold().alignRight();
        ReportElement &total =
            cab.label(QStringLiteral("Total"), {x + 2 * LarguraColuna, 4.5, LarguraColuna, 4}).bold().alignRight();
        if (b.nomes) {
            titulo.named(QString::fromLatin1(b.nomes[i][0]));
            unitario.named(QString::fromLatin1(b.nomes[i][1]));
            total.named(QString::fromLatin1(b.nomes[i][2]));
        }
    }
    return cab;
}

ReportBand &RelatorioInventario::montaTitulo(PageOrientation orientacao, double tamanhoFonte, bool custos)
{
    // The orientation must be set before the content width is read below, as the title's halves
    // are computed from that width.
    page.orientation = orientacao;
    font.pointSize = tamanhoFonte;
    title = w_Titulo.trimmed();
    ReportBand &titulo = m_mobilia.Titulo(w_Titulo);
    const double largura = page.contentRect().width();
    // the stock goes beside the title, which gives it the left half
    ReportElement *t = titulo.element(QStringLiteral("w_Titulo"));
    t->rect = QRectF(0, t->rect.y(), largura / 2, t->rect.height());
    t->alignRight();
    titulo.label(QString(), {largura / 2 + 2, t->rect.y(), largura / 2 - 2, t->rect.height()})
        .named(QStringLiteral("w_titulo2"))
        .fontSize(12)
        .bold();
    // The cost-centre line goes at the band's current bottom edge, and the band then grows by 5 to
    // hold it.
    if (custos) {
        m_mobilia.LinhaIntervalo(titulo, titulo.height, QStringLiteral("Centro de Custo:"), QStringLiteral("x_Classe1"),
                                 QStringLiteral("x_Classe2"), 0, 22);
        titulo.height += 5;
    }
    // Pairs each element name with the address of the member holding its text. The x_Classe names
    // are listed even when `custos` is false and their line was not added.
    TextosDaFaixa(titulo, {{QStringLiteral("w_Titulo"), &w_Titulo},
                           {QStringLiteral("w_titulo2"), &w_titulo2},
                           {QStringLiteral("w_DataInicial"), &w_DataInicial},
                           {QStringLiteral("w_DataFinal"), &w_DataFinal},
                           {QStringLiteral("x_Classe1"), &x_Classe1},
                           {QStringLiteral("x_Classe2"), &x_Classe2}});
    return titulo;
}

// GRUPO is added before SUBGRUPO, which makes it the outer level and groups()[0]; montaBlocos
// picks the footers by that order.
DataBand &RelatorioInventario::gruposDeProdutos(double alturaLinha, const QString &rotuloClasse, double larguraClasse,
                                                const QString &rotuloGrupo, double recuo, double larguraGrupo)
{
    DataBand &dados = detail(&m_linhas, alturaLinha);
    ReportGroup &classe = dados.addGroup(QStringLiteral("GRUPO"), 5.5);
    classe.header().label(rotuloClasse, {0, 1, larguraClasse, 4}).bold();
    classe.header().field(QStringLiteral("GRUPO"), {larguraClasse, 1, 120, 4}).bold();
    ReportGroup &grupo = dados.addGroup(QStringLiteral("SUBGRUPO"), 5.8);
    grupo.name = QStringLiteral("SubGrupoProd");
    grupo.header().label(rotuloGrupo, {recuo, 1, larguraGrupo, 4}).bold();
    grupo.header().field(QStringLiteral("SUBGRUPO"), {recuo + larguraGrupo, 1, 120, 4}).bold();
    dados.band().name = QStringLiteral("Lista");
    // x_Zebra is read when the condition is called, not when the layout is built.
    m_mobilia.Zebrado(dados.band(), MobiliaRelatorio::CorZebrado::Fixa, [this] { return x_Zebra == 1; });
    return dados;
}

// Wraps the handler the band already has instead of replacing it, so it must be called after
// whatever installs the zebra. The band needs an element named QuantSaldo, which colunasBlocos
// creates.
void RelatorioInventario::saldoNegativoEmVermelho(ReportBand &linha)
{
    auto antes = linha.beforePrint;
    linha.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        // Black is set explicitly because the same element serves every row: without it, the rows
        // after a negative one would stay red. A balance of exactly 0 prints black.
        b.element(QStringLiteral("QuantSaldo"))->color =
            m_linhas.value(QStringLiteral("QUANTSALDO")).value<Decimal>() < Decimal() ? Qt::red : Qt::black;
    };
}

// Builds the whole five-block listing. The order matters: montaColunas takes its row height from
// the detail band that gruposDeProdutos creates, and saldoNegativoEmVermelho looks for a cell that
// montaColunas adds.
DataBand &RelatorioInventario::montaBlocos(const Blocos &b)
{
    montaTitulo(PageOrientation::Landscape, 6.5);
    cabecalhoBlocos(b);

    DataBand &dados = gruposDeProdutos(4.2, QStringLiteral("Tipo de Produtos:"), 25, QStringLiteral("Grupo:"), 4, 12);
    std::vector<ColunaTabular> colunas = colunasBlocos(b);
    // The report's last chance to change the columns before they become elements. It must keep the
    // one named QuantSaldo.
    if (b.ajustaColunas)
        b.ajustaColunas(colunas);
    montaColunas(std::move(colunas));
    saldoNegativoEmVermelho(dados.band());

    ReportGroup &classe = *dados.groups()[0];
    ReportGroup &grupo = *dados.groups()[1];
    totaisBlocos(grupo.footer(5.8), b.totais, b.grupo);
    ReportBand &totalClasse = classe.footer(6);
    if (!b.nomeRodapeClasse.isEmpty())
        totalClasse.name = b.nomeRodapeClasse;
    totaisBlocos(totalClasse, b.totais, b.classe);

    ReportBand &fim = summary(44);
    totaisBlocos(fim, b.totais, b.geral);
    totaisPorCategoria(fim, b.rotuloOutros);
    // The category totals end at 25.5, so the summary needs 26 without the legend; with it, 26.5 +
    // 17.5 gives the 44 asked for above.
    legenda(fim, 26.5, 160, 26);
    m_mobilia.Rodape(QStringLiteral("RelInventarioProcedure"), MobiliaRelatorio::CorRodape::CorRelatorio);
    return dados;
}

// The four identifying columns, then three for each block. MEDIDA starts at 50 and the name at 15,
// so a larguraNome above 35 would run into the unit.
std::vector<ColunaTabular> RelatorioInventario::colunasBlocos(const Blocos &b) const
{
    std::vector<ColunaTabular> c{
        {.campo = QStringLiteral("STATUSPRODUTOS"), .x = 0, .largura = 4, .nome = QStringLiteral("StatusProdutos")},
        {.campo = QStringLiteral("CODIGOMM"), .x = 4, .largura = 11},
        {.campo = QStringLiteral("NOMEPRODUTO"), .x = 15, .largura = b.larguraNome, .nome = QStringLiteral("w_Variavel2")},
        {.campo = QStringLiteral("MEDIDA"), .x = 50, .largura = 12},
    };
    const char *const quantidades[] = {"SALDOANTERIOR", "ENTRADA", "SAIDA", "DEVOLUCAO", "QUANTSALDO"};
    for (size_t i = 0; i < 5; ++i) {
        const double x = XBlocos + double(i) * 3 * LarguraColuna;
        // Only the closing quantity gets a name, since saldoNegativoEmVermelho finds it by that
        // name.
        c.push_back({.campo = QString::fromLatin1(quantidades[i]), .x = x, .largura = LarguraColuna, .alinhamento = Qt::AlignRight,
                     .formato = QStringLiteral("0.###"), .nome = i == 4 ? QStringLiteral("QuantSaldo") : QString()});
        c.push_back({.campo = QString::fromLatin1(b.unitarios[i]), .x = x + LarguraColuna, .largura = LarguraColuna,
                     .alinhamento = Qt::AlignRight, .formato = b.formatoUnitario});
        c.push_back({.campo = QString::fromLatin1(b.totais[i]), .x = x + 2 * LarguraColuna, .largura = LarguraColuna,
                     .alinhamento = Qt::AlignRight, .formato = QStringLiteral("0.00")});
    }
    return c;
}

void RelatorioInventario::montaColunas(std::vector<ColunaTabular> colunas)
{
    RelatorioTabular t;
    // No titles from the table: the captions over the blocks are drawn separately, by
    // cabecalhoBlocos in the five-block layout.
    t.titulos = RelatorioTabular::Titulos::Nenhum;
    t.colunas = std::move(colunas);
    t.fonte = &m_linhas;
    // Takes the height of the existing detail band, so gruposDeProdutos has to run first.
    t.alturaLinha = detail().band().height;
    t.monta(*this, &m_mobilia);
}

// One total line, shared by the group footers, the class footers and the summary; an empty name in
// `t` leaves its element unnamed.
void RelatorioInventario::totaisBlocos(ReportBand &banda, const std::array<const char *, 5> &somas, const TotaisBlocos &t)
{
    const auto nomeia = [](ReportElement &e, const QString &nome) {
        if (!nome.isEmpty())
            e.named(nome);
    };
    if (t.regua)
        nomeia(banda.line(QLineF(XBlocos, 0.5, page.contentRect().width(), 0.5)), t.nomeRegua);
    nomeia(banda.label(t.rotulo, {t.xRotulo, t.y, 40, 4}).bold(), t.nomeRotulo);
    if (!t.campo.isEmpty())
        nomeia(banda.field(t.campo, {t.xRotulo, t.y, t.larguraCampo, 4}).bold(), t.nomeCampo);
    banda.count({46, t.y, 14, 4}).alignRight().bold();
    // A sum spans its block's unit cost and total columns, giving it twice a row value's width
    // while its right edge still meets the total column. For block 1 it runs from 4 to 6 column
    // widths after XBlocos.
    for (size_t i = 0; i < 5; ++i)
        nomeia(banda.sum(QString::fromLatin1(somas[i]), {XBlocos + double(i * 3 + 1) * LarguraColuna, t.y, 2 * LarguraColuna, 4})
                   .format(t.formato)
                   .alignRight()
                   .bold(),
               t.nomesSomas[i]);
}

namespace {

// The summary's closing value by category: caption (the last one the report's) and column.
const std::pair<QString, const char *> Categorias[] = {{QStringLiteral("Total de Medicamento:"), "TOTALMEDICAMENTO"},
                                                       {QStringLiteral("Total de Material:"), "TOTALMATERIAL"},
                                                       {QStringLiteral("OPME:"), "TOTALORTESEPROTESE"},
                                                       {QString(), "OUTROS"}};

} // namespace

void RelatorioInventario::totaisPorCategoria(ReportBand &fim, const QString &rotuloOutros)
{
    fim.line(QLineF(XBlocos, 6, page.contentRect().width(), 6)).named(QStringLiteral("QRShape8"));
    for (int i = 0; i < 4; ++i) {
        fim.label(i < 3 ? Categorias[i].first : rotuloOutros, {0, 8 + 4.5 * i, 70, 4}).bold();
        fim.sum(QString::fromLatin1(Categorias[i].second), {70, 8 + 4.5 * i, 30, 4}).format(QStringLiteral("#,##0.00")).alignRight();
    }
}

// Takes costs and values already worked out, but reads the name, class and negative marks from
// Produtos' current record, so it must be called before Produtos moves on.
void RelatorioInventario::poeValoracao(QVariantList &l, const ValoracaoInventario::Custos &c,
                                       const ValoracaoInventario::Valores &v)
{
    namespace V = ValoracaoInventario;
    const auto dv = [](Decimal d) { return QVariant::fromValue(d); };
    poe(l, "CUSTOACALC", dv(c.anterior));
    poe(l, "CUSTOECALC", dv(c.entrada));
    poe(l, "CUSTOSCALC", dv(c.saida));
    poe(l, "CUSTODCALC", dv(c.devolucao));
    poe(l, "ANTERIORTOTAL", dv(v.anteriorTotal));
    poe(l, "ENTRADATOTAL", dv(v.entradaTotal));
    poe(l, "SAIDATOTAL", dv(v.saidaTotal));
    poe(l, "DEVOLUCAOTOTAL", dv(v.devolucaoTotal));
    poe(l, "QUANTSALDO", dv(v.quantSaldo));
    poe(l, "SALDOTOTAL", dv(v.saldoTotal));
    poe(l, "NOMEPRODUTO", V::NomeProduto(valor("CLASSEABC").toString(), valor("A_NOME").toString()));
    // One marked row is enough to show the legend; the flag is not cleared again until
    // iniciaLinhas starts another run.
    const QString marca = V::Marca(valor("NEGATIVOANT").toString(), valor("NEGATIVO").toString());
    if (!marca.isEmpty())
        w_MostraLegenda = true;
    poe(l, "STATUSPRODUTOS", marca);
    poeCategoria(l, v.saldoTotal);
}

// Writes the closing value into just one of the four category columns, leaving the others as they
// are, so no row counts in two categories. A material, for instance, gives index 1 and goes to
// TOTALMATERIAL. The indexes must follow the order of Categorias.
void RelatorioInventario::poeCategoria(QVariantList &l, Decimal valorFinal)
{
    namespace V = ValoracaoInventario;
    const auto categoria = V::CategoriaDe(valor("ORTESEPROTESE").toString(), valor("AGRUPAMENTO").toString());
    poe(l, Categorias[categoria == V::Categoria::Medicamento     ? 0
                      : categoria == V::Categoria::Material      ? 1
                      : categoria == V::Categoria::OrteseProtese ? 2
                                                                 : 3]
               .second,
        QVariant::fromValue(valorFinal));
}

// The day after the period's end, as text: "28/02/2023" gives "01/03/2023". A final date that is
// empty or not dd/MM/yyyy throws instead of yielding a wrong period.
QString RelatorioInventario::DiaSeguinte() const
{
    const QDate d = QDate::fromString(w_DataFinal.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw std::invalid_argument(QStringLiteral("'%1' não é uma data válida").arg(w_DataFinal).toStdString());
    return d.addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
}

// The query is created on first use and then rebound for each product. A product with no row
// returns the defaults of CustosCMU.
RelatorioInventario::CustosCMU RelatorioInventario::ProdutoCMU(int produto, const QVariant &data1,
                                                                const QVariant &data2)
{
    if (!m_cmu) {
        m_cmu = std::make_unique<Query>(Produtos.transaction());
        m_cmu->setSql(QStringLiteral("Select CUSTO1, CUSTOE, CUSTOS, CUSTOD, CUSTO2 from ProdutoCMU(:produto, :data1, :data2,:stok)"));
    }
    Query &q = *m_cmu;
    // Closes a result left open if an earlier call threw before reaching its own close.
    q.close();
    q.setParam(QStringLiteral("produto"), produto);
    q.setParam(QStringLiteral("data1"), data1);
    q.setParam(QStringLiteral("data2"), data2);
    // Bound to 0 whatever stock the listing itself was opened for.
    q.setParam(QStringLiteral("stok"), 0);
    q.open();
    CustosCMU c;
    if (!q.eof()) {
        c.custo1 = q.fieldByName("CUSTO1").asDecimal();
        c.custoE = q.fieldByName("CUSTOE").asDecimal();
        c.custoS = q.fieldByName("CUSTOS").asDecimal();
        c.custoD = q.fieldByName("CUSTOD").asDecimal();
        c.custo2 = q.fieldByName("CUSTO2").asDecimal();
    }
    q.close();
    return c;
}

// Gets the closing balance as the opening balance of the following day: for a period ending
// 31/01/2024, both dates are bound to 01/02/2024. `custo`, when given, takes precedence over the
// CUSTOA read. No row returns nullopt, which a caller can tell from a balance of 0.
std::optional<RelatorioInventario::Fechamento> RelatorioInventario::ProdutosSF(int produto,
                                                                                std::optional<Decimal> custo)
{
    if (!m_sf) {
        // prepared once for the run: each product only binds its condition
        m_sf = std::make_unique<Query>(Produtos.transaction());
        m_sf->setSql(QStringLiteral("Select saldoanterior, custoa\nFROM inventario(:inicio, :final, :stok, :CONSULTA)"));
    }
    Query &q = *m_sf;
    q.close();
    const QString dia = DiaSeguinte();
    q.setParam(QStringLiteral("inicio"), dia);
    q.setParam(QStringLiteral("final"), dia);
    q.setParam(QStringLiteral("stok"), parametroProdutos("stok"));
    // The parameter takes a whole condition as text, such as "WHERE Produtos.numero=15" for
    // product 15.
    q.setParam(QStringLiteral("CONSULTA"), QStringLiteral("WHERE Produtos.numero=") + QString::number(produto));
    q.open();
    if (q.eof()) {
        q.close();
        return std::nullopt;
    }
    Fechamento f;
    f.saldo = q.fieldByName("SALDOANTERIOR").asDecimal();
    f.custo = custo.value_or(q.fieldByName("CUSTOA").asDecimal());
    f.valor = ValoracaoInventario::Valor(f.custo, f.saldo);
    q.close();
    return f;
}

// Positional: opening balance, entries, exits, returns, in the order the Quantidades members are
// declared.
ValoracaoInventario::Quantidades RelatorioInventario::quantidades()
{
    return {decimal("SALDOANTERIOR"), decimal("ENTRADA"), decimal("SAIDA"), decimal("DEVOLUCAO")};
}

// `geral` comes back filled only with CustoGeral, and lets the caller use custo2, which the
// returned costs leave out.
ValoracaoInventario::Custos RelatorioInventario::custos(int produto, std::optional<CustosCMU> &geral)
{
    // Cleared first so that the previous product's costs cannot pass for this one's.
    geral.reset();
    if (!CustoGeral)
        return {decimal("CUSTOA"), decimal("CUSTOE"), decimal("CUSTOS"), decimal("CUSTOD")};
    geral = ProdutoCMU(produto, parametroProdutos("inicio"), parametroProdutos("final"));
    return {geral->custo1, geral->custoE, geral->custoS, geral->custoD};
}

// Assigns the summary's beforePrint outright, so any other handler for that band must be chained
// after this call. LegendaSaldoNegativo has to supply at least three lines, which follow the
// heading.
void RelatorioInventario::legenda(ReportBand &fim, double y, double largura, double semLegenda)
{
    const QStringList linhas = QStringList{QStringLiteral("Legenda:")} + LegendaSaldoNegativo;
    fim.line(QLineF(0, y, largura, y)).named(QStringLiteral("Legenda0"));
    for (int i = 0; i < 4; ++i)
        fim.label(linhas.at(i), {0, y + 1 + 4 * i, largura, 4}).bold(i == 0).named(QStringLiteral("Legenda%1").arg(i + 1));
    // The last legend line starts at y + 13 and is 4 high, ending at y + 17; the extra 0.5 is a
    // margin.
    const double comLegenda = y + 17.5;
    fim.beforePrint = [this, semLegenda, comLegenda](ReportBand &b, bool &) {
        // Legenda0 is the rule and Legenda1 to Legenda4 are the text lines, hence five names.
        for (int i = 0; i <= 4; ++i)
            b.element(QStringLiteral("Legenda%1").arg(i))->visible = w_MostraLegenda;
        b.height = w_MostraLegenda ? comLegenda : semLegenda;
    };
}

// A Produtos that the caller has already opened is used as it stands.
void RelatorioInventario::iniciaLinhas()
{
    m_linhas.clear();
    w_MostraLegenda = false;
    if (!Produtos.active())
        Produtos.open();
}

// The values follow m_consulta, matching the first columns of m_linhas. The list stays shorter
// than a full row until poe widens it.
QVariantList RelatorioInventario::linhaLida()
{
    QVariantList l;
    for (const char *c : m_consulta)
        l << valor(c);
    return l;
}

// Widens the row to all columns on first use, leaving those not yet written null. `coluna` must be
// one of the names given to the constructor, as its index is used directly.
void RelatorioInventario::poe(QVariantList &linha, const char *coluna, const QVariant &valor) const
{
    if (linha.size() < m_linhas.fieldCount())
        linha.resize(m_linhas.fieldCount());
    linha[m_linhas.indexOf(QString::fromLatin1(coluna))] = valor;
}

// A column that the select leaves out reads as a null value, so reports with shorter selects can
// share this code.
QVariant RelatorioInventario::valor(const char *coluna)
{
    const Field *f = Produtos.findField(coluna);
    return f ? f->value() : QVariant();
}

// A column missing from the select counts as zero in the calculations.
Decimal RelatorioInventario::decimal(const char *coluna)
{
    const Field *f = Produtos.findField(coluna);
    return f ? f->asDecimal() : Decimal();
}

// Reads what was bound on the main query, so the per-product queries can follow the same period
// and stock.
QVariant RelatorioInventario::parametroProdutos(const char *nome)
{
    return Produtos.params().byName(QString::fromLatin1(nome)).value();
}

// The per-product queries exist only once they have been used. They are closed but kept, so
// another run reuses their SQL.
void RelatorioInventario::fechaConsultas()
{
    Produtos.close();
    if (m_cmu)
        m_cmu->close();
    if (m_sf)
        m_sf->close();
}

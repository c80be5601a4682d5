#include "stockreports/RelatorioInventario.h"

#include "reportkit/SaldoNegativo.h"

#include "stockreports/ValoracaoInventario.h"

#include "core/Parametros.h"
#include "data/Query.h"

#include <stdexcept>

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

RelatorioInventario::RelatorioInventario(Transaction &TransZelva, TDados *dados, const QString &titulo,
                                         std::span<const char *const> colunas)
    : Produtos(TransZelva), w_Titulo(titulo), m_dados(dados), m_mobilia(*this, dados)
{
    for (const char *c : colunas)
        m_linhas.addColumn(QString::fromLatin1(c));
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    Parametro = [](const QString &nome) { return LeParametroEmpresa(nome); };
}

RelatorioInventario::~RelatorioInventario() = default;

QString RelatorioInventario::parametro(const QString &nome) const
{
    return Parametro ? Parametro(nome).trimmed() : QString();
}

ReportBand &RelatorioInventario::cabecalhoBlocos(double xBlocos, double larguraColuna, const char *const (*nomes)[3])
{
    ReportBand &cab = columnHeader(9);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Produto"), {4, 4.5, 11, 4}).bold();
    cab.label(QStringLiteral("Descrição"), {15, 4.5, 40, 4}).bold();
    const char *const blocos[] = {"Saldo Anterior", "Entradas", "Saídas", "Devolução", "Saldo"};
    for (int b = 0; b < 5; ++b) {
        const double x = xBlocos + b * 3 * larguraColuna;
        ReportElement &titulo =
            cab.label(QString::fromUtf8(blocos[b]), {x, 0.5, 3 * larguraColuna, 4}).bold().alignCenter();
        cab.label(QStringLiteral("Quant."), {x, 4.5, larguraColuna, 4}).bold().alignRight();
        ReportElement &unitario =
            cab.label(QStringLiteral("Unitário"), {x + larguraColuna, 4.5, larguraColuna, 4}).bold().alignRight();
        ReportElement &total =
            cab.label(QStringLiteral("Total"), {x + 2 * larguraColuna, 4.5, larguraColuna, 4}).bold().alignRight();
        if (nomes) {
            titulo.named(QString::fromLatin1(nomes[b][0]));
            unitario.named(QString::fromLatin1(nomes[b][1]));
            total.named(QString::fromLatin1(nomes[b][2]));
        }
    }
    return cab;
}

ReportBand &RelatorioInventario::montaTitulo(bool custos)
{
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
    if (custos) {
        m_mobilia.LinhaIntervalo(titulo, titulo.height, QStringLiteral("Centro de Custo:"), QStringLiteral("x_Classe1"),
                                 QStringLiteral("x_Classe2"), 0, 22);
        titulo.height += 5;
    }
    auto antes = titulo.beforePrint;
    titulo.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        for (const auto &[nome, texto] : {std::pair{QStringLiteral("w_Titulo"), &w_Titulo},
                                          {QStringLiteral("w_titulo2"), &w_titulo2},
                                          {QStringLiteral("w_DataInicial"), &w_DataInicial},
                                          {QStringLiteral("w_DataFinal"), &w_DataFinal},
                                          {QStringLiteral("x_Classe1"), &x_Classe1},
                                          {QStringLiteral("x_Classe2"), &x_Classe2}})
            if (ReportElement *e = b.element(nome))
                e->text = *texto;
    };
    return titulo;
}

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
    m_mobilia.Zebrado(dados.band(), MobiliaRelatorio::CorZebrado::Fixa, [this] { return x_Zebra == 1; });
    return dados;
}

std::vector<ColunaTabular> RelatorioInventario::colunasBlocos(double xBlocos, double larguraColuna, double larguraNome,
                                                              const QString &formatoUnitario,
                                                              const char *const (&unitarios)[5],
                                                              const char *const (&totais)[5])
{
    std::vector<ColunaTabular> c{
        {.campo = QStringLiteral("STATUSPRODUTOS"), .x = 0, .largura = 4, .nome = QStringLiteral("StatusProdutos")},
        {.campo = QStringLiteral("CODIGOMM"), .x = 4, .largura = 11},
        {.campo = QStringLiteral("NOMEPRODUTO"), .x = 15, .largura = larguraNome, .nome = QStringLiteral("w_Variavel2")},
        {.campo = QStringLiteral("MEDIDA"), .x = 50, .largura = 12},
    };
    const char *const quantidades[] = {"SALDOANTERIOR", "ENTRADA", "SAIDA", "DEVOLUCAO", "QUANTSALDO"};
    for (int b = 0; b < 5; ++b) {
        const double x = xBlocos + b * 3 * larguraColuna;
        c.push_back({.campo = QString::fromLatin1(quantidades[b]), .x = x, .largura = larguraColuna, .alinhamento = Qt::AlignRight,
                     .formato = QStringLiteral("0.###"), .nome = b == 4 ? QStringLiteral("QuantSaldo") : QString()});
        c.push_back({.campo = QString::fromLatin1(unitarios[b]), .x = x + larguraColuna, .largura = larguraColuna,
                     .alinhamento = Qt::AlignRight, .formato = formatoUnitario});
        c.push_back({.campo = QString::fromLatin1(totais[b]), .x = x + 2 * larguraColuna, .largura = larguraColuna,
                     .alinhamento = Qt::AlignRight, .formato = QStringLiteral("0.00")});
    }
    return c;
}

void RelatorioInventario::montaColunas(std::vector<ColunaTabular> colunas)
{
    RelatorioTabular t;
    t.titulos = RelatorioTabular::Titulos::Nenhum;
    t.colunas = std::move(colunas);
    t.fonte = &m_linhas;
    t.alturaLinha = detail().band().height;
    t.monta(*this, &m_mobilia);
}

void RelatorioInventario::totaisBlocos(ReportBand &banda, double xBlocos, double larguraColuna,
                                       const char *const (&somas)[5], const TotaisBlocos &t)
{
    const auto nomeia = [](ReportElement &e, const QString &nome) {
        if (!nome.isEmpty())
            e.named(nome);
    };
    if (t.regua)
        nomeia(banda.line(QLineF(xBlocos, 0.5, page.contentRect().width(), 0.5)), t.nomeRegua);
    nomeia(banda.label(t.rotulo, {t.xRotulo, t.y, 40, 4}).bold(), t.nomeRotulo);
    if (!t.campo.isEmpty())
        nomeia(banda.field(t.campo, {t.xRotulo, t.y, t.larguraCampo, 4}).bold(), t.nomeCampo);
    banda.count({46, t.y, 14, 4}).alignRight().bold();
    for (int b = 0; b < 5; ++b)
        nomeia(banda.sum(QString::fromLatin1(somas[b]), {xBlocos + (b * 3 + 1) * larguraColuna, t.y, 2 * larguraColuna, 4})
                   .format(t.formato)
                   .alignRight()
                   .bold(),
               t.nomesSomas[size_t(b)]);
}

void RelatorioInventario::totaisPorCategoria(ReportBand &fim, double xBlocos, const QString &rotuloOutros)
{
    fim.line(QLineF(xBlocos, 6, page.contentRect().width(), 6)).named(QStringLiteral("QRShape8"));
    const std::pair<QString, const char *> categorias[] = {{QStringLiteral("Total de Medicamento:"), "TOTALMEDICAMENTO"},
                                                           {QStringLiteral("Total de Material:"), "TOTALMATERIAL"},
                                                           {QStringLiteral("OPME:"), "TOTALORTESEPROTESE"},
                                                           {rotuloOutros, "OUTROS"}};
    for (int i = 0; i < 4; ++i) {
        fim.label(categorias[i].first, {0, 8 + 4.5 * i, 70, 4}).bold();
        fim.sum(QString::fromLatin1(categorias[i].second), {70, 8 + 4.5 * i, 30, 4}).format(QStringLiteral("#,##0.00")).alignRight();
    }
}

QString RelatorioInventario::DiaSeguinte() const
{
    const QDate d = QDate::fromString(w_DataFinal.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw std::invalid_argument(QStringLiteral("'%1' não é uma data válida").arg(w_DataFinal).toStdString());
    return d.addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
}

RelatorioInventario::CustosCMU RelatorioInventario::ProdutoCMU(int produto, const QVariant &data1,
                                                                const QVariant &data2)
{
    if (!m_cmu) {
        m_cmu = std::make_unique<Query>(Produtos.transaction());
        m_cmu->setSql(QStringLiteral("Select CUSTO1, CUSTOE, CUSTOS, CUSTOD, CUSTO2 from ProdutoCMU(:produto, :data1, :data2,:stok)"));
    }
    Query &q = *m_cmu;
    q.close();
    q.setParam(QStringLiteral("produto"), produto);
    q.setParam(QStringLiteral("data1"), data1);
    q.setParam(QStringLiteral("data2"), data2);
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

void RelatorioInventario::legenda(ReportBand &fim, double y, double largura, double semLegenda)
{
    const QStringList linhas = QStringList{QStringLiteral("Legenda:")} + LegendaSaldoNegativo;
    fim.line(QLineF(0, y, largura, y)).named(QStringLiteral("Legenda0"));
    for (int i = 0; i < 4; ++i)
        fim.label(linhas.at(i), {0, y + 1 + 4 * i, largura, 4}).bold(i == 0).named(QStringLiteral("Legenda%1").arg(i + 1));
    const double comLegenda = y + 17.5;
    fim.beforePrint = [this, semLegenda, comLegenda](ReportBand &b, bool &) {
        for (int i = 0; i <= 4; ++i)
            b.element(QStringLiteral("Legenda%1").arg(i))->visible = w_MostraLegenda;
        b.height = w_MostraLegenda ? comLegenda : semLegenda;
    };
}

QVariantList RelatorioInventario::colunas(std::span<const char *const> colunas, const char *primeiraCalculada)
{
    QVariantList l;
    for (const char *c : colunas) {
        if (qstrcmp(c, primeiraCalculada) == 0)
            break;
        l << valor(c);
    }
    return l;
}

QVariant RelatorioInventario::valor(const char *coluna)
{
    const Field *f = Produtos.findField(coluna);
    return f ? f->value() : QVariant();
}

Decimal RelatorioInventario::decimal(const char *coluna)
{
    const Field *f = Produtos.findField(coluna);
    return f ? f->asDecimal() : Decimal();
}

QVariant RelatorioInventario::parametroProdutos(const char *nome)
{
    return Produtos.params().byName(QString::fromLatin1(nome)).value();
}

void RelatorioInventario::fechaConsultas()
{
    Produtos.close();
    if (m_cmu)
        m_cmu->close();
    if (m_sf)
        m_sf->close();
}

#include "purchasing/TListaTP.h"

#include "report/PrintContext.h"

namespace {

const QString Moeda = QStringLiteral("#,##0.00");

// The fixed columns; the description takes what the seven supplier columns leave.
constexpr double LarguraFornecedor = 20;
constexpr double XDescricao = 75;

struct Coluna {
    const char *titulo, *campo;
    double x, w;
    const char *formato;
};
const Coluna Fixas[] = {
    {"Item", "ITEM", 0, 7, nullptr},
    {"Med. Cons 90 dd", "CONSUMO", 8, 13, "#,##0"},
    {"Ult. Compra", "ULTCOMPRA", 22, 13, "#,##0.00"},
    {"Código", "CODIGO", 36, 11, nullptr},
    {"Quant. Solicit.", "QTDE", 48, 13, "#,##0.##"},
    {"Quant. Autor.", "QTDEAUTORIZ", 62, 12, "#,##0.##"},
};

QString nomeColuna(const char *prefixo, int k) { return QLatin1String(prefixo) + QString::number(k + 1); }

} // namespace

TListaTP::TListaTP(MapaCotacao::Conjunto conjunto, Transaction &zelva, TDados *dados)
    : m_mapa(conjunto, zelva), m_mobilia(*this, dados)
{
    title = QStringLiteral("Cotação de Preços");
    page.orientation = PageOrientation::Landscape;
    font.pointSize = 7;

    m_fonte.addColumn(QStringLiteral("ITEM"), FieldType::Integer);
    m_fonte.addColumn(QStringLiteral("CONSUMO"));
    m_fonte.addColumn(QStringLiteral("ULTCOMPRA"));
    m_fonte.addColumn(QStringLiteral("CODIGO"));
    m_fonte.addColumn(QStringLiteral("QTDE"));
    m_fonte.addColumn(QStringLiteral("QTDEAUTORIZ"));
    m_fonte.addColumn(QStringLiteral("DESCRICAO"), FieldType::String);
    for (int k = 0; k < MapaCotacao::Colunas; ++k)
        m_fonte.addColumn(nomeColuna("PRECO", k));
    for (int k = 0; k < MapaCotacao::Colunas; ++k)
        m_fonte.addColumn(nomeColuna("GANHO", k));

    montaCabecalho();
    montaLinhas();
    montaResumo();
    const bool branco = conjunto == MapaCotacao::Conjunto::ListaTP || conjunto == MapaCotacao::Conjunto::ListaTP1;
    ReportBand &rodape = m_mobilia.Rodape(m_mapa.identificador(), branco ? MobiliaRelatorio::CorRodape::Prata
                                                                         : MobiliaRelatorio::CorRodape::CorRelatorio);
    if (branco) {
        auto antes = rodape.beforePrint;
        rodape.beforePrint = [antes](ReportBand &b, bool &imprime) {
            if (antes)
                antes(b, imprime);
            b.background = Qt::white;
        };
    }

    beforePrint = [this](Report &) { preenche(); };
}

void TListaTP::preenche()
{
    m_mapa.prepara(NumeroPedido, xcbNomeCompleto, Hoje.isValid() ? Hoje : QDate::currentDate());
    m_fonte.clear();
    for (const MapaCotacao::Item &it : m_mapa.Itens) {
        QVariantList linha{it.numero, it.consumo, it.ultCompra, it.codigo, it.qtde, it.qtdeAutoriz, it.descricao};
        for (const QVariant &p : it.precos)
            linha << p;
        for (bool g : it.ganhou)
            linha << g;
        m_fonte.addRow(linha);
    }
}

void TListaTP::mostra(const QStringList &nomes, bool visivel)
{
    for (const QString &n : nomes)
        for (ReportBand *b : {pageHeaderIfAny(), columnHeaderIfAny(), &detail().band(), summaryIfAny()})
            if (b)
                for (const auto &e : b->elements())
                    if (e->name == n)
                        e->visible = visivel;
}

void TListaTP::ImprimirSemEstoques(bool sem)
{
    mostra({QStringLiteral("QRLabel8"), QStringLiteral("QRLabel11"), QStringLiteral("QRShape4")}, !sem);
}

void TListaTP::RecolheTotal() { mostra({QStringLiteral("QRLabel11")}, false); }

void TListaTP::SemFornecedor(bool sem)
{
    QStringList nomes{QStringLiteral("LegendaCotado"), QStringLiteral("LegendaGanho"), QStringLiteral("LegendaCompraTotal"),
                      QStringLiteral("CompraTotal")};
    for (int k = 0; k < MapaCotacao::Colunas; ++k)
        nomes << nomeColuna("w_Fornecedor", k) << nomeColuna("Preco", k) << nomeColuna("TotalCotado", k)
              << nomeColuna("TotalGanho", k);
    mostra(nomes, !sem);
}

void TListaTP::montaCabecalho()
{
    const double largura = page.contentRect().width();
    ReportBand &topo = pageHeader(36);
    const double y = m_mobilia.BlocoEmpresa(topo, title);
    topo.label(QStringLiteral("Número:"), {0, y, 16, 4}).bold();
    topo.expression([this](const PrintContext &) { return QVariant(m_mapa.Numero); }, {17, y, 30, 4});
    topo.label(QStringLiteral("Data:"), {60, y, 10, 4}).bold();
    topo.expression([this](const PrintContext &) { return m_mapa.Data.isValid() ? QVariant(m_mapa.Data) : QVariant(); },
                    {71, y, 30, 4})
        .format(QStringLiteral("dd/mm/yyyy"));

    ReportBand &dados = titleBand(10);
    dados.label(QStringLiteral("Centro de Custos:"), {0, 0.5, 30, 4}).bold();
    dados.expression([this](const PrintContext &) { return m_mapa.CentroCusto; }, {31, 0.5, 110, 4});
    dados.label(QStringLiteral("Motivo de Compra:"), {0, 5, 30, 4}).bold();
    dados.expression([this](const PrintContext &) { return m_mapa.MotivoCompra; }, {31, 5, 110, 4});

    ReportBand &titulos = columnHeader(13);
    titulos.line(QLineF(0, 0.2, largura, 0.2), 0.3);
    titulos.label(QStringLiteral("Estoques"), {8, 0.8, 27, 4}).alignCenter().bold().named(QStringLiteral("QRLabel8"));
    titulos.line(QLineF(8, 4.8, 35, 4.8), 0.2).named(QStringLiteral("QRShape4"));
    titulos.label(QStringLiteral("Total"), {48, 0.8, 26, 4}).alignCenter().bold().named(QStringLiteral("QRLabel11"));
    for (const Coluna &c : Fixas) {
        ReportElement &t = titulos.label(QString::fromUtf8(c.titulo), {c.x, 5.2, c.w, 7}).bold().wrap(false);
        if (c.formato || c.campo == QLatin1String("ITEM") || c.campo == QLatin1String("CODIGO"))
            t.alignRight();
    }
    titulos.label(QStringLiteral("Descrição do Produto"), {XDescricao, 5.2, 60, 4}).bold();
    const double x0 = largura - MapaCotacao::Colunas * LarguraFornecedor;
    for (int k = 0; k < MapaCotacao::Colunas; ++k)
        titulos
            .expression([this, k](const PrintContext &) { return m_mapa.Slots[size_t(k)].titulo; },
                        {x0 + k * LarguraFornecedor, 0.8, LarguraFornecedor - 1, 11.5})
            .named(nomeColuna("w_Fornecedor", k))
            .bold()
            .alignRight()
            .wrap(false);
    titulos.line(QLineF(0, 12.8, largura, 12.8), 0.3);
}

void TListaTP::montaLinhas()
{
    const double largura = page.contentRect().width();
    const double x0 = largura - MapaCotacao::Colunas * LarguraFornecedor;
    ReportBand &linha = detail(&m_fonte, 4.2).band();
    for (const Coluna &c : Fixas) {
        ReportElement &v = linha.field(QLatin1String(c.campo), {c.x, 0.2, c.w, 3.8}).alignRight();
        if (c.formato)
            v.format(QLatin1String(c.formato));
    }
    linha.field(QStringLiteral("DESCRICAO"), {XDescricao, 0.2, x0 - XDescricao - 1, 3.8}).wrap();
    for (int k = 0; k < MapaCotacao::Colunas; ++k)
        linha.field(nomeColuna("PRECO", k), {x0 + k * LarguraFornecedor, 0.2, LarguraFornecedor - 1, 3.8})
            .format(Moeda)
            .alignRight()
            .named(nomeColuna("Preco", k));
    // The chosen supplier's price stands out; the others print plain.
    linha.beforePrint = [this](ReportBand &b, bool &) {
        for (int k = 0; k < MapaCotacao::Colunas; ++k)
            if (ReportElement *e = b.element(nomeColuna("Preco", k))) {
                const bool ganhou = m_fonte.value(nomeColuna("GANHO", k)).toBool();
                e->font.bold = ganhou;
                e->font.italic = ganhou;
            }
    };
}

void TListaTP::montaResumo()
{
    const double largura = page.contentRect().width();
    const double x0 = largura - MapaCotacao::Colunas * LarguraFornecedor;
    ReportBand &resumo = summary(21);
    resumo.line(QLineF(0, 0.5, largura, 0.5), 0.3);
    resumo.label(QStringLiteral("Total Cotado"), {x0 - 31, 1.5, 30, 4}).bold().alignRight().named(QStringLiteral("LegendaCotado"));
    resumo.label(QStringLiteral("Total Ganho"), {x0 - 31, 6, 30, 4}).bold().alignRight().named(QStringLiteral("LegendaGanho"));
    for (int k = 0; k < MapaCotacao::Colunas; ++k) {
        const double x = x0 + k * LarguraFornecedor;
        const auto slot = [this, k] { return m_mapa.Slots[size_t(k)]; };
        resumo.expression([slot](const PrintContext &) { return QVariant::fromValue(slot().cotado); },
                          {x, 1.5, LarguraFornecedor - 1, 4})
            .format(Moeda)
            .alignRight()
            .named(nomeColuna("TotalCotado", k));
        resumo.expression([slot](const PrintContext &) { return QVariant::fromValue(slot().ganho); },
                          {x, 6, LarguraFornecedor - 1, 4})
            .format(Moeda)
            .alignRight()
            .named(nomeColuna("TotalGanho", k));
    }
    resumo.label(QStringLiteral("Compra Total"), {x0 - 31, 11, 30, 4}).bold().alignRight().named(QStringLiteral("LegendaCompraTotal"));
    resumo.expression([this](const PrintContext &) { return QVariant::fromValue(m_mapa.TotalGeral); },
                      {x0, 11, LarguraFornecedor * 2 - 1, 4})
        .format(Moeda)
        .bold()
        .named(QStringLiteral("CompraTotal"));
    resumo.expression([this](const PrintContext &) { return m_mapa.Motivo; }, {0, 16.5, largura, 4})
        .named(QStringLiteral("Motivo"))
        .wrap();
    ReportBand &obs = resumo.child(6);
    obs.label(QStringLiteral("Observação: Os preços estão listados por valores unitários"), {0, 1, largura, 4}).bold();
}

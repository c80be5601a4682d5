/*
 * Prints a comparison of supplier prices from rows held in memory. The constructor declares the
 * row columns and lays out the bands, whose expressions read m_mapa only while printing; at the
 * start of each run preenche has the map load itself, sets the price formats and copies the items
 * into m_fonte. Elements get names during layout, and the methods that show or hide parts find
 * them by those names, so a name changed in one place must change in the other.
 */
#include "purchasing/TListaTP.h"

#include "data/CasasDecimais.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"

namespace {

const QString Moeda = QStringLiteral("#,##0.00");

// The fixed columns; the description takes what the seven supplier columns leave.
constexpr double LarguraFornecedor = 20;
// The last fixed column before the description starts at 62 and is 12 wide, so it ends at 74 and
// leaves a gap of 1.
constexpr double XDescricao = 75;

// Turns a zero-based index into a one-based name: prefix "PRECO" with k = 0 gives "PRECO1". Row
// columns use the capital prefix and printed elements use "Preco", so only the case tells the two
// apart.
QString nomeColuna(const char *prefixo, int k) { return QLatin1String(prefixo) + QString::number(k + 1); }

} // namespace

TListaTP::TListaTP(MapaCotacao::Conjunto conjunto, Transaction &zelva, TDados *dados)
    : m_mapa(conjunto, zelva), m_mobilia(*this, dados)
{
    title = QStringLiteral("Cotação de Preços");
    page.orientation = PageOrientation::Landscape;
    font.pointSize = 7;

    // The order of these columns is the order in which preenche appends the values of a row: the
    // fixed ones, then the prices, then the won flags.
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
        // The footer's own hook is kept and called first, so that the white background set after
        // it is the one that holds.
        auto antes = rodape.beforePrint;
        rodape.beforePrint = [antes](ReportBand &b, bool &imprime) {
            if (antes)
                antes(b, imprime);
            b.background = Qt::white;
        };
    }

    // Loading waits for the run because the caller sets NumeroPedido, xcbNomeCompleto and Hoje
    // after construction.
    beforePrint = [this](Report &) { preenche(); };
}

void TListaTP::preenche()
{
    m_mapa.prepara(NumeroPedido, xcbNomeCompleto, Hoje.isValid() ? Hoje : QDate::currentDate());
    // Without this, a second run would add its items below those of the first.
    m_fonte.clear();
    // Every price of the map with the decimals the most precise one uses, so that the quotes
    // that lost read apart from the one that won; the last purchase's price likewise in its
    // column, which stores four.
    CasasDecimais precos, ultimas(2, Decimal::Scale);
    // The whole map is counted before any format is set, because one format serves every row and
    // supplier column.
    for (const MapaCotacao::Item &it : m_mapa.Itens) {
        ultimas.conta(it.ultCompra);
        for (const QVariant &p : it.precos)
            precos.conta(p);
    }
    for (const auto &e : detail().band().elements()) {
        // The match is case-sensitive and looks in the detail band only, so the totals in the
        // summary keep their two decimals. The last purchase column is found by its field instead,
        // as montaLinhas gives it no name.
        if (e->name.startsWith(QLatin1String("Preco")))
            e->displayFormat = precos.formato();
        else if (e->field == QLatin1String("ULTCOMPRA"))
            e->displayFormat = ultimas.formato();
    }
    for (const MapaCotacao::Item &it : m_mapa.Itens) {
        // With seven suppliers a row holds 21 values: the fixed ones at positions 0 to 6, the
        // prices at 7 to 13 and the won flags at 14 to 20.
        QVariantList linha{it.numero, it.consumo, it.ultCompra, it.codigo, it.qtde, it.qtdeAutoriz, it.descricao};
        for (const QVariant &p : it.precos)
            linha << p;
        for (bool g : it.ganhou)
            linha << g;
        m_fonte.addRow(linha);
    }
}

// Sets the visibility of every element with a listed name in the page header, column header,
// detail and summary bands, skipping bands that do not exist. A name that matches nothing is
// passed over silently, and elements of the title band are out of its reach.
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
    // Passing false shows all three again, including the "Total" heading that RecolheTotal hides,
    // so RecolheTotal has to be called after it.
    mostra({QStringLiteral("QRLabel8"), QStringLiteral("QRLabel11"), QStringLiteral("QRShape4")}, !sem);
}

void TListaTP::RecolheTotal() { mostra({QStringLiteral("QRLabel11")}, false); }

void TListaTP::SemFornecedor(bool sem)
{
    QStringList nomes{QStringLiteral("LegendaCotado"), QStringLiteral("LegendaGanho"), QStringLiteral("LegendaCompraTotal"),
                      QStringLiteral("CompraTotal")};
    // These prefixes must equal those given in montaLinhas and montaResumo. The purchase reason
    // and the closing note are not in the list and still print.
    for (int k = 0; k < MapaCotacao::Colunas; ++k)
        nomes << nomeColuna("w_Fornecedor", k) << nomeColuna("Preco", k) << nomeColuna("TotalCotado", k)
              << nomeColuna("TotalGanho", k);
    mostra(nomes, !sem);
}

void TListaTP::montaCabecalho()
{
    ReportBand &topo = pageHeader(36);
    // The company block returns the height at which it ends, and the number and date share the
    // line that starts there.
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
}

void TListaTP::montaLinhas()
{
    const double largura = page.contentRect().width();
    // The supplier columns are set against the right edge and the description takes the rest. With
    // a content width of 277, x0 is 277 - 7 * 20 = 137 and the description is 137 - 75 - 1 = 61
    // wide. A page so narrow that x0 falls to 76 would leave it no width.
    const double x0 = largura - MapaCotacao::Colunas * LarguraFornecedor;
    const auto fixa = [](const char *titulo, const char *campo, double x, double w, const char *formato) {
        return ColunaTabular{.titulo = QString::fromUtf8(titulo),
                             .campo = QLatin1String(campo),
                             .x = x,
                             .largura = w,
                             .alinhamento = Qt::AlignRight,
                             .formato = formato ? QLatin1String(formato) : QString(),
                             .alturaTitulo = 7,
                             .altura = 3.8};
    };
    RelatorioTabular t;
    t.colunas = {fixa("Item", "ITEM", 0, 7, nullptr),
                 fixa("Med. Cons 90 dd", "CONSUMO", 8, 13, "#,##0"),
                 fixa("Ult. Compra", "ULTCOMPRA", 22, 13, "#,##0.00"),
                 fixa("Código", "CODIGO", 36, 11, nullptr),
                 fixa("Quant. Solicit.", "QTDE", 48, 13, "#,##0.##"),
                 fixa("Quant. Autor.", "QTDEAUTORIZ", 62, 12, "#,##0.##"),
                 {.titulo = QStringLiteral("Descrição do Produto"), .campo = QStringLiteral("DESCRICAO"), .x = XDescricao,
                  .largura = x0 - XDescricao - 1, .larguraTitulo = 60, .quebra = true, .altura = 3.8}};
    // A supplier's column is titled with its name as the run finds it.
    for (int k = 0; k < MapaCotacao::Colunas; ++k)
        t.colunas.push_back({.campo = nomeColuna("PRECO", k),
                             .x = x0 + k * LarguraFornecedor,
                             .largura = LarguraFornecedor - 1,
                             .alinhamento = Qt::AlignRight,
                             .formato = Moeda,
                             .nome = nomeColuna("Preco", k),
                             .nomeTitulo = nomeColuna("w_Fornecedor", k),
                             .funcaoTitulo = [this, k](const PrintContext &) { return m_mapa.Slots[size_t(k)].titulo; },
                             .alturaTitulo = 11.5,
                             .yTitulo = 0.8,
                             .altura = 3.8});
    // The stock figures and the quantities sit under captions of their own.
    t.faixaTitulos = {.altura = 13,
                      .linhas = {QLineF(0, 0.2, largura, 0.2), QLineF(0, 12.8, largura, 12.8)},
                      .celulas = {{.texto = QStringLiteral("Estoques"), .rect = Milimetros::r(8, 0.8, 27),
                                   .alinhamento = Qt::AlignHCenter, .negrito = true, .nome = QStringLiteral("QRLabel8")},
                                  {.texto = QStringLiteral("Total"), .rect = Milimetros::r(48, 0.8, 26),
                                   .alinhamento = Qt::AlignHCenter, .negrito = true, .nome = QStringLiteral("QRLabel11")}},
                      .espessuraLinhas = 0.3};
    // The fixed titles start at 5.2 and are 7 high, ending at 12.2, above the lower rule at 12.8
    // and below the captions. The supplier titles have no caption over them, so they start at 0.8
    // and end at 12.3.
    t.yTitulos = 5.2;
    t.titulosCorRelatorio = false;
    t.fonte = &m_fonte;
    t.alturaLinha = 4.2;
    t.yLinha = 0.2;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // Runs from 8 to 35, the span of the consumption and last purchase columns, between their
    // caption and their titles.
    bandas.titulos->line(QLineF(8, 4.8, 35, 4.8), 0.2).named(QStringLiteral("QRShape4"));
    // The chosen supplier's price stands out; the others print plain.
    bandas.dados->band().beforePrint = [this](ReportBand &b, bool &) {
        for (int k = 0; k < MapaCotacao::Colunas; ++k)
            if (ReportElement *e = b.element(nomeColuna("Preco", k))) {
                const bool ganhou = m_fonte.value(nomeColuna("GANHO", k)).toBool();
                // The same element prints every row, so both settings are written for losing
                // prices too; otherwise bold italic would carry over to the rows after a winner.
                e->font.bold = ganhou;
                e->font.italic = ganhou;
            }
    };
}

void TListaTP::montaResumo()
{
    const double largura = page.contentRect().width();
    // The same calculation as in montaLinhas, so each total falls under its supplier's prices. The
    // captions start at x0 - 31 and are 30 wide, ending 1 before the first column.
    const double x0 = largura - MapaCotacao::Colunas * LarguraFornecedor;
    ReportBand &resumo = summary(21);
    resumo.line(QLineF(0, 0.5, largura, 0.5), 0.3);
    resumo.label(QStringLiteral("Total Cotado"), {x0 - 31, 1.5, 30, 4}).bold().alignRight().named(QStringLiteral("LegendaCotado"));
    resumo.label(QStringLiteral("Total Ganho"), {x0 - 31, 6, 30, 4}).bold().alignRight().named(QStringLiteral("LegendaGanho"));
    for (int k = 0; k < MapaCotacao::Colunas; ++k) {
        const double x = x0 + k * LarguraFornecedor;
        // Captures k by value and looks the slot up on each call, because the loop is long over
        // and the map has been loaded by the time the summary prints.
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
    // A child band keeps the note below the summary, whose height of 21 is already used up to 20.5
    // by the purchase reason.
    ReportBand &obs = resumo.child(6);
    obs.label(QStringLiteral("Observação: Os preços estão listados por valores unitários"), {0, 1, largura, 4}).bold();
}

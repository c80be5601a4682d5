/*
 * Joins two sources into one report: purchases per product from a stock procedure and billing
 * figures from a second database. The constructor builds the landscape table and hands
 * preparaLinhas() over as the step that fills it. That step loads the billing figures into a hash
 * keyed by product code, then walks the purchases, computes prices and differences, and stores
 * each row in memory and, if enabled, in the text export. Periodo() must be called before a run,
 * because it sets the dates for both sources together.
 */
#include "stockreports/TValorEntraConsumo.h"

#include "stockreports/RelatorioAnalise.h"

#include "data/Query.h"

namespace {

const QColor Vermelho(Qt::red);

// The fields that turn red on a row whose billing falls short of the purchase.
const char *const CamposVermelhos[] = {"CODIGOMM", "PRODUTO", "QTDEENT", "UNITARIOENT", "TOTALENT", "QTDESALDO",
                                       "TOTALSALDO"};

} // namespace

// Sets up the query, the bands and their handlers without reading data. Captions and the zebra
// flag are looked up while printing, so the caller may change them after construction.
TValorEntraConsumo::TValorEntraConsumo(Transaction &TransZelva, Transaction &TransFatura, TDados *dados)
    : Produtos(TransZelva), m_fatura(TransFatura),
      m_linhas({QStringLiteral("CODIGOMM"), QStringLiteral("PRODUTO"), QStringLiteral("QTDEENT"), QStringLiteral("UNITARIOENT"), QStringLiteral("TOTALENT"), QStringLiteral("QTDECONS"),
                QStringLiteral("QTDEVENDA"), QStringLiteral("UNITARIOCONS"), QStringLiteral("TOTALCONS"), QStringLiteral("W_PERCENT"), QStringLiteral("QTDESALDO"), QStringLiteral("TOTALSALDO")}),
      m_mobilia(*this, dados)
{
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    // The grouping gives one row per product code and name. No unit price is read; it is worked
    // out later from the summed value and quantity.
    Produtos.selectSql() = {
        QStringLiteral("select CODIGOMM, PRODUTO, SUM(QTDEENT) QTDEENT, cast(SUM(TOTALENT) as float) TOTALENT, "
          "cast(SUM(QTDECONS) as float) QTDECONS from RELENTRACONSUMO(:inicio,:final,:tipo1,:tipo2, :stok)"),
        QStringLiteral("GROUP BY CODIGOMM, PRODUTO"), QStringLiteral("ORDER BY PRODUTO")};

    printIfEmpty = false;
    page.orientation = PageOrientation::Landscape;
    font.pointSize = 7;
    title = w_Titulo;
    ReportBand &titulo = m_mobilia.Titulo(w_Titulo);
    // The line is placed at the band's current height, so the height must grow after this call,
    // not before it.
    m_mobilia.LinhaIntervalo(titulo, titulo.height, QStringLiteral("Tipo de Produto:"), QStringLiteral("x_Classe1"), QStringLiteral("x_Classe2"), 0, 24);
    titulo.height += 5;
    // The handler already on the band is saved and called first; assigning a new one without this
    // would drop it.
    auto antes = titulo.beforePrint;
    titulo.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        // The texts are copied into the elements at print time, which is how captions set after
        // construction reach the page. A name with no element in the band is skipped.
        for (const auto &[nome, texto] : {std::pair{"w_Titulo", &w_Titulo}, {"w_DataInicial", &w_DataInicial},
                                          {"w_DataFinal", &w_DataFinal}, {"x_Classe1", &x_Classe1},
                                          {"x_Classe2", &x_Classe2}})
            if (ReportElement *e = b.element(QString::fromUtf8(nome)))
                e->text = *texto;
    };

    using RelatorioAnalise::Numero;
    const QString moeda = QStringLiteral("#,##0.00");
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("CODIGOMM"), .x = 0, .largura = 14},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("PRODUTO"), .x = 15, .largura = 82},
                 Numero(QStringLiteral("Quant."), QStringLiteral("QTDEENT"), 98, 16, moeda),
                 Numero(QStringLiteral("Unitário"), QStringLiteral("UNITARIOENT"), 115, 16, moeda),
                 Numero(QStringLiteral("Total"), QStringLiteral("TOTALENT"), 132, 20, moeda),
                 Numero(QStringLiteral("Quant."), QStringLiteral("QTDECONS"), 153, 16, moeda),
                 Numero(QStringLiteral("Quant."), QStringLiteral("QTDEVENDA"), 170, 16, moeda),
                 Numero(QStringLiteral("Unitário"), QStringLiteral("UNITARIOCONS"), 187, 16, moeda),
                 Numero(QStringLiteral("Total"), QStringLiteral("TOTALCONS"), 204, 20, moeda),
                 Numero(QStringLiteral("%"), QStringLiteral("W_PERCENT"), 225, 14),
                 Numero(QStringLiteral("Quant."), QStringLiteral("QTDESALDO"), 240, 16, moeda),
                 Numero(QStringLiteral("Total"), QStringLiteral("TOTALSALDO"), 257, 20, moeda)};
    // the row's handler finds each value by its column
    for (ColunaTabular &c : t.colunas)
        c.nome = c.campo;
    // The heading has two levels: group captions at 0.5 and, from `yTitulos` on, the column
    // captions. Each group spans its columns, so "Compra" runs from 98 to 152, where the purchase
    // total ends (132 + 20). Moving a column means moving its group as well.
    t.faixaTitulos.altura = 10;
    for (const auto &[texto, x, largura] : {std::tuple{"Compra", 98.0, 54.0}, {"Saída", 153.0, 16.0},
                                           {"Venda", 170.0, 54.0}, {"Diferença", 240.0, 37.0}})
        t.faixaTitulos.celulas.push_back({.texto = QString::fromUtf8(texto), .rect = Milimetros::r(x, 0.5, largura),
                                          .alinhamento = Qt::AlignHCenter, .negrito = true});
    t.yTitulos = 5;
    t.fonte = &m_linhas;
    // the quantities' sums in one decimal place
    t.sumario = {11, {}, {}, {{.texto = QStringLiteral("Total Geral:"), .rect = Milimetros::r(15, 1, 40), .negrito = true}}};
    // Positions and widths repeat those of the columns above and must change with them. Unit
    // prices and the percentage are left out, since adding them up has no meaning.
    for (const auto &[campo, x, largura, formato] :
         {std::tuple{"QTDEENT", 98.0, 16.0, "#,##0.0"}, {"TOTALENT", 132.0, 20.0, "#,##0.00"},
          {"QTDECONS", 153.0, 16.0, "#,##0.0"}, {"QTDEVENDA", 170.0, 16.0, "#,##0.0"},
          {"TOTALCONS", 204.0, 20.0, "#,##0.00"}, {"QTDESALDO", 240.0, 16.0, "#,##0.0"},
          {"TOTALSALDO", 257.0, 20.0, "#,##0.00"}})
        t.sumario.celulas.push_back({.campo = QString::fromLatin1(campo), .rect = Milimetros::r(x, 1, largura), .alinhamento = Qt::AlignRight,
                                     .formato = QString::fromLatin1(formato), .negrito = true, .soma = true});
    // This note sits on a second line inside the band, which is why the summary is 11 high.
    t.sumario.celulas.push_back({.texto = QStringLiteral("Relatório se Refere ao movimentação de Todos os estoques da empresa"),
                                 .rect = Milimetros::r(15, 6, 180)});
    ReportBand &linha = RelatorioAnalise::Tabela(*this, m_mobilia, std::move(t), QStringLiteral("ValorEntraConsumo"),
                                                 [this] { return x_Zebra == 1; });
    // The table's own row handler is kept and called first, so the row shading goes on working
    // beside the colouring.
    auto zebra = linha.beforePrint;
    linha.beforePrint = [this, zebra](ReportBand &b, bool &imprime) {
        if (zebra)
            zebra(b, imprime);
        // TOTALSALDO is billed value minus purchase value: 480 billed against 500 bought gives -20
        // and a red row, while a difference of exactly zero stays black.
        const bool prejuizo = Convert::toDecimal(m_linhas.value(QStringLiteral("TOTALSALDO"))) < Decimal();
        // Black is set explicitly because the same elements serve row after row; otherwise the red
        // of one row would carry over to the next.
        for (const char *campo : CamposVermelhos)
            if (ReportElement *e = b.element(QString::fromUtf8(campo)))
                e->color = prejuizo ? Vermelho : QColor(Qt::black);
    };

    RelatorioAnalise::Execucao(*this, Produtos, Texto, [this] { preparaLinhas(); });
}

TValorEntraConsumo::~TValorEntraConsumo() = default;

// Keeps the dates twice: as query parameters for the purchases and as members for the billing
// filter. Setting the parameters directly would leave the billing on the earlier period.
void TValorEntraConsumo::Periodo(const QDate &inicio, const QDate &final)
{
    m_inicio = inicio;
    m_final = final;
    // the procedure takes dates: bound as dates, no text of either form can be misread
    Produtos.setParam(QStringLiteral("inicio"), inicio);
    Produtos.setParam(QStringLiteral("final"), final);
    // The figures in `m_vendas` belong to the former period, so the next run has to read them
    // again.
    m_vendasLidas = false;
}

// A purchase at 10 billed at 12.50 gives 12.50 / 10 * 100 - 100 = 25. Billed at 8 it would be -20,
// which is shown as "0,00". The positive checks also keep the division from meeting a zero.
QString TValorEntraConsumo::Percentual(Decimal unitarioEntrada, Decimal unitarioConsumo)
{
    if (unitarioEntrada > 0 && unitarioConsumo > 0) {
        const Decimal p = unitarioConsumo / unitarioEntrada * Decimal(100) - Decimal(100);
        if (p > 0)
            return p.toBrString(2);
    }
    return QStringLiteral("0,00");
}

// Loads the whole period in one query, so the row loop needs no query per product. The result
// stays valid until Periodo() is called again.
void TValorEntraConsumo::leVendas()
{
    if (m_vendasLidas)
        return;
    m_vendas.clear();
    // The dates go into the filter as text, month first: 31 March 2026 becomes '03/31/2026'.
    const QString formato = QStringLiteral("MM/dd/yyyy");
    Query q(m_fatura);
    // A line billed with quantity 0 has no unit value and would end the run in a division by zero.
    q.setSql(QStringLiteral("select codigoserv, avg(valor/quantidade), sum(quantidade) from cps(:consulta) "
               "where cpsdhe = 'M' and quantidade <> 0 group by 1"));
    // The filter is itself a text parameter of `cps`, which is why the dates are quoted inside it
    // instead of being bound one by one.
    q.setParam(QStringLiteral("consulta"), QStringLiteral("where a_datafat between '") + m_inicio.toString(formato) + QStringLiteral("' and '")
                                  + m_final.toString(formato) + QStringLiteral("'"));
    for (q.open(); !q.eof(); q.next())
        m_vendas.insert(q.field(0).value().toLongLong(), {q.field(1).asDecimal(), q.field(2).asLargeInt()});
    // Set after the loop, so a read that ends in an exception is repeated in full on the next run.
    m_vendasLidas = true;
}

// Walks the purchases and looks up the billing for each. A product that was billed but has no row
// in `Produtos` therefore does not appear.
void TValorEntraConsumo::preparaLinhas()
{
    m_linhas.clear();
    leVendas();
    // Read once, so the header and the rows agree on whether the export is on.
    const bool exporta = Texto.Ativo();
    if (exporta)
        Texto.AdicionaLinha(ExportaRelatorioTxt::Linha(
            {QStringLiteral("Codigo"), QStringLiteral("Descrição"), QStringLiteral("Compra Quant."), QStringLiteral("Compra Unitário"), QStringLiteral("Compra Total"),
             QStringLiteral("Saída Quant."), QStringLiteral("Venda Quant."), QStringLiteral("Venda Unitário"), QStringLiteral("Venda Total"), QStringLiteral("%"),
             QStringLiteral("Diferença Quant."), QStringLiteral("Diferença Total")}));
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        const qint64 codigo = Produtos.fieldByName("CODIGOMM").value().toLongLong();
        const Decimal qtdeEnt = Produtos.fieldByName("QTDEENT").asDecimal();
        const Decimal totalEnt = Produtos.fieldByName("TOTALENT").asDecimal();
        // A product with no positive quantity gets unit price 0 instead of a division by zero, and
        // its percentage then shows "0,00".
        const Decimal unitarioEnt = qtdeEnt > 0 ? totalEnt / qtdeEnt : Decimal();
        // For a code without billing, value() returns a default entry with quantity 0. The billed
        // total is then 0, so any positive purchase value prints in red.
        const Venda v = m_vendas.value(codigo);
        const Decimal qtdeVenda(std::int64_t(v.quantidade));
        const Decimal totalCons = v.media * qtdeVenda;
        // The order must match both the columns named in the constructor and the export header.
        // For 10 units bought for 500 and 8 billed at an average of 60: unit price 50, billed
        // total 480, percentage 20, quantity difference 2 and value difference -20. A row can thus
        // show a mark-up and still be red.
        const QVariantList l{codigo,
                             Produtos.fieldByName("PRODUTO").value(),
                             QVariant::fromValue(qtdeEnt),
                             QVariant::fromValue(unitarioEnt),
                             QVariant::fromValue(totalEnt),
                             QVariant::fromValue(Produtos.fieldByName("QTDECONS").asDecimal()),
                             QVariant::fromValue(qtdeVenda),
                             QVariant::fromValue(v.media),
                             QVariant::fromValue(totalCons),
                             Percentual(unitarioEnt, v.media),
                             QVariant::fromValue(qtdeEnt - qtdeVenda),
                             QVariant::fromValue(totalCons - totalEnt)};
        m_linhas.addRow(l);
        if (exporta)
            Texto.AdicionaLinha(ExportaRelatorioTxt::Linha(l));
    }
    // a run without rows writes nothing, so the header alone must not replace the last file
    if (m_linhas.rowCount() == 0)
        Texto.Inicia();
}

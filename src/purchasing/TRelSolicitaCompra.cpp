/*
 * Builds the bands of the printed request once, in the constructor, then reruns them with fresh
 * data. At the start of a run the totals are zeroed, the datasets opened and one of the two
 * signature blocks switched on. Before each line prints, calculaLinha works out its value and adds
 * it to the class and group totals; each class footer passes its total on to the grand total,
 * which the summary reads last. Totals therefore depend on the order in which bands print: header
 * resets, lines add, footers show.
 */
#include "purchasing/TRelSolicitaCompra.h"

#include "core/Parametros.h"
#include "data/Field.h"
#include "purchasing/ImpressoCotacao.h"
#include "report/PrintContext.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

namespace {

const QString Moeda = QStringLiteral("#,##0.00");

// The request lines, every one of them: a product without a class, a group or a unit of
// measure prints under an empty heading instead of leaving the request.
const QString SelectItens = QStringLiteral(
    "SELECT PRODUTOS.CODPUBLICO, PEDIDOITEM.CODIGOMM, PEDIDOITEM.SOLICITADO, PEDIDOITEM.QTDE, PEDIDOITEM.QTDEAUTORIZ,\n"
    " PEDIDOITEM.VALOR, PRODUTOS.A_NOME, COALESCE(C.NOME, '') AS NOMECLASSE, COALESCE(G1.A_NOME, '') AS NOMEGRUPO,\n"
    " M.NOME AS NOMEMEDIDA\n"
    "FROM PEDIDOITEM PedidoItem\n"
    "LEFT JOIN PRODUTOS Produtos ON (PRODUTOS.NUMERO = PEDIDOITEM.CODIGOMM)\n"
    "LEFT JOIN CLASSES C ON (C.CLASSE = PRODUTOS.TIPO)\n"
    "LEFT JOIN MEDIDAS M ON (M.UNIDADE = PRODUTOS.FATOR_DE_ENTRADA)\n"
    "LEFT JOIN GRUPO1 G1 ON (G1.A_GRUPO = PRODUTOS.GRUPO)\n"
    "WHERE PEDIDOITEM.PEDIDO = :NUMERO\n"
    "ORDER BY C.NOME, G1.A_GRUPO, PRODUTOS.A_NOME ASC");

// A switched-off band stays visible but with height 0 and its elements hidden, so it takes no
// space and still takes part in the run. The height has to be passed in because an earlier run may
// have set it to 0.
void mostra(ReportBand &banda, bool visivel, double altura)
{
    banda.visible = true;
    banda.height = visivel ? altura : 0;
    for (const auto &e : banda.elements())
        e->visible = visivel;
}

} // namespace

// m_fonte reads PedidoItem, so the dataset must be declared before it in the class, as it is now.
TRelSolicitaCompra::TRelSolicitaCompra(Transaction &tr, TDados *dados)
    : Pedido(tr), PedidoItem(tr), m_preco(tr), m_fonte(PedidoItem), m_mobilia(*this, dados)
{
    title = QStringLiteral("Solicitação de Compra");
    printIfEmpty = false;
    ImpressoCotacao::Prepara(Pedido, PedidoItem, SelectItens);
    Field &total = PedidoItem.addCalculatedField(QStringLiteral("TOTAL"), FieldType::Numeric);
    total.setDisplayFormat(Moeda);
    PedidoItem.onCalcFields.add([](Dataset &d) {
        const Decimal t = d.fieldByName("QTDEAUTORIZ").asDecimal()
                          * d.fieldByName("VALOR").asDecimal();
        // Half-even rounding sends an exact half cent to the even neighbour: 2.5 authorised at
        // 0.33 is 0.825 and becomes 0.82. calculaLinha rounds its reference value in the same way,
        // so both kinds of line add up alike.
        d.fieldByName("TOTAL").setAsDecimal(t.rounded(2, Decimal::Rounding::HalfEven));
    });

    // The newest purchase of the product at a price, by invoice date.
    m_preco.setSql(QStringLiteral("SELECT FIRST 1 ENTRA2.UNITARIO AS PRECO FROM ENTRA2\n"
                                  "INNER JOIN ENTRA1 ON (ENTRA2.ENTRADA = ENTRA1.NUMERO)\n"
                                  "WHERE ENTRA1.TIPOENTRADA = '1' AND ENTRA2.NUMERO = :CODIGOMM AND ENTRA2.UNITARIO > 0\n"
                                  "ORDER BY ENTRA1.DATAENTR DESC"));

    // The lines are built first because the title band draws its column titles from the table they
    // return.
    montaCabecalho(montaLinhas());
    montaAssinaturas();
    m_mobilia.Rodape(QStringLiteral("RelSolicitaCompra"));

    // One object can be run several times, so whatever a run accumulates or chooses is set again
    // here. The totals are cleared at the start and not at the end, which leaves the last run's
    // figures readable through TotalGeral() and the others.
    beforePrint = [this](Report &) {
        m_mobilia.ReiniciaZebrado();
        m_totalLinha = m_totalClasse = m_totalGrupo = m_totalGeral = Decimal();
        ImpressoCotacao::Abre(Pedido, PedidoItem);
        m_multiplas = LeParametroEmpresa(QStringLiteral("MultiplasAssinaturas")).trimmed() == u"S";
        // Both bands exist by now, since montaAssinaturas created them in the constructor. The
        // heights 42 and 78 repeat the ones given there and must change together with them.
        mostra(*summaryIfAny(), !m_multiplas, 42);
        ReportBand &multiplas = *summaryIfAny()->childBand();
        mostra(multiplas, m_multiplas, 78);
        // Unlike its parent, the child band is really made invisible when it is not wanted; this
        // has to follow mostra, which sets visible to true.
        multiplas.visible = m_multiplas;
    };
    afterPrint = [this](Report &) { ImpressoCotacao::Fecha(Pedido, PedidoItem); };
}

// The comparison with the internal code is made on text. For code 120 and name "Luva", a public
// code of "120", "." or blank gives "Luva", "A15" gives "A15-Luva", and "0120" counts as a code of
// its own and gives "0120-Luva".
QString TRelSolicitaCompra::Descricao(const QString &codPublico, qint64 codigo, const QString &nome)
{
    const QString publico = codPublico.trimmed();
    if (publico.isEmpty() || publico == u"." || publico == QString::number(codigo))
        return nome.trimmed();
    return publico + u'-' + nome.trimmed();
}

QString TRelSolicitaCompra::cabecalho(const char *campo) const
{
    return ImpressoCotacao::Texto(Pedido, campo);
}

void TRelSolicitaCompra::montaCabecalho(const RelatorioTabular &tabela)
{
    const double largura = page.contentRect().width();
    ReportBand &topo = pageHeader(38);
    const double y = m_mobilia.BlocoEmpresa(topo, title);
    topo.label(QStringLiteral("Estoque:"), {0, y, 16, 5}).bold();
    // Header values are expressions, evaluated while printing: the layout is made in the
    // constructor, before a run has opened the quotation.
    topo.expression([this](const PrintContext &) { return cabecalho("ESTOQUE"); }, {17, y, 110, 5});
    topo.label(QStringLiteral("Sol. de Compras:"), {largura - 60, y, 30, 5}).bold();
    topo.expression([this](const PrintContext &) { return cabecalho("NUMERO"); }, {largura - 29, y, 29, 5}).alignRight();

    ReportBand &dados = titleBand(21);
    dados.label(QStringLiteral("Dados Principais do Pedido"), {0, 1, 90, 5}).bold().underline();
    dados.label(QStringLiteral("Centro de Custo:"), {0, 7, 28, 5}).bold();
    dados.expression([this](const PrintContext &) { return cabecalho("CCUSTO"); }, {29, 7, 110, 5});
    dados.label(QStringLiteral("Data:"), {largura - 45, 7, 12, 5}).bold();
    dados.expression([this](const PrintContext &) { return cabecalho("DATA"); }, {largura - 32, 7, 32, 5});
    dados.line(QLineF(0, 13.5, largura, 13.5), 0.3);
    tabela.titulosEm(dados);
}

RelatorioTabular TRelSolicitaCompra::montaLinhas()
{
    const double largura = page.contentRect().width();
    const auto direita = Qt::AlignRight;
    RelatorioTabular t;
    t.colunas = {
        {.titulo = QStringLiteral("Nº"), .funcao = [](const PrintContext &c) { return QVariant(c.rowNumber()); }, .x = 0,
         .largura = 8, .alinhamento = direita},
        {.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("CODIGOMM"), .x = 9, .largura = 14, .alinhamento = direita},
        {.titulo = QStringLiteral("Descrição"),
         .funcao =
             [](const PrintContext &c) {
                 return Descricao(c.value(QStringLiteral("CODPUBLICO")).toString(), c.value(QStringLiteral("CODIGOMM")).toLongLong(),
                                  c.value(QStringLiteral("A_NOME")).toString());
             },
         .x = 25,
         .largura = 75},
        {.titulo = QStringLiteral("Unidade"), .campo = QStringLiteral("NOMEMEDIDA"), .x = 101, .largura = 17},
        {.titulo = QStringLiteral("Solicit."), .campo = QStringLiteral("SOLICITADO"), .x = 119, .largura = 16, .alinhamento = direita},
        {.titulo = QStringLiteral("Pedido"), .campo = QStringLiteral("QTDE"), .x = 136, .largura = 16, .alinhamento = direita,
         .formato = QStringLiteral("#,##0.####")},
        {.titulo = QStringLiteral("Autorizado"),
         .funcao =
             [](const PrintContext &c) {
                 // A zero quantity is written as a plain "0"; other values go through the format,
                 // which shows up to four decimals and no trailing zeros.
                 const Decimal a = Convert::toDecimal(c.value(QStringLiteral("QTDEAUTORIZ")));
                 return a.isZero() ? QStringLiteral("0")
                                   : Field::formatValue(QVariant::fromValue(a), FieldType::Numeric, QStringLiteral("#,##0.####"));
             },
         .x = 153,
         .largura = 18,
         .alinhamento = direita},
        {.titulo = QStringLiteral("Total"),
         .funcao =
             [this](const PrintContext &) {
                 // The cell only shows what calculaLinha left in m_totalLinha and m_referencia for
                 // the current line. The star follows the zero TOTAL, not the price found, so a
                 // product without an earlier purchase prints a starred zero.
                 const QString t = m_totalLinha.toBrString(2);
                 return m_referencia ? t + u'*' : t;
             },
         .x = 172,
         .largura = 18,
         .alinhamento = direita,
         .nome = QStringLiteral("TotalLinha")},
    };
    // The titles head the first page only, under the request's data.
    t.titulos = RelatorioTabular::Titulos::Nenhum;
    // Measured inside the title band: 15 puts the titles just below the rule drawn at 13.5, within
    // the band's height of 21.
    t.yTitulos = 15;
    t.fonte = &m_fonte;
    t.yLinha = 0.5;
    // The outer group comes first. Breaks are detected on the names, so the query has to deliver
    // the rows sorted by class and then by group. The totals end at 190 (162 + 28), the right edge
    // of the Total column (172 + 18).
    t.grupos = {
        {.campo = QStringLiteral("NOMECLASSE"),
         .cabecalho = {7, {}, {}, {{.campo = QStringLiteral("NOMECLASSE"), .rect = Milimetros::r(0, 1, largura, 5), .negrito = true}}},
         .rodape = {7,
                    {},
                    {QLineF(120, 0.5, largura, 0.5)},
                    {{.texto = QStringLiteral("Total da Classe:"), .rect = Milimetros::r(120, 1, 40, 5), .alinhamento = direita,
                      .negrito = true},
                     {.funcao = [this](const PrintContext &) { return QVariant::fromValue(m_totalClasse); }, .rect = Milimetros::r(162, 1, 28, 5),
                      .alinhamento = direita, .formato = Moeda, .negrito = true, .nome = QStringLiteral("TotalClasse")}}}},
        {.campo = QStringLiteral("NOMEGRUPO"),
         .cabecalho = {6,
                       {},
                       {},
                       {{.campo = QStringLiteral("NOMEGRUPO"), .rect = Milimetros::r(5, 0.5, largura - 5, 5), .negrito = true,
                         .italico = true}}},
         .rodape = {6,
                    {},
                    {},
                    {{.texto = QStringLiteral("Total do Grupo:"), .rect = Milimetros::r(120, 0.5, 40, 5), .alinhamento = direita,
                      .negrito = true},
                     {.funcao = [this](const PrintContext &) { return QVariant::fromValue(m_totalGrupo); }, .rect = Milimetros::r(162, 0.5, 28, 5),
                      .alinhamento = direita, .formato = Moeda, .nome = QStringLiteral("TotalGrupo")}}}},
    };
    // The returned groups are in the order of t.grupos: index 0 is the class, index 1 the group
    // inside it.
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    ReportGroup &classe = *bandas.grupos[0];
    ReportGroup &grupo = *bandas.grupos[1];
    classe.header().beforePrint = [this](ReportBand &, bool &) { m_totalClasse = Decimal(); };
    grupo.header().beforePrint = [this](ReportBand &, bool &) { m_totalGrupo = Decimal(); };
    // Only the class footer feeds the grand total. Group totals are already contained in the class
    // total, so adding them too would count each line twice. Classes of 100.00 and 50.00 leave
    // 150.00 for the summary.
    classe.footer().beforePrint = [this](ReportBand &, bool &) { m_totalGeral += m_totalClasse; };
    ReportBand &linha = bandas.dados->band();
    // The calculation has to run before the band's cells are evaluated, because the Total column
    // reads its result.
    linha.beforePrint = [this](ReportBand &, bool &) { calculaLinha(); };
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::Clara, {}, MobiliaRelatorio::PrimeiraLinha::Colorida);
    return t;
}

// The line's total, or else its reference value: the authorised quantity at the product's last
// purchase price, marked "*"; either adds to the class and group totals.
void TRelSolicitaCompra::calculaLinha()
{
    m_totalLinha = PedidoItem.fieldByName("TOTAL").asDecimal();
    // TOTAL is zero when the line has no value or when nothing is authorised. With 10 authorised,
    // no value and a last price of 2.35, the line becomes 23.50 with a star; with nothing
    // authorised the reference is zero as well, because it uses the same quantity.
    m_referencia = m_totalLinha.isZero();
    if (m_referencia) {
        // The query is reopened for each such line, closed first so that the new product takes
        // effect. The price is copied out before the closing below.
        m_preco.close();
        m_preco.setParam(QStringLiteral("CODIGOMM"), PedidoItem.fieldByName("CODIGOMM").value());
        m_preco.open();
        // No earlier purchase with a price above zero means a price of zero, and the line adds
        // nothing to the totals.
        const Decimal preco = m_preco.eof() ? Decimal() : m_preco.fieldByName("PRECO").asDecimal();
        m_preco.close();
        m_totalLinha = (PedidoItem.fieldByName("QTDEAUTORIZ").asDecimal() * preco)
                           .rounded(2, Decimal::Rounding::HalfEven);
    }
    // These additions accumulate, so the method must run exactly once for each printed line.
    m_totalClasse += m_totalLinha;
    m_totalGrupo += m_totalLinha;
}

void TRelSolicitaCompra::montaAssinaturas()
{
    const double largura = page.contentRect().width();
    ReportBand &uma = summary(42);
    uma.label(QStringLiteral("Observação:"), {0, 3, 25, 5}).bold();
    uma.line(QLineF(26, 8, largura, 8));
    uma.line(QLineF(0, 15, largura, 15));
    ImpressoCotacao::Assinaturas(uma, 18, largura, [this] { return m_mobilia.NomeUsuario(); });

    // The alternative block hangs from the first one as its child band; the start of each run
    // shows one of the two and collapses the other.
    ReportBand &varias = uma.child(78);
    varias.label(QStringLiteral("Total:"), {largura - 70, 2, 25, 5}).bold().alignRight();
    // Complete only here: the summary comes after the last class footer, which adds the last
    // class. The block with a single signature has no grand total.
    varias.expression([this](const PrintContext &) { return QVariant::fromValue(m_totalGeral); }, {largura - 44, 2, 44, 5})
        .format(Moeda)
        .named(QStringLiteral("TotalGeral"))
        .bold()
        .alignRight();
    varias.label(QStringLiteral("ASSINATURAS"), {0, 10, largura, 6}).bold().alignCenter();
    const char *caixas[] = {"Setor Solicitante / Assinatura", "Autorização Diretor da Unidade",
                            "Autorização Gerente do Estoque", "Autorização  do Gestor/Superintendência"};
    // Four boxes with three gaps of 3 between them fill the width. At a width of 190 each box is
    // 45.25 wide and they start at 0, 48.25, 96.5 and 144.75, the last one ending at 190.
    const double wc = (largura - 9) / 4;
    for (int i = 0; i < 4; ++i) {
        const double x = i * (wc + 3);
        varias.shape(ShapeKind::Rectangle, {x, 17, wc, 32});
        varias.label(QString::fromUtf8(caixas[i]), {x + 1, 18, wc - 2, 9}).wrap(false).alignCenter().fontSize(7);
        varias.line(QLineF(x + 3, 38, x + wc - 3, 38));
        varias.label(QStringLiteral("___/___/___"), {x + 1, 42, wc - 2, 5}).alignCenter();
    }
    varias.label(QStringLiteral("* OBS: Valor referencial da Solicitação de Compra, considerando a ultima compra"),
                 {0, 52, largura, 5})
        .italic()
        .fontSize(7);
    varias.label(QStringLiteral("Departamento de Aquisição"), {0, 62, 60, 5}).bold();
    varias.line(QLineF(62, 71, 130, 71));
    varias.label(QStringLiteral("___/___/___"), {135, 66, 40, 5});
}

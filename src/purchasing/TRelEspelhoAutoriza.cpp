/*
 * Prints the check sheet of one quotation. The constructor prepares the two datasets, adds the
 * calculated columns and lays out the bands once; the values are read as the report runs. At
 * print, beforePrint clears the total and opens the quotation, calcula fills the purchase,
 * consumption and balance columns of a line, and the line band adds its value to m_total, which
 * the summary then shows with the notes. The caller sets the parameter NUMERO and fills the notes
 * box before printing; afterPrint closes the datasets.
 */
#include "purchasing/TRelEspelhoAutoriza.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "data/Field.h"
#include "purchasing/ImpressoCotacao.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"

namespace {

const QString Moeda = QStringLiteral("#,##0.00");
const QString SemCompra = QStringLiteral("Não houve compra.");

// The name with the packing unit when the product has one, the name alone otherwise.
const QString SelectItens = QStringLiteral(
    "SELECT PEDIDOITEM.CODIGOMM, PEDIDOITEM.QTDE,\n"
    " TRIM(PRODUTOS.A_NOME) || COALESCE('(' || TRIM(MEDIDAS.NOME) || ')', '') AS A_NOME\n"
    "FROM PEDIDOITEM\n"
    "LEFT JOIN PRODUTOS ON (PRODUTOS.NUMERO = PEDIDOITEM.CODIGOMM)\n"
    "LEFT JOIN MEDIDAS ON (MEDIDAS.UNIDADE = PRODUTOS.COD_EMBALAGEM)\n"
    "WHERE PEDIDOITEM.PEDIDO = :NUMERO\n"
    "ORDER BY PRODUTOS.A_NOME ASC");

} // namespace

// m_dados falls back to the running program's context and may stay null, in which case calcula
// leaves the balance at zero. m_fonte is built on PedidoItem, so that dataset has to be declared
// before it in the class.
TRelEspelhoAutoriza::TRelEspelhoAutoriza(Transaction &tr, TDados *dados)
    : Pedido(tr), PedidoItem(tr),
      m_dados(dados ? dados : (ContextoSistema::existe() ? ContextoSistema::atual().dados : nullptr)), m_compra(tr),
      m_consumo(tr), m_fonte(PedidoItem), m_mobilia(*this, dados)
{
    title = QStringLiteral("Solicitação de Compra");
    printIfEmpty = false;
    page.orientation = PageOrientation::Landscape;

    ImpressoCotacao::Prepara(Pedido, PedidoItem, SelectItens);
    // The five columns below do not exist in the SELECT: calcula sets each of them for a line, and
    // montaLinhas prints them by these names, so a rename has to be made in all three places.
    PedidoItem.addCalculatedField(QStringLiteral("SaldoGeral"), FieldType::Numeric);
    PedidoItem.addCalculatedField(QStringLiteral("Media"), FieldType::Numeric).setDisplayFormat(Moeda);
    PedidoItem.addCalculatedField(QStringLiteral("PrecoUltCompra"), FieldType::Numeric).setDisplayFormat(Moeda);
    PedidoItem.addCalculatedField(QStringLiteral("Ultfornecedor"), FieldType::String, 100);
    PedidoItem.addCalculatedField(QStringLiteral("DataCompra"), FieldType::Date).setDisplayFormat(QStringLiteral("dd/mm/yy"));
    PedidoItem.onCalcFields.add([this](Dataset &d) { calcula(d); });

    // The latest entry of one product: the newest date comes first and FIRST 1 keeps that row
    // alone. Entries of 3 March at 4.00 and 10 May at 4.50 give 4.50. The inner joins drop an
    // entry whose supplier has no CADASTRO row, and a null price becomes 0.
    m_compra.setSql(QStringLiteral(
        "SELECT FIRST 1 ENTRA1.DATA, CADASTRO.NOME CLIFOR, COALESCE(ENTRA2.UNITARIO, 0) AS UNITARIO FROM ENTRA2\n"
        "INNER JOIN ENTRA1 ON (ENTRA1.NUMERO = ENTRA2.ENTRADA)\n"
        "INNER JOIN CADASTRO ON (ENTRA1.CLIFOR = CADASTRO.FORNECEDOR)\n"
        "WHERE ENTRA2.NUMERO = :PRODUTO AND (ENTRA1.TIPOENTRADA = '1')\n"
        "ORDER BY ENTRA1.DATA DESC"));
    // The 90 days count as three months, hence the division by 3: 60 units out in the period give
    // 20. A null quantity counts as 1. With no matching row the SUM is null, but the query still
    // returns one row.
    m_consumo.setSql(QStringLiteral(
        "SELECT (SUM(COALESCE(SAIDA2.QUANTIDADE, 1)) / 3) AS QTDE FROM SAIDA1\n"
        "INNER JOIN SAIDA2 ON (SAIDA2.CODSAIDA = SAIDA1.CODSAIDA)\n"
        "WHERE SAIDA2.CODIGOMM = :PRODUTO AND (CAST(SAIDA1.DATA AS DATE) >= CURRENT_DATE - 90)\n"
        " AND SAIDA1.TIPOSAIDA IN ('1', '5', '7', '8', 'A', 'B')"));

    montaCabecalho();
    montaLinhas();
    montaResumo();
    m_mobilia.Rodape(QStringLiteral("RelEspelhoAutoriza"));

    // m_total has to restart here because the line band just adds to it; a second print would
    // otherwise continue from the first one's total.
    beforePrint = [this](Report &) {
        m_mobilia.ReiniciaZebrado();
        m_total = Decimal();
        ImpressoCotacao::Abre(Pedido, PedidoItem);
        // Copied while the quotation is open, since afterPrint closes it and Observacao() can
        // still be asked afterwards.
        m_motivo = ImpressoCotacao::Texto(Pedido, "MOTIVO");
    };
    afterPrint = [this](Report &) { ImpressoCotacao::Fecha(Pedido, PedidoItem); };
}

void TRelEspelhoAutoriza::PreencheObservacoes(Dataset &linhas, bool daLinhaAtual)
{
    // Cleared before the check, so a closed or empty dataset leaves an empty box instead of the
    // notes of an earlier call.
    QRMemo1.clear();
    if (!linhas.active() || linhas.isEmpty())
        return;
    // The walk moves the caller's own cursor, so the position is kept and the controls bound to
    // the dataset are held still until it is restored.
    const Dataset::Bookmark onde = linhas.bookmark();
    linhas.disableControls();
    if (!daLinhaAtual)
        linhas.first();
    for (; !linhas.eof(); linhas.next()) {
        const QString obs = linhas.fieldByName("OBS").asString();
        if (!obs.trimmed().isEmpty())
            QRMemo1 << obs;
    }
    if (linhas.bookmarkValid(onde))
        linhas.gotoBookmark(onde);
    linhas.enableControls();
}

QString TRelEspelhoAutoriza::Observacao() const
{
    // Works on a copy, so the reason is not added to the notes box itself. Notes A and B with the
    // reason C give three lines; a blank reason adds none.
    QStringList linhas = QRMemo1;
    if (!m_motivo.trimmed().isEmpty())
        linhas << m_motivo;
    return linhas.join(u'\n');
}

// The figures of a line, read when the line is: the last purchase, the consumption and the
// balance over every stock of the register.
void TRelEspelhoAutoriza::calcula(Dataset &d)
{
    const QVariant produto = d.fieldByName("CODIGOMM").value();
    m_compra.close();
    m_compra.setParam(QStringLiteral("PRODUTO"), produto);
    m_compra.open();
    // Without a purchase the price is zero, so the line adds nothing to the reference total, and
    // the date is null.
    if (m_compra.eof()) {
        d.fieldByName("PrecoUltCompra").setAsDecimal(Decimal());
        d.fieldByName("DataCompra").setValue(QVariant());
        d.fieldByName("Ultfornecedor").setAsString(SemCompra);
    } else {
        d.fieldByName("PrecoUltCompra").setAsDecimal(m_compra.fieldByName("UNITARIO").asDecimal());
        d.fieldByName("DataCompra").setAsDate(m_compra.fieldByName("DATA").asDate());
        d.fieldByName("Ultfornecedor").setAsString(m_compra.fieldByName("CLIFOR").asString().left(100));
    }
    m_compra.close();

    m_consumo.close();
    m_consumo.setParam(QStringLiteral("PRODUTO"), produto);
    m_consumo.open();
    d.fieldByName("Media").setAsDecimal(m_consumo.eof() ? Decimal()
                                                                        : m_consumo.fieldByName("QTDE").asDecimal());
    m_consumo.close();

    Decimal saldo;
    if (m_dados && !produto.isNull()) {
        // The stock list belongs to m_dados and not to this report, so its row is put back after
        // the walk. Balances of 10, 4 and -2 add up to 12. Without TDados or a product the sum
        // stays zero.
        Dataset &estoques = m_dados->Estoque();
        if (!estoques.active())
            estoques.open();
        const Dataset::Bookmark onde = estoques.bookmark();
        estoques.disableControls();
        for (estoques.first(); !estoques.eof(); estoques.next())
            saldo += m_dados->produtodados(produto.toInt(), estoques.fieldByName("ESTOQUE").asInteger(),
                                           QStringLiteral("SALDO"));
        if (estoques.bookmarkValid(onde))
            estoques.gotoBookmark(onde);
        estoques.enableControls();
    }
    d.fieldByName("SaldoGeral").setAsDecimal(saldo);
}

void TRelEspelhoAutoriza::montaCabecalho()
{
    const double largura = page.contentRect().width();
    ReportBand &topo = pageHeader(38);
    const double y = m_mobilia.BlocoEmpresa(topo, title);
    topo.label(QStringLiteral("Cotação:"), {0, y, 16, 5}).bold();
    // An expression, because the quotation is not open yet when the band is built; the text is
    // read at print time.
    topo.expression([this](const PrintContext &) { return ImpressoCotacao::Texto(Pedido, "NUMERO"); }, {17, y, 30, 5});
    topo.label(QStringLiteral("Estoque:"), {60, y, 16, 5}).bold();
    topo.expression([this](const PrintContext &) { return ImpressoCotacao::Texto(Pedido, "ESTOQUE"); },
                    {77, y, largura - 77, 5});

    ReportBand &dados = titleBand(14);
    dados.label(QStringLiteral("Dados Principais do Pedido"), {0, 1, 90, 5}).bold().underline();
    dados.label(QStringLiteral("Centro de Custo....:"), {0, 7, 33, 5}).bold();
    dados.expression([this](const PrintContext &) { return ImpressoCotacao::Texto(Pedido, "CCUSTO"); }, {34, 7, 150, 5});
    dados.label(QStringLiteral("Data:"), {largura - 45, 7, 12, 5}).bold();
    dados.expression([this](const PrintContext &) { return ImpressoCotacao::Texto(Pedido, "DATA"); },
                     {largura - 32, 7, 32, 5});

}

void TRelEspelhoAutoriza::montaLinhas()
{
    const auto direita = Qt::AlignRight;
    RelatorioTabular t;
    // Positions are absolute, so widening a column means moving the ones to its right; the last
    // one ends at 262 + 15 = 277.
    t.colunas = {
        {.titulo = QStringLiteral("Nº"), .funcao = [](const PrintContext &c) { return QVariant(c.rowNumber()); }, .x = 0,
         .largura = 9, .alinhamento = direita},
        {.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("CODIGOMM"), .x = 10, .largura = 15, .alinhamento = direita},
        {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 27, .largura = 92},
        {.titulo = QStringLiteral("Qtde."), .campo = QStringLiteral("QTDE"), .x = 120, .largura = 18, .alinhamento = direita,
         .formato = QStringLiteral("#,##0.##")},
        {.titulo = QStringLiteral("Saldo"), .campo = QStringLiteral("SaldoGeral"), .x = 139, .largura = 20, .alinhamento = direita,
         .formato = QStringLiteral("#,##0.##")},
        {.titulo = QStringLiteral("Média Consumo"), .campo = QStringLiteral("Media"), .x = 160, .largura = 23, .alinhamento = direita,
         .formato = Moeda},
        {.titulo = QStringLiteral("R$ Últ. Compra"), .campo = QStringLiteral("PrecoUltCompra"), .x = 184, .largura = 23,
         .alinhamento = direita, .formato = Moeda},
        {.titulo = QStringLiteral("Fornec. Últ. Compra"), .campo = QStringLiteral("Ultfornecedor"), .x = 209, .largura = 52},
        {.titulo = QStringLiteral("Data"), .campo = QStringLiteral("DataCompra"), .x = 262, .largura = 15},
    };
    t.faixaTitulos = {.altura = 6, .linhas = {QLineF(0, 0.2, page.contentRect().width(), 0.2)}, .espessuraLinhas = 0.3};
    t.yTitulos = 0.8;
    t.titulosCorRelatorio = false;
    t.fonte = &m_fonte;
    t.yLinha = 0.5;
    ReportBand &linha = t.monta(*this, &m_mobilia).dados->band();
    linha.beforePrint = [this](ReportBand &, bool &) {
        // Each line is rounded to cents before it is added, with ties going to the even digit:
        // 2.345 × 1 adds 2.34, and 0.125 × 3 = 0.375 adds 0.38.
        m_total += (PedidoItem.fieldByName("PrecoUltCompra").asDecimal()
                    * PedidoItem.fieldByName("QTDE").asDecimal())
                       .rounded(2, Decimal::Rounding::HalfEven);
    };
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::Fixa, {}, MobiliaRelatorio::PrimeiraLinha::Colorida);
}

void TRelEspelhoAutoriza::montaResumo()
{
    const double largura = page.contentRect().width();
    // The notes grow the band; what follows them sits on a band of its own below.
    ReportBand &notas = summary(9);
    notas.line(QLineF(0, 1, largura, 1), 0.3);
    notas.label(QStringLiteral("Observação:"), {0, 3, 25, 5}).bold();
    notas.expression([this](const PrintContext &) { return Observacao(); }, {26, 3, largura - 26, 5})
        .named(QStringLiteral("QRMemo1"))
        .wrap();
    ReportBand &fim = notas.child(36);
    fim.label(QStringLiteral("Total:"), {largura - 70, 1, 25, 5}).bold().alignRight();
    fim.expression([this](const PrintContext &) { return QVariant::fromValue(m_total); }, {largura - 44, 1, 44, 5})
        .format(Moeda)
        .named(QStringLiteral("Total"))
        .bold()
        .alignRight();
    ImpressoCotacao::Assinaturas(fim, 8, largura, [this] { return m_mobilia.NomeUsuario(); });
}

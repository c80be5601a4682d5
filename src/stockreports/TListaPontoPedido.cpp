/*
 * Lists the products at or below their reorder point, with rows worked out in memory rather than
 * printed straight from the query. The constructor builds the SQL as numbered lines and the layout
 * over m_linhas; the caller then completes the SQL lines and parameters. Each layout starts with
 * Calcula, which decides whether costs are shown, walks Produtos, drops rows that do not qualify
 * and adds up m_total. Only after that are the cost elements shown or hidden, and the summary
 * reads the total when it prints.
 */
#include "stockreports/TListaPontoPedido.h"

#include "core/TDados.h"
#include "data/Query.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

namespace {

// Ends in a comma because Linhas appends the SALDO expression. The first four columns are the ones
// that ORDER BY 1, 2, 3, 4 refers to, so moving them changes the sort.
const char *const kColunas = "SELECT C.nome AS Classe, G1.a_nome AS Grupo, P.TIPO, P.A_NOME, K.ATIVO, K.PRODUTO, "
                             "K.RESUPRIMENTO, K.STOK, K.PRECOULTCOMPRA, K.QUANTOCOMPRAR, M.FATOR AS FatorEntrada, ";

QString dataTexto(const QDateTime &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TListaPontoPedido::TListaPontoPedido(Transaction &trZelva, TDados *dados)
    : Produtos(trZelva), m_dados(dados), m_tr(trZelva),
      m_linhas({QStringLiteral("CLASSE"), QStringLiteral("GRUPO"), QStringLiteral("PRODUTO"), QStringLiteral("A_NOME")}),
      m_mobilia(*this, dados)
{
    // Quantities in the general format, costs as money; held as numbers, so a spreadsheet of
    // the report can sum them.
    const QString dinheiro = QStringLiteral("#,##0.00");
    // These five columns follow the four named in the constructor's initialiser, and addRow in
    // Calcula must give its nine values in the same order. CUSTOUNITARIO has no fixed type because
    // it can hold either a number or the text "0.00".
    m_linhas.addColumn(QStringLiteral("SALDO"), FieldType::Numeric);
    m_linhas.addColumn(QStringLiteral("CUSTOUNITARIO"), FieldType::Unknown, dinheiro);
    m_linhas.addColumn(QStringLiteral("PONTOPEDIDO"), FieldType::Numeric);
    m_linhas.addColumn(QStringLiteral("QUANTOCOMPRAR"), FieldType::Numeric);
    m_linhas.addColumn(QStringLiteral("CUSTO"), FieldType::Numeric, dinheiro);
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    // The position of each line matters, since Linhas writes to 0 and 8 by index; inserting a line
    // would shift them. The inner joins leave out a product without a class or an entry unit,
    // while a missing GRUPO1 row only leaves the group name null. Sorting by class and group first
    // keeps the rows of each report group together.
    Produtos.selectSql() = QStringList{
        QString(),
        QStringLiteral("FROM PRODSTOK K"),
        QStringLiteral("INNER JOIN PRODUTOS P ON (P.NUMERO=K.PRODUTO )"),
        QStringLiteral("INNER JOIN CLASSES C on (C.classe=P.tipo)"),
        QStringLiteral("INNER JOIN medidas M on (M.unidade=P.fator_de_entrada)"),
        QStringLiteral("LEFT JOIN GRUPO1 G1 on (G1.a_grupo=P.grupo)"),
        QStringLiteral("WHERE (p.tipo between :classe1 and :classe2) and (p.grupo between :grupo1 and :grupo2) and "
                       "(K.STOK =:STOK) and (K.SALDO<= K.RESUPRIMENTO) AND  (K.RESUPRIMENTO>0)"),
        QString(),
        QString(),
        QStringLiteral("ORDER BY 1, 2, 3, 4"),
        QString()};
    Linhas(false);

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Relatório de Ponto de Pedido"), MobiliaRelatorio::LinhaData::Nenhuma);
    titulo.height += 2;
    struct Coluna {
        const char *titulo, *campo;
        double x, largura;
        bool custo;
    };
    const Coluna cols[] = {{"Produto", "PRODUTO", 0, 14, false},
                           {"Descrição", "A_NOME", 15, 70, false},
                           {"Saldo Atual", "SALDO", 86, 17, false},
                           {"Custo Unitário", "CUSTOUNITARIO", 104, 20, true},
                           {"P. de Pedido", "PONTOPEDIDO", 125, 17, false},
                           {"Rep. Mínima", "QUANTOCOMPRAR", 143, 17, false},
                           {"Custo Rep. Mínimo", "CUSTO", 161, 29, true}};
    RelatorioTabular t;
    for (const Coluna &c : cols) {
        const QString campo = QString::fromLatin1(c.campo);
        // Columns beyond 80 mm hold figures and are aligned right. Only the cost columns get
        // element names, built from the field, as with campo_CUSTO and cab_CUSTO; the hook at the
        // end looks for exactly these names.
        t.colunas.push_back({.titulo = QString::fromUtf8(c.titulo), .campo = campo, .x = c.x, .largura = c.largura,
                             .alinhamento = c.x > 80 ? Qt::AlignRight : Qt::AlignLeft,
                             .nome = c.custo ? QStringLiteral("campo_") + campo : QString(),
                             // a long name goes on in the lines below, as on the other lists
                             .quebra = campo == u"A_NOME",
                             .nomeTitulo = c.custo ? QStringLiteral("cab_") + campo : QString()});
    }
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.25;
    t.grupos = {GrupoRotulado(QStringLiteral("CLASSE"), QStringLiteral("Classificação:"), 0, 25, 160),
                GrupoRotulado(QStringLiteral("GRUPO"), QStringLiteral("Grupo:"), 4, 16, 160)};
    t.rodape = QStringLiteral("ListaPontoPedido");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // each header starts its rows coloured again
    for (ReportGroup *g : bandas.grupos)
        g->header().beforePrint = [this](ReportBand &, bool &) { m_mobilia.ReiniciaZebrado(); };
    // The flag is read through a function while printing, so a change to Zebrado after
    // construction still takes effect.
    m_mobilia.Zebrado(bandas.dados->band(), MobiliaRelatorio::CorZebrado::CorRelatorio1, [this] { return Zebrado; },
                      MobiliaRelatorio::PrimeiraLinha::Colorida);
    ReportBand &resumo = summary(16);
    resumo.label(QStringLiteral("Valor Mínimo para Resuprimento de Estoque"), {60, 2, 90, 4.5}).bold().named(
        QStringLiteral("rotuloTotal"));
    // Reads m_total when the summary prints, by which time Calcula has finished adding it up.
    resumo.expression([this](const PrintContext &) -> QVariant { return QVariant::fromValue(m_total); },
                      {151, 2, 39, 4.5})
        .format(dinheiro)
        .bold()
        .alignRight()
        .named(QStringLiteral("w_Total"))
        .under(QStringLiteral("CUSTO"));
    resumo.label(QStringLiteral("Ponto Pedido = (Consumo / Dias  * Tempo de Reposicao);"), {0, 9, 190, 4.5});

    // Calcula must come first because it sets m_custos. Visibility is assigned in both directions,
    // so a run with costs shows again what an earlier run without them had hidden.
    beforePrint = [this](Report &) {
        Calcula();
        for (const QString &nome : {QStringLiteral("cab_CUSTOUNITARIO"), QStringLiteral("campo_CUSTOUNITARIO"),
                                    QStringLiteral("cab_CUSTO"), QStringLiteral("campo_CUSTO"),
                                    QStringLiteral("rotuloTotal"), QStringLiteral("w_Total")})
            if (ReportElement *e = element(nome))
                e->visible = m_custos;
    };
}

TListaPontoPedido::~TListaPontoPedido() = default;

void TListaPontoPedido::Linhas(bool estoqueGeral)
{
    QStringList &sql = Produtos.selectSql();
    sql[0] = QString::fromLatin1(kColunas) + (estoqueGeral ? QStringLiteral("SUM(K.SALDO) AS SALDO ") : QStringLiteral("K.SALDO "));
    sql[8] = estoqueGeral ? QStringLiteral("GROUP BY C.NOME, G1.a_nome, P.TIPO, P.A_NOME, K.ATIVO, K.PRODUTO, "
                                           "K.RESUPRIMENTO, K.STOK, K.PRECOULTCOMPRA, K.QUANTOCOMPRAR, M.FATOR")
                          : QString();
}

// The query is created on first use and kept, so later products only change its parameters. Both
// dates are today, and only CUSTO1 is read from the answer. An empty optional means that the
// procedure returned no row, which the caller prints differently from a cost of zero.
std::optional<Decimal> TListaPontoPedido::CustoMedio(int produto, int stok)
{
    if (!m_cmu) {
        m_cmu = std::make_unique<Query>(m_tr);
        m_cmu->setSql(QStringLiteral("select cast(custo1 as float) custo1, cast(saldo1 as float) saldo1, cast(custo2 as "
                                     "float) custo2, cast(saldo2 as float) saldo2 from produtocmu(:produto, :data1, "
                                     ":data2, :stok)"));
    }
    const QString hoje = dataTexto(QDateTime::currentDateTime());
    Query &q = *m_cmu;
    q.close();
    q.setParam(QStringLiteral("produto"), produto);
    q.setParam(QStringLiteral("data1"), hoje);
    q.setParam(QStringLiteral("data2"), hoje);
    q.setParam(QStringLiteral("stok"), stok);
    q.open();
    std::optional<Decimal> custo;
    if (!q.eof())
        custo = q.fieldByName("CUSTO1").asDecimal();
    q.close();
    return custo;
}

// The movement procedure answers with an opening row even for a product that never moved, so
// the test asks for the movements themselves.
bool TListaPontoPedido::Movimentou(int produto, int stok)
{
    if (!m_integra) {
        m_integra = std::make_unique<Query>(m_tr);
        m_integra->setSql(QStringLiteral("select first 1 1 from Z_MOVIMENTOS(:Produto, :Stok, Z_INICIO(:DataInicial), "
                                         "Z_FIM(:DataFinal))"));
    }
    Query &q = *m_integra;
    q.close();
    q.setParam(QStringLiteral("Produto"), produto);
    q.setParam(QStringLiteral("Stok"), stok);
    // DataInicial must be set when NumDias is on, since an invalid QDateTime turns into an empty
    // text here. The period runs up to today.
    q.setParam(QStringLiteral("DataInicial"), dataTexto(DataInicial));
    q.setParam(QStringLiteral("DataFinal"), dataTexto(QDateTime::currentDateTime()));
    q.open();
    const bool moveu = !q.eof();
    q.close();
    return moveu;
}

// Starts from empty rows and a zero total, so it can be called again without doubling anything.
void TListaPontoPedido::Calcula()
{
    m_linhas.clear();
    m_total = Decimal();
    m_custos = true;
    if (m_dados) {
        Query compra(m_tr);
        compra.setSql(QStringLiteral("SELECT COMPRA FROM ESTOQUE WHERE ESTOQUE = :ESTOQUE"));
        compra.setParam(QStringLiteral("ESTOQUE"), m_dados->w_NumFarmacia);
        // Only "N", after trimming, turns the costs off. Without m_dados there is no stock to ask
        // about and they stay on.
        m_custos = compra.singleValue().toString().trimmed() != u"N";
    }
    Produtos.close();
    Produtos.open();
    const auto campo = [this](const char *c) -> Field & { return Produtos.fieldByName(QString::fromLatin1(c)); };
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        const Decimal saldo = campo("SALDO").asDecimal();
        const Decimal pontoPedido = campo("RESUPRIMENTO").asDecimal();
        // The WHERE tests each balance row by itself, so a summed balance can still exceed the
        // reorder point: rows of 6 and 7 both pass against 10, but their sum of 13 is dropped
        // here. A balance equal to the reorder point stays.
        if (pontoPedido < saldo)
            continue;
        const int produto = campo("PRODUTO").asInteger();
        const int stok = campo("STOK").asInteger();
        // Runs one extra query per product, so it comes after the cheaper balance test.
        if (NumDias && !Movimentou(produto, stok))
            continue;
        // Reorder point 10 and balance 4 give 6; a balance of -3 gives 13. It cannot be negative
        // after the test above, and it is 0 when the two are equal. The row's QUANTOCOMPRAR is
        // this difference, not the K.QUANTOCOMPRAR that the query also selects.
        const Decimal quanto = pontoPedido - saldo;
        const Decimal preco = campo("PRECOULTCOMPRA").asDecimal();
        // Both stay invalid when costs are off, so the row has empty cost cells and m_total
        // remains zero.
        QVariant unitario, custoLinha;
        if (m_custos) {
            Decimal custo;
            if (preco > Decimal(0)) {
                unitario = QVariant::fromValue(preco);
                custo = preco * pontoPedido;
            } else {
                // The average cost is looked up only when the last purchase price is not above
                // zero.
                const std::optional<Decimal> cmu = CustoMedio(produto, stok);
                // Without an average cost the column prints the text it always printed.
                unitario = cmu ? QVariant::fromValue(*cmu) : QVariant(QStringLiteral("0.00"));
                custo = cmu.value_or(Decimal()) * quanto;
            }
            custoLinha = QVariant::fromValue(custo);
            m_total += custo;
        }
        m_linhas.addRow({campo("CLASSE").value(), campo("GRUPO").value(), produto, campo("A_NOME").asString().trimmed(),
                         QVariant::fromValue(saldo), unitario, QVariant::fromValue(pontoPedido), QVariant::fromValue(quanto),
                         custoLinha});
    }
    Produtos.close();
}

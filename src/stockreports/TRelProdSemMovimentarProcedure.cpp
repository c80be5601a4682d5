/*
 * Lists idle products by idle span and values each balance at the cost found for the day of its
 * last movement. The caller sets the filter line and parameters of Produtos; at layout,
 * beforePrint opens it if needed and preparaLinhas copies its rows to m_linhas, asking custo for
 * the cost. The span and grand totals are sums of the VALOR column made by the layout. Since an
 * open Produtos is not run again, afterPrint closes it so that the next run fetches fresh rows.
 */
#include "stockreports/TRelProdSemMovimentarProcedure.h"

#include "stockreports/RelatorioAnalise.h"

#include "core/Parametros.h"
#include "data/Query.h"

namespace {

// Has to match the procedure's TEMPOSEMUSO text exactly, once trimmed, for the captions to come
// out right.
const QString SemMovimentacao = QStringLiteral("Sem Movimentacao");

} // namespace

QString TRelProdSemMovimentarProcedure::Filtro(int dias)
{
    // Tested for equality because 1000 also passes the "at least" conditions below: Filtro(90)
    // lists products idle 90 days or more and those never moved as well.
    if (dias == NuncaMovimentado)
        return QStringLiteral("where PRODUTO_SEM_MOVIMENTAR.QTDDIAS=1000");
    // Only these steps give a condition; Filtro(45) matches none and returns an empty line, which
    // lists everything.
    for (int d : {30, 60, 90, 180, 365})
        if (d == dias)
            return QStringLiteral("where PRODUTO_SEM_MOVIMENTAR.QTDDIAS >=") + QString::number(d);
    return {};
}

QString TRelProdSemMovimentarProcedure::TituloEstoque(int estoque)
{
    return estoque != 0 ? QStringLiteral("Estoque - ") + QString::number(estoque) : QStringLiteral("Todos Estoques");
}

TRelProdSemMovimentarProcedure::TRelProdSemMovimentarProcedure(Transaction &TransZelva, TDados *dados)
    : Produtos(TransZelva), m_mobilia(*this, dados)
{
    // preparaLinhas fills the columns in this order.
    for (const char *c : {"TEMPOSEMUSO", "CODIGOMM", "DESCRICAO", "ULTDATA", "QTDDIAS", "SALDO", "CALCSALDO", "CUSTO",
                          "VALOR", "GRUPO", "TOTALGRUPO"})
        m_linhas.addColumn(QString::fromLatin1(c));
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    // The empty middle line is where callers put Filtro(), so it has to stay at index 1, between
    // the select and the order by. The sort keeps rows of one span together, as the group on
    // TEMPOSEMUSO needs.
    Produtos.selectSql() = QStringList{QStringLiteral("SELECT * FROM PRODUTO_SEM_MOVIMENTAR( :INICIO, :FINAL, :STOK, :TIPO1, :TIPO2)"),
                                       QString(), QStringLiteral("order by PRODUTO_SEM_MOVIMENTAR.temposemuso")};
    Parametro = [](const QString &nome) { return LeParametroEmpresa(nome); };

    font.pointSize = 7;
    // The captions are passed by address because callers set them after the report is built.
    RelatorioAnalise::Titulo(m_mobilia, w_Titulo, {&w_Titulo, &w_DataInicial, &w_DataFinal, &x_Classe1, &x_Classe2},
                             true, &w_titulo2);

    using RelatorioAnalise::Numero;
    // a caption, or the span's own, and the sum of the values beside it
    const auto total = [](CelulaTabular rotulo) {
        rotulo.negrito = true;
        return std::vector<CelulaTabular>{rotulo,
                                          {.campo = QStringLiteral("VALOR"), .rect = Milimetros::r(150, 1, 34), .alinhamento = Qt::AlignRight,
                                           .formato = QStringLiteral("#,##0.00"), .negrito = true, .soma = true}};
    };
    RelatorioTabular t;
    t.colunas = {{.campo = QStringLiteral("CODIGOMM"), .x = 0, .largura = 16},
                 {.campo = QStringLiteral("DESCRICAO"), .x = 16, .largura = 100},
                 Numero(QStringLiteral("Saldo"), QStringLiteral("SALDO"), 120, 18, QStringLiteral("0")),
                 Numero(QStringLiteral("Custo Médio"), QStringLiteral("CUSTO"), 138, 22, QStringLiteral("0.00")),
                 Numero(QStringLiteral("Valor"), QStringLiteral("VALOR"), 160, 24, QStringLiteral("0.00"))};
    // each idle span opens with its caption and the titles, on no colour of their own
    t.titulos = RelatorioTabular::Titulos::PrimeiroGrupo;
    t.titulosCorRelatorio = false;
    t.fonte = &m_linhas;
    t.grupos = {{.campo = QStringLiteral("TEMPOSEMUSO"),
                 .nome = QStringLiteral("GrupoProduto"),
                 .cabecalho = {6, {}, {}, {{.campo = QStringLiteral("GRUPO"), .rect = Milimetros::r(0, 1, 100), .negrito = true,
                                            .nome = QStringLiteral("QRLabelGrupo")}}},
                 .rodape = {6, {}, {}, total({.campo = QStringLiteral("TOTALGRUPO"), .rect = Milimetros::r(0, 1, 100),
                                              .nome = QStringLiteral("QRLabelTotal")})}}};
    t.sumario = {6, {}, {}, total({.texto = QStringLiteral("Total Geral:"), .rect = Milimetros::r(0, 1, 40)})};
    // x_Zebra is read through a function for the same reason: its value is not settled at
    // construction.
    RelatorioAnalise::Tabela(*this, m_mobilia, std::move(t), QStringLiteral("RelProdSemMovimentarProcedure"),
                             [this] { return x_Zebra == 1; });

    beforePrint = [this](Report &) {
        CodigoPublicoInventario = Parametro ? Parametro(QStringLiteral("CodigoPublicoInventario")).trimmed() : QString();
        // Set on every run and in both cases, so a taller row does not remain after the parameter
        // stops being "S".
        detail().band().height = CodigoPublicoInventario == u"S" ? 6.5 : 4;
        if (!Produtos.active())
            Produtos.open();
        preparaLinhas();
    };
    // m_cmu exists only once some product has needed a cost, hence the test.
    afterPrint = [this](Report &) {
        Produtos.close();
        if (m_cmu)
            m_cmu->close();
    };
}

TRelProdSemMovimentarProcedure::~TRelProdSemMovimentarProcedure() = default;

Decimal TRelProdSemMovimentarProcedure::custo(int produto, const QVariant &data, int stok)
{
    // Created at the first product that needs a cost and then reused, so a listing without
    // positive balances never builds it.
    if (!m_cmu) {
        m_cmu = std::make_unique<Query>(Produtos.transaction());
        m_cmu->setSql(QStringLiteral("Select CUSTO1, CUSTOE, CUSTOS, CUSTOD, CUSTO2 from ProdutoCMU(:produto, :data1, :data2,:stok);"));
    }
    Query &q = *m_cmu;
    q.close();
    // The same day serves as both ends of the range: a last movement on 15/03/2026 asks for
    // 15/03/2026 to 15/03/2026.
    const QString dia = data.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    q.setParam(QStringLiteral("produto"), produto);
    q.setParam(QStringLiteral("data1"), dia);
    q.setParam(QStringLiteral("data2"), dia);
    q.setParam(QStringLiteral("stok"), stok);
    q.open();
    // Read at full scale so that rounding happens once, on the product of balance and cost. No row
    // means a cost of 0.
    const Decimal c = q.eof() ? Decimal() : q.fieldByName("CUSTO2").asDecimal(Decimal::MaxScale);
    q.close();
    return c;
}

void TRelProdSemMovimentarProcedure::preparaLinhas()
{
    m_linhas.clear();
    // Taken from the parameter the caller bound, so the costs are asked for the same stock as the
    // listing.
    const int stok = Produtos.params().byName(QStringLiteral("STOK")).value().toInt();
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        const QString tempo = Produtos.fieldByName("TEMPOSEMUSO").asString().trimmed();
        const int produto = Produtos.fieldByName("CODIGOMM").value().toInt();
        const QVariant ultima = Produtos.fieldByName("ULTDATA").value();
        const Decimal saldo = Produtos.fieldByName("SALDO").asDecimal();
        // an idle product without balance is worth nothing and needs no cost
        const Decimal c = saldo > 0 && !ultima.isNull() ? custo(produto, ultima, stok) : Decimal();
        // Ties go to the even digit: 5 at 0.025 is 0.125 and gives 0.12, while 3 at 0.045 is 0.135
        // and gives 0.14. A negative balance has a cost of 0 here, so it does not lower the
        // totals.
        const Decimal valor = (saldo * c).rounded(2, Decimal::Rounding::HalfEven);
        const bool nunca = tempo == SemMovimentacao;
        // The last two values are the span's header and footer captions, repeated on each row:
        // "030 dias" gives "Sem movimentar até: 030 dias" and "Total: 030 dias", while products
        // never moved show the bare text in both.
        m_linhas.addRow({tempo, produto, Produtos.fieldByName("DESCRICAO").value(), ultima,
                         Produtos.fieldByName("QTDDIAS").value(), Produtos.fieldByName("SALDO").value(),
                         QVariant::fromValue(saldo), QVariant::fromValue(c), QVariant::fromValue(valor), nunca ? tempo : QStringLiteral("Sem movimentar até: ") + tempo,
                         nunca ? tempo : QStringLiteral("Total: ") + tempo});
    }
}

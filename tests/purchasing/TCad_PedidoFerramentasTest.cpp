// The commands around the quotation's line grid, on copies of the demo databases.

#include "purchasing/AmbienteCotacoes.h"

#include "base/SilentAbort.h"
#include "data/ContagemDeComandos.h"
#include "purchasing/TRelSolicitaCompra.h"
#include "report/ReportDocument.h"
#include "purchasing/TRel_RequerimentoCompraServico.h"
#include "reportkit/RelatoriosProduto.h"
#include "support/ScriptedPrompter.h"

namespace {

using Ferramentas = AmbienteCotacoes;

// The copies save line by line. A refusal keeps the lines before it and never reaches the ones
// after it, so the outcome depends on the order of the lines.
TEST_F(Ferramentas, CopiasDeQuantidadeParamNaPrimeiraLinhaRecusada)
{
    const qint64 c = criaCotacao();
    // The middle line is another user's: without the right it cannot be changed.
    const qint64 l1 = criaLinha(c, 1, produto(0)), l2 = criaLinha(c, 3, produto(1)), l3 = criaLinha(c, 1, produto(2));
    // The requested and ordered quantities differ, so a line still at 2 was not copied and a line
    // at 7 was.
    for (qint64 l : {l1, l2, l3})
        poeNaLinha(l, QStringLiteral("SOLICITADO = 7, QTDE = 2"));
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    // Both rights are switched off, so the second line, entered by another user, is refused.
    t.PodeGerarPedidos = false;
    t.ModQuantQtdePedido = false;
    EXPECT_THROW(t.DefineQtdePedidoIgualSolicitado(), SilentAbort);
    EXPECT_EQ(decDaLinha(l1, "QTDE"), QStringLiteral("7.00"));
    // The refused line keeps its stored 2, and so does the third line, although that one could
    // have been changed.
    EXPECT_EQ(decDaLinha(l2, "QTDE"), QStringLiteral("2.00"));
    EXPECT_EQ(decDaLinha(l3, "QTDE"), QStringLiteral("2.00"));
    EXPECT_TRUE(p.texts().value(0).contains(QStringLiteral("Não se pode alterar itens incluidos por outros")));

    // With this right the other user's line is accepted too. The copy takes QTDE as the first
    // command left it: 7, 2 and 2.
    t.PodeGerarPedidos = true;
    t.CopiaQtdePedidoParaAutorizado();
    EXPECT_EQ(decDaLinha(l1, "QTDEAUTORIZ"), QStringLiteral("7.00"));
    EXPECT_EQ(decDaLinha(l2, "QTDEAUTORIZ"), QStringLiteral("2.00"));
    EXPECT_EQ(decDaLinha(l3, "QTDEAUTORIZ"), QStringLiteral("2.00"));

    // A closed quotation stops at its first line with the closed-quotation message.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET FECHADO = 'S' WHERE NUMERO = :C"), {{QStringLiteral("C"), c}});
    // Shown again so the window reads the FECHADO written by SQL. The messages are cleared next,
    // so the first text is the new refusal.
    t.MostraCotacao(c);
    p.shown.clear();
    EXPECT_THROW(t.DefineQtdePedidoIgualSolicitado(), SilentAbort);
    EXPECT_TRUE(p.texts().value(0).contains(QStringLiteral("Cotação encerrada")));
    EXPECT_EQ(decDaLinha(l2, "QTDE"), QStringLiteral("2.00"));
}

// Copying a column down a long quotation reads its lines once, at the end, not after each line
// saved; the grid then stands on the last line and shows what was saved.
TEST_F(Ferramentas, ACopyDownTheLinesReadsThemOnce)
{
    const qint64 c = criaCotacao();
    QList<qint64> linhas;
    for (int i = 0; i < 12; ++i) {
        // Only three products are used, so they repeat over the twelve lines. The lines are told
        // apart by NUMERO, not by product.
        linhas << criaLinha(c, 1, produto(i % 3));
        poeNaLinha(linhas.last(), QStringLiteral("SOLICITADO = %1, QTDE = 2").arg(i + 1));
    }
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    t.PodeGerarPedidos = true;
    // Notes the key of the last line before the copy, to check later that the grid stands there.
    t.PedidoItem.last();
    const qint64 ultima = t.PedidoItem.fieldByName("NUMERO").asLargeInt();
    // Created after the window has opened, so the reads of the opening are not counted.
    ContagemDeComandos contagem;
    t.CopiaQtdePedidoParaAutorizado();
    // The text is the beginning of the line list's select and must follow it if that select
    // changes, or the count no longer measures the reads of the lines.
    EXPECT_LE(contagem.vezes(QStringLiteral("SELECT PEDIDOITEM.*, TRIM(P.CODPUBLICO)")), 1);
    for (qint64 l : linhas)
        EXPECT_EQ(decDaLinha(l, "QTDEAUTORIZ"), QStringLiteral("2.00"));
    EXPECT_EQ(t.PedidoItem.recordCount(), 12);
    EXPECT_EQ(t.PedidoItem.fieldByName("NUMERO").asLargeInt(), ultima);
    // Checks the grid's own row, not the database: the single read has to come after the last save
    // to show 2 here.
    EXPECT_EQ(t.PedidoItem.fieldByName("QTDEAUTORIZ").asDecimal(), Decimal(2));
}

// Splitting takes the typed amount from the current line and puts it on a new line of the same
// product, so the sum of the two stays equal to the original quantity.
TEST_F(Ferramentas, DividirQtdeProduto)
{
    const qint64 c = criaCotacao();
    const qint64 l = criaLinha(c, 1, produto(0));
    poeNaLinha(l, QStringLiteral("QTDE = 10"));
    struct Caso {
        // No value means the box was cancelled; an empty string means it was confirmed with
        // nothing typed. Both must leave the line alone.
        std::optional<QString> resposta;
        const char *ficaNaLinha;
        int linhas;
    };
    // The cases run one after another on the same line of 10. Splitting off all 10 does nothing,
    // as no quantity would remain; splitting off 4 leaves 6 and adds a second line. The case that
    // changes the data is last, so the ones before it all start from 10.
    const Caso casos[] = {{std::nullopt, "10.00", 1}, {QString(), "10.00", 1}, {QStringLiteral("10"), "10.00", 1},
                          {QStringLiteral("4"), "6.00", 2}};
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    t.PodeGerarPedidos = true;
    for (const Caso &k : casos) {
        // Located for every case because the command acts on the current line, and a split adds a
        // line to the list.
        ASSERT_TRUE(t.PedidoItem.locate(QStringLiteral("NUMERO"), l));
        p.inputs = {k.resposta};
        t.DividirQtdeProduto();
        EXPECT_EQ(decDaLinha(l, "QTDE"), QString::fromLatin1(k.ficaNaLinha)) << k.resposta.value_or("cancel").toStdString();
        EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PEDIDOITEM WHERE PEDIDO = :C"), {{QStringLiteral("C"), c}}),
                  k.linhas);
    }
    EXPECT_EQ(p.asked.at(0).caption, QStringLiteral("Divisão de produto"));
    EXPECT_EQ(p.asked.at(0).prompt, QStringLiteral("Quantidade"));
    // Excluding the original key leaves just the line created by the split.
    EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), QStringLiteral("SELECT QTDE FROM PEDIDOITEM WHERE PEDIDO = :C AND NUMERO <> :L"),
                                    {{QStringLiteral("C"), c}, {QStringLiteral("L"), l}})),
              Decimal(4));
    // The new line repeats a product already on the quotation, which raises this notice but does
    // not prevent the split.
    EXPECT_TRUE(p.texts().contains(QStringLiteral("Produto já lançado no pedido")));
    // Not a number: refused, nothing written.
    ASSERT_TRUE(t.PedidoItem.locate(QStringLiteral("NUMERO"), l));
    p.inputs = {QStringLiteral("quatro")};
    EXPECT_ANY_THROW(t.DividirQtdeProduto());
    EXPECT_EQ(decDaLinha(l, "QTDE"), QStringLiteral("6.00"));
}

// The quantity typed into the box as Brazilians write numbers; what the line's column cannot
// hold or is no number is refused in the boxes' words, nothing written.
TEST_F(Ferramentas, DividirQtdeProdutoReadsTheQuantityAsEveryBox)
{
    const qint64 c = criaCotacao();
    const qint64 l = criaLinha(c, 1, produto(0));
    poeNaLinha(l, QStringLiteral("QTDE = 2000"));
    // The quantity left carries over from case to case. 2000 less 1,5 is 1998.50; then "1.180" is
    // read as one thousand one hundred and eighty and leaves 818.50. "1.5" is refused because a
    // dot only separates groups of three digits. The refused cases must all stay at 818.50.
    const struct {
        const char *digitado;
        const char *ficaNaLinha;
        const char *recusa; // its beginning; nullptr: taken
    } casos[] = {
        {"1,5", "1998.50", nullptr},
        {"1.180", "818.50", nullptr},
        {"abc", "818.50", "'abc' não é um valor numérico válido"},
        {"1.5", "818.50", "'1.5' não é um valor numérico válido"},
        {"999.999.999.999.999", "818.50", "'999.999.999.999.999' não é um valor válido para o campo"},
    };
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    t.PodeGerarPedidos = true;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.digitado);
        ASSERT_TRUE(t.PedidoItem.locate(QStringLiteral("NUMERO"), l));
        p.inputs = {QString::fromUtf8(k.digitado)};
        try {
            t.DividirQtdeProduto();
            // Reached only when the quantity was taken, so a case that expects a refusal fails
            // here.
            EXPECT_EQ(k.recusa, nullptr) << "taken";
        } catch (const DataError &e) {
            // The null test comes first: a refusal in a case that should be taken fails the check
            // and does not compare with a null text. Only the beginning of the message is
            // compared.
            EXPECT_TRUE(k.recusa && e.message().startsWith(QString::fromUtf8(k.recusa))) << e.message().toStdString();
        }
        // A refusal may leave the line in edit. It is cancelled so the next case starts from the
        // stored quantity.
        if (t.PedidoItem.isEditing())
            t.PedidoItem.cancel();
        EXPECT_EQ(decDaLinha(l, "QTDE"), QString::fromLatin1(k.ficaNaLinha));
    }
}

// Subtracts what is in transit from the authorised quantity of the current line. 10 less 3 gives
// 7, and a line without a transit quantity keeps its 10.
TEST_F(Ferramentas, AbaterEmTransito)
{
    const qint64 c = criaCotacao();
    const qint64 com = criaLinha(c, 1, produto(0)), sem = criaLinha(c, 1, produto(1));
    poeNaLinha(com, QStringLiteral("QTDEAUTORIZ = 10, TRANSITO = 3"));
    poeNaLinha(sem, QStringLiteral("QTDEAUTORIZ = 10"));
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    for (auto [linha, esperado] : {std::pair{com, "7.00"}, std::pair{sem, "10.00"}}) {
        ASSERT_TRUE(t.PedidoItem.locate(QStringLiteral("NUMERO"), linha));
        t.AbaterEmTransito();
        // The command leaves the line in edit without saving, so the new quantity can still be
        // changed or cancelled. It reaches the database only with the post below.
        EXPECT_EQ(t.PedidoItem.state(), Dataset::State::Edit);
        EXPECT_EQ(t.PedidoItem.fieldByName("QTDEAUTORIZ").asDecimal().toString(2), QString::fromLatin1(esperado));
        t.PedidoItem.post();
        EXPECT_EQ(decDaLinha(linha, "QTDEAUTORIZ"), QString::fromLatin1(esperado));
    }
}

// Two commands write the same TOTAL with different rounding. The values are chosen so that the
// results differ by one cent: 3 x 0.335 is 1.005 and 1 x 0.125 is 0.125.
TEST_F(Ferramentas, OsDoisTotaisGravadosArredondamDiferenteESemServicos)
{
    const qint64 c = criaCotacao();
    poeNaLinha(criaLinha(c, 1, produto(0)), QStringLiteral("QTDEAUTORIZ = 3, VALOR = 0.335"));
    poeNaLinha(criaLinha(c, 1, produto(1)), QStringLiteral("QTDEAUTORIZ = 1, VALOR = 0.125"));
    // A service of 100 that neither total may include; if one did, it would be off by far more
    // than a cent.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SERVICOS_AF (SEQUENCIA, AF, DESCRICAO, QUANTIDADE, UNITARIO) VALUES "
                           "(0, :C, 'FRETE', 1, 100)"),
            {{QStringLiteral("C"), c}});
    // Reads the stored total, so the checks see what was written and not what the window holds.
    auto total = [&] {
        return Convert::toDecimal(le(a.dbs.zelva(), QStringLiteral("SELECT TOTAL FROM PEDIDO WHERE NUMERO = :C"), {{QStringLiteral("C"), c}}))
            .toString(2);
    };
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    // Each line rounded (1.005 to 1.00, 0.125 to 0.12) before the sum.
    t.RecalcularTotalAutorizacao();
    EXPECT_EQ(total(), QStringLiteral("1.12"));
    // The command saves by itself and leaves no edit open on the quotation.
    EXPECT_EQ(t.Pedido.state(), Dataset::State::Browse);
    // The panel's sum is rounded once (1.13).
    t.GravaTotalDoPainel();
    EXPECT_EQ(total(), QStringLiteral("1.13"));
    // The window's own field must agree with the stored total after the command.
    EXPECT_EQ(t.Pedido.fieldByName("TOTAL").asDecimal().toString(2), QStringLiteral("1.13"));
}

TEST_F(Ferramentas, LimparFornecedorSelecionado)
{
    const qint64 c = criaCotacao();
    const qint64 l = criaLinha(c, 1, produto(0));
    // Supplier, price and brand are filled together because the command has to clear all three.
    poeNaLinha(l, QStringLiteral("FORNECEDOR = :F, VALOR = 2, MARCA = 'LAB'"), {{QStringLiteral("F"), fornecedor(0)}});
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    t.PodeGerarPedidos = true;
    t.LimparFornecedorSelecionado();
    // The helper returns the word "null" for an empty column, which keeps null apart from a zero.
    EXPECT_EQ(decDaLinha(l, "FORNECEDOR"), QStringLiteral("null"));
    EXPECT_EQ(decDaLinha(l, "VALOR"), QStringLiteral("null"));
    // The brand is cleared to a single space and not to null. It is compared without trimming so
    // that the difference shows.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT MARCA FROM PEDIDOITEM WHERE NUMERO = :N"), {{QStringLiteral("N"), l}}).toString(),
              QStringLiteral(" "));
}

// Launching a supplier creates one active, zero-priced product quote for it per product on the
// quotation. With two lines the count goes from 0 to 2, and a second launch of the same supplier
// must not add more.
TEST_F(Ferramentas, LancarFornecedorUmaVezSo)
{
    const qint64 c = criaCotacao();
    criaLinha(c, 1, produto(0));
    criaLinha(c, 1, produto(1));
    const qint64 f = fornecedor(0);
    auto quantas = [&] {
        return conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM VINCULO WHERE PEDIDO = :C AND FORNECEDOR = :F AND TIPO = 'P' "
                                    "AND PRECO = 0 AND ATIVO = 'S'"),
                     {{QStringLiteral("C"), c}, {QStringLiteral("F"), f}});
    };
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    struct Caso {
        std::optional<QString> resposta;
        const char *mensagem;
        int depois;
    };
    // The order matters: the last case repeats the accepted code and finds its quotes already
    // there. Cancelling and typing 0 both leave quietly, without message or quote.
    const Caso casos[] = {
        {std::nullopt, nullptr, 0},
        {QStringLiteral("0"), nullptr, 0},
        {QStringLiteral("12a"), "O valor digitado não é um código de fornecedor válido!", 0},
        {QStringLiteral("987654"), "Fornecedor não encontrado, verifique o código do fornecedor e tente novamente!", 0},
        {QString::number(f), nullptr, 2},
        {QString::number(f), "Fornecedor já cadastrado!", 2},
    };
    for (const Caso &k : casos) {
        p.shown.clear();
        p.inputs = {k.resposta};
        // A refusal may end in this exception or in a plain return. Either is accepted here,
        // because the message and the count below decide the case.
        try {
            t.LancarFornecedor();
        } catch (const SilentAbort &) {
        }
        // With no message shown the first text is empty, which is what the cases without a message
        // expect.
        EXPECT_EQ(p.texts().value(0), k.mensagem ? QString::fromUtf8(k.mensagem) : QString()) << k.resposta.value_or("cancel").toStdString();
        EXPECT_EQ(quantas(), k.depois);
    }
    EXPECT_EQ(p.asked.at(0).caption, QStringLiteral("Qual o código do fornecedor?"));
    // The list under the grid shows the new quotes.
    EXPECT_EQ(t.Vinculo.recordCount(), 1);
}

// The expected balance text is built from the stock table itself, so the test does not depend on
// the amounts in the demo data.
TEST_F(Ferramentas, SaldosEAuditoriaDaLinha)
{
    const qint64 c = criaCotacao();
    const qint64 prod = produto(0);
    const qint64 l = criaLinha(c, 1, prod);
    // Fixed dates and a different user for the last change make it visible if the audit text swaps
    // inclusion and change.
    poeNaLinha(l, QStringLiteral("DATA1 = '2026-03-04 10:20:30', USER2 = 2, DATA2 = '2026-03-05 08:00:00'"));
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    t.VerSaldos();
    QString esperado;
    Decimal soma;
    Transaction tr(a.dbs.zelva());
    Query q(tr);
    q.setSql(QStringLiteral("SELECT STOK, SALDO FROM PRODSTOK WHERE PRODUTO = :P ORDER BY STOK"));
    q.setParam(QStringLiteral("P"), prod);
    q.open();
    int estoques = 0;
    for (; !q.eof(); q.next(), ++estoques)
        soma += q.field(1).asDecimal();
    // Guards the comparison: without any stock row only the total would be left, and the check on
    // the first line would mean nothing.
    ASSERT_GT(estoques, 0);
    const QStringList linhas = p.texts().value(0).split(u'\r');
    // The message has one line per stock and a final line with the total.
    EXPECT_EQ(linhas.size(), estoques + 1);
    EXPECT_TRUE(linhas.first().startsWith(QStringLiteral("Saldo Estoque ")));
    EXPECT_EQ(linhas.last(), QStringLiteral("Saldo Total......: ")
                                 + Field::formatValue(QVariant::fromValue(soma), FieldType::Numeric, QStringLiteral("#,##0.00")));

    p.shown.clear();
    t.Auditoria();
    // The names come from another database than the line, which stores only the user codes.
    const QString nome1 = le(a.dbs.fatura(), QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = 1")).toString().trimmed();
    const QString nome2 = le(a.dbs.fatura(), QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = 2")).toString().trimmed();
    EXPECT_EQ(p.texts().value(0), QStringLiteral("Responsável pela inclusão:%1.\rData da Inclusão:04/03/2026 10:20:30.\r"
                                                 "Responsável pela Ultima Alteração:%2.\rData da Alteração:05/03/2026 08:00:00")
                                      .arg(nome1, nome2));
}

// The charts are replaced by callbacks that record what they are given, so no window opens and the
// arguments can be compared.
TEST_F(Ferramentas, GraficosRecebemProdutoEstoqueEPeriodo)
{
    const qint64 c = criaCotacao();
    // A fixed quotation date makes the period independent of the day the test runs.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET DATA = '2026-06-30' WHERE NUMERO = :C"), {{QStringLiteral("C"), c}});
    const qint64 prod = produto(1);
    criaLinha(c, 1, prod);
    const QString nome = le(a.dbs.zelva(), QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :P"), {{QStringLiteral("P"), prod}})
                             .toString()
                             .trimmed();
    QStringList chamadas;
    RelatoriosProduto::PedidoGraficoSaldos saldos;
    RelatoriosProduto::DefineGraficoConsumo([&](const QString &p, const QString &n, QWidget *) { chamadas << "consumo " + p + " " + n; });
    RelatoriosProduto::DefineUltimasCompras([&](const QString &p, const QString &n, QWidget *) { chamadas << "compras " + p + " " + n; });
    RelatoriosProduto::DefineGraficoSaldos([&](const RelatoriosProduto::PedidoGraficoSaldos &p, QWidget *) {
        chamadas << QStringLiteral("saldo");
        saldos = p;
    });
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    t.GraficoDeConsumo(nullptr);
    t.UltimasCompras(nullptr);
    t.AcompanhamentoDeSaldo(nullptr);
    // The callbacks refer to this test's local variables, so they are emptied before those go out
    // of scope. A later call through them would otherwise reach dead objects.
    RelatoriosProduto::DefineGraficoConsumo({});
    RelatoriosProduto::DefineUltimasCompras({});
    RelatoriosProduto::DefineGraficoSaldos({});
    const QString codigo = QString::number(prod);
    EXPECT_EQ(chamadas, (QStringList{"consumo " + codigo + " " + nome, "compras " + codigo + " " + nome, "saldo"}));
    EXPECT_EQ(saldos.produto, codigo);
    EXPECT_EQ(saldos.nome, nome);
    EXPECT_EQ(saldos.estoque, a.dados->w_NumFarmacia);
    // The balance chart covers the year that ends on the quotation's date: 30/06/2025 to
    // 30/06/2026.
    EXPECT_EQ(saldos.data1, QDate(2025, 6, 30));
    EXPECT_EQ(saldos.data2, QDate(2026, 6, 30));
    EXPECT_EQ(saldos.tipoDevolucao, QStringLiteral("D"));
}

TEST_F(Ferramentas, ImpressosDaCotacaoMostrada)
{
    const qint64 c = criaCotacao();
    criaLinha(c, 1, produto(0));
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    TRelSolicitaCompra &s = t.SolicitacaoDeCompra();
    // Repeated calls return the same report object, so what was set on it is kept between calls.
    EXPECT_EQ(&s, &t.SolicitacaoDeCompra());
    // The report must be bound to the quotation on screen; its query takes the number from this
    // parameter.
    EXPECT_EQ(s.Pedido.params().byName(QStringLiteral("NUMERO")).value().toLongLong(), c);
    EXPECT_FALSE(s.prepare().pages.empty());
    // The two boxes exclude each other, so both values are tried, and each call must set one and
    // clear the other.
    for (bool contrato : {true, false}) {
        auto r = t.RequerimentoRCRS(contrato);
        EXPECT_EQ(r->CheckBox_ComContrato, contrato);
        EXPECT_EQ(r->CheckBox_SemContrato, !contrato);
        EXPECT_EQ(r->NumPedido, c);
    }
}

} // namespace

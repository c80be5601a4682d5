// Rules of an exit's lines against the demo databases: balances of a stock that refuses
// negative balances, edits of stored lines, typed codes with quotes, kit counts, expiry and the
// lot obligation.

#include "AmbienteItensSaida.h"

namespace {

// Types, saves and changes lines of an empty exit, then compares the stored quantity, the stock
// balance and the boxes shown with worked figures. Tests about balances first choose with
// recusaNegativo whether the database refuses negative balances too, then open the exit, set the
// product's balance and save through gravaLinha or alteraQuantidade, whose result tells whether
// the save went through. Boxes pile up in the prompter, so shown is cleared before each step whose
// messages are counted. This text ends where the product's name is appended.
const QString negativo6614 = QStringLiteral("Nenhum usuário está autorizado a realizar uma saída\r"
                                            "que deixará o saldo negativo (6614)\rProduto: ");

} // namespace

struct CasoSaldo {
    const char *nome;
    double quantidade;
    bool preenche;
    // Answer to the second box, the offer to fill in the balance; the first box is the warning.
    int resposta;
    bool gravada;
    // What ends up stored, and so also what leaves the balance of 5; 0 when the line is refused.
    double quantidadeFinal;
};

class SaldoNovaLinhaTest : public ItensSaidaTest, public ::testing::WithParamInterface<CasoSaldo> {};

TEST_P(SaldoNovaLinhaTest, EstoqueSemNegativo)
{
    const CasoSaldo &c = GetParam();
    recusaNegativo(true);
    if (c.preenche)
        parametro(QStringLiteral("PreencherSaidaComSaldoDispo"), QStringLiteral("S"));
    const qint64 prod = produto();
    TCad_Saida &s = saidaVazia();
    defineSaldo(prod, 5);
    a.prompter.shown.clear();
    // Answers are used in the order of the boxes: OK for the warning, then the case's reply to the
    // offer.
    a.prompter.answers = {Prompter::mrOk, c.resposta};

    EXPECT_EQ(gravaLinha(s, prod, c.quantidade), c.gravada);
    EXPECT_DOUBLE_EQ(quantidadeGravada(s), c.quantidadeFinal);
    EXPECT_DOUBLE_EQ(saldo(prod), 5 - c.quantidadeFinal);
    // Only the first box is checked, since with the filling parameter on, a question follows the
    // warning.
    if (c.quantidade > 5) {
        ASSERT_FALSE(a.prompter.shown.empty());
        EXPECT_EQ(a.prompter.shown.front().text, negativo6614 + nomeProduto(prod));
        EXPECT_EQ(a.prompter.shown.front().kind, Prompter::Kind::Warning);
    } else {
        EXPECT_TRUE(a.prompter.shown.empty());
    }
}

// With a balance of 5, issuing 5 is accepted and leaves 0, while 6 is refused. With filling on,
// Yes to the same 6 stores 5 and leaves 0, and No stores nothing and leaves 5.
INSTANTIATE_TEST_SUITE_P(
    Casos, SaldoNovaLinhaTest,
    ::testing::Values(CasoSaldo{"ZeraOSaldo", 5, false, Prompter::mrOk, true, 5},
                      CasoSaldo{"UmAMaisRecusada", 6, false, Prompter::mrOk, false, 0},
                      CasoSaldo{"PreencheComOSaldo", 6, true, Prompter::mrYes, true, 5},
                      CasoSaldo{"NaoQuisPreencher", 6, true, Prompter::mrNo, false, 0}),
    [](const auto &info) { return std::string(info.param.nome); });

// The balance on the exit's date already holds the stored quantity of the line being edited.
TEST_F(ItensSaidaTest, AlterarLinhaContaAQuantidadeGravadaNoSaldoDoDia)
{
    recusaNegativo(true);
    parametro(QStringLiteral("checaSaldoNoDiaSaida"), QStringLiteral("S"));
    const qint64 prod = produto();
    TCad_Saida &s = saidaVazia();
    // From 6, the first line of 5 leaves 1. Changing it to 6 must pass, because the 1 left plus
    // the 5 already stored make 6; compared with the 1 alone it would be refused.
    defineSaldo(prod, 6);
    ASSERT_TRUE(gravaLinha(s, prod, 5));
    EXPECT_DOUBLE_EQ(saldo(prod), 1);

    a.prompter.shown.clear();
    EXPECT_TRUE(alteraQuantidade(s, 6));
    EXPECT_TRUE(a.prompter.shown.empty());
    EXPECT_DOUBLE_EQ(saldo(prod), 0);

    // Now 0 is left and the line holds 6, so 7 is one too many.
    EXPECT_FALSE(alteraQuantidade(s, 7));
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_TRUE(a.prompter.shown.front().text.contains(QStringLiteral("(6590)")));
    EXPECT_TRUE(a.prompter.shown.front().text.endsWith(QStringLiteral(" = 0")));
    EXPECT_DOUBLE_EQ(quantidadeGravada(s), 6);
    EXPECT_DOUBLE_EQ(saldo(prod), 0);
}

// When only the program refuses negative balances, an edit that leaves the stock below zero is
// undone after saving: the line keeps its stored quantity and the stock its balance.
TEST_F(ItensSaidaTest, AlteracaoRecusadaDepoisDeGravarMantemAQuantidadeAnterior)
{
    recusaNegativo(false);
    const qint64 prod = produto();
    TCad_Saida &s = saidaVazia();
    // 6 less the stored 5 leaves 1. Changing the line to 7 takes 2 more and would leave -1.
    defineSaldo(prod, 6);
    ASSERT_TRUE(gravaLinha(s, prod, 5));

    a.prompter.shown.clear();
    EXPECT_FALSE(alteraQuantidade(s, 7));
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown.front().text, QStringLiteral("Não é permitido saldo negativo, alteração do item cancelada."));
    EXPECT_DOUBLE_EQ(quantidadeGravada(s), 5);
    EXPECT_DOUBLE_EQ(saldo(prod), 1);
    // The line on the screen must go back to 5 as well; otherwise it would show the refused 7 over
    // a stored 5.
    EXPECT_DOUBLE_EQ(s.Saida2.fieldByName("QUANTIDADE").asFloat(), 5);
}

// Where the database refuses negative balances as well, the same edit is refused before it is
// saved, with the same message, instead of reaching the database's guard.
TEST_F(ItensSaidaTest, AlteracaoAcimaDoSaldoRecusadaAntesDeGravar)
{
    recusaNegativo(true);
    const qint64 prod = produto();
    TCad_Saida &s = saidaVazia();
    defineSaldo(prod, 6);
    ASSERT_TRUE(gravaLinha(s, prod, 5));

    a.prompter.shown.clear();
    // 1 left plus the line's own 5 allows exactly 6.
    EXPECT_TRUE(alteraQuantidade(s, 6)) << "up to the balance left plus the line's own";
    EXPECT_TRUE(a.prompter.shown.empty());
    EXPECT_DOUBLE_EQ(saldo(prod), 0);

    // 0 left plus the line's own 6 still allows 6, so 7 is refused and both the stored line and
    // the one on the screen stay at 6.
    EXPECT_FALSE(alteraQuantidade(s, 7));
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown.front().text, QStringLiteral("Não é permitido saldo negativo, alteração do item cancelada."));
    EXPECT_DOUBLE_EQ(quantidadeGravada(s), 6);
    EXPECT_DOUBLE_EQ(saldo(prod), 0);
    EXPECT_DOUBLE_EQ(s.Saida2.fieldByName("QUANTIDADE").asFloat(), 6);

    a.prompter.shown.clear();
    EXPECT_TRUE(alteraQuantidade(s, 2)) << "a smaller quantity always goes";
    EXPECT_TRUE(a.prompter.shown.empty());
    // The 4 units given back, 6 less 2, return to the balance.
    EXPECT_DOUBLE_EQ(saldo(prod), 4);
}

TEST_F(ItensSaidaTest, CodigosComAspasSaoProcuradosComoTexto)
{
    const qint64 prod = produto();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODIGOBARRA3 = :C WHERE NUMERO = :P"),
            {{QStringLiteral("C"), QStringLiteral("78'91")}, {QStringLiteral("P"), prod}});
    TCad_Saida &s = saidaVazia();

    EXPECT_EQ(s.Itens.ProdutoPorCodigoBarra(QStringLiteral("78'91")), prod);
    // Pasted into the SQL text, this value would close the quote and make the condition true for
    // every product. Handled as text it matches none, and 0 means not found.
    EXPECT_EQ(s.Itens.ProdutoPorCodigoBarra(QStringLiteral("1' OR '1'='1")), 0);
    EXPECT_EQ(s.Itens.ProdutoPorCodPublico(QStringLiteral("X' OR '1'='1")), 0);

    s.Saida2.append();
    // A quantity other than 1, so that the reset to 1 made by reading a barcode can be seen below.
    s.Saida2.fieldByName("QUANTIDADE").setValue(3);
    s.Itens.DigitaProduto(QStringLiteral("78'91"));
    EXPECT_EQ(s.Saida2.fieldByName("CODIGOMM").asLargeInt(), prod);
    EXPECT_DOUBLE_EQ(s.Saida2.fieldByName("QUANTIDADE").asFloat(), 1);
    EXPECT_EQ(s.Itens.CodigoMMReal, prod);

    // A barcode of digits typed as the product number.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODIGOBARRA5 = '99887766' WHERE NUMERO = :P"), {{QStringLiteral("P"), prod}});
    s.Saida2.cancel();
    s.Saida2.append();
    s.Saida2.fieldByName("QUANTIDADE").setValue(4);
    // No product number is meant here: the change of the field itself looks the value up as a
    // barcode and puts the product's number in its place, so reading the field back gives prod.
    s.Saida2.fieldByName("CODIGOMM").setValue(99887766);
    EXPECT_EQ(s.Saida2.fieldByName("CODIGOMM").asLargeInt(), prod);
    EXPECT_DOUBLE_EQ(s.Saida2.fieldByName("QUANTIDADE").asFloat(), 1);
    s.Saida2.post();
    // The product found by barcode belongs to the line being typed and must not carry over to the
    // next one.
    EXPECT_EQ(s.Itens.CodigoMMReal, 0);
    EXPECT_DOUBLE_EQ(quantidadeGravada(s), 1);
    // The tracing codes below are typed into a line that is open and already has its product.
    s.Saida2.append();
    s.Saida2.fieldByName("CODIGOMM").setValue(prod);

    const std::pair<QString, QString> rastros[] = {
        {QStringLiteral("R1' OR '1'='1"), QStringLiteral("Codigo de Rastreabilidade não encontrado")},
        {QStringLiteral("r999999999"), QStringLiteral("Codigo de Rastreabilidade não encontrado")},
    };
    for (const auto &[codigo, mensagem] : rastros) {
        a.prompter.shown.clear();
        // The refusal comes from setting the field, before any post, and the line stays open for
        // the next code.
        EXPECT_THROW(s.Saida2.fieldByName("CODIGOBARRA").setValue(codigo), SilentAbort) << codigo.toStdString();
        ASSERT_EQ(a.prompter.shown.size(), 1u);
        EXPECT_EQ(a.prompter.shown.front().text, mensagem);
    }
    a.prompter.shown.clear();
    EXPECT_THROW(s.Itens.DigitaProduto(QStringLiteral("12'34")), SilentAbort);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown.front().text, QStringLiteral("Cadastro do Produto inconsistente ou não possui saldo."));
    s.Saida2.cancel();
}

TEST_F(ItensSaidaTest, QuantidadeDeKitsForaDe1a255EhRecusada)
{
    const qint64 prod = produto();
    TCad_Saida &s = saidaVazia();
    // The two items differ in quantity and in their flag, so the totals show that both were
    // counted and that the flag had its effect.
    const std::vector<ItensSaida::ItemKit> itens{{prod, 1, true}, {prod, 2, false}};
    // 0 and 256 sit just outside the range. Cut to 8 bits before the check, 256 would become 0,
    // 257 would pass as 1 and -1 as 255, so the range has to be tested on the full integer.
    for (int vezes : {0, 256, 257, -1}) {
        a.prompter.shown.clear();
        s.Itens.IncluiItensKit(itens, vezes);
        EXPECT_EQ(quantidadeGravada(s), 0) << vezes;
        ASSERT_EQ(a.prompter.shown.size(), 1u) << vezes;
        EXPECT_EQ(a.prompter.shown.front().text, QStringLiteral("A quantidade de kits deve estar entre 1 e 255."));
    }
    a.prompter.shown.clear();
    s.Itens.IncluiItensKit(itens, 2);
    EXPECT_TRUE(a.prompter.shown.empty());
    // 2 kits of 1 + 2 units make 6, and the lines marked as not dispensed are counted in that sum
    // too.
    EXPECT_DOUBLE_EQ(quantidadeGravada(s), 6);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C AND LOTE = 'Não Dispensar'"),
                    s.Saida1.fieldByName("CODSAIDA").asLargeInt()),
              2);
    // The upper bound itself is accepted; asking the check directly avoids inserting 255 kits.
    EXPECT_TRUE(ItensSaida::KitQuantidadeValida(255));
}

struct CasoValidade {
    const char *nome;
    QString tipo;
    // Days from today; negative is already expired.
    int dias;
    bool aceita;
};

class ValidadeTest : public ItensSaidaTest, public ::testing::WithParamInterface<CasoValidade> {};

TEST_P(ValidadeTest, VencidaSoSaiPorPerda)
{
    const CasoValidade &c = GetParam();
    TCad_Saida &s = saidaVazia(c.tipo);
    s.Saida2.append();
    a.prompter.shown.clear();
    bool aceitou = true;
    try {
        // Midnight today is already past by the clock, yet it must be accepted: the expiry is
        // compared by day, and a product still goes out on its last day.
        s.Saida2.fieldByName("VALIDADE").setValue(QDateTime(QDate::currentDate().addDays(c.dias), QTime(0, 0)));
    } catch (const SilentAbort &) {
        aceitou = false;
    }
    EXPECT_EQ(aceitou, c.aceita);
    if (!c.aceita) {
        ASSERT_EQ(a.prompter.shown.size(), 1u);
        EXPECT_EQ(a.prompter.shown.front().text, QStringLiteral("Produto com validade vencida! Não é possivel prosseguir"));
        // A refused date does not stay in the field, so a later save cannot carry it.
        EXPECT_TRUE(s.Saida2.fieldByName("VALIDADE").isNull());
    }
    s.Saida2.cancel();
}

INSTANTIATE_TEST_SUITE_P(Casos, ValidadeTest,
                         ::testing::Values(CasoValidade{"HojeAceita", QStringLiteral("1"), 0, true},
                                           CasoValidade{"OntemRecusada", QStringLiteral("1"), -1, false},
                                           CasoValidade{"OntemEmPerda", QStringLiteral("0"), -1, true}),
                         [](const auto &info) { return std::string(info.param.nome); });

struct CasoLote {
    const char *nome;
    bool controlado, consignado, obrigControlado, obrigConsig;
    // Number of the order the exit comes from; 0 is none.
    qint64 pedido;
    // Expected result, both for the computed obligation and for the required flag of the lot and
    // expiry fields.
    bool obrigatorio;
};

class LoteObrigatorioTest : public ItensSaidaTest, public ::testing::WithParamInterface<CasoLote> {};

TEST_P(LoteObrigatorioTest, QualquerObrigacaoExigeLote)
{
    const CasoLote &c = GetParam();
    const qint64 prod = produto();
    // ANTIBIOTICO is held at 'N' in all rows, so that only the two marks under test vary.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CONTROLADO = :CT, ANTIBIOTICO = 'N', CONSIGNADO = :CS WHERE NUMERO = :P"),
            {{QStringLiteral("CT"), c.controlado ? QStringLiteral("S") : QStringLiteral("N")},
             {QStringLiteral("CS"), c.consignado ? QStringLiteral("S") : QStringLiteral("N")},
             {QStringLiteral("P"), prod}});
    TCad_Saida &s = saidaVazia(QStringLiteral("1"), c.pedido);
    // Set before the product is typed, because the obligation is already expected right after
    // CODIGOMM changes.
    s.Itens.LoteObrigControlado = c.obrigControlado;
    s.Itens.LoteObrigConsig = c.obrigConsig;
    s.Saida2.append();
    s.Saida2.fieldByName("CODIGOMM").setValue(prod);
    EXPECT_EQ(s.Itens.LoteObrigatorio, c.obrigatorio);
    EXPECT_EQ(s.Saida2.fieldByName("LOTE").required(), c.obrigatorio);
    EXPECT_EQ(s.Saida2.fieldByName("VALIDADE").required(), c.obrigatorio);
    s.Saida2.cancel();
}

// Each obligation counts only with its own mark on the product: a controlled product with just the
// consigned obligation on needs no lot. Coming from an order (7) lifts the requirement even with
// both marks and both obligations on.
INSTANTIATE_TEST_SUITE_P(
    Casos, LoteObrigatorioTest,
    ::testing::Values(CasoLote{"ControladoComAsDuas", true, false, true, true, 0, true},
                      CasoLote{"ConsignadoComAsDuas", false, true, true, true, 0, true},
                      CasoLote{"ControladoSoConsig", true, false, false, true, 0, false},
                      CasoLote{"ComumComAsDuas", false, false, true, true, 0, false},
                      CasoLote{"ControladoDePedido", true, true, true, true, 7, false}),
    [](const auto &info) { return std::string(info.param.nome); });

namespace {

// A prompter that looks at the database from another workstation while a box is shown.
class PrompterQueOlha : public ScriptedPrompter {
public:
    int message(Kind kind, const QString &text, Buttons buttons, const QString &caption, Button b) override
    {
        // Runs before the base class records the box and answers it, so the look at the database
        // happens while the caller is still waiting. An empty std::function would throw if called,
        // hence the test.
        if (aoMostrar)
            aoMostrar();
        return ScriptedPrompter::message(kind, text, buttons, caption, b);
    }
    std::function<void()> aoMostrar;
};

} // namespace

// Another workstation issues the product between this line's balance check and its save, so
// the line, once written, would leave the stock below zero where only the program refuses
// that. The refusal comes before anything is committed: no other attachment ever sees the line
// or the balance it would have left, not even while the message is on the screen, and the line
// is cancelled as the message says.
TEST_F(ItensSaidaTest, LinhaRecusadaPeloSaldoNuncaEVistaPorOutraEstacao)
{
    recusaNegativo(false);
    const qint64 prod = produto();
    TCad_Saida &s = saidaVazia();
    defineSaldo(prod, 5);
    const qint64 codsaida = s.Saida1.fieldByName("CODSAIDA").asLargeInt();

    // A database object of its own, so its transactions see what the screen has committed and not
    // its pending work.
    Database outra;
    outra.setPath(a.dbs.path(QStringLiteral("zelva")));
    auto deFora = [&outra, prod, codsaida] {
        // A new transaction for each look, so that an older snapshot cannot hide what was
        // committed since.
        Transaction t(outra);
        Query q(t);
        // RDB$DATABASE has a single row in Firebird, so balance and line count come back together
        // from one statement.
        q.setSql(QStringLiteral("SELECT (SELECT SALDO FROM PRODSTOK WHERE PRODUTO = :P AND STOK = 1), "
                                "(SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C) FROM RDB$DATABASE"));
        q.setParam(QStringLiteral("P"), prod);
        q.setParam(QStringLiteral("C"), codsaida);
        q.open();
        return std::pair<double, int>(Convert::toDouble(q.value(0)), q.value(1).toInt());
    };
    QObject concorrente;
    // beforePost is the last point before the line is written. Taking 3 here lowers the balance
    // from 5 to 2 after the typed quantity of 4 was accepted.
    s.Saida2.beforePost.add(&concorrente, [&](Dataset &) {
        Transaction t(outra);
        Query q(t);
        q.setSql(QStringLiteral("UPDATE PRODSTOK SET SALDOANTERIOR = SALDOANTERIOR - 3 WHERE PRODUTO = :P AND STOK = 1"));
        q.setParam(QStringLiteral("P"), prod);
        q.exec();
        // Must be committed before the handler returns: an open change would keep hold of the
        // balance row that saving the line also updates.
        t.commit();
    });
    PrompterQueOlha olha;
    std::vector<std::pair<double, int>> vistos;
    // Takes one reading per box, so the size of vistos also shows that the look happened exactly
    // once.
    olha.aoMostrar = [&] { vistos.push_back(deFora()); };

    // 5 less 3 leaves 2, and the line of 4 would take it to -2.
    EXPECT_FALSE(gravaLinha(s, prod, 4));
    ASSERT_EQ(olha.shown.size(), 1u);
    EXPECT_EQ(olha.shown[0].text, QStringLiteral("Não é permitido saldo negativo, inclusão do item cancelada."));
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_DOUBLE_EQ(vistos[0].first, 2) << "the other workstation's exit only";
    EXPECT_EQ(vistos[0].second, 0);
    // The same figures after the box is closed: the undo leaves no trace, and the other
    // workstation's 3 units stay issued.
    EXPECT_EQ(deFora(), (std::pair<double, int>(2, 0)));
    EXPECT_EQ(s.Saida2.state(), Dataset::State::Browse);
    // The cancelled line must leave the screen too, not just the database.
    EXPECT_TRUE(s.Saida2.isEmpty());
}

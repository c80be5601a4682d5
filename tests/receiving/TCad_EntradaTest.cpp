// The entry header against real databases: defaults, field rules, the save order, guards,
// deletion, totals and moving between the entries of one stock.

#include "EntradaAmbiente.h"

#include "base/SilentAbort.h"

namespace {

// The helpers work on the screen held in tela. campo looks it up at each call, so a screen must be
// open before it is used, and it reads the new screen once tela has been replaced.
class TCad_EntradaTest : public EntradaAmbiente {
protected:
    // A new entry with the supplier filled, ready to save.
    TCad_Entrada &novaEntrada(const QString &estoque = QStringLiteral("1"))
    {
        TCad_Entrada &t = abre(estoque);
        t.Acoes.executa(AcoesCadastro::Incluir);
        // The supplier is the one field filled here. The rest keeps its defaults, among them
        // invoice number 0, which some of the save checks treat as not filled.
        t.Entra1.fieldByName("CLIFOR").setValue(fornecedor);
        return t;
    }
    Field &campo(const char *nome) { return tela->Entra1.fieldByName(QString::fromLatin1(nome)); }
    // Counts the entries of all stocks, so tests compare it with a count taken just before the
    // step they check.
    int entradas() { return le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1").toInt(); }
};

TEST_F(TCad_EntradaTest, NewEntryTakesTheStocksDefaults)
{
    struct Caso {
        const char *estoque;
        const char *tipo;
        int ccusto;
    };
    // Stock 1 proposes type 1 and cost centre 7, stock 2 type 3 and cost centre 8. Two stocks are
    // needed to show that the values come from the stock and are not fixed.
    for (const Caso c : {Caso{"1", "1", 7}, Caso{"2", "3", 8}}) {
        SCOPED_TRACE(c.estoque);
        TCad_Entrada &t = abre(QString::fromLatin1(c.estoque));
        t.Acoes.executa(AcoesCadastro::Incluir);
        EXPECT_EQ(campo("TIPOENTRADA").asString().trimmed(), QString::fromLatin1(c.tipo));
        EXPECT_EQ(campo("NUMERONF").asString(), "0");
        EXPECT_EQ(campo("TIPO2").asString().trimmed(), "2");
        EXPECT_EQ(campo("STOK").asString(), QString::fromLatin1(c.estoque));
        EXPECT_EQ(campo("DATA").asDate(), QDate::currentDate());
        EXPECT_EQ(campo("CCUSTO").asInteger(), c.ccusto);
        // CODIGO is 1 for both stocks, since no entry has been saved and the first new one is
        // cancelled.
        EXPECT_EQ(campo("CODIGO").asInteger(), 1);
        // GEN_ID with a step of 0 reads the generator without moving it. The header must show the
        // next number without having drawn it; a drawn number would equal the generator's value,
        // not that value plus 1.
        EXPECT_EQ(campo("NUMERO").asLargeInt(), le(a.dbs.zelva(), "SELECT GEN_ID(GEN_ENTRA1, 0) + 1 FROM RDB$DATABASE").toLongLong());
        t.Acoes.executa(AcoesCadastro::Cancelar);
    }
    // The parameter is set before a new screen is opened, and the receipt date then stays null
    // where it was today's date above.
    parametroEmpresa("dataentradavazia", "S");
    abre().Acoes.executa(AcoesCadastro::Incluir);
    EXPECT_TRUE(campo("DATA").isNull());
}

// The demo pharmacy buys: a new entry of stock 2 on the demo databases is a purchase, so the
// README's walk (receive a purchase in the pharmacy) can be done as it reads.
TEST(EntradaDemo, ThePharmacysNewEntryIsAPurchase)
{
    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    a.cria(QStringLiteral("2"));
    a.ctx.UsuarioEmUso = QStringLiteral("2");
    TCad_Entrada t(a.sgbd->TransZelva());
    // The screen is driven by hand here because the fixture with its own data is not used.
    // FormCreate comes before FormActivate, and the new entry is asked for after both.
    t.FormCreate();
    t.FormActivate();
    t.Acoes.executa(AcoesCadastro::Incluir);
    EXPECT_EQ(t.Entra1.fieldByName("TIPOENTRADA").asString().trimmed(), "1");
    EXPECT_EQ(t.Entra1.fieldByName("STOK").asString().trimmed(), "2");
    EXPECT_EQ(a.prompter.texts(), QStringList());
}

TEST_F(TCad_EntradaTest, SavedHeaderIsShownAgainByItsNumberAndAfterReopening)
{
    const qint64 antes = entrada("1");
    // The gap makes the saved number differ from one guessed by adding 1 to the last entry. The
    // screen must show the number that was really stored.
    saltaNumeros(50);
    TCad_Entrada &t = novaEntrada();
    t.Entra1.fieldByName("NUMERONF").setValue("4711");
    t.Acoes.executa(AcoesCadastro::Salvar);
    ASSERT_FALSE(t.Entra1.isEditing());
    // The new entry has the highest number in the table, so MAX finds it without asking the screen
    // that is being tested.
    const qint64 gravada = le(a.dbs.zelva(), "SELECT MAX(NUMERO) FROM ENTRA1").toLongLong();
    EXPECT_GT(gravada, antes + 50);
    EXPECT_EQ(t.NumeroAtual(), gravada);
    // The supplier's name and the hour were not typed; both must be there once the header has been
    // saved and shown again.
    EXPECT_EQ(campo("NOME").asString(), "DISTRIBUIDORA SUL");
    EXPECT_FALSE(campo("HORA").isNull());

    TCad_Entrada &outra = abre();
    EXPECT_EQ(outra.NumeroAtual(), gravada) << "the screen opens on the latest entry of its stock";
    EXPECT_EQ(campo("NUMERONF").asString(), "4711");
    EXPECT_EQ(outra.Mostrado.tipo, "1-Compra");
    EXPECT_EQ(outra.Mostrado.estoque, "1 - ALMOXARIFADO");
}

struct CasoData {
    const char *nome;
    int dias; // from today; 9999 = 31/12/2017
    const char *mensagem; // empty: accepted
};

// Takes the helpers of the entry tests and adds one CasoData for each run, so every date is tested
// on a fresh fixture and reported under its own name.
class DataRecebimento : public TCad_EntradaTest, public ::testing::WithParamInterface<CasoData> {};

TEST_P(DataRecebimento, IsCheckedAgainstTheLimits)
{
    const CasoData c = GetParam();
    a.dbs.fatura().executeImmediate("UPDATE EMPRESAS SET DATASTOKENTRADA = CURRENT_DATE - 10");
    // The company row is closed after the direct update, so that the next open reads the new
    // minimum date and not a row fetched earlier.
    a.dados->Empresas().close();
    TCad_Entrada &t = novaEntrada();
    const QDate data = c.dias == 9999 ? QDate(2017, 12, 31) : QDate::currentDate().addDays(c.dias);
    const QString mensagem = QString::fromUtf8(c.mensagem);
    if (mensagem.isEmpty()) {
        t.Entra1.fieldByName("DATA").setValue(data);
        EXPECT_EQ(campo("DATA").asDate(), data);
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
        return;
    }
    // The refusal comes when the field is set, not at the save, so the header still holds today's
    // date, the default of a new entry.
    EXPECT_THROW(t.Entra1.fieldByName("DATA").setValue(data), SilentAbort);
    EXPECT_EQ(campo("DATA").asDate(), QDate::currentDate()) << "the old value stays";
    ASSERT_EQ(mensagens().size(), 1);
    // The start of the message is compared, because the text about the minimum goes on with a date
    // that changes with the day of the run.
    EXPECT_TRUE(mensagens().front().startsWith(mensagem)) << mensagens().front().toStdString();
}

// The limits are tested from both sides: 11 days back is refused and 10 accepted, tomorrow is
// refused and today accepted. 31/12/2017 also lies before the minimum, yet it must give the
// general message, so that check has to come first.
INSTANTIATE_TEST_SUITE_P(
    Casos, DataRecebimento,
    ::testing::Values(CasoData{"Before2018", 9999, "Data Invalida"},
                      CasoData{"Tomorrow", 1, "Data Invalida. O sistema só permite lançamento\rcom data inferior"},
                      CasoData{"BeforeMinimum", -11, "A Data mínima definida no Cadastro de Empresas\rpara entradas é de "},
                      CasoData{"OnMinimum", -10, ""}, CasoData{"Today", 0, ""}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(TCad_EntradaTest, EntryTypeRule)
{
    struct Caso {
        const char *estoque;
        const char *tipo;
        const char *mensagem;
    };
    // K and X are unknown types. Type 1 is a valid one, but stock 2 refuses it with a message of
    // its own, while the same type passes in stock 1.
    const Caso casos[] = {
        {"1", "K", "Tipo de Entrada Inválido!"},
        {"1", "X", "Tipo de Entrada Inválido!"},
        {"2", "1", "Não permitida realizar a entrada do tipo COMPRA para este estoque."},
        {"1", "1", ""}, {"1", "A", ""}, {"1", "M", ""}, {"1", "R", ""}, {"1", "0", ""}, {"2", "3", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.estoque) + c.tipo);
        // The whole list of messages is compared below, so those of the case before have to go
        // first.
        a.prompter.shown.clear();
        TCad_Entrada &t = abre(QString::fromLatin1(c.estoque));
        t.Acoes.executa(AcoesCadastro::Incluir);
        const QString antes = campo("TIPOENTRADA").asString();
        if (*c.mensagem) {
            EXPECT_THROW(campo("TIPOENTRADA").setValue(QString::fromLatin1(c.tipo)), SilentAbort);
            EXPECT_EQ(campo("TIPOENTRADA").asString(), antes);
            EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
        } else {
            campo("TIPOENTRADA").setValue(QString::fromLatin1(c.tipo));
            EXPECT_TRUE(mensagens().isEmpty());
        }
    }
    abre();
    // An unknown type gives an empty text and no message; the refusal belongs to the field, not to
    // this lookup.
    EXPECT_EQ(tela->TextoTipoEntrada("K"), "");
    EXPECT_EQ(tela->TextoTipoEntrada("4"), "4-Devolução Emprestimo");
    parametroEmpresa("MudarOpcao6Entrada", "S");
    // The screen is opened again after the parameter changes, and both the text of type 6 and the
    // list offered to the user must follow it.
    abre();
    EXPECT_EQ(tela->TextoTipoEntrada("6"), "6-Desconto");
    EXPECT_TRUE(tela->TiposEntrada.contains("6-Desconto"));
}

TEST_F(TCad_EntradaTest, DuplicateInvoiceQuestionAnsweredNoChangesNothing)
{
    entrada("1", QDate::currentDate(), "555");
    const int antes = entradas();
    // With this parameter on, a repeated number typed in the field gives a message and is kept.
    // The decision moves to the save, which asks a question.
    parametroEmpresa("entranotadividida", "S");
    TCad_Entrada &t = novaEntrada();
    campo("NUMERONF").setValue("555");
    ASSERT_TRUE(mensagens().front().startsWith("Nota Fiscal de Entrada já cadastrada.\rNota de Entrada nº "));
    // Answers are queued before the call that asks. No ends the save with SilentAbort and drops
    // the new header, so the next attempt has to start from a new entry.
    a.prompter.answers = {Prompter::mrNo};
    EXPECT_THROW(t.ActGravarExecute(), SilentAbort);
    EXPECT_FALSE(t.Entra1.isEditing()) << "the new header is cancelled";
    EXPECT_EQ(entradas(), antes);
    EXPECT_TRUE(mensagens().back().startsWith("Há uma entrada com a mesma nota fiscal desse fornecedor.\rNúmero: 555"));

    novaEntrada();
    campo("NUMERONF").setValue("555");
    // The same number is answered Yes this time. The count rises by one, which shows that the
    // earlier No had stored nothing.
    a.prompter.answers = {Prompter::mrYes};
    tela->ActGravarExecute();
    EXPECT_EQ(entradas(), antes + 1);
}

TEST_F(TCad_EntradaTest, InvoiceNumberTypedTwiceIsRefusedUnlessSplitInvoicesAreAllowed)
{
    const qint64 n = entrada("1", QDate::currentDate(), "777");
    novaEntrada();
    // Without the parameter the repeated number is refused in the field itself, and the default 0
    // comes back.
    EXPECT_THROW(campo("NUMERONF").setValue("777"), SilentAbort);
    EXPECT_EQ(campo("NUMERONF").asString(), "0");
    EXPECT_EQ(mensagens().back(), QString("Nota Fiscal de Entrada já cadastrada.\rNota de Entrada nº %1").arg(n));
    EXPECT_THROW(campo("NUMERONF").setValue("12a"), SilentAbort) << "not a whole number";
}

TEST_F(TCad_EntradaTest, SaveOrderChecks)
{
    struct Caso {
        const char *parametro;
        const char *tipo;
        const char *nf;
        const char *mensagem;
    };
    // The order is demanded of types 1 and M but not of 2 and 9, and the invoice number of type 1
    // but not of 2. An invoice number of 0 counts as missing and 88 as filled.
    const Caso casos[] = {
        {"SoComPedido", "1", "0", "É obrigatório o preenchimento do Pedido"},
        {"SoComPedido", "M", "0", "É obrigatório o preenchimento do Pedido"},
        {"SoComPedido", "2", "0", ""},
        {"SoComPedido", "9", "0", ""},
        {"NumeroNFCompraObrigatorio", "1", "0", "É obrigatório o preenchimento da Nota Fiscal"},
        {"NumeroNFCompraObrigatorio", "2", "0", ""},
        {"NumeroNFCompraObrigatorio", "1", "88", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.parametro) + c.tipo + c.nf);
        // Both lists of settings are emptied together, so the parameter of the case before cannot
        // cause a refusal in this one.
        a.ctx.VetorConfig.clear();
        a.ctx.VetorConfigVal.clear();
        parametroEmpresa(QString::fromLatin1(c.parametro), "S");
        a.prompter.shown.clear();
        const int antes = entradas();
        TCad_Entrada &t = novaEntrada();
        campo("TIPOENTRADA").setValue(QString::fromLatin1(c.tipo));
        campo("NUMERONF").setValue(QString::fromLatin1(c.nf));
        // 1.005 lies midway between 1.00 and 1.01, so the value read back after the save shows
        // which way it was rounded.
        campo("DESCONTO").setValue(1.005);
        if (*c.mensagem) {
            EXPECT_THROW(t.ActGravarExecute(), SilentAbort);
            EXPECT_TRUE(t.Entra1.isEditing()) << "a refused save keeps the header in insert";
            EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(entradas(), antes);
        } else {
            t.ActGravarExecute();
            EXPECT_EQ(entradas(), antes + 1);
            EXPECT_EQ(campo("DESCONTO").asDecimal(), Decimal::fromScaled(100, 2)) << "half to even";
        }
    }
}

// The reasons for a refusal are tried one at a time: the lock, another stock, the import mark and
// the user's rights. Each is taken away before the next is set, so the message checked belongs to
// the reason named.
TEST_F(TCad_EntradaTest, GuardsOfEditAndDelete)
{
    const qint64 travada = entrada("1");
    executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET TRAVA = 'S' WHERE NUMERO = %1").arg(travada));
    TCad_Entrada &t = abre();
    ASSERT_EQ(t.NumeroAtual(), travada);
    EXPECT_THROW(t.Entra1.edit(), SilentAbort);
    EXPECT_EQ(mensagens().back(), "Entrada encontra-se travada. Impossível alteração.");
    EXPECT_THROW(t.Entra2.append(), SilentAbort);
    // The deletion is confirmed, so it is the lock that stops it and not the user's answer.
    a.prompter.answers = {Prompter::mrOk};
    EXPECT_THROW(t.ExcluirClick(), SilentAbort);
    EXPECT_EQ(mensagens().back(), "impossível Excluir Entrada Travada!");
    // This flag lets an edit through although the entry is still locked. The edit is cancelled at
    // once, so nothing is stored.
    t.DeixaPassarAlteracao = true;
    t.Entra1.edit();
    t.Entra1.cancel();

    const qint64 outra = entrada("2");
    abre();
    tela->BotaoCodigoClick(QString::number(outra));
    EXPECT_EQ(mensagens().back(), "Registro não Encontrado!") << "an entry of another stock is not shown";
    // A number that belongs to another stock is treated as not found, and the screen still shows
    // the entry of its own stock.
    EXPECT_EQ(tela->NumeroAtual(), travada);

    executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET TRAVA = NULL, IMPORTADA = 'S' WHERE NUMERO = %1").arg(travada));
    parametroEmpresa("BloqueioImpotaZelva", "S");
    abre();
    EXPECT_THROW(tela->Entra1.edit(), SilentAbort);
    EXPECT_EQ(a.prompter.shown.back().caption, "Alteração Negada");

    executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET IMPORTADA = NULL WHERE NUMERO = %1").arg(travada));
    gravaDireito(a.dbs.fatura(), 5, "Entrada de Produtos", "SNNN");
    a.ctx.UsuarioEmUso = "5";
    // Lock and import mark are both gone by now, so the refusals that follow come from the rights
    // stored for user 5. The screen is opened again after the user has changed.
    abre();
    EXPECT_THROW(tela->Entra1.edit(), SilentAbort);
    EXPECT_EQ(mensagens().back(), "Você não esta autorizado a Alterar Entrada");
    EXPECT_THROW(tela->Entra1.remove(), SilentAbort);
    EXPECT_EQ(mensagens().back(), "Você não esta autorizado a Excluir Entrada");
}

// An entry of another stock (the running stock changed under an open screen) refuses changes to
// its header and details; a line being changed also names the running stock.
TEST_F(TCad_EntradaTest, EntryOfAnotherStockRefusesChangesToItsHeaderAndLines)
{
    const qint64 n = entrada("1");
    // The entry needs a line, since the edit and the remove below act on the current row of
    // Entra2.
    linha(n, 5);
    TCad_Entrada &t = abre();
    ASSERT_EQ(t.NumeroAtual(), n);
    t.NumEstoque = QStringLiteral("3");
    const QString base = QStringLiteral("Esta Entrada foi realizada pelo Estoque: 1.\r");
    EXPECT_THROW(t.Entra1.edit(), SilentAbort);
    EXPECT_EQ(mensagens().back(), base + "impossível realizar operação");
    EXPECT_THROW(t.Entra2.edit(), SilentAbort);
    EXPECT_EQ(mensagens().back(), base + "impossível realizar operação pelo Estoque: 3");
    EXPECT_THROW(t.Entra2.remove(), SilentAbort);
    EXPECT_EQ(mensagens().back(), base + "impossível realizar operação");
}

TEST_F(TCad_EntradaTest, ReceiptDateMovedAcrossMonthAndYearInANoNegativeStock)
{
    a.ctx.AceitaSaldoNegativo = "N";
    struct Caso {
        QDate entrada, saida, nova;
    };
    // In the first case 10 came in on 30/12/2024 and 8 went out on 05/01/2025. Moved to
    // 10/01/2025, the entry would leave the balance at -8 from the 5th on. The month goes from 12
    // back to 1, so the dates must be compared with their year.
    const Caso casos[] = {
        {QDate(2024, 12, 30), QDate(2025, 1, 5), QDate(2025, 1, 10)},
        {QDate(2025, 2, 27), QDate(2025, 3, 1), QDate(2025, 3, 4)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nova.toString("dd/MM/yyyy").toStdString());
        const qint64 n = entrada("1", c.entrada);
        linha(n, 10, QString("L%1").arg(n));
        saida(c.saida, 8, QString("L%1").arg(n));
        TCad_Entrada &t = abre();
        ASSERT_EQ(t.NumeroAtual(), n);
        t.Entra1.edit();
        EXPECT_THROW(campo("DATA").setValue(c.nova), SilentAbort);
        EXPECT_EQ(mensagens().back(), "A mudança para a data solicitada não pode ser\rrealizada por implicar em saldo "
                                      "negativo do produto\rnesta data");
        EXPECT_EQ(campo("DATA").asDate(), c.entrada);
        // One day later, 31/12 or 28/02, is still before the exit, so the same field accepts it.
        // This shows that the refusal depends on the balance and not on every change of date.
        campo("DATA").setValue(c.entrada.addDays(1)) ;
        t.Entra1.cancel();
        // The exit and the entry are both removed, so the next case starts without a balance left
        // over from this one.
        executa(a.dbs.zelva(), QString("DELETE FROM SAIDA1"));
        executa(a.dbs.zelva(), QString("DELETE FROM ENTRA1 WHERE NUMERO = %1").arg(n));
    }
}

TEST_F(TCad_EntradaTest, DeletingAnEntryThatWouldLeaveANegativeBalance)
{
    const qint64 n = entrada("1", QDate::currentDate().addDays(-5));
    linha(n, 10);
    // 10 came in five days ago and 4 went out two days ago, so without the entry the balance would
    // be -4.
    saida(QDate::currentDate().addDays(-2), 4);
    a.ctx.AceitaSaldoNegativo = "N";
    TCad_Entrada &t = abre();
    a.prompter.answers = {Prompter::mrOk};
    EXPECT_THROW(t.ExcluirClick(), SilentAbort);
    EXPECT_TRUE(mensagens().back().startsWith("A exclusão da entrada não pode ser realizada por"));
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2").toInt(), 1);

    // Negative balances are now allowed both in the running settings and in the stock's own row,
    // and the screen is opened again before the same deletion is tried.
    a.ctx.AceitaSaldoNegativo = "S";
    executa(a.dbs.zelva(), "UPDATE ESTOQUE SET SALDONEGATIVO = 'S' WHERE ESTOQUE = 1");
    abre();
    a.prompter.answers = {Prompter::mrOk};
    tela->ExcluirClick();
    // The entry and its line must both be gone, and the product's incoming quantity in stock 1
    // must be back at zero.
    EXPECT_EQ(entradas(), 0);
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2").toInt(), 0);
    EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), "SELECT ENTRADA FROM PRODSTOK WHERE STOK = 1")), Decimal()) << "the triggers took the lines back";
}

TEST_F(TCad_EntradaTest, DeletingAnEntryTakesEveryLineOfAProductAtOnce)
{
    linha(entrada("1", QDate::currentDate().addDays(-9)), 20);
    const qint64 n = entrada("1", QDate::currentDate().addDays(-5));
    linha(n, 10);
    linha(n, 10);
    // Before the deletion the balance is 20 + 10 + 10 - 25 = 15. A check that looked at one line
    // at a time would let the deletion through.
    saida(QDate::currentDate().addDays(-2), 25);
    a.ctx.AceitaSaldoNegativo = "N";
    TCad_Entrada &t = abre();
    ASSERT_EQ(t.NumeroAtual(), n);
    a.prompter.answers = {Prompter::mrOk};
    // Either line alone leaves 5 after the exit; both leave -5.
    EXPECT_THROW(t.ExcluirClick(), SilentAbort);
    // The product's own message is searched for in the whole list, because the general refusal
    // comes after it.
    EXPECT_TRUE(mensagens().contains("Produto: " + QString::number(produto) + " - Saldo: -5"));
    EXPECT_TRUE(mensagens().back().startsWith("A exclusão da entrada não pode ser realizada por"));
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2").toInt(), 3);
}

TEST_F(TCad_EntradaTest, TotalsAreWrittenByStatementEvenOnALockedEntry)
{
    // The numbers fit 10 percent off and then 5 percent on: 1.23456 x 3 x 2 = 7.40736, times 0.9 =
    // 6.666624, times 1.05 = 6.9999552, which rounds to 7.00.
    EXPECT_EQ(TCad_Entrada::TotalLinha(Decimal::fromScaled(123456, 5), Decimal(3), Decimal(2),
                                       Decimal(10), Decimal(5)),
              Decimal(7));
    const qint64 n = entrada("1");
    linha(n, 3);
    linha(n, 2);
    // One line is marked with MOVSTOK 2 before the totals are worked out. The check further down
    // expects no line to carry that mark afterwards.
    executa(a.dbs.zelva(), QString("UPDATE ENTRA2 SET MOVSTOK = '2' WHERE ENTRADA = %1 AND QUANTIDADE = 2").arg(n));
    executa(a.dbs.zelva(), QString("INSERT INTO ENTRA3 (SEQUENCIA, NUMERO, VENCIMENTO, VALOR) VALUES (0, %1, CURRENT_DATE, 4.50)").arg(n));
    // The lock goes on last, once lines and instalment are stored. An edit of the header would now
    // be refused, yet the totals must still be written.
    executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET TRAVA = 'S' WHERE NUMERO = %1").arg(n));
    TCad_Entrada &t = abre();
    t.CalculaTotaisEntrada();
    EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), QString("SELECT TOTAL FROM ENTRA1 WHERE NUMERO = %1").arg(n))), Decimal(10));
    // PARCELA is the sum of the instalments, here the single one of 4.50, and is kept apart from
    // the total of the lines.
    EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), QString("SELECT PARCELA FROM ENTRA1 WHERE NUMERO = %1").arg(n))), Decimal::fromScaled(45, 1));
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2 WHERE MOVSTOK = '2'").toInt(), 0);
    EXPECT_EQ(campo("TOTAL").asDecimal(), Decimal(10)) << "the header shows the new total";
}

TEST_F(TCad_EntradaTest, TotalsCountEachLineAtTheTotalItsGridShows)
{
    // 11 x 25.555 = 281.105: the database rounded the line to 281.11, and the header must add
    // up what the grid and the closing add up, services included.
    const qint64 n = entrada("1");
    executa(a.dbs.zelva(), QString("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, PRECOCOMPRA, MOVSTOK) "
                    "VALUES (0, %1, %2, 11, 1, 25.555, 25.555, '1')")
                .arg(n)
                .arg(produto));
    executa(a.dbs.zelva(), QString("INSERT INTO ENTRA_SERVICOS (SEQUENCIA, ENTRADA, QUANTIDADE, UNITARIO, DESCONTO) "
                    "VALUES (0, %1, 1, 150, 0)")
                .arg(n));
    // Checks first that the database really rounded the line to 281.11. If it did not, the total
    // below would say nothing about the rounding.
    ASSERT_EQ(Convert::toDecimal(le(a.dbs.zelva(), QString("SELECT LIQUIDO FROM ENTRA2 WHERE ENTRADA = %1").arg(n))),
              Decimal::fromScaled(28111, 2));
    TCad_Entrada &t = abre();
    t.CalculaTotaisEntrada();
    // 281.11 + 150 = 431.11. Adding the unrounded values gives 431.105, which rounded half to even
    // would be 431.10, so the cent shows which way the sum was made.
    EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), QString("SELECT TOTAL FROM ENTRA1 WHERE NUMERO = %1").arg(n))),
              Decimal::fromScaled(43111, 2));
}

TEST_F(TCad_EntradaTest, EmptyStockOpensEmptyAndFindsNothing)
{
    // The table does hold an entry, but of stock 2, so the screen must find its own stock empty
    // and not just an empty table.
    entrada("2");
    TCad_Entrada &t = abre();
    EXPECT_EQ(t.NumeroAtual(), 0);
    EXPECT_TRUE(t.Entra1.isEmpty());
    // None of the four moves may fail or bring up the other stock's entry. The lowest and highest
    // numbers are then both given as 0.
    for (auto acao : {AcoesCadastro::Primeiro, AcoesCadastro::Anterior, AcoesCadastro::Proximo, AcoesCadastro::Ultimo}) {
        t.Acoes.navegacao(acao);
        EXPECT_TRUE(t.Entra1.isEmpty());
    }
    EXPECT_EQ(t.MenorNumeroEntrada(), 0);
    EXPECT_EQ(t.MaiorNumeroEntrada(), 0);
}

TEST_F(TCad_EntradaTest, NavigationStepsOverGapsOfAnySize)
{
    const qint64 e1 = entrada("1");
    saltaNumeros(450);
    // An entry of another stock stands inside the first gap, so a step that looked at numbers
    // alone would stop on it.
    entrada("2");
    const qint64 e2 = entrada("1");
    saltaNumeros(1200);
    const qint64 e3 = entrada("1");
    TCad_Entrada &t = abre();
    ASSERT_EQ(t.NumeroAtual(), e3);
    // Button2 steps back and Button3 forward, while Button1 and Button4 go to the first and the
    // last entry. Each step must reach the next entry of the same stock, whatever lies between.
    t.Button2Click();
    EXPECT_EQ(t.NumeroAtual(), e2);
    t.Button2Click();
    EXPECT_EQ(t.NumeroAtual(), e1);
    // A step past the end gives a message and leaves the screen where it is; it does not go round
    // to the other end.
    t.Button2Click();
    EXPECT_EQ(mensagens().back(), "Você já esta no Primeiro Registro");
    EXPECT_EQ(a.prompter.shown.back().kind, Prompter::Kind::Information) << "the ends are told, not warned";
    EXPECT_EQ(t.NumeroAtual(), e1);
    t.Button3Click();
    EXPECT_EQ(t.NumeroAtual(), e2);
    t.Button4Click();
    EXPECT_EQ(t.NumeroAtual(), e3);
    t.Button3Click();
    EXPECT_EQ(mensagens().back(), "Você já esta no Ultimo Registro");
    EXPECT_EQ(t.NumeroAtual(), e3);
    t.Button1Click();
    EXPECT_EQ(t.NumeroAtual(), e1);
    // Called without a number, BotaoCodigoClick asks for one, so the answer is queued first. With
    // a number it goes straight to the search.
    a.prompter.inputs = {QString::number(e2)};
    t.BotaoCodigoClick();
    EXPECT_EQ(t.NumeroAtual(), e2);
    t.BotaoCodigoClick(QString::number(e3 + 7));
    EXPECT_EQ(mensagens().back(), "Registro não Encontrado!");
    // The screen was on e2 before this search. A number that is not found leaves it on the latest
    // entry, not on the one shown before.
    EXPECT_EQ(t.NumeroAtual(), e3);
}

} // namespace

namespace {

TEST_F(TCad_EntradaTest, BlankInTheSupplierBoxTakesTheSharedSuppliersRowOrOpensTheLookup)
{
    executa(a.dbs.zelva(), "INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, CODIGO, A_CODIGO1) VALUES (0, 'LABORATORIO NORTE', 'S', 1, 1)");
    // The supplier goes in with number 0 and gets its real one from the database, so the number is
    // read back as the highest in the table.
    const int segundo = le(a.dbs.zelva(), "SELECT MAX(FORNECEDOR) FROM CADASTRO").toInt();
    TCad_Entrada &t = abre();
    QStringList pedidos;
    t.escolhe = [&](const QString &tipo) -> std::optional<QVariant> {
        pedidos << tipo;
        return QVariant(fornecedor);
    };
    t.w_CliForKeyPress();
    EXPECT_TRUE(pedidos.isEmpty()) << "nothing while browsing";
    t.Acoes.executa(AcoesCadastro::Incluir);
    Dataset &cadastro = a.dados->Cadastro();
    // With the shared supplier dataset closed there is no row to take, so the key has to open the
    // lookup.
    cadastro.close();
    t.w_CliForKeyPress();
    EXPECT_EQ(pedidos, QStringList{"Fornecedor"});
    EXPECT_EQ(campo("CLIFOR").asInteger(), fornecedor);
    cadastro.open();
    ASSERT_TRUE(cadastro.locate("FORNECEDOR", segundo));
    t.w_CliForKeyPress();
    // The lookup would have answered with the first supplier. Getting the second one shows that
    // the value came from the current row of the open shared dataset.
    EXPECT_EQ(campo("CLIFOR").asInteger(), segundo);
    EXPECT_EQ(campo("NOME").asString(), "LABORATORIO NORTE");
}

} // namespace

namespace {

TEST_F(TCad_EntradaTest, InstallationThatRequiresAPaymentFormRefusesToSaveWithoutOne)
{
    // The company's CNPJ is stored with its punctuation, while the list set below holds bare
    // digits. The two must be compared without the punctuation for the rule to apply.
    ASSERT_DB(a.dbs.fatura().executeImmediate("UPDATE EMPRESAS SET CNPJ = '12.345.678/0001-90'"));
    a.dados->Empresas().close();
    executa(a.dbs.zelva(), "INSERT INTO FORMAPAGAMENTO (INDICE, CODIGO, NOME) VALUES (1, 'BO', 'BOLETO')");
    for (const bool exigida : {false, true}) {
        SCOPED_TRACE(exigida);
        // The screen is built here by hand so that the list can be filled between the constructor
        // and FormCreate. The pass with the list left alone shows that such a save needs no
        // payment form.
        tela = std::make_unique<TCad_Entrada>(a.sgbd->TransZelva());
        if (exigida)
            tela->CnpjsFormaPagamentoObrigatoria = {"12345678000190"};
        tela->FormCreate();
        tela->FormActivate();
        EXPECT_EQ(tela->Mostra.formaPagamento, exigida);
        const int antes = entradas();
        tela->Acoes.executa(AcoesCadastro::Incluir);
        campo("CLIFOR").setValue(fornecedor);
        if (exigida) {
            EXPECT_THROW(tela->ActGravarExecute(), SilentAbort);
            EXPECT_EQ(mensagens().back(), "impossível gravar sem forma de Pagamento");
            // The refused save leaves the new header open, so the form can be filled in and the
            // same entry saved by the call below.
            campo("PAG2").setValue("BO");
        }
        tela->ActGravarExecute();
        EXPECT_EQ(entradas(), antes + 1);
    }
}

} // namespace

// Entry lines typed through the screen against real databases: product checks, price rules,
// expiry questions, guards, balance checks of a changed line and the writes after a save.

#include "EntradaAmbiente.h"

#include "base/SilentAbort.h"

namespace {

// Common ground for the line tests: a product ready to be received, and helpers that open a screen
// on a fresh entry, type a line and read balances. Lines are typed into the datasets directly,
// without a window, so the rules tested are those of TCad_Entrada.
class LinhasEntrada : public EntradaAmbiente {
protected:
    void SetUp() override
    {
        EntradaAmbiente::SetUp();
        executa(a.dbs.zelva(), "INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (1, 'CAIXA')");
        executa(a.dbs.zelva(), "UPDATE PRODUTOS SET COD_EMBALAGEM = 1, ATIVO = 'S'");
    }
    // A product with a package unit; its number.
    int novoProduto(const char *nome, const char *controlado = "N", const char *ativo = "S",
                    const char *antibiotico = "N")
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        // NUMERO goes in as 0 and RETURNING gives back the number the row was stored under, which
        // is what the tests use as product code.
        q.setSql("INSERT INTO PRODUTOS (NUMERO, A_NOME, COD_EMBALAGEM, ATIVO, CONTROLADO, ANTIBIOTICO) "
                 "VALUES (0, :N, 1, :A, :C, :B) RETURNING NUMERO");
        q.setParam("N", QString::fromUtf8(nome));
        q.setParam("A", QString::fromLatin1(ativo));
        q.setParam("C", QString::fromLatin1(controlado));
        q.setParam("B", QString::fromLatin1(antibiotico));
        const int n = q.singleValue().toInt();
        // Committed here so that the screen, which reads in transactions of its own, finds the
        // product.
        tr.commit();
        return n;
    }
    // The screen on a new entry of stock 1 of this type and date.
    TCad_Entrada &telaEm(const QString &tipo = QStringLiteral("1"), const QDate &data = QDate::currentDate())
    {
        // Each call makes another entry, so one test can go through several types without the
        // lines of one affecting the header of the next.
        const qint64 n = entrada("1", data);
        // The type is written before the screen opens, because the screen judges lines by the
        // header it has read.
        executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET TIPOENTRADA = '%1' WHERE NUMERO = %2").arg(tipo).arg(n));
        TCad_Entrada &t = abre();
        EXPECT_EQ(t.NumeroAtual(), n);
        if (!t.Entra2.active())
            t.Entra2.open();
        return t;
    }
    // A line typed by the user: product, quantity, factor and package price, then saved.
    void digita(TCad_Entrada &t, int prod, double quantidade, int fator, double preco)
    {
        // The order matters: the package price comes last, when factor and quantity are known, so
        // that unit price and total are worked out from all three. For example 3 packages of 12 at
        // 12.00 give 1.0000 per unit and 36.00. A refusal leaves as an exception and the line
        // stays in edit for the caller to cancel.
        t.Entra2.append();
        t.Entra2.fieldByName("NUMERO").setValue(prod);
        t.Entra2.fieldByName("FATOR").setValue(fator);
        t.Entra2.fieldByName("QUANTIDADE").setValue(quantidade);
        t.Entra2.fieldByName("PRECOCOMPRA").setValue(preco);
        t.Entra2.post();
    }
    // Sums the stock rows of a product. A product that never moved has none, and COALESCE makes
    // that 0.
    Decimal saldo(int prod, int estoque = 1)
    {
        return Convert::toDecimal(le(a.dbs.zelva(), QString("SELECT COALESCE(SUM(SALDO), 0) FROM PRODSTOK WHERE PRODUTO = %1 AND STOK = %2")
                                         .arg(prod)
                                         .arg(estoque)));
    }
    // Reads from the screen opened last, not from a reference the test may hold.
    Decimal dec(const char *campo) { return tela->Entra2.fieldByName(QString::fromLatin1(campo)).asDecimal(); }
};

// The expected results are texts with a fixed number of decimals, 4 for the unit price and 2 for
// the total, so they are compared digit by digit with no floating-point tolerance.
struct CasoPreco {
    const char *nome;
    double quantidade;
    int fator;
    double preco;
    const char *unitario;
    const char *total;
};

class RegrasDePreco : public LinhasEntrada, public ::testing::WithParamInterface<CasoPreco> {};

TEST_P(RegrasDePreco, PackagePriceGivesUnitPriceAndTotal)
{
    const CasoPreco c = GetParam();
    TCad_Entrada &t = telaEm();
    digita(t, produto, c.quantidade, c.fator, c.preco);
    // No WHERE is needed because each case stores a single line in the entry table. The database
    // makes the text, so the check sees the value as stored.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(UNITARIO AS VARCHAR(30)) FROM ENTRA2").toString(), QString::fromLatin1(c.unitario));
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(CAST(LIQUIDO AS NUMERIC(18,2)) AS VARCHAR(30)) FROM ENTRA2").toString(),
              QString::fromLatin1(c.total));
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CAST(CAST(TOTAL AS NUMERIC(18,2)) AS VARCHAR(30)) FROM ENTRA1 WHERE NUMERO = %1").arg(t.NumeroAtual()))
                  .toString(),
              QString::fromLatin1(c.total))
        << "the header total follows the saved line";
}

// In terco the unit price is 10 / 3 = 3.3333, yet the total is 10.00 and not 3 x 3.3333 = 9.9999:
// the total comes from quantity x package price and not from the rounded unit price. In centavos,
// 1401 x 0.01 must be exactly 14.01.
INSTANTIATE_TEST_SUITE_P(Casos, RegrasDePreco,
                         ::testing::Values(CasoPreco{"caixa_de_12", 3, 12, 12.00, "1.0000", "36.00"},
                                           CasoPreco{"uma_caixa", 1, 12, 12.00, "1.0000", "12.00"},
                                           CasoPreco{"centavos", 1401, 1, 0.01, "0.0100", "14.01"},
                                           CasoPreco{"terco", 1, 3, 10.00, "3.3333", "10.00"}),
                         [](const auto &i) { return std::string(i.param.nome); });

// Covers the opposite direction of the package price rules: a unit price typed while the package
// price is 0 fills in the package price.
TEST_F(LinhasEntrada, UnitPriceAndFactorRulesWithoutPackagePrice)
{
    TCad_Entrada &t = telaEm();
    t.Entra2.append();
    t.Entra2.fieldByName("NUMERO").setValue(produto);
    t.Entra2.fieldByName("QUANTIDADE").setValue(2);
    t.Entra2.fieldByName("FATOR").setValue(5);
    // An explicit 0 means that no package price was given, which lets the unit price typed next
    // decide.
    t.Entra2.fieldByName("PRECOCOMPRA").setValue(0);
    t.Entra2.fieldByName("UNITARIO").setValue(1.5);
    EXPECT_EQ(dec("PRECOCOMPRA"), Decimal::fromScaled(75, 1)) << "package price := factor x unit price";
    EXPECT_EQ(dec("UNITARIO"), Decimal::fromScaled(15, 1));
    // 2 packages x 7.5 = 15, where 7.5 is the factor 5 x 1.5.
    EXPECT_EQ(dec("LIQUIDO"), Decimal(15));

    // Back to no package price, and the total is read after that, so that the factor change alone
    // is measured.
    t.Entra2.fieldByName("PRECOCOMPRA").setValue(0);
    const Decimal antes = dec("LIQUIDO");
    t.Entra2.fieldByName("FATOR").setValue(10);
    EXPECT_EQ(dec("UNITARIO"), Decimal::fromScaled(15, 1)) << "a factor change keeps the unit price without a package price";
    EXPECT_EQ(dec("LIQUIDO"), antes);

    // The fifth decimal does not survive saving: 1.23456 is stored as 1.2346, rounded and not cut.
    t.Entra2.fieldByName("UNITARIO").setValue(1.23456);
    t.Entra2.post();
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(UNITARIO AS VARCHAR(30)) FROM ENTRA2").toString(), "1.2346");
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT MOVSTOK FROM ENTRA2").toString().trimmed(), "1");
}

// The three refusals come when the code is set, not when the line is posted. Each message is
// checked whole, as it carries the product's number and name.
TEST_F(LinhasEntrada, ProductChecks)
{
    const int inativo = novoProduto("INATIVO", "N", "N");
    const int bloqueado = novoProduto("BLOQUEADO");
    // This product is active, but its row for stock 1 has MOVIMENTO 'N', which blocks it in that
    // stock only.
    executa(a.dbs.zelva(), QString("INSERT INTO PRODSTOK (PRODUTO, STOK, ATIVO, MOVIMENTO) VALUES (%1, 1, 'S', 'N')").arg(bloqueado));
    TCad_Entrada &t = telaEm();
    struct Caso {
        QString codigo;
        QString mensagem;
    };
    const Caso casos[] = {
        {"999999", "Produto não Cadastrado!\rCodigo:999999"},
        {QString::number(inativo), "Produto: " + QString::number(inativo)
                                       + " - INATIVO encontra-se desativado.\rDúvidas, entre em contato com o setor\rdo Estoque"},
        {QString::number(bloqueado),
         "Produto: " + QString::number(bloqueado)
             + " - BLOQUEADO encontra-se com restrição a movimentação\rno estoque atual. Dúvidas, entre em contato com o "
               "setor\rdo Estoque"},
    };
    // A valid product is put in first, so that each refusal has a previous code to fall back on.
    t.Entra2.append();
    t.Entra2.fieldByName("NUMERO").setValue(produto);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo.toStdString());
        EXPECT_THROW(t.Entra2.fieldByName("NUMERO").setValue(c.codigo), SilentAbort);
        EXPECT_EQ(mensagens().back(), c.mensagem);
        EXPECT_EQ(t.Entra2.fieldByName("NUMERO").asInteger(), produto) << "a refused code keeps the previous one";
    }
    // With this flag set, the product just refused for its stock restriction is accepted, and its
    // name is filled in as for any other.
    t.Linhas.RestritosAceitos = true;
    t.Entra2.fieldByName("NUMERO").setValue(bloqueado);
    EXPECT_EQ(t.Entra2.fieldByName("A_NOME").asString(), "BLOQUEADO");
    t.Entra2.cancel();
}

// With the parameter on, a line with no batch or expiry typed is refused if the product is
// controlled or an antibiotic, but only on type 1. Types 3 and 9 take the same controlled product.
TEST_F(LinhasEntrada, BatchRequiredForControlledOrAntibioticExceptTransferAndAdjustment)
{
    parametroEmpresa("Lote/ValidadeObrigControlado", "S");
    const int controlado = novoProduto("MORFINA", "S");
    const int antibiotico = novoProduto("AMOXICILINA", "N", "S", "S");
    struct Caso {
        const char *tipo;
        int prod;
        bool exige;
    };
    for (const Caso c : {Caso{"1", controlado, true}, Caso{"1", antibiotico, true}, Caso{"1", produto, false},
                         Caso{"3", controlado, false}, Caso{"9", controlado, false}}) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.prod));
        TCad_Entrada &t = telaEm(QString::fromLatin1(c.tipo));
        t.Entra2.append();
        t.Entra2.fieldByName("NUMERO").setValue(c.prod);
        // A price is given so that the missing batch data is the only thing left to object to.
        t.Entra2.fieldByName("PRECOCOMPRA").setValue(1);
        // Only the fact of a refusal is checked, not its exception type or message.
        if (c.exige)
            EXPECT_ANY_THROW(t.Entra2.post());
        else
            EXPECT_NO_THROW(t.Entra2.post());
        // A refused line is still being edited. It is dropped before the next case opens another
        // screen.
        if (t.Entra2.isEditing())
            t.Entra2.cancel();
    }
}

// Tries both edges of each range: yesterday counts as expired, today up to 60 days ahead as close
// to expiry, and from 61 days on nothing is asked.
TEST_F(LinhasEntrada, ExpiryQuestions)
{
    const QString vencida = "Produto com validade vencida! Gostaria realmente de prosseguir com a entrada do item?";
    const QString proxima =
        "Produto com data de validade próximo do vencimento! Gostaria realmente de prosseguir com a entrada do item?";
    struct Caso {
        int dias;
        QString pergunta;
    };
    TCad_Entrada &t = telaEm();
    t.Entra2.append();
    for (const Caso &c : {Caso{-1, vencida}, Caso{0, proxima}, Caso{60, proxima}, Caso{61, {}}}) {
        SCOPED_TRACE(c.dias);
        a.prompter.shown.clear();
        // Answering No first shows that the question can refuse the date. In the 61-day case the
        // answer stays unused, since no question may appear.
        a.prompter.answers = {Prompter::mrNo};
        const QDate d = QDate::currentDate().addDays(c.dias);
        if (c.pergunta.isEmpty()) {
            t.Entra2.fieldByName("VALIDADE").setValue(d);
            EXPECT_TRUE(a.prompter.shown.empty());
            EXPECT_EQ(t.Entra2.fieldByName("VALIDADE").asDate(), d);
            continue;
        }
        EXPECT_THROW(t.Entra2.fieldByName("VALIDADE").setValue(d), SilentAbort) << "No refuses the date";
        EXPECT_EQ(mensagens(), QStringList{c.pergunta});
        // The refused date was not kept, so setting it again asks again, and Yes stores it.
        a.prompter.answers = {Prompter::mrYes};
        t.Entra2.fieldByName("VALIDADE").setValue(d);
        EXPECT_EQ(t.Entra2.fieldByName("VALIDADE").asDate(), d);
    }
    t.Entra2.cancel();
}

// Several reasons to refuse are present together, and the message must be the one about the lock.
TEST_F(LinhasEntrada, LockedEntryRefusesLineChangesFirstEvenForUserOne)
{
    TCad_Entrada &t = telaEm();
    digita(t, produto, 2, 1, 3);
    // Written behind the screen's back, and so only known to it after it is opened again below.
    executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET TRAVA = 'S' WHERE NUMERO = %1").arg(t.NumeroAtual()));
    // A minimum date after the entry's would refuse too: the lock must be what is told.
    executa(a.dbs.zelva(), "UPDATE ENTRA1 SET DATA = DATA - 30");
    // The minimum date becomes 10 days ago while the entry is now 30 days old, which makes the
    // date a second valid reason to refuse.
    ASSERT_DB(a.dbs.fatura().executeImmediate("UPDATE EMPRESAS SET DATASTOKENTRADA = CURRENT_DATE - 10"));
    abre();
    tela->Entra2.first();
    // The list is compared whole after this, so a second message following the one about the lock
    // would fail the test.
    a.prompter.shown.clear();
    EXPECT_THROW(tela->Entra2.edit(), SilentAbort);
    EXPECT_EQ(mensagens(), QStringList{"Entrada encontra-se travada. Impossível alteração."})
        << "the lock is told before anything else";
    EXPECT_THROW(tela->Entra2.remove(), SilentAbort);
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2").toInt(), 1);
}

// The same line without a price is posted under different types and parameters.
// checarValorZeradoEntrada refuses it for types 1 and 2 only; type 3 has its own parameter,
// checaValorTransEntrada, and its own text. Without a parameter it is accepted.
TEST_F(LinhasEntrada, ZeroPriceRefusalsByTypeAndParameter)
{
    const QString compra =
        "Não é permitido realizar entrada do produto, com o tipo compra, ou emprestimo\rProduto : %1 DIPIRONA 500 MG\rcom "
        "valor unitário zero";
    const QString transf = "Não é permitido realizar entrada do produto\rProduto : %1 DIPIRONA 500 MG\rcom valor unitário zero";
    struct Caso {
        const char *tipo;
        const char *parametro;
        QString mensagem;
    };
    const Caso casos[] = {
        {"1", "", {}},
        {"1", "checarValorZeradoEntrada", compra},
        {"2", "checarValorZeradoEntrada", compra},
        {"6", "checarValorZeradoEntrada", {}},
        {"3", "checarValorZeradoEntrada", {}},
        {"3", "checaValorTransEntrada", transf},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + c.parametro);
        // Both lists are emptied together so that a parameter set by one case is not still on in
        // the next.
        a.ctx.VetorConfig.clear();
        a.ctx.VetorConfigVal.clear();
        if (*c.parametro)
            parametroEmpresa(QString::fromLatin1(c.parametro), "S");
        TCad_Entrada &t = telaEm(QString::fromLatin1(c.tipo));
        // Lines accepted in earlier cases stay in the table, so the check is for one more and not
        // for a fixed count.
        const int antes = le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2").toInt();
        t.Entra2.append();
        // No price is typed after the product, so the unit price stays zero, which is what the
        // case needs.
        t.Entra2.fieldByName("NUMERO").setValue(produto);
        if (c.mensagem.isEmpty()) {
            t.Entra2.post();
            EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2").toInt(), antes + 1);
        } else {
            EXPECT_THROW(t.Entra2.post(), SilentAbort);
            EXPECT_EQ(mensagens().back(), c.mensagem.arg(produto));
            t.Entra2.cancel();
        }
    }
}

// No entry type receives a negative quantity: typed, it is refused and the line keeps the old one.
TEST_F(LinhasEntrada, NegativeQuantityIsRefusedOnEveryEntryType)
{
    for (const char *tipo : {"1", "2", "3", "6", "9"}) {
        SCOPED_TRACE(tipo);
        TCad_Entrada &t = telaEm(QString::fromLatin1(tipo));
        const int antes = le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2").toInt();
        t.Entra2.append();
        t.Entra2.fieldByName("NUMERO").setValue(produto);
        t.Entra2.fieldByName("PRECOCOMPRA").setValue(2.5);
        // A good quantity comes first, to see that the refusal of -5 restores 3 and not 0 or an
        // empty field.
        t.Entra2.fieldByName("QUANTIDADE").setValue(3);
        EXPECT_THROW(t.Entra2.fieldByName("QUANTIDADE").setValue(-5), SilentAbort);
        EXPECT_EQ(mensagens().back(), "A quantidade não pode ser negativa.");
        EXPECT_EQ(t.Entra2.fieldByName("QUANTIDADE").asDecimal(), Decimal(3)) << "the typed value is refused";
        // The line can still be posted after the refusal, with the 3 that was kept.
        t.Entra2.post();
        EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2").toInt(), antes + 1);
        EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2 WHERE QUANTIDADE < 0").toInt(), 0);
    }
}

// A line changed while the header is being typed: the header shows the new totals at once, the
// first instalment proposes them, and saving the header keeps them.
TEST_F(LinhasEntrada, HeaderBeingTypedFollowsTheLinesTotal)
{
    // Header and line are in edit at the same time here. Saving a line updates the stored totals,
    // and the open header must take them in without losing what was typed or leaving edit.
    TCad_Entrada &t = telaEm(QStringLiteral("6"));
    t.Entra1.edit();
    t.Entra1.fieldByName("NUMERONF").setValue("4521");
    // Gives a total of 2 x 10 = 20 first. The change to 3 packages must then raise it to 30, so a
    // header updated only once would be caught.
    digita(t, produto, 2, 1, 10);
    t.Entra2.edit();
    t.Entra2.fieldByName("QUANTIDADE").setValue(3);
    t.Entra2.post();
    EXPECT_EQ(t.Entra1.fieldByName("TOTAL").asDecimal(), Decimal(30));
    EXPECT_EQ(t.Entra1.fieldByName("LIQUIDO").asDecimal(), Decimal(30));
    // Checked before it is dereferenced, as the method may have no value to propose.
    ASSERT_TRUE(t.ValorNovaParcela().has_value());
    EXPECT_EQ(*t.ValorNovaParcela(), Decimal(30));
    // Following the totals must not have posted or cancelled the header on its own.
    ASSERT_TRUE(t.Entra1.isEditing());
    // The danger is a header that writes back the totals it held when the edit began, so the
    // stored value is read again after this.
    t.Entra1.post();
    EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), QStringLiteral("SELECT TOTAL FROM ENTRA1 WHERE NUMERO = %1").arg(t.NumeroAtual()))),
              Decimal(30));
}

// While a TotaisAdiados object lives, saved lines do not update the entry's total. conclui() works
// it out, and with nested objects only the outermost one does so.
TEST_F(LinhasEntrada, DeferredTotalsAreWorkedOutOnceWhenTheBatchEnds)
{
    TCad_Entrada &t = telaEm(QStringLiteral("6"));
    const QString total = QStringLiteral("SELECT TOTAL FROM ENTRA1 WHERE NUMERO = %1").arg(t.NumeroAtual());
    {
        TCad_Entrada::TotaisAdiados fora(t);
        {
            TCad_Entrada::TotaisAdiados dentro(t);
            digita(t, produto, 2, 1, 10);
            // Ending the inner batch must not sum anything yet, because the outer one is still
            // open. The total read below is therefore still 0 with both lines stored.
            dentro.conclui();
        }
        digita(t, produto, 1, 1, 5);
        EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), total)), Decimal());
        // Now everything is summed at once: 2 x 10 + 1 x 5 = 25, in the database and in the header
        // on the screen.
        fora.conclui();
    }
    EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), total)), Decimal(25));
    EXPECT_EQ(t.Entra1.fieldByName("TOTAL").asDecimal(), Decimal(25));

    // A batch given up keeps nothing pending: the next line sums every line as usual.
    {
        // This object is destroyed without conclui(). The line of 7 is stored, but the total stays
        // at 25.
        TCad_Entrada::TotaisAdiados adiados(t);
        digita(t, produto, 1, 1, 7);
    }
    EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), total)), Decimal(25));
    // The total is summed again from every line and not raised by the new one: 25 + 7 + 3 = 35,
    // where adding 3 alone would give 28.
    digita(t, produto, 1, 1, 3);
    EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), total)), Decimal(35));
}

// Each case receives 10 units, takes some out and then lowers the received quantity. The decision
// depends on what is left against what the change takes away.
struct CasoSaldo {
    const char *nome;
    int saidaUnidades; // leaves 10 - this in stock
    double novaQuantidade;
    bool recusa;
};

class SaldoDaLinhaAlterada : public LinhasEntrada, public ::testing::WithParamInterface<CasoSaldo> {};

TEST_P(SaldoDaLinhaAlterada, LoweredQuantityWeighsTheStockBalance)
{
    const CasoSaldo c = GetParam();
    // Without this setting at N, the balance would not be the reason for a refusal.
    a.ctx.AceitaSaldoNegativo = "N";
    TCad_Entrada &t = telaEm();
    digita(t, produto, 10, 1, 2);
    // Units leave after they were received, so the line can no longer be lowered freely.
    saida(QDate::currentDate(), c.saidaUnidades, QString(), QDate());
    t.Entra2.first();
    t.Entra2.edit();
    t.Entra2.fieldByName("QUANTIDADE").setValue(c.novaQuantidade);
    if (c.recusa) {
        EXPECT_THROW(t.Entra2.post(), SilentAbort);
        EXPECT_EQ(mensagens().back(),
                  "Nenhum usuário está autorizado a Excluir uma Entrada\rque deixará o saldo negativo\rProduto: DIPIRONA 500 MG");
        t.Entra2.cancel();
    } else {
        t.Entra2.post();
    }
    // Refused, the stock is what the output left. Accepted, the old quantity is taken off and the
    // new one added: with 4 out and 4 typed, 6 - 10 + 4 = 0.
    EXPECT_EQ(saldo(produto), c.recusa ? Decimal(10 - c.saidaUnidades)
                                       : Decimal(10 - c.saidaUnidades) - Decimal(10) + Decimal::fromDouble(c.novaQuantidade));
}

// A balance of exactly 0 is accepted and anything below is not, fractions included. With 5 left,
// changing 10 to 4 would give -1 and to 4.5 would give -0.5, both refused, while 5.5 leaves 0.5.
INSTANTIATE_TEST_SUITE_P(Casos, SaldoDaLinhaAlterada,
                         ::testing::Values(CasoSaldo{"saldo5_recusa", 5, 4, true}, CasoSaldo{"saldo6_aceita", 4, 4, false},
                                           CasoSaldo{"fracao_recusa", 5, 4.5, true},
                                           CasoSaldo{"fracao_aceita", 5, 5.5, false}),
                         [](const auto &i) { return std::string(i.param.nome); });

// Changing the product of a saved line acts on two balances: the old product loses the whole old
// quantity and the new one gains the new quantity. The check for a negative stock must look at the
// product that loses.
TEST_F(LinhasEntrada, ChangingTheProductMovesBothBalancesAndWeighsTheOldOne)
{
    a.ctx.AceitaSaldoNegativo = "N";
    const int outro = novoProduto("PARACETAMOL");
    TCad_Entrada &t = telaEm();
    digita(t, produto, 10, 1, 2);
    t.Entra2.first();
    t.Entra2.edit();
    t.Entra2.fieldByName("NUMERO").setValue(outro);
    t.Entra2.fieldByName("QUANTIDADE").setValue(12);
    t.Entra2.post();
    EXPECT_EQ(saldo(produto), Decimal(0));
    EXPECT_EQ(saldo(outro), Decimal(12));

    // The old product already gave 3 of its 12 units away: it cannot lose the line.
    saida(QDate::currentDate(), 0);
    // The output was recorded for the fixture's product with 0 units, and this turns it into 3
    // units of the other one. There is no WHERE, so it relies on being the only output stored. The
    // balance follows: 12 - 3 = 9.
    executa(a.dbs.zelva(), QString("UPDATE SAIDA2 SET CODIGOMM = %1, QUANTIDADE = 3").arg(outro));
    EXPECT_EQ(saldo(outro), Decimal(9));
    t.Entra2.first();
    t.Entra2.edit();
    t.Entra2.fieldByName("NUMERO").setValue(produto);
    t.Entra2.fieldByName("QUANTIDADE").setValue(1);
    // Moving the line away would take 12 from a balance of 9, leaving -3. The message names
    // PARACETAMOL, the product losing units, and not the one just typed.
    EXPECT_THROW(t.Entra2.post(), SilentAbort);
    EXPECT_EQ(mensagens().back(),
              "Nenhum usuário está autorizado a Excluir uma Entrada\rque deixará o saldo negativo\rProduto: PARACETAMOL");
    t.Entra2.cancel();
    // Both balances are read again to see that neither half of the move was written.
    EXPECT_EQ(saldo(outro), Decimal(9));
    EXPECT_EQ(saldo(produto), Decimal(0));
}

// Last purchase data is kept in two places with different rules. The product takes it only from
// purchases, and not from one older than what it has; the stock row takes it from any entry type.
TEST_F(LinhasEntrada, LastPurchaseOfProductAndStockRow)
{
    const QDate hoje = QDate::currentDate();
    // Sets a purchase at 9 from five days ago. The entry made next is ten days old, so it comes
    // later in the test but earlier by date.
    executa(a.dbs.zelva(), QString("UPDATE PRODUTOS SET DATAULTCOMPRA = '%1', PRECOULTCOMPRA = 9, ULTCOMPRA = 9")
                .arg(hoje.addDays(-5).toString("yyyy-MM-dd")));
    TCad_Entrada &t = telaEm("1", hoje.addDays(-10));
    digita(t, produto, 1, 1, 2.5);
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(CAST(PRECOULTCOMPRA AS NUMERIC(18,2)) AS VARCHAR(30)) FROM PRODUTOS").toString(), "9.00")
        << "an older purchase leaves the product's last purchase";
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(CAST(PRECOULTCOMPRA AS NUMERIC(18,2)) AS VARCHAR(30)) FROM PRODSTOK WHERE STOK = 1").toString(), "2.50");
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(DATAULTCOMPRA AS DATE) FROM PRODSTOK WHERE STOK = 1").toDate(), hoje.addDays(-10));

    // Today's date would win over five days ago, so if the product still shows 9.00 it is because
    // of type 6.
    TCad_Entrada &n = telaEm("6", hoje);
    digita(n, produto, 1, 1, 4);
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(CAST(PRECOULTCOMPRA AS NUMERIC(18,2)) AS VARCHAR(30)) FROM PRODUTOS").toString(), "9.00") << "not a purchase";
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(CAST(PRECOULTCOMPRA AS NUMERIC(18,2)) AS VARCHAR(30)) FROM PRODSTOK WHERE STOK = 1").toString(), "4.00")
        << "the stock row takes any entry type";

    // A product with no earlier purchase, so that deleting its line leaves nothing to fall back
    // on: the date becomes null and the price 0.
    const int novo = novoProduto("SORO");
    TCad_Entrada &c = telaEm("1", hoje);
    digita(c, novo, 1, 1, 7);
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CAST(CAST(PRECOULTCOMPRA AS NUMERIC(18,2)) AS VARCHAR(30)) FROM PRODUTOS WHERE NUMERO = %1").arg(novo))
                  .toString(),
              "7.00");
    c.Entra2.first();
    c.Entra2.remove();
    EXPECT_TRUE(le(a.dbs.zelva(), QString("SELECT DATAULTCOMPRA FROM PRODUTOS WHERE NUMERO = %1").arg(novo)).isNull())
        << "deleting the only purchase clears the last purchase";
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CAST(PRECOULTCOMPRA AS INTEGER) FROM PRODUTOS WHERE NUMERO = %1").arg(novo)).toInt(), 0);
}

// One controlled line is added, changed and deleted, and must leave one log row for each step,
// while a line of a product that is not controlled leaves none.
TEST_F(LinhasEntrada, SanitaryLogForControlledLinesOnly)
{
    parametroEmpresa("LOGSANITARIA", "S");
    const int controlado = novoProduto("MORFINA", "S");
    TCad_Entrada &t = telaEm();
    digita(t, produto, 1, 1, 1);
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM LOGMOVIMENTACAO").toInt(), 0);
    // 2 packages with factor 10. The log counts units, so this appears as 20, and the later change
    // to 3 packages as 30.
    digita(t, controlado, 2, 10, 5);
    // The controlled line was added after the other one, so it is the last record.
    t.Entra2.last();
    t.Entra2.edit();
    t.Entra2.fieldByName("QUANTIDADE").setValue(3);
    t.Entra2.post();
    t.Entra2.last();
    t.Entra2.remove();
    Transaction tr(a.dbs.zelva());
    Query q(tr);
    q.setSql("SELECT STATUS, TIPO, PRODUTOORIGEM, QUANTIDADEORIGEM, PRODUTODESTINO, QUANTIDADEDESTINO, STOK, CHAVE "
             "FROM LOGMOVIMENTACAO ORDER BY INDICE");
    QStringList linhas;
    QSet<int> chaves;
    for (q.open(); !q.eof(); q.next()) {
        // Null columns become empty texts, which is how the missing origin of a row shows in the
        // joined string.
        linhas << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                              q.value(4).toString(), q.value(5).toString(), q.value(6).toString()}
                      .join(u'|');
        chaves.insert(q.value(7).toInt());
    }
    const QString p = QString::number(controlado);
    // The columns are status, type, origin product and quantity, destination product and quantity,
    // stock. Only the change has an origin, 20 going to 30. The insertion and the deletion carry
    // their quantity as destination.
    EXPECT_EQ(linhas, (QStringList{"I|E|||" + p + "|20|1", "A|E|" + p + "|20|" + p + "|30|1", "D|E|||" + p + "|30|1"}));
    // CHAVE is collected in a set, so a single element after three rows means that they all share
    // it.
    EXPECT_EQ(chaves.size(), 1) << "every row names the same line";
}

// The sanitary log is the last write a saved or deleted line brings; when the database refuses
// it, the line, its balance and the product's last purchase are not committed either, so no
// other workstation ever sees half a line, and the typed line stays to be corrected.
TEST_F(LinhasEntrada, ALineIsCommittedWithTheWritesAfterItOrNotAtAll)
{
    parametroEmpresa("LOGSANITARIA", "S");
    const int aceito = novoProduto("MORFINA", "S");
    const int recusado = novoProduto("FENTANIL", "S");
    // Makes the log itself fail, in two ways: for any row whose destination is this product and
    // for any deletion. IS DISTINCT FROM gives a definite answer for a null product too, so other
    // rows pass.
    executa(a.dbs.zelva(), QString("ALTER TABLE LOGMOVIMENTACAO ADD CONSTRAINT LOG_RECUSA "
                    "CHECK (PRODUTODESTINO IS DISTINCT FROM %1 AND STATUS <> 'D')")
                .arg(recusado));
    TCad_Entrada &t = telaEm();
    // An accepted line first, which shows that the log works for insertions and leaves something
    // to delete below.
    digita(t, aceito, 2, 10, 5);
    ASSERT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2").toInt(), 1);
    ASSERT_EQ(saldo(aceito), Decimal(20));

    // The log row is refused after the line, the balance and the last purchase were written in the
    // same transaction, so all of them must be undone.
    EXPECT_ANY_THROW(digita(t, recusado, 3, 1, 7));
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2").toInt(), 1);
    EXPECT_EQ(saldo(recusado), Decimal());
    EXPECT_TRUE(le(a.dbs.zelva(), QString("SELECT PRECOULTCOMPRA FROM PRODUTOS WHERE NUMERO = %1").arg(recusado)).isNull());
    // Insert and not Edit: the line was never stored, so saving it again after a correction has to
    // insert it.
    EXPECT_EQ(t.Entra2.state(), Dataset::State::Insert) << "the line stays typed";
    EXPECT_EQ(t.Entra2.fieldByName("NUMERO").asInteger(), recusado);
    t.Entra2.cancel();

    t.Entra2.first();
    // This time the refusal is for status D. The grid had already dropped the record and must get
    // it back.
    EXPECT_ANY_THROW(t.Entra2.remove());
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2").toInt(), 1);
    EXPECT_EQ(saldo(aceito), Decimal(20));
    EXPECT_EQ(t.Entra2.recordCount(), 1) << "the deleted line is back on the grid";

    // Answers the confirmation so that the deletion goes ahead. Deleting the entry deletes its
    // lines too, which brings the same refused log row, and header, line and stock must all
    // remain.
    a.prompter.answers = {Prompter::mrOk};
    EXPECT_ANY_THROW(t.ExcluirClick());
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1").toInt(), 1) << "a failed deletion leaves the entry whole";
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2").toInt(), 1);
    EXPECT_EQ(saldo(aceito), Decimal(20));
}

TEST_F(LinhasEntrada, PublicCodeLookupIsBoundAndAMissOfChangesNothing)
{
    const int outro = novoProduto("SORO FISIOLOGICO");
    executa(a.dbs.zelva(), QString("UPDATE PRODUTOS SET CODPUBLICO = '123' WHERE NUMERO = %1").arg(outro));
    TCad_Entrada &t = telaEm();
    digita(t, produto, 1, 1, 1);
    t.Entra2.first();
    // The quotes are part of the code being looked for, because the text is bound as a parameter.
    // It matches no product, the same as the unknown 999.
    EXPECT_FALSE(t.Linhas.BuscaCodPublico("' or ''='"));
    EXPECT_FALSE(t.Linhas.BuscaCodPublico("999"));
    // A miss must not even put the line in edit, since the user would then have a change to cancel
    // that was never made.
    EXPECT_FALSE(t.Entra2.isEditing());
    EXPECT_EQ(t.Entra2.fieldByName("NUMERO").asInteger(), produto);
    // A hit opens the line for editing and sets the product, but does not save it, which is why
    // the test cancels at the end.
    EXPECT_TRUE(t.Linhas.BuscaCodPublico("123"));
    EXPECT_EQ(t.Entra2.fieldByName("NUMERO").asInteger(), outro);
    t.Entra2.cancel();
}

// With conferencia on, goods are counted into CONFERIDO and GerarEstoqueClick then copies the
// count to the quantity, only where the quantity is still 0.
TEST_F(LinhasEntrada, ConferenceFillsOnlyEmptyQuantities)
{
    parametroEmpresa("conferencia", "S");
    TCad_Entrada &t = telaEm();
    t.Entra2.append();
    EXPECT_EQ(t.Entra2.fieldByName("QUANTIDADE").asInteger(), 0) << "a counted line starts at 0";
    t.Entra2.fieldByName("NUMERO").setValue(produto);
    t.Entra2.fieldByName("PRECOCOMPRA").setValue(1);
    // The quantity stays at the 0 it started with, so this count of 7 is the one that must be
    // taken over.
    t.Entra2.fieldByName("CONFERIDO").setValue(7);
    t.Entra2.post();
    // This line has a quantity of 2 and is later counted as 5. The count must not replace a
    // quantity already there.
    digita(t, produto, 2, 1, 1);
    t.Entra2.last();
    t.Entra2.edit();
    t.Entra2.fieldByName("CONFERIDO").setValue(5);
    t.Entra2.post();
    t.Linhas.GerarEstoqueClick();
    // Ordered by SEQUENCIA so that the text is stable: 7 filled in from the count, 2 left as it
    // was.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT LIST(CAST(QUANTIDADE AS INTEGER), ',') FROM (SELECT QUANTIDADE FROM ENTRA2 ORDER BY SEQUENCIA)")
                  .toString(),
              "7,2");
}

} // namespace

namespace {

// Deleting the line would take back all 10 units when 6 have already gone out, leaving 4 - 10 =
// -6. The text differs from the one given when a line is changed.
TEST_F(LinhasEntrada, DeletingALineThatLeavesTheStockNegativeIsRefused)
{
    a.ctx.AceitaSaldoNegativo = "N";
    // Received the day before the output, so that the units are in stock by date when they leave.
    TCad_Entrada &t = telaEm("1", QDate::currentDate().addDays(-1));
    digita(t, produto, 10, 1, 2);
    saida(QDate::currentDate(), 6, QString(), QDate());
    t.Entra2.first();
    EXPECT_THROW(t.Entra2.remove(), SilentAbort);
    EXPECT_EQ(mensagens().back(),
              "Não é possivel a Exclusão do Item de Entrada do Estoque\rpois o mesmo ira deixar o estoque negativo");
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2").toInt(), 1);
    // The 4 units left after the output are still there, so the deletion was stopped before it
    // touched the balance.
    EXPECT_EQ(saldo(produto), Decimal(4));
}

// With this parameter on, an entry of type 3 takes no line by hand. The refusal comes at append,
// before anything can be typed, and the dataset must not be left in insert.
TEST_F(LinhasEntrada, TransferDoneByTheDatabaseTakesNoTypedLine)
{
    parametroEmpresa("TransfPeloBancoDados", "S");
    TCad_Entrada &t = telaEm("3");
    EXPECT_THROW(t.Entra2.append(), SilentAbort);
    EXPECT_EQ(mensagens().back(), "impossível incluir produto,\rTransferência já realizada.");
    EXPECT_FALSE(t.Entra2.isEditing());
}

} // namespace

// The return note: what a new note gets, the save and its request link, the header's rules and
// the line rules with their consumption checks.

#include "AmbienteDevolucao.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"

namespace {

// Two refusals of the same check: this one when nothing is left to return, the next when something
// is left but less than the quantity typed. They are compared whole, with \r as the line break of
// the box.
const QString kSaldoZero = QStringLiteral("Não pode devolver. O Saldo Saida-Devolucao=0");
const QString kSuperiorPaciente =
    QStringLiteral("Não pode aceitar devolução em quantidade superior a dispensada\rpara o Paciente");

} // namespace

// Most rules here run inside the field setters: giving DEV1 or DEV2 a value checks it at once, and
// a refusal shows a box and throws SilentAbort. Tests therefore expect the throw first and then
// read the last text of the prompter. notaSalva provides the stored header, and lines go in
// through IncluiLinha or field by field after DEV2.append. The cost centre's quantity check runs
// unless checasaidacc is N, so tests about other rules put it to N before opening a note without
// an attendance.
class TCad_DevolveTest : public AmbienteDevolucao {
protected:
    // A saved note for `atend` (0: a cost-centre note of `cc`), of type `tipo`.
    TCad_Devolve &notaSalva(qint64 atend, qint64 cc = 8, const QString &tipo = QStringLiteral("1"))
    {
        // Parameters and ini values that a test needs must be written before this point, or be
        // read again with LeConfiguracao.
        TCad_Devolve &n = abre();
        n.Incluir();
        n.DEV1.fieldByName("CCUSTO").setValue(cc);
        if (atend)
            n.DEV1.fieldByName("CODIGOINT").setValue(atend);
        n.DEV1.fieldByName("TIPODEV").setValue(tipo);
        // Saved before it is returned, so that the lines a test adds have a stored note to belong
        // to.
        n.Gravar();
        return n;
    }
};

TEST_F(TCad_DevolveTest, NewNoteTakesItsDefaultsAndIsFoundAgainByTheKeyTheDatabaseGave)
{
    TCad_Devolve &n = abre();
    n.Incluir();
    Dataset &c = n.DEV1;
    // Before the save NUMERO is just the number expected next; another workstation can still take
    // it, as the rest of the test shows.
    EXPECT_EQ(c.fieldByName("NUMERO").asLargeInt(), n.NumeroEsperado());
    EXPECT_EQ(c.fieldByName("DATA").asDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    // HORA holds a time alone, and 30/12/1899 is the zero day of the Delphi date type, so the date
    // part must be exactly that.
    EXPECT_EQ(c.fieldByName("HORA").asDateTime().date(), QDate(1899, 12, 30));
    EXPECT_EQ(c.fieldByName("STOK").asString(), "1");
    EXPECT_EQ(c.fieldByName("TIPODEV").asString(), "1");
    EXPECT_EQ(c.fieldByName("CODIGO").asInteger(), 1);
    EXPECT_EQ(c.fieldByName("A_CODIGO1").asInteger(), 1);
    c.fieldByName("CCUSTO").setValue(8);
    // Another workstation saves a note with the same cost centre, date and stock meanwhile.
    const qint64 outra = criaNota({});
    // The other note has the same cost centre, date and stock, so looking the saved note up by
    // those values could land on it. The screen must end on the key its own insert was given, one
    // above the other's.
    n.Gravar();
    EXPECT_NE(n.NotaMostrada(), outra);
    EXPECT_EQ(n.NotaMostrada(), outra + 1);
    EXPECT_EQ(c.fieldByName("CCUSTO").asInteger(), 8);
}

TEST_F(TCad_DevolveTest, TwoWorkstationsSavingAtOnceEachLinkTheirOwnRequest)
{
    // Inserts a request for cost centre 8 that is not linked to a note, and returns its number.
    auto pedido = [this] {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO SOLDEV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1, ESTOQUE) "
                                 "VALUES (0, 8, CURRENT_DATE, 3, 3, 1) RETURNING NUMERO"))
            .toLongLong();
    };
    const qint64 meu = pedido();
    const qint64 dela = pedido();
    TCad_Devolve &n = abre();
    n.Incluir();
    n.DEV1.fieldByName("CCUSTO").setValue(8);
    n.DEV1.fieldByName("PEDIDO").setValue(meu);
    // The number shown before saving, kept to prove below that the other workstation took it.
    const qint64 esperado = n.DEV1.fieldByName("NUMERO").asLargeInt();

    // The other workstation saves its note for its own request first, taking the number shown here.
    const qint64 notaDela = criaNota({.pedido = dela});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE SOLDEV1 SET NOTADEVOLUCAO = :N WHERE NUMERO = :P"),
            {{QStringLiteral("N"), notaDela}, {QStringLiteral("P"), dela}});
    // The test means something only if the numbers collide; should criaNota get a different one,
    // it stops here.
    ASSERT_EQ(notaDela, esperado);

    // The link must be written with the key the insert returned. Written with the number shown
    // before the save, it would tie the request to the other workstation's note.
    n.Gravar();
    const qint64 minha = n.NotaMostrada();
    EXPECT_NE(minha, notaDela);
    EXPECT_EQ(n.DEV1.fieldByName("PEDIDO").asLargeInt(), meu);
    auto ligada = [this](qint64 p) {
        return le(a.dbs.zelva(), QStringLiteral("SELECT NOTADEVOLUCAO FROM SOLDEV1 WHERE NUMERO = :P"),
                  {{QStringLiteral("P"), p}})
            .toLongLong();
    };
    EXPECT_EQ(ligada(meu), minha);
    EXPECT_EQ(ligada(dela), notaDela) << "the other request keeps its own note";
}

TEST_F(TCad_DevolveTest, ReturningMoreThanTheAttendanceReceivedIsRefusedAndTheBalanceStays)
{
    const qint64 at = novoAtendimento();
    saida(produto, 3, at);
    TCad_Devolve &n = notaSalva(at);
    // Read after the issue of 3, so the later comparisons measure just what the return adds.
    const double antes = saldo(produto);

    n.DEV2.append();
    // Entering the product also puts quantity 1 on the line, the value that has to be there again
    // after the refusal of 4.
    n.DEV2.fieldByName("NUMERO").setValue(produto);
    EXPECT_THROW(n.DEV2.fieldByName("QUANTIDADE").setValue(4), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), kSuperiorPaciente);
    EXPECT_EQ(n.DEV2.fieldByName("QUANTIDADE").asFloat(), 1) << "the refused value is not kept";
    // The line is still being keyed after a refused quantity, so it can be corrected and posted
    // without a new append.
    n.DEV2.fieldByName("QUANTIDADE").setValue(3);
    n.DEV2.post();
    EXPECT_DOUBLE_EQ(saldo(produto), antes + 3);

    // Everything issued came back: nothing more may return, not even one unit.
    EXPECT_THROW(n.IncluiLinha(produto, 1), SilentAbort);
    // 3 issued minus 3 returned leaves 0, so the text is the zero balance one and not the one for
    // excess quantity.
    EXPECT_EQ(a.prompter.texts().last(), kSaldoZero);
    EXPECT_DOUBLE_EQ(saldo(produto), antes + 3);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM DEV2 WHERE CODDEV = :N"),
                    {{QStringLiteral("N"), n.NotaMostrada()}}),
              1);
}

TEST_F(TCad_DevolveTest, PatientChecksFollowTheTypeAndTheAccountCheckAppliesToEveryType)
{
    // The patient never received `outroProduto`.
    struct Caso {
        const char *tipo;
        const char *cpscheca;
        bool aceita;
        const char *mensagem;
    };
    // Type 9 skips the patient's balance, while 1 and 0 are held to it. With cpscheca=S the
    // account check comes in and refuses type 9 too, with a message of its own.
    const Caso casos[] = {
        {"9", "N", true, ""},
        {"1", "N", false, "Não pode devolver. O Saldo Saida-Devolucao=0"},
        {"0", "N", false, "Não pode devolver. O Saldo Saida-Devolucao=0"},
        {"9", "S", false, "Impossível realizar a devolução. Nenhuma saída realizada para a conta do paciente"},
    };
    for (const Caso &k : casos) {
        // Written before notaSalva, so each case opens its note under its own setting.
        configIni(QStringLiteral("cpscheca=") + QLatin1String(k.cpscheca));
        const qint64 at = novoAtendimento();
        TCad_Devolve &n = notaSalva(at, 8, QLatin1String(k.tipo));
        if (k.aceita) {
            EXPECT_NO_THROW(n.IncluiLinha(outroProduto, 50)) << k.tipo;
            continue;
        }
        EXPECT_THROW(n.IncluiLinha(outroProduto, 1), SilentAbort) << k.tipo << k.cpscheca;
        EXPECT_EQ(a.prompter.texts().last(), QString::fromUtf8(k.mensagem)) << k.tipo << k.cpscheca;
        // IncluiLinha must not leave a half-made line behind: after a refusal DEV2 is out of edit,
        // ready for another attempt.
        EXPECT_FALSE(n.DEV2.isEditing());
    }
}

TEST_F(TCad_DevolveTest, EditingALineCountsItsOwnQuantityAsAvailable)
{
    const qint64 at = novoAtendimento();
    saida(produto, 5, at);
    TCad_Devolve &n = notaSalva(at);
    // 5 issued less the 2 on this line.
    n.IncluiLinha(produto, 2); // 3 still available
    n.DEV2.edit();
    EXPECT_NO_THROW(n.DEV2.fieldByName("QUANTIDADE").setValue(5)) << "3 + 2 >= 5";
    // The limit is 3 still out plus the 2 of the line itself, so 6 is one too many. Without
    // counting the line's own 2, raising it to 5 would have been refused as well.
    EXPECT_THROW(n.DEV2.fieldByName("QUANTIDADE").setValue(6), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), kSuperiorPaciente);
    // The refused 6 leaves the accepted 5 in the field, and that is what gets posted.
    n.DEV2.post();
    EXPECT_EQ(n.DEV2.fieldByName("QUANTIDADE").asFloat(), 5);
}

TEST_F(TCad_DevolveTest, CostCentreChecksOnProductOnlyWhenTheCompanySaysSoAndOnQuantityUnlessItSaysNo)
{
    const qint64 cc = centroDeCusto();
    // Only `produto` was issued to this centre, 2 units; `outroProduto` has a balance of zero
    // there.
    saida(produto, 2, 0, cc);
    // A missing parameter: the product entry runs no check, the quantity does.
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QString());
    TCad_Devolve &n = notaSalva(0, cc);
    n.DEV2.append();
    EXPECT_NO_THROW(n.DEV2.fieldByName("NUMERO").setValue(outroProduto)) << "never issued, yet no check on entry";
    // 2 against nothing issued. An absent parameter counts as yes for the quantity check, though
    // as no for the check on entering the product.
    EXPECT_THROW(n.DEV2.fieldByName("QUANTIDADE").setValue(2), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(),
              QStringLiteral("Não pode devolver para o Estoque 1\rquantidade superior a dispensada para o centro de custo ")
                  + QString::number(cc));
    n.DEV2.cancel();

    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("S"));
    // The screen is already open, so the changed parameter has to be read again before it applies.
    n.LeConfiguracao();
    EXPECT_THROW(n.IncluiLinha(outroProduto, 1), SilentAbort);
    // With S the refusal comes at the product itself, hence the zero balance text where the
    // quantity check had given the other one.
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Não pode devolver para o Estoque 1\rO Saldo: (Saida-Devolucao) = 0"));
    // Exactly the 2 issued: the limit is inclusive.
    EXPECT_NO_THROW(n.IncluiLinha(produto, 2));
}

// A ward's note takes back what had been issued to it by the note's own date: a note typed
// today for twelve days ago counts the exit of thirteen days ago, not the one of two days ago.
TEST_F(TCad_DevolveTest, CostCentreCheckCountsWhatWasIssuedByTheNotesDateWhateverAttendanceWasLoadedBefore)
{
    const qint64 cc = centroDeCusto();
    // Four units fall before the note's date of twelve days ago and one falls after it, so the
    // number accepted tells which exits were counted.
    saida(produto, 4, 0, cc, 13);
    saida(produto, 1, 0, cc, 2);
    // The screen showed a patient's note admitted long ago before this ward note.
    const qint64 antigo = novoAtendimento(3, 400);
    criaNota({.atendimento = antigo});
    TCad_Devolve &n = abre();
    // Makes sure the old attendance really is loaded; otherwise the test would not show that its
    // dates stay out of the ward note's check.
    ASSERT_EQ(n.AtendimentoCarregado, antigo);
    n.Incluir();
    n.DEV1.fieldByName("CCUSTO").setValue(cc);
    // The date is set before the save, and the line checks that follow go by it.
    n.DEV1.fieldByName("DATA").setValue(QDateTime(QDate::currentDate().addDays(-12), QTime(0, 0)));
    n.Gravar();
    // 5 would need both exits, 4 + 1, but the last unit left ten days after this note's date.
    EXPECT_THROW(n.IncluiLinha(produto, 5), SilentAbort) << "the unit issued two days ago came after the note";
    EXPECT_NO_THROW(n.IncluiLinha(produto, 4)) << "the four issued thirteen days ago count";

    // A note dated today counts both.
    TCad_Devolve &hoje = notaSalva(0, cc);
    // For a note of today the balance is 4 + 1 issued less the 4 just returned, so exactly one
    // unit may come back.
    EXPECT_NO_THROW(hoje.IncluiLinha(produto, 1)) << "4 + 1 issued, 4 already back";
}

TEST_F(TCad_DevolveTest, ControlledProductsReturnOnlyIntoTheirStocks)
{
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CONTROLADO = 'S' WHERE NUMERO = :P"),
            {{QStringLiteral("P"), produto}});
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    struct Caso {
        const char *erdc, *erdc2;
        bool aceita;
    };
    // The running stock is 1. The product passes when either parameter names it or when both are
    // empty; only a list that leaves stock 1 out refuses.
    const Caso casos[] = {{"2", "", false}, {"", "", true}, {"2", "1", true}, {"1", "", true}};
    for (const Caso &k : casos) {
        a.parametroEmpresa(QStringLiteral("ERDC"), QLatin1String(k.erdc));
        a.parametroEmpresa(QStringLiteral("ERDC2"), QLatin1String(k.erdc2));
        TCad_Devolve &n = notaSalva(0);
        n.DEV2.append();
        if (k.aceita) {
            EXPECT_NO_THROW(n.DEV2.fieldByName("NUMERO").setValue(produto)) << k.erdc << k.erdc2;
        } else {
            EXPECT_THROW(n.DEV2.fieldByName("NUMERO").setValue(produto), SilentAbort);
            // ERDC2 is empty in the one refused case, so nothing stands between "ou" and the line
            // break.
            EXPECT_EQ(a.prompter.texts().last(),
                      QStringLiteral("Só pode receber devolução de controlado\rno estoque 2 ou \rDuvidas procure o "
                                     "farmaceutico\rParametro: ERDC e ERDC2"));
        }
        // Drops the open line whether or not the product was accepted, so the next case starts
        // with no line pending.
        n.DEV2.cancel();
    }
}

TEST_F(TCad_DevolveTest, ProductRulesRefuseUnknownInactiveAndRepeatedProducts)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    // N forbids the same product twice in one note; the kit test uses both settings.
    a.parametroEmpresa(QStringLiteral("doisitemdev"), QStringLiteral("N"));
    // ATIVO is emptied, not set to N: a blank flag already counts as inactive.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ATIVO = '' WHERE NUMERO = :P"),
            {{QStringLiteral("P"), outroProduto}});
    TCad_Devolve &n = notaSalva(0);
    EXPECT_THROW(n.IncluiLinha(999999), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Produto não Cadastrado!\rCodigo:999999"));
    EXPECT_THROW(n.IncluiLinha(outroProduto), SilentAbort);
    EXPECT_TRUE(a.prompter.texts().last().endsWith(
        QStringLiteral(" encontra-se desativado.\rDúvidas, entre em contato com o setor\rdo Estoque")));
    EXPECT_EQ(a.prompter.shown.back().kind, Prompter::Kind::Information);

    n.IncluiLinha(produto, 2);
    // Kept to check that the cursor returns to this line after the repeated one is refused.
    const QVariant primeira = n.DEV2.fieldByName("SEQUENCIA").value();
    n.DEV2.append();
    EXPECT_THROW(n.DEV2.fieldByName("NUMERO").setValue(produto), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Produto já foi lançado para esta devolução."));
    // A repeated product cancels the whole line, unlike a refused quantity, which leaves the line
    // open for correction.
    EXPECT_FALSE(n.DEV2.isEditing()) << "the line being keyed is dropped";
    EXPECT_EQ(n.DEV2.fieldByName("SEQUENCIA").value(), primeira);
    EXPECT_EQ(n.DEV2.recordCount(), 1);
}

TEST_F(TCad_DevolveTest, KitsAddTheirProductsAsManyTimesAsAskedWithinOneTo255)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    const qint64 pacote = kit(2);
    TCad_Devolve &n = notaSalva(0);
    // The values just outside the range and one well beyond it. 300 matters because a count cut to
    // one byte would become 44 and pass. The refusal here is a box without an exception, and the
    // note stays empty.
    for (int vezes : {0, 256, 300}) {
        n.IncluiItensKit(int(pacote), vezes);
        EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("A quantidade de kits deve estar entre 1 e 255.")) << vezes;
        EXPECT_EQ(n.DEV2.recordCount(), 0) << vezes;
    }
    n.IncluiItensKit(int(pacote), 2);
    // Each kit adds its two products as separate lines: 2 products x 2 kits = 4. The request
    // import differs, as it multiplies the quantity on one line.
    EXPECT_EQ(n.DEV2.recordCount(), 4);

    a.parametroEmpresa(QStringLiteral("doisitemdev"), QStringLiteral("N"));
    TCad_Devolve &m = notaSalva(0);
    EXPECT_THROW(m.IncluiItensKit(int(pacote), 2), SilentAbort) << "the second kit repeats the first one's products";
    // The first kit's two lines stay in the note: the abort stops the second kit but does not undo
    // what went in before.
    EXPECT_EQ(m.DEV2.recordCount(), 2);
}

TEST_F(TCad_DevolveTest, TypedCodesAndQuantitiesAreCheckedBeforeAnythingChanges)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    // The doubled apostrophe is SQL quoting; the stored code is X'1.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = 'X''1' WHERE NUMERO = :P"),
            {{QStringLiteral("P"), outroProduto}});
    TCad_Devolve &n = notaSalva(0);
    EXPECT_EQ(n.ProdutoPorCodPublico(QStringLiteral("X'1")), outroProduto) << "an apostrophe is a character";
    // 0 is the answer for a code that is not found. If the text were joined into the SQL, this one
    // would match some product.
    EXPECT_EQ(n.ProdutoPorCodPublico(QStringLiteral("' OR 1=1 --")), 0);

    n.DEV2.append();
    // Text that is not a number fails as DataError, not as the SilentAbort of a business rule, and
    // the product stays null: 12 is not taken from "12a".
    EXPECT_THROW(n.DEV2.fieldByName("NUMERO").setValue(QStringLiteral("12a")), DataError);
    EXPECT_TRUE(n.DEV2.fieldByName("NUMERO").isNull());
    n.DEV2.fieldByName("NUMERO").setValue(produto);
    // Zero, a value under the minimum of 0.0001, a negative and one above 999999. After each
    // refusal the field is back at 1, the quantity that came with the product.
    for (double q : {0.0, 0.00001, -1.0, 1000000.0}) {
        EXPECT_THROW(n.DEV2.fieldByName("QUANTIDADE").setValue(q), SilentAbort) << q;
        EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("A quantidade deve estar entre 0,0001 e 999999"));
        EXPECT_EQ(n.DEV2.fieldByName("QUANTIDADE").asFloat(), 1);
    }
    n.DEV2.cancel();
}

TEST_F(TCad_DevolveTest, AttendanceRulesInTheirOrder)
{
    struct Caso {
        const char *nome;
        int altaHa;
        const char *dias;
        qint64 fatura;
        const char *mensagem;
    };
    // An empty `dias` allows no return after discharge. With two days allowed, a discharge three
    // days ago is refused and one of yesterday passes. The account case uses -1 so that the
    // discharge rules do not answer first. A null message means the attendance is accepted.
    const Caso casos[] = {
        {"discharged, no days allowed", 0, "", 0, "Paciente se Encontra de Alta!"},
        {"discharged three days ago, two allowed", 3, "2", 0, "Paciente se Encontra de Alta a mais de 2 dias"},
        {"discharged yesterday, two allowed", 1, "2", 0, nullptr},
        {"account sent", -1, "", 5, "Conta Já Enviada"},
    };
    // One screen serves the four cases, so the changed ini value has to take effect without
    // opening it again.
    TCad_Devolve &n = abre();
    for (const Caso &k : casos) {
        configIni(QStringLiteral("aceitadevolucaodias=") + QLatin1String(k.dias));
        const qint64 at = novoAtendimento(3, 10, k.altaHa);
        // A FATURA other than zero is what marks the account as sent; the other cases write 0.
        executa(a.dbs.fatura(), QStringLiteral("UPDATE CPS1 SET FATURA = :F WHERE CODIGOCPS = :C"),
                {{QStringLiteral("F"), k.fatura}, {QStringLiteral("C"), at}});
        n.Incluir();
        if (k.mensagem) {
            EXPECT_THROW(n.DEV1.fieldByName("CODIGOINT").setValue(at), SilentAbort) << k.nome;
            EXPECT_EQ(a.prompter.texts().last(), QString::fromUtf8(k.mensagem)) << k.nome;
        } else {
            EXPECT_NO_THROW(n.DEV1.fieldByName("CODIGOINT").setValue(at)) << k.nome;
        }
        // The header is still in insert after either outcome, so it is dropped before the next
        // Incluir.
        n.DEV1.cancel();
    }
}

TEST_F(TCad_DevolveTest, DateRules)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    TCad_Devolve &n = abre();
    n.Incluir();
    // The reference is used for the whole test, on a header that stays in insert throughout.
    Field &data = n.DEV1.fieldByName("DATA");
    const QDate hoje = QDate::currentDate();
    EXPECT_THROW(data.setValue(QDateTime(QDate(2000, 12, 31), QTime(0, 0))), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Data Invalida"));
    EXPECT_THROW(data.setValue(QDateTime(hoje.addDays(1), QTime(0, 0))), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Atenção Data digitada > que hoje\rimpossível continuar"));
    // Six days back draws a warning but the value is kept, whereas the dates refused above throw.
    EXPECT_NO_THROW(data.setValue(QDateTime(hoje.addDays(-6), QTime(0, 0))));
    EXPECT_EQ(a.prompter.shown.back().kind, Prompter::Kind::Warning) << "an old date is only warned about";
    EXPECT_EQ(data.asDateTime().date(), hoje.addDays(-6));

    executa(a.dbs.fatura(), QStringLiteral("UPDATE EMPRESAS SET DATASTOKDEVOLUCAO = :D"),
            {{QStringLiteral("D"), hoje.addDays(-2)}});
    // The company record may already be open with the old minimum date; closing it makes the next
    // check read the value just written.
    a.dados->Empresas().close();
    // One day before the minimum. The same kind of past date passed a moment ago, when the
    // company's minimum did not stand in the way.
    EXPECT_THROW(data.setValue(QDateTime(hoje.addDays(-3), QTime(0, 0))), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(),
              QStringLiteral("A Data mínima definida no Cadastro de Empresas\rpara Devolução é de ")
                  + hoje.addDays(-2).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\rimpossível lançar com data inferior"));
    EXPECT_THROW(n.DEV1.fieldByName("TIPODEV").setValue(QStringLiteral("2")), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Tipo não Permitido para esse campo\rSomente possivel preencher (1-0-9)"));
}

TEST_F(TCad_DevolveTest, InpatientNeedsATreatmentAndARequestWhenTheWorkstationSaysSo)
{
    a.parametroEmpresa(QStringLiteral("SaidaComTratamento"), QStringLiteral("S"));
    TCad_Devolve &n = abre();
    n.Incluir();
    n.DEV1.fieldByName("CCUSTO").setValue(8);
    n.DEV1.fieldByName("CODIGOINT").setValue(novoAtendimento(3));
    // This rule waits for the save: setting the attendance itself went through, as the treatment
    // may still be chosen afterwards.
    EXPECT_THROW(n.Gravar(), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("É obrigatório a escolha de um tratamento para paciente internado."));
    // The refused save leaves the header in insert, so what was typed is not lost.
    EXPECT_EQ(n.DEV1.state(), Dataset::State::Insert);
    n.DEV1.cancel();

    // The treatment rule is switched off so that the request rule alone can refuse the next note.
    a.parametroEmpresa(QStringLiteral("SaidaComTratamento"), QString());
    // This setting is read from the user's ini, not from the company parameters. The note below
    // has no attendance, so the rule covers cost centre notes too.
    userIni(QStringLiteral("devolvecompedido=S"));
    n.Incluir();
    n.DEV1.fieldByName("CCUSTO").setValue(8);
    EXPECT_THROW(n.Gravar(), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Impossível Devolver sem Pedido, Será Necessário Cancelar a Operação"));
}

TEST_F(TCad_DevolveTest, AttendanceCannotChangeOnceTheNoteHasLines)
{
    const qint64 at = novoAtendimento();
    saida(produto, 2, at);
    TCad_Devolve &n = notaSalva(at);
    n.IncluiLinha(produto, 1);
    // Puts the saved header in edit, where the change of attendance can be tried.
    n.Alterar();
    EXPECT_THROW(n.DEV1.fieldByName("CODIGOINT").setValue(novoAtendimento()), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(),
              QStringLiteral("Não é possivel Modificar Prontuário com itens lançados na Devolução "));
    // The old attendance is back in the field, so the lines still match the patient they were
    // checked against.
    EXPECT_EQ(n.DEV1.fieldByName("CODIGOINT").asLargeInt(), at);
}

TEST_F(TCad_DevolveTest, MovingANoteLaterReplaysTheLedgerWhereTheStockRefusesNegativeBalances)
{
    // The replay is tied to this setting: with N, the stock does not accept a negative balance.
    a.ctx.AceitaSaldoNegativo = QStringLiteral("N");
    const double antes = saldo(produto);
    // With a starting balance B, the note of four days ago raises it to 2B + 10 and the exit of
    // two days ago brings it back to B.
    const qint64 numero = criaNota({.diasAtras = 4}, {antes + 10});
    // Two days ago everything the note brought back went out again.
    saida(produto, antes + 10, 0, 8, 2);
    TCad_Devolve &n = abre();
    ASSERT_TRUE(n.MostraNota(numero));
    n.Alterar();
    Field &data = n.DEV1.fieldByName("DATA");
    const QDate hoje = QDate::currentDate();
    // Moved to today, the note would come after the exit, and the balance in between would be B -
    // (B + 10) = -10, so the move is refused.
    EXPECT_THROW(data.setValue(QDateTime(hoje, QTime(0, 0))), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("A mudança para a data solicitada não pode ser\rrealizada por "
                                                        "implicar em saldo negativo do produto\rnesta data"));
    EXPECT_EQ(data.asDateTime().date(), hoje.addDays(-4));
    const size_t caixas = a.prompter.shown.size();
    // One day earlier the units are in stock even sooner, so no later balance can drop.
    EXPECT_NO_THROW(data.setValue(QDateTime(hoje.addDays(-5), QTime(0, 0)))) << "moving it earlier replays nothing";
    // An old date may still draw its warning; what must not appear is a box of another kind. The
    // loop starts at the boxes counted before the move, which leaves the refusal out.
    for (size_t i = caixas; i < a.prompter.shown.size(); ++i)
        EXPECT_EQ(a.prompter.shown[i].kind, Prompter::Kind::Warning) << a.prompter.shown[i].text.toStdString();
}

TEST_F(TCad_DevolveTest, ControlledProductsWithoutLotAreWarnedAboutExceptInAdjustments)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    a.parametroEmpresa(QStringLiteral("Lote/ValidadeObrigControlado"), QStringLiteral("S"));
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ANTIBIOTICO = 'S' WHERE NUMERO = :P"),
            {{QStringLiteral("P"), produto}});
    const QString aviso = QStringLiteral("Lote/Validade obrigatória para produtos Controlados ou Antibióticos.");
    // The same line is keyed in a note of type 1, which must warn, and in one of type 9, which
    // must not.
    for (const char *tipo : {"1", "9"}) {
        TCad_Devolve &n = notaSalva(0, 8, QLatin1String(tipo));
        // The box list is emptied for each type, or the warning of type 1 would still be found
        // when type 9 is checked.
        a.prompter.shown.clear();
        n.DEV2.append();
        n.DEV2.fieldByName("NUMERO").setValue(produto);
        // Two spaces count as no lot. The warning does not stop the entry, so the line can be
        // posted.
        EXPECT_NO_THROW(n.DEV2.fieldByName("LOTE").setValue(QStringLiteral("  "))) << "the value is kept all the same";
        EXPECT_EQ(a.prompter.texts().contains(aviso), QLatin1String(tipo) == u"1") << tipo;
        n.DEV2.post();
    }
}

TEST_F(TCad_DevolveTest, TheLineAuditTellsWhoWroteAndChangedTheLineAndItsReading)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    TCad_Devolve &n = notaSalva(0);
    // The third argument is the reading that the audit text shows as Rastreabilidade.
    n.IncluiLinha(produto, 1, QStringLiteral("R123"));
    const QString nome = le(a.dbs.fatura(), QStringLiteral("SELECT TRIM(A_NOME) FROM USUARIOS WHERE CODIGO = 1")).toString();
    EXPECT_TRUE(n.TextoAuditoriaLinha().startsWith(QStringLiteral("Responsável pela inclusão: 1 - ") + nome
                                                   + QStringLiteral("\rDepartamento do Usuário: ")));
    EXPECT_TRUE(n.TextoAuditoriaLinha().endsWith(
        QStringLiteral("\rIp da máquina da inclusao:10.1.1.9\rVersão na inclusao:Estoque-9.1\r\rRastreabilidade: R123")));
    // Nothing is changed between edit and post: posting an edited line is enough to record an
    // alteration.
    n.DEV2.edit();
    n.DEV2.post();
    const QString texto = n.TextoAuditoriaLinha();
    // Once a line has been changed the text takes another shape: the address line reads "de
    // inclusao" where it read "da inclusao", and the alteration's block comes before the reading.
    // The two shapes are therefore matched separately.
    EXPECT_TRUE(texto.contains(QStringLiteral("\rIp da máquina de inclusao:10.1.1.9\rVersão na inclusao:Estoque-9.1\r"
                                              "\rResponsável pela ultima alteração: 1 - ")
                               + nome))
        << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("Versão na alteração:Estoque-9.1\r\rRastreabilidade: R123")));
}

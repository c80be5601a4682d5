// The kit register's header: navigation over gaps and at the ends, go to a code, include and
// save with the change log, the delete refusals in their order and the cascade, the routes
// and the list of all kits.

#include "PacoteAmbiente.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"

#include <map>

namespace {

using A = AcoesCadastro;

// Adds nothing to PacoteAmbiente; it gives these tests a suite name of their own. The tests drive
// the register through t.Acoes.executa, as its buttons would, then compare three things: the
// fields of Pacotes1, the messages recorded in a.prompter and the rows read back by SQL from
// a.dbs.
class TCad_PacoteTest : public PacoteAmbiente {};

TEST_F(TCad_PacoteTest, OpensOnTheNewestKitAndNavigatesAcrossAGapWiderThanAnyProbeWindow)
{
    // With the generator at 9000 the next kit gets 9001, which leaves thousands of unused codes
    // between it and the other kits. The assertion on 9001 stops the test early if that gap was
    // not made.
    executa(a.dbs.fatura(), "SET GENERATOR GEN_PACOTE1 TO 9000");
    const qint64 distante = criaPacote("KIT DISTANTE");
    ASSERT_EQ(distante, 9001);
    TCad_Pacote &t = abre();
    EXPECT_EQ(t.PacoteAtual(), distante);

    t.Acoes.executa(A::Primeiro);
    const qint64 primeiro = t.PacoteAtual();
    EXPECT_EQ(primeiro, le(a.dbs.fatura(), "SELECT MIN(PACOTE) FROM PACOTE1").toLongLong());
    t.Acoes.executa(A::Anterior);
    EXPECT_EQ(t.PacoteAtual(), primeiro);
    // The whole list is compared, so this also shows that opening the register and going to the
    // first kit gave no message of their own.
    EXPECT_EQ(a.prompter.texts(), QStringList{"Você já esta no Primeiro Registro"});

    // The near side of the gap is looked up, not written as a number, so the test holds whatever
    // kits the database starts with.
    const qint64 antes = le(a.dbs.fatura(), "SELECT MAX(PACOTE) FROM PACOTE1 WHERE PACOTE < 9000").toLongLong();
    ASSERT_TRUE(t.MostraPacote(antes));
    t.Acoes.executa(A::Proximo);
    EXPECT_EQ(t.PacoteAtual(), distante) << "found in one step, nearly 9000 codes away";
    t.Acoes.executa(A::Proximo);
    EXPECT_EQ(t.PacoteAtual(), distante);
    // Only the last message is looked at here, because the one from the first end is still in the
    // list.
    EXPECT_EQ(a.prompter.texts().last(), "Você já esta no Ultimo Registro");
    EXPECT_EQ(a.prompter.shown.back().kind, Prompter::Kind::Information);
    t.Acoes.executa(A::Anterior);
    EXPECT_EQ(t.PacoteAtual(), antes);

    // The newest kit removed behind the generator's back: last is then the highest code.
    t.Acoes.executa(A::Primeiro);
    // The row is deleted by SQL while another kit is shown. Deleting does not lower the generator,
    // which still stands at 9001, so taking the last kit from the generator would lead to a code
    // that has no row.
    executa(a.dbs.fatura(), QStringLiteral("DELETE FROM PACOTE1 WHERE PACOTE = %1").arg(distante));
    t.Acoes.executa(A::Ultimo);
    EXPECT_EQ(t.PacoteAtual(), antes);
}

TEST_F(TCad_PacoteTest, AnEmptyKitTableOpensEmptyAndBothEndsAreReported)
{
    // Prescription items name their kit in A_KITS, so they are cleared before the kits they point
    // to.
    executa(a.dbs.fatura(), "DELETE FROM NOTAMED2");
    executa(a.dbs.fatura(), "DELETE FROM PACOTE1");
    TCad_Pacote &t = abre();
    EXPECT_TRUE(t.Pacotes1.isEmpty());
    t.Acoes.executa(A::Proximo);
    t.Acoes.executa(A::Anterior);
    t.Acoes.executa(A::Ultimo);
    // Three commands give two messages: Proximo reports the last end and Anterior the first, while
    // Ultimo stays silent on an empty table.
    EXPECT_EQ(a.prompter.texts(), (QStringList{"Você já esta no Ultimo Registro", "Você já esta no Primeiro Registro"}));
    EXPECT_TRUE(t.Pacotes1.isEmpty());
}

TEST_F(TCad_PacoteTest, GoToReadsTheCodeAsANumberAndRefusesAnythingElse)
{
    TCad_Pacote &t = abre();
    const qint64 mostrado = t.PacoteAtual();
    // Two of the texts begin with a digit, so reading only the leading number would go to kit 1 or
    // 3 instead of refusing. The third has no leading number at all.
    for (const char *texto : {"1 or 1=1", "3'", "'; DELETE FROM PACOTE1 --"}) {
        // Cleared on each pass, so that the count of one below belongs to this text alone.
        a.prompter.shown.clear();
        a.prompter.inputs = {QString::fromUtf8(texto)};
        EXPECT_THROW(t.Acoes.executa(A::BuscaCodigo), SilentAbort) << texto;
        ASSERT_EQ(a.prompter.shown.size(), 1u) << texto;
        EXPECT_EQ(a.prompter.shown[0].kind, Prompter::Kind::Error);
        EXPECT_EQ(a.prompter.shown[0].text, "Código inválido: informe somente o número do pacote.");
        EXPECT_EQ(t.PacoteAtual(), mostrado) << "the kit shown stays";
    }
    EXPECT_EQ(a.prompter.asked.at(0).caption, "Ir Para");
    EXPECT_EQ(a.prompter.asked.at(0).prompt, "Codigo");
    // The third text spells a DELETE. The kits still being there shows that what is typed is not
    // run as SQL.
    EXPECT_GE(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE1"), 4);

    // Blanks around the number and zeros before it are accepted: " 0002 " goes to kit 2.
    a.prompter.inputs = {QStringLiteral(" 0002 ")};
    t.Acoes.executa(A::BuscaCodigo);
    EXPECT_EQ(t.PacoteAtual(), 2);
    // A well-formed number with no kit behind it is treated differently from a bad text: no
    // exception is thrown, and the kit shown gives way to an empty dataset.
    a.prompter.inputs = {QStringLiteral("999999")};
    t.Acoes.executa(A::BuscaCodigo);
    EXPECT_TRUE(t.Pacotes1.isEmpty()) << "no such kit: nothing shown";
}

TEST_F(TCad_PacoteTest, ANewKitStartsWithItsDefaultsAndIsShownByTheCodeTheDatabaseGaveIt)
{
    TCad_Pacote &t = abre();
    QStringList focos;
    // Each request to focus a field is recorded, so the comparison below proves both the field and
    // that it was asked for once.
    QObject::connect(&t, &TCad_Pacote::focaCampo, [&](const QString &f) { focos << f; });
    // GEN_ID with a step of 0 reads the generator without advancing it. Adding 1 gives the code
    // the next saved kit should take: with the generator at 9, that is 10.
    const qint64 esperado = le(a.dbs.fatura(), "SELECT GEN_ID(GEN_PACOTE1, 0) FROM RDB$DATABASE").toLongLong() + 1;
    t.Acoes.executa(A::Incluir);
    EXPECT_EQ(focos, QStringList{"NOME"});
    EXPECT_EQ(t.Acoes.estado(), "Incluindo...");
    // This code is only a forecast. Including does not use it up, which is why the other
    // workstation can still take it further down.
    EXPECT_EQ(t.Pacotes1.fieldByName("PACOTE").asLargeInt(), esperado);
    for (const char *c : {"PRESCRICAO", "UNITARIO", "ANTIBIOTICO", "EMERGENCIA", "SMS"})
        EXPECT_EQ(t.Pacotes1.fieldByName(c).asString(), "N") << c;
    EXPECT_EQ(t.Pacotes1.fieldByName("ATIVO").asString(), "S");
    EXPECT_EQ(t.Pacotes1.fieldByName("USER1").asInteger(), 1);
    // Unlike the flags above, which start at "N", this column is left null until something sets
    // it.
    EXPECT_TRUE(t.Pacotes1.fieldByName("SONDAENTERAL").isNull());

    // Saving without a name is refused by the required-field check and changes nothing.
    EXPECT_THROW(t.Acoes.executa(A::Salvar), std::exception);
    // The refused save leaves the line in insert, so the name can be filled in and the same line
    // saved again, as happens below.
    EXPECT_EQ(t.Pacotes1.state(), Dataset::State::Insert);

    // Another workstation saves a kit meanwhile: it takes the code this one expected.
    const qint64 outro = criaPacote("KIT DA OUTRA ESTACAO");
    EXPECT_EQ(outro, esperado);
    t.Pacotes1.fieldByName("NOME").setAsString("KIT CURATIVO");
    t.Acoes.executa(A::Salvar);
    EXPECT_EQ(t.Pacotes1.state(), Dataset::State::Browse);
    // The final code is settled at the save, not at the include. If 10 was expected and the other
    // workstation took 10, this kit is stored as 11 and the register moves to 11.
    EXPECT_EQ(t.PacoteAtual(), esperado + 1);
    EXPECT_EQ(t.Pacotes1.fieldByName("NOME").asString(), "KIT CURATIVO");
    // The other kit must keep its own name: a save that held on to the expected code would have
    // met this row.
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT NOME FROM PACOTE1 WHERE PACOTE = %1").arg(outro)).toString(),
              "KIT DA OUTRA ESTACAO");
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT NOME FROM PACOTE1 WHERE PACOTE = %1").arg(esperado + 1)).toString(),
              "KIT CURATIVO")
        << "committed: another workstation reads it";
}

TEST_F(TCad_PacoteTest, TwoWorkstationsIncludingKitsAtOnceGetDistinctCodes)
{
    TCad_Pacote &t = abre();
    // The second workstation is a second register on transactions of its own. They are declared
    // before it because C++ destroys locals in reverse order, so the register goes before the
    // transactions it works on.
    Transaction trFatura(a.dbs.fatura()), trZelva(a.dbs.zelva());
    TCad_Pacote outra(trFatura, trZelva, *a.dados);
    outra.FormCreate();
    // This register is not opened through abre(), so the test itself runs FormCreate and grants
    // the rights before the first command.
    outra.Acoes.setDireitos(A::Direitos::todos());
    t.Acoes.executa(A::Incluir);
    outra.Acoes.executa(A::Incluir);
    EXPECT_EQ(t.Pacotes1.fieldByName("PACOTE").value(), outra.Pacotes1.fieldByName("PACOTE").value())
        << "both expect the same code";
    t.Pacotes1.fieldByName("NOME").setAsString("KIT A");
    outra.Pacotes1.fieldByName("NOME").setAsString("KIT B");
    // The saves run in the opposite order to the includes, so neither the order of including nor
    // the shared forecast can decide the codes.
    outra.Acoes.executa(A::Salvar);
    t.Acoes.executa(A::Salvar);
    EXPECT_NE(t.PacoteAtual(), outra.PacoteAtual());
    EXPECT_EQ(t.Pacotes1.fieldByName("NOME").asString(), "KIT A");
    EXPECT_EQ(outra.Pacotes1.fieldByName("NOME").asString(), "KIT B");
    // The dataset is closed before the commit, so that it holds no open query on a transaction
    // that is ending.
    outra.Pacotes1.close();
    trFatura.commit();
}

TEST_F(TCad_PacoteTest, TheChangeLogIsWrittenOnlyWhenTheCompanyAsksForIt)
{
    parametroEmpresa("Logtabelas", "N");
    TCad_Pacote &t = abre();
    // Filtered by table name and by the kit's code, so log rows of other tables or kits do not
    // disturb the counts.
    const QString log = QStringLiteral("SELECT COUNT(*) FROM LOGTABELAS WHERE NOMETABELA = 'PACOTE1' AND CHAVETABELA = %1");
    const qint64 pacote = t.PacoteAtual();
    t.Acoes.executa(A::Alterar);
    EXPECT_EQ(t.Acoes.estado(), "Editando...");
    t.Pacotes1.fieldByName("NOME").setAsString("SEM LOG");
    t.Acoes.executa(A::Salvar);
    EXPECT_EQ(conta(a.dbs.fatura(), log.arg(pacote)), 0);
    EXPECT_EQ(t.Pacotes1.fieldByName("USER2").asInteger(), 1) << "the editor is stamped";

    // Switched on while the register stays open: the next save has to follow the new value without
    // the register being opened again.
    parametroEmpresa("Logtabelas", "S");
    t.Acoes.executa(A::Alterar);
    t.Pacotes1.fieldByName("NOME").setAsString("COM LOG");
    t.Acoes.executa(A::Salvar);
    // Exactly one row, so the earlier save made with the log off was not added afterwards.
    EXPECT_EQ(conta(a.dbs.fatura(), log.arg(pacote)), 1);
    // The logged content includes the name that this save replaced, so the former value can still
    // be found after the row has changed.
    EXPECT_TRUE(le(a.dbs.fatura(), QStringLiteral("SELECT CONTEUDO FROM LOGTABELAS WHERE NOMETABELA = 'PACOTE1' AND CHAVETABELA = %1")
                                 .arg(pacote))
                    .toString()
                    .contains("SEM LOG"));
    EXPECT_EQ(t.PacoteAtual(), pacote);
    EXPECT_EQ(t.Pacotes1.fieldByName("NOME").asString(), "COM LOG");
}

TEST_F(TCad_PacoteTest, DeletionIsRefusedByEachDocumentInItsOrderThenTakesTheContentsWithIt)
{
    const qint64 kit = criaPacote("KIT EM USO");
    // The contents are written in a separate transaction and committed before the register opens,
    // so that the register can see them.
    Transaction tf(a.dbs.fatura());
    Query q(tf);
    q.setSql(QStringLiteral("INSERT INTO PACOTE2 (PACOTE, CODIGO, QUANTIDADE) VALUES (:K, 138, 2)"));
    q.setParam(QStringLiteral("K"), kit);
    q.exec();
    q.setSql(QStringLiteral("INSERT INTO PACOTEEXTRA (PACOTE, CONVENIO, CODIGOMM, USER1, DATA1) VALUES (:K, 1, 138, 1, CURRENT_TIMESTAMP)"));
    q.setParam(QStringLiteral("K"), kit);
    q.exec();
    // An item row refers to its unit and not to the kit, so the unit's key is kept from RETURNING
    // for the next insert and for the count after the deletion.
    q.setSql(QStringLiteral("INSERT INTO PACOTEBARRA (PACOTE, STATUS) VALUES (:K, 'Ativado') RETURNING INDICE"));
    q.setParam(QStringLiteral("K"), kit);
    const QVariant unidade = q.singleValue();
    q.setSql(QStringLiteral("INSERT INTO PACOTEBARRAITEM (PACOTEBARRA, CODIGOMM) VALUES (:U, 138)"));
    q.setParam(QStringLiteral("U"), unidade);
    q.exec();
    tf.commit();

    TCad_Pacote &t = abre();
    ASSERT_TRUE(t.MostraPacote(kit));
    const QString k = QString::number(kit);
    // Added from the last document to the first: each refusal counts every document that uses
    // the kit, the prescriptions first, then the stock's documents.
    struct Uso {
        // Selects the database that receives the row: the stock's documents are in zelva, the
        // prescriptions in fatura.
        const char *banco;
        QString sql;
        // Place of the document in the message, 0 being the first. The rows are added as 3, 2, 1,
        // 0, so a message that followed the order of insertion would fail.
        int ordem;
        const char *parte;
    } usos[] = {
        {"zelva", "INSERT INTO SOLDEV3 (NUMERO, KIT, QUANTIDADE) SELECT FIRST 1 NUMERO, " + k + ", 1 FROM SOLDEV1", 3,
         "1 item de solicitação de devolução"},
        {"zelva", "INSERT INTO PV3 (NUMERO, KIT, QUANTIDADE) SELECT FIRST 1 NUMERO, " + k + ", 1 FROM PV1", 2,
         "2 itens de pedidos do estoque"},
        {"zelva", "INSERT INTO SAIDA3 (CODSAIDA, KIT, QUANTIDADE) SELECT FIRST 1 CODSAIDA, " + k + ", 1 FROM SAIDA1", 1,
         "1 item de saída do estoque"},
        {"fatura", "INSERT INTO NOTAMED2 (A_NOTAMED, A_KITS) SELECT FIRST 1 A_NOTAMED, " + k + " FROM NOTAMED", 0,
         "1 item de prescrição médica"},
    };
    // The map is sorted by ordem, so walking it gives the parts in message order however late they
    // were added.
    std::map<int, QString> presentes;
    for (const Uso &u : usos) {
        // Each statement borrows the number of an existing document with SELECT FIRST 1. On an
        // empty document table it would insert nothing, and the part expected for it would be
        // absent from the message.
        executa(a.dbs.database(u.banco), u.sql);
        if (u.ordem == 2) // two lines of one request
            executa(a.dbs.database(u.banco), u.sql);
        presentes[u.ordem] = QString::fromUtf8(u.parte);
        QStringList partes;
        for (const auto &[ordem, parte] : presentes)
            partes << parte;
        // One part stands alone; more are joined by commas with " e " before the last. After the
        // second pass this gives "2 itens de pedidos do estoque e 1 item de solicitação de
        // devolução".
        const QString lista = partes.size() == 1 ? partes.first()
                                                 : partes.mid(0, partes.size() - 1).join(", ") + " e " + partes.last();
        a.prompter.shown.clear();
        a.prompter.answers = {Prompter::mrYes};
        EXPECT_THROW(t.Acoes.executa(A::Excluir), SilentAbort) << u.parte;
        // The confirmation comes first and the refusal second: the uses stop the deletion even
        // though the answer was Yes.
        ASSERT_EQ(a.prompter.shown.size(), 2u);
        EXPECT_EQ(a.prompter.shown[0].text, "Excluir Registro?");
        EXPECT_EQ(a.prompter.shown[0].buttons, Prompter::Yes | Prompter::No);
        EXPECT_EQ(a.prompter.shown[1].kind, Prompter::Kind::Error);
        EXPECT_EQ(a.prompter.shown[1].text, QStringLiteral("Impossível excluir Pacote\rItem encontra-se lançado em ") + lista
                                                + QStringLiteral("\rse necessário desative"));
        EXPECT_EQ(t.PacoteAtual(), kit);
    }
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE1 WHERE PACOTE = " + k), 1);

    // All four uses are removed, so from here on only the answer to the question decides.
    executa(a.dbs.fatura(), "DELETE FROM NOTAMED2 WHERE A_KITS = " + k);
    for (const char *tabela : {"SAIDA3", "PV3", "SOLDEV3"})
        executa(a.dbs.zelva(), QStringLiteral("DELETE FROM %1 WHERE KIT = %2").arg(QLatin1String(tabela), k));
    a.prompter.answers = {Prompter::mrNo};
    // Answering No ends quietly, without the SilentAbort that a refusal throws; an exception here
    // would fail the test.
    t.Acoes.executa(A::Excluir);
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE1 WHERE PACOTE = " + k), 1) << "No keeps the kit";

    a.prompter.answers = {Prompter::mrYes};
    t.Acoes.executa(A::Excluir);
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE1 WHERE PACOTE = " + k), 0);
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE2 WHERE PACOTE = " + k), 0);
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTEEXTRA WHERE PACOTE = " + k), 0);
    // Counted by the unit's key saved earlier, since the item rows do not carry the kit's code.
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTEBARRAITEM WHERE PACOTEBARRA = " + unidade.toString()), 0);
    EXPECT_NE(t.PacoteAtual(), kit);
    EXPECT_FALSE(t.Pacotes1.isEmpty()) << "the newest kit is shown";
}

TEST_F(TCad_PacoteTest, MarkingAllRoutesPutsTheKitInEditAndSavingStoresThem)
{
    TCad_Pacote &t = abre();
    const qint64 pacote = t.PacoteAtual();
    EXPECT_FALSE(t.MensagemSondaHabilitada());
    t.MarcaVias(true);
    EXPECT_EQ(t.Pacotes1.state(), Dataset::State::Edit);
    // The message's switch follows the values in the dataset at once, before anything is saved.
    EXPECT_TRUE(t.MensagemSondaHabilitada());
    t.Acoes.executa(A::Salvar);
    // The check walks the register's own table of routes, so a route added there is covered
    // without changing the test.
    for (const TCad_Pacote::Via &v : TCad_Pacote::Vias)
        EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT %1 FROM PACOTE1 WHERE PACOTE = %2").arg(QLatin1String(v.campo)).arg(pacote))
                      .toString(),
                  "S")
            << v.campo;
    t.MarcaVias(false);
    EXPECT_FALSE(t.MensagemSondaHabilitada());
    // The cleared routes were never saved. Cancelling brings back the stored "S" values, and the
    // message is enabled again.
    t.Acoes.executa(A::Cancelar);
    EXPECT_TRUE(t.MensagemSondaHabilitada());
}

TEST_F(TCad_PacoteTest, RightsOfAnotherUserFollowTheProgramsRow)
{
    // The rights row and the user are both set before abre(), so the register opens as user 3 and
    // not as the default one.
    gravaDireito(a.dbs.fatura(), 3, "Kits", "NSNS");
    a.ctx.UsuarioEmUso = QStringLiteral("3");
    TCad_Pacote &t = abre();
    EXPECT_FALSE(t.Acoes.habilitada(A::Incluir));
    EXPECT_TRUE(t.Acoes.habilitada(A::Alterar));
    EXPECT_FALSE(t.Acoes.habilitada(A::Excluir));
    t.Acoes.executa(A::Alterar);
    // A right alone is not enough: user 3 may edit, yet the command is off while an edit is under
    // way, and Salvar comes on instead.
    EXPECT_FALSE(t.Acoes.habilitada(A::Alterar)) << "only while browsing";
    EXPECT_TRUE(t.Acoes.habilitada(A::Salvar));
}

TEST_F(TCad_PacoteTest, TheListOfKitsOrdersByTheClickedTitleAndReversesOnASecondClick)
{
    TCad_Pacote &t = abre();
    t.AbreLista();
    // Goes back to the top before reading, so each call gives the first row of the order in force
    // at that moment.
    auto primeiro = [&t](const char *campo) {
        t.ListaPacotes.first();
        return t.ListaPacotes.fieldByName(campo).asString();
    };
    const QString menor = le(a.dbs.fatura(), "SELECT MIN(PACOTE) FROM PACOTE1").toString();
    const QString maior = le(a.dbs.fatura(), "SELECT MAX(PACOTE) FROM PACOTE1").toString();
    EXPECT_EQ(primeiro("PACOTE"), menor);
    // The list opens in ascending PACOTE order, so even the first click on that title counts as a
    // repeat and reverses it.
    t.OrdenaLista("PACOTE");
    EXPECT_EQ(primeiro("PACOTE"), maior);
    // Another title starts ascending again, although the list was descending a moment before; only
    // the repeated click below reverses it.
    t.OrdenaLista("NOME");
    // The expected name comes from the database's own MIN, so both sides follow the same rules for
    // comparing text.
    EXPECT_EQ(primeiro("NOME"), le(a.dbs.fatura(), "SELECT MIN(NOME) FROM PACOTE1").toString());
    t.OrdenaLista("NOME");
    EXPECT_EQ(primeiro("NOME"), le(a.dbs.fatura(), "SELECT MAX(NOME) FROM PACOTE1").toString());
    EXPECT_TRUE(t.ListaDescendente());
}

} // namespace

// The record-at-a-time members (product groups, human-body systems): navigation over gaps of
// any width with one query, the ends, go to code, delete and the list beside the record; then
// the groups' own rules (sub-groups, delete guard, audit box).

#include "AmbienteRegistros.h"

#include "base/SilentAbort.h"
#include "registers/TCad_Grupo1.h"

namespace {

using Acao = AcoesCadastro::Acao;

// Drives registers that show one record at a time through their actions and checks the record
// shown, the messages and the stored rows. The navigation scenarios run once for each Membro,
// whose names are used to build the SQL and open the screen; cria has to come first in them, since
// it both plants the keys and opens the register. The group scenarios run on the demo data
// instead. Questions are answered from the prompter's queued answers, and its list of shown texts
// is cleared wherever a later check must see only new messages.
struct Membro {
    const char *classe;
    const char *tabela;
    const char *chave;
    const char *nome;
    const char *generator;
};

class NavegacaoRegistro : public ::testing::TestWithParam<Membro> {
protected:
    // Rows of the given keys in an empty stock database; the generator left on the last.
    void cria(std::initializer_list<int> chaves)
    {
        // To get key 5 the sequence is set to 4 and the row inserted with key 0, which the
        // database replaces by the next value. Keys should be given in ascending order, because
        // the register opens on the generator's last value.
        const Membro &m = GetParam();
        QStringList sqls;
        for (int k : chaves)
            sqls << QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2").arg(m.generator).arg(k - 1)
                 << QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (0, 'NOME %4')")
                        .arg(m.tabela, m.chave, m.nome)
                        .arg(k);
        // The rows are stored before the register opens, so its first record and its list already
        // include them.
        executa(amb.a.dbs.zelva(), sqls);
        c = amb.abre(QString::fromUtf8(m.classe));
    }
    // Gives 0 when no record is shown, a value that none of the planted keys has.
    int atual() const
    {
        return c->Tabela.isEmpty() ? 0 : c->Tabela.fieldByName(QString::fromUtf8(GetParam().chave)).asInteger();
    }

    AmbienteRegistros amb{TestDatabases::Content::Empty};
    // Declared after amb so that it is destroyed first, while the databases it uses still exist.
    std::unique_ptr<CadastroSimples> c;
};

TEST_P(NavegacaoRegistro, StepsOverGapsOfAnyWidthAndWarnsAtBothEnds)
{
    cria({1, 2, 5, 300});
    EXPECT_EQ(atual(), 300) << "opens on the last generated key";
    // Each step starts from the record the previous one left, so the order matters. At either end
    // the repeated move keeps the record and only adds the warning.
    const struct {
        Acao acao;
        int chave;
        const char *aviso;
    } passos[] = {
        {AcoesCadastro::Anterior, 5, nullptr}, // a gap of 295 keys
        {AcoesCadastro::Anterior, 2, nullptr},
        {AcoesCadastro::Anterior, 1, nullptr},
        {AcoesCadastro::Anterior, 1, "Você já esta no Primeiro Registro"},
        {AcoesCadastro::Proximo, 2, nullptr},
        {AcoesCadastro::Proximo, 5, nullptr},
        {AcoesCadastro::Proximo, 300, nullptr},
        {AcoesCadastro::Proximo, 300, "Você já esta no Ultimo Registro"},
        {AcoesCadastro::Primeiro, 1, nullptr},
        {AcoesCadastro::Ultimo, 300, nullptr},
    };
    for (const auto &p : passos) {
        // Without this, a warning from an earlier step would be counted again for the next one.
        amb.prompter.shown.clear();
        c->Acoes.executa(p.acao);
        EXPECT_EQ(atual(), p.chave) << AcoesCadastro::nome(p.acao).toStdString();
        EXPECT_EQ(amb.prompter.texts(), p.aviso ? QStringList{QString::fromUtf8(p.aviso)} : QStringList());
    }
    EXPECT_EQ(c->Lista.recordCount(), 4) << "the list beside the record";
}

// Starts with keys 1, 2 and 4, so the record shown after the delete has to be found by looking for
// the highest stored key; counting down from 4 would land on the absent 3.
TEST_P(NavegacaoRegistro, DeletingTheNewestShowsTheHighestRemainingAndIsCommitted)
{
    cria({1, 2, 4});
    amb.prompter.answers = {Prompter::mrYes};
    c->Acoes.executa(AcoesCadastro::Excluir);
    EXPECT_EQ(amb.prompter.texts(), QStringList{"Excluir Registro?"});
    EXPECT_EQ(atual(), 2);
    EXPECT_EQ(c->Lista.recordCount(), 2);
    const Membro &m = GetParam();
    // Counted through the test's own access to the database, outside the register's transaction,
    // so an uncommitted delete would still show three rows.
    EXPECT_EQ(conta(amb.a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(m.tabela)), 2);
    // A missing code says so and shows the last record, which is now the highest key.
    const struct {
        // An absent value is kept apart from an empty text; both are expected to leave the record
        // alone and give no message.
        std::optional<QString> resposta;
        int chave;
        QStringList mensagens;
    } casos[] = {
        {QStringLiteral("1"), 1, {}},
        {QStringLiteral("4"), 2, {"Registro não Encontrado!"}},
        {QString(), 2, {}},
        {QStringLiteral("0"), 2, {}},
        {QStringLiteral("abc"), 2, {"'abc' não é um valor inteiro válido"}},
        {std::nullopt, 2, {}},
    };
    // The cases build on each other. Code 1 moves away from the last record, so that the missing
    // code 4, just deleted, can be seen to bring back 2; the rest then stay on 2.
    for (const auto &caso : casos) {
        amb.prompter.shown.clear();
        amb.prompter.inputs = {caso.resposta};
        c->Acoes.executa(AcoesCadastro::BuscaCodigo);
        EXPECT_EQ(atual(), caso.chave) << caso.resposta.value_or("-").toStdString();
        EXPECT_EQ(amb.prompter.texts(), caso.mensagens);
        // Checked in every case, which shows that the code was asked for even when nothing came of
        // the answer.
        EXPECT_EQ(amb.prompter.asked.back().prompt, "Codigo...");
    }
}

TEST_P(NavegacaoRegistro, CancelAsksAndACancelledInsertShowsTheLast)
{
    cria({1, 3});
    // Moving to key 1 first makes the end of the test telling: after the cancelled insert the
    // register shows 3, not the record it was on before.
    c->Acoes.executa(AcoesCadastro::Primeiro);
    c->Acoes.executa(AcoesCadastro::Incluir);
    amb.prompter.answers = {Prompter::mrNo};
    // Answering no abandons the cancel itself: the action ends with SilentAbort and the new record
    // is still being typed.
    EXPECT_THROW(c->Acoes.executa(AcoesCadastro::Cancelar), SilentAbort);
    EXPECT_EQ(c->Tabela.state(), Dataset::State::Insert);
    amb.prompter.answers = {Prompter::mrYes};
    c->Acoes.executa(AcoesCadastro::Cancelar);
    // Both questions are listed because the shown texts were not cleared between the two attempts.
    EXPECT_EQ(amb.prompter.texts(),
              (QStringList{"Cancelar Atualizações no Registro?", "Cancelar Atualizações no Registro?"}));
    EXPECT_EQ(c->Tabela.state(), Dataset::State::Browse);
    EXPECT_EQ(atual(), 3);
}

TEST_P(NavegacaoRegistro, SavedNewRecordShowsItsCode)
{
    cria({1, 3});
    c->Acoes.executa(AcoesCadastro::Incluir);
    c->Tabela.fieldByName(QString::fromUtf8(GetParam().nome)).setAsString(QStringLiteral("NOVO"));
    c->Acoes.executa(AcoesCadastro::Salvar);
    // cria left the generator on 3, so the trigger gives 4, which the register has to read back
    // after saving.
    EXPECT_EQ(atual(), 4);
    EXPECT_EQ(c->Lista.recordCount(), 3);
}

// The class name becomes the suffix of each test's name; the test library requires it to be unique
// and free of punctuation.
INSTANTIATE_TEST_SUITE_P(Familia, NavegacaoRegistro,
                         ::testing::Values(Membro{"TCad_Grupo1", "GRUPO1", "A_GRUPO", "A_NOME", "GEN_GRUPO1"},
                                           Membro{"TCad_Sistemas", "SISTEMAHUMANO", "INDICE", "NOME",
                                                  "GEN_SISTEMAHUMANO"}),
                         [](const auto &info) { return std::string(info.param.classe); });

// ------------------------------------------------------------------------------------ groups

TEST(Grupos, SubGroupOfANewGroupSavesTheGroupFirstAndTakesItsCode)
{
    AmbienteRegistros amb;
    auto g = amb.abre<TCad_Grupo1>(QStringLiteral("TCad_Grupo1"));
    g->Acoes.executa(AcoesCadastro::Incluir);
    g->Tabela.fieldByName("A_NOME").setAsString(QStringLiteral("ORTESES"));
    // Appending a sub-group while the group is still being inserted is what forces the group to be
    // saved: the sub-group needs a code for A_VINCULO, and the group has none until it is stored.
    g->Grupo2.append();
    EXPECT_EQ(g->Tabela.state(), Dataset::State::Browse);
    const int grupo = g->Tabela.fieldByName("A_GRUPO").asInteger();
    // GEN_ID with a step of 0 reads the generator without advancing it, giving the code just
    // handed out.
    EXPECT_EQ(grupo, le(amb.a.dbs.zelva(), "SELECT GEN_ID(GEN_GRUPO1, 0) FROM RDB$DATABASE").toInt());
    EXPECT_EQ(g->Grupo2.fieldByName("A_VINCULO").asInteger(), grupo);
    g->Grupo2.fieldByName("A_NOME").setAsString(QStringLiteral("ORTESES DE JOELHO"));
    g->Grupo2.post();
    EXPECT_EQ(conta(amb.a.dbs.zelva(),
                                 QStringLiteral("SELECT COUNT(*) FROM GRUPO2 WHERE A_VINCULO = %1").arg(grupo)),
              1);
    // The creator's stamp.
    EXPECT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("SELECT USER1 FROM GRUPO1 WHERE A_GRUPO = %1").arg(grupo)).toInt(), 1);
}

TEST(Grupos, GroupUsedByAProductIsNotDeletedAndOneWithOnlySubGroupsIs)
{
    AmbienteRegistros amb;
    const int usado = le(amb.a.dbs.zelva(), "SELECT MIN(GRUPO) FROM PRODUTOS WHERE GRUPO IS NOT NULL").toInt();
    const QString nome = le(amb.a.dbs.zelva(), QStringLiteral("SELECT A_NOME FROM GRUPO1 WHERE A_GRUPO = %1").arg(usado)).toString();
    const int emUso = le(amb.a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE GRUPO = %1").arg(usado)).toInt();
    // The expected message uses the plural, and the test means little without a group really in
    // use, so it stops here if the demo data does not fit.
    ASSERT_GT(emUso, 1);
    auto g = amb.abre<TCad_Grupo1>(QStringLiteral("TCad_Grupo1"));
    ASSERT_TRUE(g->IrParaCodigo(QString::number(usado)));
    // A yes is queued although no question should come: if one did, the delete would go ahead and
    // the checks below would fail.
    amb.prompter.answers = {Prompter::mrYes};
    EXPECT_THROW(g->Acoes.executa(AcoesCadastro::Excluir), SilentAbort);
    // Refused before "Excluir Registro?" is asked.
    EXPECT_EQ(amb.prompter.texts(), QStringList{QStringLiteral("Impossível excluir o grupo ") + nome
                                                + QStringLiteral(" ,esta em uso em %1 produtos.").arg(emUso)});
    EXPECT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM GRUPO1 WHERE A_GRUPO = %1").arg(usado)).toInt(), 1);

    // The order counts: the sub-group takes its link from the generator value that the group's
    // insert has just produced.
    executa(amb.a.dbs.zelva(), QStringList{"INSERT INTO GRUPO1 (A_GRUPO, A_NOME) VALUES (0, 'SEM PRODUTOS')",
                 "INSERT INTO GRUPO2 (A_GRUPO, A_VINCULO, A_NOME) VALUES (0, (SELECT GEN_ID(GEN_GRUPO1, 0) FROM "
                 "RDB$DATABASE), 'SUB')"});
    g->Acoes.executa(AcoesCadastro::Ultimo);
    EXPECT_EQ(g->Tabela.fieldByName("A_NOME").asString(), "SEM PRODUTOS");
    EXPECT_EQ(g->Grupo2.recordCount(), 1);
    amb.prompter.answers = {Prompter::mrYes};
    g->Acoes.executa(AcoesCadastro::Excluir);
    EXPECT_EQ(conta(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM GRUPO1 WHERE A_NOME = 'SEM PRODUTOS'"), 0);
    // Deleting the group leaves its sub-group row in the table.
    EXPECT_EQ(conta(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM GRUPO2 WHERE A_NOME = 'SUB'"), 1);
}

TEST(Grupos, AuditBoxShowsTwoLinesUntilTheGroupIsChanged)
{
    AmbienteRegistros amb;
    // The creation stamp is written by hand so that the whole message, date included, can be
    // compared exactly.
    executa(amb.a.dbs.zelva(), QStringList{"INSERT INTO GRUPO1 (A_GRUPO, A_NOME, USER1, DATASINC1) VALUES (0, 'AUDITADO', 1, '2026-03-04 10:20:30')"});
    const QString criador = le(amb.a.dbs.fatura(), QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = 1")).toString();
    auto g = amb.abre<TCad_Grupo1>(QStringLiteral("TCad_Grupo1"));
    g->Acoes.executa(AcoesCadastro::Auditoria);
    EXPECT_EQ(amb.prompter.texts(), QStringList{QStringLiteral("Responsável pela inclusão:") + criador
                                                + QStringLiteral(".\rData da Inclusão:04/03/2026 10:20:30.")});
    // Saving without changing a field is enough to record the user as the last to change the
    // group.
    g->Acoes.executa(AcoesCadastro::Alterar);
    g->Acoes.executa(AcoesCadastro::Salvar);
    amb.prompter.shown.clear();
    g->Acoes.executa(AcoesCadastro::Auditoria);
    ASSERT_EQ(amb.prompter.shown.size(), 1u);
    EXPECT_EQ(amb.prompter.shown[0].kind, Prompter::Kind::Information);
    // Two lines for the creation and two for the change. The time of the change comes from the
    // clock, so only the line count and the user's name are checked.
    EXPECT_EQ(amb.prompter.shown[0].text.split(u'\r').size(), 4);
    EXPECT_TRUE(amb.prompter.shown[0].text.contains(QStringLiteral("Responsável pela Ultima Alteração:") + criador));
}

TEST(Grupos, ListDoubleClickShowsThatGroup)
{
    AmbienteRegistros amb;
    auto g = amb.abre<TCad_Grupo1>(QStringLiteral("TCad_Grupo1"));
    g->Lista.first();
    const int primeiro = g->Lista.fieldByName("A_GRUPO").asInteger();
    // Calls the handler directly, with the list already on its first row, so no mouse or window is
    // involved.
    g->DBGrid2DblClick();
    EXPECT_EQ(g->Tabela.fieldByName("A_GRUPO").asInteger(), primeiro);
}

} // namespace

// The schema additions, on copies of the stock database: an up-to-date one from the schema
// files, and an "old" one from which the test removes what the additions bring.

#include "shell/AtualizaEstrutura.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

namespace {

// Every object the additions create, as "TABLE.COLUMN", "TABLE", "GENERATOR" or "TRIGGER".
struct Objeto {
    // For a column, the table and column joined by a dot, which existe() splits; for a trigger,
    // table or generator, just its name. faltando() reports this text.
    const char *nome;
    const char *remove;
    // Catalogue count that proves the object is there; null for a column, whose query existe()
    // builds from nome.
    const char *consulta;
};

// The order matters twice. envelhece() drops from the top, so the trigger goes before the table,
// whose drop would take the trigger with it, and before the generator the trigger uses. The last
// QuantidadeSempre entries must be the ones AlteracoesSempre() creates, because the tests reach
// them by index.
const Objeto objetos[] = {
    {"CADASTRO.RELATORIO", "ALTER TABLE CADASTRO DROP RELATORIO", nullptr},
    {"CADASTRO.MODULOTARNISCO", "ALTER TABLE CADASTRO DROP MODULOTARNISCO", nullptr},
    {"INS_LOGMOVIMENTACAO", "DROP TRIGGER INS_LOGMOVIMENTACAO",
     "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'INS_LOGMOVIMENTACAO'"},
    {"LOGMOVIMENTACAO", "DROP TABLE LOGMOVIMENTACAO",
     "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'LOGMOVIMENTACAO'"},
    {"GEN_LOGMOVIMENTACAO", "DROP GENERATOR GEN_LOGMOVIMENTACAO",
     "SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_LOGMOVIMENTACAO'"},
    {"PV1.PEDIDO", "ALTER TABLE PV1 DROP PEDIDO", nullptr},
    {"CLASSES.OBRIGATORIOBARRAS", "ALTER TABLE CLASSES DROP OBRIGATORIOBARRAS", nullptr},
    {"PRODUTOS.OBRIGATORIOBARRAS", "ALTER TABLE PRODUTOS DROP OBRIGATORIOBARRAS", nullptr},
    {"SAIDAPENDENTE.CCUSTO", "ALTER TABLE SAIDAPENDENTE DROP CCUSTO", nullptr},
    {"PACOTE1.SMS", "ALTER TABLE PACOTE1 DROP SMS", nullptr},
    {"PEDIDOITEM.TRANSITO", "ALTER TABLE PEDIDOITEM DROP TRANSITO", nullptr},
    {"PRODUTOS.FATORDILUICAO", "ALTER TABLE PRODUTOS DROP FATORDILUICAO", nullptr},
    {"CLASSES.DEBITO", "ALTER TABLE CLASSES DROP DEBITO", nullptr},
    {"CLASSES.CREDITO", "ALTER TABLE CLASSES DROP CREDITO", nullptr},
    {"PC1.LOCALENTREGA", "ALTER TABLE PC1 DROP LOCALENTREGA", nullptr},
    {"PRODUTOS.ANTINEOPLASICOS", "ALTER TABLE PRODUTOS DROP ANTINEOPLASICOS", nullptr},
    {"CADASTRO.CERTIDAO", "ALTER TABLE CADASTRO DROP CERTIDAO", nullptr},
    {"PRODUTOS.PODESOLICITAR", "ALTER TABLE PRODUTOS DROP PODESOLICITAR", nullptr},
    {"PRODSTOK.LOTEVALIDADE", "ALTER TABLE PRODSTOK DROP LOTEVALIDADE", nullptr},
    {"CADASTRO.NATUREZA", "ALTER TABLE CADASTRO DROP NATUREZA", nullptr},
    {"CADASTRO.CODIGOIR", "ALTER TABLE CADASTRO DROP CODIGOIR", nullptr},
    {"CADASTRO.CSRF", "ALTER TABLE CADASTRO DROP CSRF", nullptr},
    {"ESTOQUE.SAIDADIRETA", "ALTER TABLE ESTOQUE DROP SAIDADIRETA", nullptr},
    {"CADASTRO.INDICEAUMENTO", "ALTER TABLE CADASTRO DROP INDICEAUMENTO", nullptr},
    {"ESTOQUE.BARRAS", "ALTER TABLE ESTOQUE DROP BARRAS", nullptr},
};
// With 25 objects, the full list covers indexes 0 to 21 and the statements of every start cover 22
// to 24.
constexpr int QuantidadeSempre = 3;

bool existe(Database &db, const Objeto &o)
{
    QString sql;
    if (o.consulta) {
        sql = QString::fromLatin1(o.consulta);
    } else {
        // "PV1.PEDIDO" gives PV1 as the relation and PEDIDO as the field. An entry without
        // consulta must have a dot, or at(1) is out of range.
        const QStringList partes = QString::fromLatin1(o.nome).split(u'.');
        sql = QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' "
                             "AND RDB$FIELD_NAME = '%2'")
                  .arg(partes.at(0), partes.at(1));
    }
    // Each lookup has its own transaction, ended before returning, so none stays open on the
    // tables that the next ALTER or DROP touches.
    Transaction tr(db);
    Query q(tr);
    q.setSql(sql);
    const bool ha = q.singleValue().toInt() > 0;
    tr.commit();
    return ha;
}

// Keeps the order of objetos, so expected lists must be written in that order and not in the order
// of removal.
QStringList faltando(Database &db)
{
    QStringList out;
    for (const Objeto &o : objetos) {
        if (!existe(db, o))
            out << QString::fromLatin1(o.nome);
    }
    return out;
}

// Each test gets a new fixture, and with it its own database copies, so the columns it drops are
// not missed by the next test.
class AtualizaEstruturaTest : public ::testing::Test {
protected:
    Database &zelva() { return dbs.zelva(); }

    // Removes objects [primeiro, ultimo) of the list, as a database of an older version lacks them.
    void envelhece(int primeiro = 0, int ultimo = int(std::size(objetos)))
    {
        // ultimo is excluded: envelhece(24) drops just ESTOQUE.BARRAS, and envelhece(21, 22) just
        // CADASTRO.CSRF.
        for (int i = primeiro; i < ultimo; ++i)
            ASSERT_DB(zelva().executeImmediate(QString::fromLatin1(objetos[i].remove)));
    }

    ScriptedPrompter prompter;
    TestDatabases dbs;
};

TEST(AtualizaEstrutura, TheListsHoldTheStatementsInOrder)
{
    // 22 + 3 = 25: a statement added to either list needs its entry in objetos, at the matching
    // position.
    ASSERT_EQ(size_t(AlteracoesCompletas().size() + AlteracoesSempre().size()), std::size(objetos))
        << "one statement per object";
    EXPECT_EQ(AlteracoesSempre().size(), QuantidadeSempre);
    EXPECT_EQ(AlteracoesCompletas().first(), "ALTER TABLE CADASTRO ADD RELATORIO CHAR(1)");
    EXPECT_EQ(AlteracoesSempre().last(), "ALTER TABLE ESTOQUE  ADD BARRAS CHAR(1)");
    for (const char *pedido : {"UPDATE", "update", "Update"})
        EXPECT_TRUE(PedeAtualizacaoCompleta(QString::fromLatin1(pedido))) << pedido;
    for (const char *outro : {"", "UPDATES", " UPDATE", "1"})
        EXPECT_FALSE(PedeAtualizacaoCompleta(QString::fromLatin1(outro))) << outro;
}

TEST_F(AtualizaEstruturaTest, OnAFreshDatabaseEveryStatementFailsQuietly)
{
    int feitas = -1;
    ASSERT_DB(feitas = AtualizaEstrutura(zelva(), "UPDATE"));
    EXPECT_EQ(feitas, 0);
    EXPECT_TRUE(faltando(zelva()).isEmpty());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(AtualizaEstruturaTest, UpdateInLowerCaseBringsAnOldDatabaseUpToDateAndASecondRunChangesNothing)
{
    envelhece();
    ASSERT_EQ(faltando(zelva()).size(), qsizetype(std::size(objetos)));

    // The result counts the statements that succeeded: 25 on the stripped database, then 0 once
    // every object exists.
    EXPECT_EQ(AtualizaEstrutura(zelva(), "update"), int(std::size(objetos)));
    EXPECT_EQ(faltando(zelva()), QStringList());

    // The new table takes rows, its key from the generator through the trigger.
    ASSERT_DB(zelva().executeImmediate(
        "INSERT INTO LOGMOVIMENTACAO (CHAVE, STOK, PRODUTODESTINO, QUANTIDADEDESTINO, USUARIO, DATA, IP1, VERSAO1) "
        "VALUES (1, 1, 10, 5, 1, CURRENT_TIMESTAMP, '127.0.0.1', 'Estoque-1.0')"));
    // Only consulta matters here, so nome and remove are left empty. The recreated generator
    // starts from zero, which makes 1 the first key.
    EXPECT_TRUE(existe(zelva(), {"", "", "SELECT COUNT(*) FROM LOGMOVIMENTACAO WHERE INDICE = 1"}));

    EXPECT_EQ(AtualizaEstrutura(zelva(), "UPDATE"), 0);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(AtualizaEstruturaTest, WithoutUpdateOnlyTheStatementsOfEveryStartRun)
{
    envelhece();
    EXPECT_EQ(AtualizaEstrutura(zelva(), ""), QuantidadeSempre);
    const QStringList ainda = faltando(zelva());
    EXPECT_EQ(ainda.size(), qsizetype(std::size(objetos)) - QuantidadeSempre);
    for (const char *presente : {"ESTOQUE.SAIDADIRETA", "CADASTRO.INDICEAUMENTO", "ESTOQUE.BARRAS"})
        EXPECT_FALSE(ainda.contains(QString::fromLatin1(presente))) << presente;
}

TEST_F(AtualizaEstruturaTest, AFailingStatementDoesNotStopTheOnesAfterIt)
{
    // Only the last column of each list is missing: every statement before it fails first.
    envelhece(int(std::size(objetos)) - 1);
    // 21 is the last index of the full list, so 21 statements fail before CADASTRO.CSRF is added;
    // two more fail in the other list before ESTOQUE.BARRAS, and the result is 2.
    envelhece(int(std::size(objetos)) - QuantidadeSempre - 1, int(std::size(objetos)) - QuantidadeSempre);
    ASSERT_EQ(faltando(zelva()), QStringList({"CADASTRO.CSRF", "ESTOQUE.BARRAS"}));

    EXPECT_EQ(AtualizaEstrutura(zelva(), "Update"), 2);
    EXPECT_EQ(faltando(zelva()), QStringList());
}

TEST_F(AtualizaEstruturaTest, AUserWithoutTheRightToAlterTablesStartsNormally)
{
    // Removed through the fixture's own connection, so there is one statement that would succeed
    // for a user with the right; on a complete database a result of 0 would prove nothing.
    envelhece(int(std::size(objetos)) - 1);
    Database visitante;
    visitante.setPath(dbs.path("zelva"));
    visitante.setUser("VISITANTE");
    visitante.setPassword("qualquer");
    int feitas = -1;
    ASSERT_DB(feitas = AtualizaEstrutura(visitante, "UPDATE"));
    EXPECT_EQ(feitas, 0);
    visitante.disconnect();
    EXPECT_EQ(faltando(zelva()), QStringList({"ESTOQUE.BARRAS"}));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(AtualizaEstruturaTest, AnUnreachableDatabaseIsIgnored)
{
    Database ausente;
    // No file has this name, so the connection itself fails; the call must return 0 instead of
    // throwing.
    ausente.setPath(dbs.folder() + "/nao-existe.fdb");
    int feitas = -1;
    ASSERT_DB(feitas = AtualizaEstrutura(ausente, "UPDATE"));
    EXPECT_EQ(feitas, 0);
    EXPECT_TRUE(prompter.shown.empty());
}

} // namespace

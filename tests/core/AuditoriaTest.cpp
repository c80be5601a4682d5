/*
 * Exercises the audit routines end to end: the box naming who created and last changed a record,
 * the text describing a dataset's pending edits, and the log row that stores such a text. The
 * routines take no connection argument, so each fixture first installs a run-wide context over a
 * test database and then calls them as the program would. Box results are read from the recorded
 * prompter messages, log results from SQL on LOGTABELAS. Expected texts are compared whole, so a
 * changed accent, space or carriage return fails a test.
 */
#include "core/Auditoria.h"

#include "BancoPrincipalTeste.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Decimal.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Base fixture that keeps the context alive for the whole test. The constructor of banco makes its
// context the current one and its destructor clears it, so a routine that looks up the current
// context must run while this object exists.
class AuditoriaTest : public ::testing::Test {
protected:
    BancoPrincipalTeste banco;
    ScriptedPrompter prompter;
};

// ---------------------------------------------------------------- audit box

class MostraAuditoriaTest : public AuditoriaTest {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no case runs with blank codes.
    // The codes come from RETURNING, which spares the tests from assuming what the database
    // generates. Department 99 is never inserted, which gives semSetor a user row with no matching
    // department.
    void SetUp() override
    {
        ASSERT_DB({
            farmacia = le(banco.fatura(), u"INSERT INTO DEPTO (NOME) VALUES ('FARMÁCIA') RETURNING DEPTO"_s).toString();
            compras = le(banco.fatura(), u"INSERT INTO DEPTO (NOME) VALUES ('COMPRAS') RETURNING DEPTO"_s).toString();
            maria = usuario(u"MARIA DA SILVA"_s, farmacia);
            joao = usuario(u"JOÃO PEREIRA"_s, compras);
            semSetor = usuario(u"ANA SEM SETOR"_s, u"99"_s);
        });
    }
    // Returns the new user's code as text, the form in which MostraAuditoria takes it. The name is
    // pasted between SQL quotes and the department without quotes, so nome must not contain an
    // apostrophe and depto must be numeric text.
    QString usuario(const QString &nome, const QString &depto)
    {
        return le(banco.fatura(), u"INSERT INTO USUARIOS (A_CPF, A_NOME, APELIDO, DEPTO) VALUES ('1', '%1', 'X', %2) RETURNING CODIGO"_s
                        .arg(nome, depto))
            .toString();
    }

    QString farmacia, compras, maria, joao, semSetor;
};

TEST_F(MostraAuditoriaTest, ShowsTheAuthorsWithTheirDepartments)
{
    // Fields ending in 1 belong to the creator and those ending in 2 to the last changer. The
    // order here differs from the call, which takes both users, then both dates, then address and
    // version for each, so a new row must follow this declaration.
    struct Caso {
        const char *caso;
        QString user1, user2, data1, data2, ip1, versao1, ip2, versao2;
        QString texto;
    };
    // The wording depends on who is present. With a last changer the creator's heading becomes
    // "inclusão/Geração" and the address line says "de inclusao" instead of "da inclusao". Creator
    // "0" loses the name, department and date lines, yet a given address is still printed. An
    // unknown code such as 999 keeps its lines with blank name and department. The changer's
    // version line is the only one without a closing carriage return.
    const Caso casos[] = {
        {"creator only", maria, {}, u"01/02/2024"_s, {}, {}, {}, {}, {},
         u"Responsável pela inclusão: "_s + maria
             + u" - MARIA DA SILVA\rDepartamento do Usuário: FARMÁCIA\rData da inclusão: 01/02/2024\r"_s},
        {"creator with address and version", maria, {}, u"01/02/2024"_s, {}, u"10.0.0.7"_s, u"Estoque-3.1"_s, {}, {},
         u"Responsável pela inclusão: "_s + maria
             + u" - MARIA DA SILVA\rDepartamento do Usuário: FARMÁCIA\rData da inclusão: 01/02/2024\r"
               u"Ip da máquina da inclusao:10.0.0.7\rVersão na inclusao:Estoque-3.1\r"_s},
        {"creator and last changer with everything", maria, joao, u"01/02/2024"_s, u"03/04/2024 10:20"_s,
         u"10.0.0.7"_s, u"Estoque-3.1"_s, u"10.0.0.9"_s, u"Estoque-3.2"_s,
         u"Responsável pela inclusão/Geração: "_s + maria
             + u" - MARIA DA SILVA\rDepartamento do Usuário: FARMÁCIA\rData da inclusão: 01/02/2024\r"
               u"Ip da máquina de inclusao:10.0.0.7\rVersão na inclusao:Estoque-3.1\r"
               u"\rResponsável pela ultima alteração: "_s
             + joao
             + u" - JOÃO PEREIRA\rDepartamento do Usuário: COMPRAS\rData da alteração: 03/04/2024 10:20\r"
               u"Ip da máquina da alteração:10.0.0.9\rVersão na alteração:Estoque-3.2"_s},
        {"last changer only: no creator lines", {}, joao, {}, u"03/04/2024"_s, {}, {}, {}, {},
         u"\rResponsável pela ultima alteração: "_s + joao
             + u" - JOÃO PEREIRA\rDepartamento do Usuário: COMPRAS\rData da alteração: 03/04/2024\r"_s},
        {"creator \"0\" and a last changer", u"0"_s, joao, {}, u"03/04/2024"_s, u"10.0.0.7"_s, {}, {}, {},
         u"Ip da máquina de inclusao:10.0.0.7\r\rResponsável pela ultima alteração: "_s + joao
             + u" - JOÃO PEREIRA\rDepartamento do Usuário: COMPRAS\rData da alteração: 03/04/2024\r"_s},
        {"unknown last changer", maria, u"999"_s, u"01/02/2024"_s, u"03/04/2024"_s, {}, {}, {}, {},
         u"Responsável pela inclusão/Geração: "_s + maria
             + u" - MARIA DA SILVA\rDepartamento do Usuário: FARMÁCIA\rData da inclusão: 01/02/2024\r"
               u"\rResponsável pela ultima alteração: 999 - \rDepartamento do Usuário: \rData da alteração: "
               u"03/04/2024\r"_s},
        {"user whose department does not exist", semSetor, {}, u"05/06/2024"_s, {}, {}, {}, {}, {},
         u"Responsável pela inclusão: "_s + semSetor
             + u" - ANA SEM SETOR\rDepartamento do Usuário: \rData da inclusão: 05/06/2024\r"_s},
        {"creator \"0\" alone", u"0"_s, {}, u"01/02/2024"_s, {}, {}, {}, {}, {},
         u"Nenhuma Informação Disponível sobre autoria da informação"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        // All cases share one prompter. Without clearing it, the second case would find two
        // messages and compare its text with the first one's.
        prompter.shown.clear();
        ASSERT_DB(MostraAuditoria(c.user1, c.user2, c.data1, c.data2, c.ip1, c.versao1, c.ip2, c.versao2));
        // Fatal on purpose: the next lines index the first message, which must exist.
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Information);
        EXPECT_EQ(prompter.shown[0].text, c.texto);
    }
}

// Two empty users differ from creator "0" alone: that case shows a notice and returns, while this
// one shows another notice and then throws SilentAbort. The date and address passed here do not
// count as audit data.
TEST_F(MostraAuditoriaTest, NoUsersGivesTheNoticeAndStopsTheCaller)
{
    EXPECT_THROW(MostraAuditoria({}, {}, u"01/02/2024"_s, {}, u"10.0.0.7"_s, {}, {}, {}), SilentAbort);
    ASSERT_EQ(prompter.texts(), QStringList{u"Sem dados da auditoria do Registro!"_s});
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Information);
}

// ---------------------------------------------------------------- describing changes

TEST(VariantParaTexto, EachKindOfValue)
{
    // Expected text for each variant type. Numbers use a decimal comma and drop trailing zeros, so
    // 12,30 gives 12,3 and 7.0 gives 7. The bigint 9000000000 does not fit in 32 bits and would
    // expose a narrowing conversion. Binary and time values give no text. QString compares null
    // and empty as equal, so these rows do not tell the two apart.
    const struct {
        const char *caso;
        QVariant valor;
        QString texto;
    } casos[] = {
        {"null", QVariant(), {}},
        {"smallint/integer", QVariant(int(-42)), u"-42"_s},
        {"bigint", QVariant(qlonglong(9000000000LL)), u"9000000000"_s},
        {"double with decimal comma", QVariant(1234.5), u"1234,5"_s},
        {"whole double", QVariant(7.0), u"7"_s},
        {"decimal", QVariant::fromValue(Decimal::parse(u"12,30").value()), u"12,3"_s},
        {"date", QVariant(QDate(2024, 2, 29)), u"29/02/2024"_s},
        {"date-time drops the time", QVariant(QDateTime(QDate(2024, 3, 1), QTime(13, 45))), u"01/03/2024"_s},
        {"boolean true", QVariant(true), u"T"_s},
        {"boolean false", QVariant(false), u"F"_s},
        {"text", QVariant(u"Dipirona 500 mg"_s), u"Dipirona 500 mg"_s},
        {"empty text", QVariant(QString()), {}},
        {"binary", QVariant(QByteArray("\x01\x02", 2)), {}},
        {"time", QVariant(QTime(8, 30)), {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(VariantParaTexto(c.valor), c.texto);
    }
}

// Opens a one-row table with a column for each kind of field, so that edits can be described
// before they are posted. The dataset works on a transaction owned by banco and must be released
// before it.
class DescreveAlteracoesTest : public AuditoriaTest {
protected:
    void SetUp() override
    {
        ASSERT_DB(executa(banco.fatura(), u"CREATE TABLE KIT (ID INTEGER NOT NULL PRIMARY KEY, QTDE INTEGER, NOME VARCHAR(30), "
                                "VALIDADE TIMESTAMP, PRECO NUMERIC(18,2), OBS BLOB SUB_TYPE TEXT, ATIVO BOOLEAN, "
                                "CODIGO BIGINT)"_s));
        ASSERT_DB(executa(banco.fatura(), u"INSERT INTO KIT VALUES (1, 5, 'KIT CURATIVO', '2024-05-10 08:00', 1.5, "
                                "'primeira', TRUE, 70)"_s));
        ds = std::make_unique<Dataset>(banco.transacao());
        ds->setTable(u"KIT"_s, u"ID"_s);
        ASSERT_DB(ds->open());
        // Only this field gets a label. The expected texts therefore show "Quantidade" here and
        // plain column names elsewhere, which covers both sources of the name.
        ds->fieldByName(u"QTDE"_s).setDisplayLabel(u"Quantidade"_s);
    }
    void TearDown() override { ds.reset(); }

    std::unique_ptr<Dataset> ds;
};

TEST_F(DescreveAlteracoesTest, OneLinePerChangedField)
{
    // Entering edit mode alone counts as no change and must give an empty text, the same content
    // for which GravaLogTabela writes no row.
    ds->edit();
    EXPECT_EQ(DescreveAlteracoes(*ds), QString());

    ds->fieldByName(u"QTDE"_s).setAsInteger(7);
    // A field changed to null keeps its old value and has no "Apos:" part.
    ds->fieldByName(u"NOME"_s).clear();
    // The time alone changes: the log shows days only.
    ds->fieldByName(u"VALIDADE"_s).setAsDateTime(QDateTime(QDate(2024, 5, 10), QTime(17, 30)));
    ds->fieldByName(u"PRECO"_s).setAsString(u"2,25"_s);
    // BLOB text is never described.
    ds->fieldByName(u"OBS"_s).setAsString(u"segunda"_s);
    ds->fieldByName(u"ATIVO"_s).setAsBoolean(false);
    ds->fieldByName(u"CODIGO"_s).setAsInteger(71);

    // Lines follow the column order and are joined by carriage returns, with none after the last.
    // VALIDADE is missing because both sides read 10/05/2024 once the time is dropped.
    EXPECT_EQ(DescreveAlteracoes(*ds), u"Quantidade= Ant: 5 Apos: 7\r"
                                       u"NOME= Ant: KIT CURATIVO\r"
                                       u"PRECO= Ant: 1,5 Apos: 2,25\r"
                                       u"ATIVO= Ant: T Apos: F\r"
                                       u"CODIGO= Ant: 70 Apos: 71"_s);
}

// A new record has no earlier values, so each line carries only "Apos:". QTDE, PRECO, ATIVO and
// CODIGO were never set and give no line, and OBS gives none although it is filled.
TEST_F(DescreveAlteracoesTest, AnInsertedRecordListsEveryFilledField)
{
    ds->append();
    ds->fieldByName(u"ID"_s).setAsInteger(2);
    ds->fieldByName(u"NOME"_s).setAsString(u"KIT PARTO"_s);
    ds->fieldByName(u"VALIDADE"_s).setAsDate(QDate(2025, 1, 31));
    ds->fieldByName(u"OBS"_s).setAsString(u"nova"_s);
    EXPECT_EQ(DescreveAlteracoes(*ds), u"ID= Apos: 2\rNOME= Apos: KIT PARTO\rVALIDADE= Apos: 31/01/2025"_s);
}

// ---------------------------------------------------------------- change log

class GravaLogTabelaTest : public AuditoriaTest {
protected:
    // Counts the whole table without a filter, so a test's expected number covers every entry it
    // has written so far.
    int linhas() { return le(banco.fatura(), u"SELECT COUNT(*) FROM LOGTABELAS"_s).toInt(); }
};

TEST_F(GravaLogTabelaTest, WritesOneCommittedEntryWhenTheCompanyAsksForIt)
{
    // The switch sits second in the list, so the lookup has to pair a name with the value at the
    // same position: taking the first value would read N and write nothing.
    banco.parametros({{u"ORCAMENTOANUAL"_s, u"N"_s}, {u"LOGTABELAS"_s, u"S"_s}});
    ASSERT_NO_THROW(GravaLogTabela(u"estoque"_s, u"PACOTE2"_s, 7, 1234, u"QTDE= Ant: 5 Apos: 7"_s));

    // Read in another transaction: the entry was committed.
    ASSERT_EQ(linhas(), 1);
    Transaction tr(banco.fatura());
    Query q(tr);
    q.setSql(u"SELECT SISTEMA, NOMETABELA, CHAVETABELA, CODUSUARIO, CONTEUDO FROM LOGTABELAS"_s);
    ASSERT_DB(q.open());
    EXPECT_EQ(q.value(u"SISTEMA"_s).toString(), u"estoque"_s);
    EXPECT_EQ(q.value(u"NOMETABELA"_s).toString(), u"PACOTE2"_s);
    // The call passes user 7 before key 1234. Distinct numbers make a swap of the two columns
    // visible.
    EXPECT_EQ(q.fieldByName(u"CHAVETABELA"_s).asLargeInt(), 1234);
    EXPECT_EQ(q.fieldByName(u"CODUSUARIO"_s).asInteger(), 7);
    EXPECT_EQ(q.fieldByName(u"CONTEUDO"_s).asString(), u"QTDE= Ant: 5 Apos: 7"_s);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(GravaLogTabelaTest, MissingNamesAndNegativeNumbersAreWrittenAsDefaults)
{
    // The mixed-case name shows that the parameter name is matched without regard to case, unlike
    // its value, where a lower-case s does not switch the log on.
    banco.parametros({{u"Logtabelas"_s, u"S"_s}});
    ASSERT_NO_THROW(GravaLogTabela({}, {}, -3, -8, u"NOME= Apos: X"_s));
    Transaction tr(banco.fatura());
    Query q(tr);
    q.setSql(u"SELECT SISTEMA, NOMETABELA, CHAVETABELA, CODUSUARIO FROM LOGTABELAS"_s);
    ASSERT_DB(q.open());
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value(u"SISTEMA"_s).toString(), u"Não Informado"_s);
    EXPECT_EQ(q.value(u"NOMETABELA"_s).toString(), u"Não Informado"_s);
    EXPECT_EQ(q.fieldByName(u"CHAVETABELA"_s).asLargeInt(), 0);
    EXPECT_EQ(q.fieldByName(u"CODUSUARIO"_s).asInteger(), 0);
}

TEST_F(GravaLogTabelaTest, WritesNothingUnlessTheParameterIsExactlyS)
{
    const struct {
        const char *caso;
        std::vector<std::pair<QString, QString>> parametros;
        QString conteudo;
    } casos[] = {
        {"parameter missing", {}, u"X= Apos: 1"_s},
        {"parameter N", {{u"LOGTABELAS"_s, u"N"_s}}, u"X= Apos: 1"_s},
        {"parameter lower-case s", {{u"LOGTABELAS"_s, u"s"_s}}, u"X= Apos: 1"_s},
        {"parameter empty", {{u"LOGTABELAS"_s, {}}}, u"X= Apos: 1"_s},
        {"nothing changed", {{u"LOGTABELAS"_s, u"S"_s}}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Replaces the lists left by the previous case, so each case sees only its own parameters.
        // The log table is not emptied between cases, so a row written by one would also fail
        // those after it.
        banco.parametros(c.parametros);
        ASSERT_NO_THROW(GravaLogTabela(u"estoque"_s, u"PACOTE1"_s, 1, 10, c.conteudo));
        EXPECT_EQ(linhas(), 0);
    }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(GravaLogTabelaTest, AFailingLogIsIgnored)
{
    // The exception has to exist before the trigger that names it can be created. The trigger then
    // makes each insert into LOGTABELAS fail inside the database.
    ASSERT_DB(executa(banco.fatura(), u"CREATE EXCEPTION E_LOG_FORA 'log fora do ar'"_s));
    ASSERT_DB(executa(banco.fatura(), u"CREATE TRIGGER LOGTABELAS_FALHA FOR LOGTABELAS BEFORE INSERT AS "
                            "BEGIN EXCEPTION E_LOG_FORA; END"_s));
    banco.parametros({{u"LOGTABELAS"_s, u"S"_s}});
    ASSERT_NO_THROW(GravaLogTabela(u"estoque"_s, u"PACOTE1"_s, 1, 10, u"X= Apos: 1"_s));
    EXPECT_TRUE(prompter.shown.empty());
    // Neither a message nor a row may come out of the failed attempt: the caller's work goes on as
    // if logging were off.
    EXPECT_EQ(linhas(), 0);

    // The main database stays usable for the next entry once the log works again.
    ASSERT_DB(executa(banco.fatura(), u"DROP TRIGGER LOGTABELAS_FALHA"_s));
    ASSERT_NO_THROW(GravaLogTabela(u"estoque"_s, u"PACOTE1"_s, 1, 10, u"X= Apos: 2"_s));
    // Exactly one row: the second entry is stored and the failed one is not written later.
    EXPECT_EQ(linhas(), 1);
}

} // namespace

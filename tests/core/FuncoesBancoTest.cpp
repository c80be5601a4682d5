/*
 * Runs BuscaCampoTabela, IdentificadorSimples and DataHoraServidor against a test database. The
 * fixture inserts two DEPTO rows before each test and keeps a prompter that records the boxes
 * shown, so a lookup is judged both by the text it returns and by its notice. Searched values may
 * hold any character, while table and column names must be plain identifiers or the lookup throws
 * DataError.
 */
#include "core/FuncoesBanco.h"

#include "BancoPrincipalTeste.h"
#include "data/DbError.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class FuncoesBancoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The INSERTs name no key, yet the tests look for FARMÁCIA under 1 and ALA D'ÁVILA under
        // 2, so the order of these two lines matters.
        ASSERT_DB(executa(banco.fatura(), u"INSERT INTO DEPTO (NOME, ATIVO) VALUES ('FARMÁCIA', 'S')"_s));
        ASSERT_DB(executa(banco.fatura(), u"INSERT INTO DEPTO (NOME, ATIVO) VALUES ('ALA D''ÁVILA', 'N')"_s));
    }

    BancoPrincipalTeste banco;
    ScriptedPrompter prompter;
};

TEST_F(FuncoesBancoTest, BuscaCampoTabelaFindsTheRowByABoundValue)
{
    const struct {
        const char *caso;
        QString tabela, chave;
        QVariant valor;
        QString retorno, mensagem;
        QString esperado;
        QStringList caixas;
    } casos[] = {
        {"integer key", u"DEPTO"_s, u"DEPTO"_s, 1, u"NOME"_s, {}, u"FARMÁCIA"_s, {}},
        {"key typed as text", u"DEPTO"_s, u"DEPTO"_s, u"2"_s, u"NOME"_s, {}, u"ALA D'ÁVILA"_s, {}},
        {"apostrophe in the value", u"DEPTO"_s, u"NOME"_s, u"ALA D'ÁVILA"_s, u"ATIVO"_s, {}, u"N"_s, {}},
        {"lower-case names", u"depto"_s, u"nome"_s, u"FARMÁCIA"_s, u"depto"_s, {}, u"1"_s, {}},
        {"no row: standard notice", u"DEPTO"_s, u"DEPTO"_s, 9, u"NOME"_s, {}, {}, {u"Registro não Encontrado"_s}},
        {"no row: caller's notice", u"DEPTO"_s, u"DEPTO"_s, 9, u"NOME"_s, u"Departamento não cadastrado"_s, {},
         {u"Departamento não cadastrado"_s}},
        {"injection attempt finds nothing", u"DEPTO"_s, u"NOME"_s, u"X' OR '1'='1"_s, u"NOME"_s, {}, {},
         {u"Registro não Encontrado"_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // One prompter serves all cases of the test, so a notice left from the case before would
        // spoil the comparison with caixas.
        prompter.shown.clear();
        QString resultado;
        ASSERT_DB(resultado = BuscaCampoTabela(c.tabela, c.chave, c.valor, c.retorno, c.mensagem));
        EXPECT_EQ(resultado, c.esperado);
        EXPECT_EQ(prompter.texts(), c.caixas);
        // When a row is found there are no boxes and the loop checks nothing; it matters for the
        // cases that end in a notice.
        for (const auto &caixa : prompter.shown)
            EXPECT_EQ(caixa.kind, Prompter::Kind::Warning);
    }
}

TEST_F(FuncoesBancoTest, BuscaCampoTabelaRefusesNamesThatAreNoPlainIdentifiers)
{
    const QString ruins[] = {
        u""_s, u"DEPTO D"_s, u"DEPTO;DELETE FROM DEPTO"_s, u"NOME--"_s, u"\"DEPTO\""_s, u"1DEPTO"_s,
        u"DEPTO.NOME"_s, u"NOME, ATIVO"_s, u"ÁREA"_s, u"(SELECT 1 FROM RDB$DATABASE)"_s,
    };
    for (const QString &ruim : ruins) {
        SCOPED_TRACE(ruim.toStdString());
        // The bad name takes each of the three name positions in turn while the other two stay
        // valid, so a throw can come only from the position under test.
        EXPECT_THROW(BuscaCampoTabela(ruim, u"DEPTO"_s, 1, u"NOME"_s), DataError);
        EXPECT_THROW(BuscaCampoTabela(u"DEPTO"_s, ruim, 1, u"NOME"_s), DataError);
        EXPECT_THROW(BuscaCampoTabela(u"DEPTO"_s, u"DEPTO"_s, 1, ruim), DataError);
    }
    // A refused name raises the exception alone, with no box, and the count of 2 shows that the
    // DELETE hidden in one of the names did not run.
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(le(banco.fatura(), u"SELECT COUNT(*) FROM DEPTO"_s).toInt(), 2);

    // Underscore, dollar sign, digits and lower case are accepted after a first letter; "x1"
    // passes where "1DEPTO" above does not.
    for (const QString &bom : {u"DEPTO"_s, u"A_NOME"_s, u"RDB$DATABASE"_s, u"x1"_s})
        EXPECT_TRUE(IdentificadorSimples(bom)) << bom.toStdString();
}

TEST_F(FuncoesBancoTest, DataHoraServidorIsTheServersClock)
{
    QDateTime servidor;
    ASSERT_DB(servidor = DataHoraServidor());
    ASSERT_TRUE(servidor.isValid());
    // The absolute value lets either clock be ahead; the test needs server and test machine to
    // agree to within a minute.
    EXPECT_LT(std::abs(servidor.secsTo(QDateTime::currentDateTime())), 60);
    // Screens stamp documents with it: a time, not only a day.
    EXPECT_NE(servidor.time(), QTime(0, 0));
}

} // namespace

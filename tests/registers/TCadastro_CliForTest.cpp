// The clients and suppliers register: insert defaults, the finance copy under a code reserved
// for both databases, the save's checks in their order, the tax-number rules, the delete guard,
// navigation in its window of codes, the bound searches, the audit text and the re-copy.

#include "CliForAmbiente.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"

namespace {

using A = AcoesCadastro;

// Adds nothing to the shared fixture; it gives the tests without parameters a suite name of their
// own.
class TCadastro_CliForTest : public CliForAmbiente {};

QStringList textos(const ScriptedPrompter &p)
{
    return p.texts();
}

// ---------------------------------------------------------------- insert defaults

struct CasoRetencao {
    // The company's parameter as stored; empty is tested as a value of its own and must act like
    // "N".
    const char *autoReter;
    const char *esperado; // IRRF, COFINS, PIS, CSLL, ISS
    // A null taxaIrrf means that the rate column must stay null after the insert; taxaIss is
    // compared only when taxaIrrf is set.
    QVariant taxaIrrf, taxaIss;
};

class Retencoes : public CliForAmbiente, public ::testing::WithParamInterface<CasoRetencao> {};

TEST_P(Retencoes, ANewPartnerStartsWithTheWithholdingsTheCompanyChose)
{
    const CasoRetencao c = GetParam();
    parametroEmpresa(QStringLiteral("AutoReter"), QString::fromLatin1(c.autoReter));
    parametroEmpresa(QStringLiteral("padraoircf"), QStringLiteral("S"));
    TCadastro_CliFor &t = abre();
    // GEN_ID with a step of 0 reads the generator without moving it, so the code expected on
    // screen is that value plus one. It has to be read before Incluir, which might move it.
    const qint64 esperado = le(a.dbs.zelva(), QStringLiteral("SELECT GEN_ID(GEN_FORNECEDOR, 0) FROM RDB$DATABASE")).toLongLong() + 1;
    t.Acoes.executa(A::Incluir);
    ASSERT_EQ(t.Fornec.state(), Dataset::State::Insert);
    EXPECT_EQ(campo("FORNECEDOR").asLargeInt(), esperado);
    // One parameter decides all five withholdings, so each column is held against the same
    // expected letter.
    for (const char *col : {"IRRF", "COFINS", "PIS", "CSLL", "ISS"})
        EXPECT_EQ(campo(col).asString(), QString::fromLatin1(c.esperado)) << col;
    // Where no rate is expected the column must be null and not 0, since a stored zero would read
    // as a rate that someone chose.
    EXPECT_EQ(campo("TAXAIRRF").isNull(), c.taxaIrrf.isNull());
    if (!c.taxaIrrf.isNull()) {
        EXPECT_DOUBLE_EQ(campo("TAXAIRRF").asFloat(), c.taxaIrrf.toDouble());
        EXPECT_DOUBLE_EQ(campo("TAXAISS").asFloat(), c.taxaIss.toDouble());
    }
    EXPECT_EQ(campo("VIGENCIA").asDate(), QDate(2050, 12, 31));
    EXPECT_EQ(campo("TABIR").asInteger(), 2);
    EXPECT_EQ(campo("TIPO").asString(), "Fornecedor");
    EXPECT_EQ(campo("ATIVO").asString(), "S");
    EXPECT_EQ(campo("CODIGO").asInteger(), 1);
    EXPECT_EQ(campo("A_CODIGO1").asInteger(), 1);
    EXPECT_EQ(campo("IP").asString(), "10.1.2.3");
}

// Test names may not be empty, so the case with the empty parameter is called "vazio".
INSTANTIATE_TEST_SUITE_P(AutoReter, Retencoes,
                         ::testing::Values(CasoRetencao{"S", "S", 1.5, 5}, CasoRetencao{"N", "N", {}, {}},
                                           CasoRetencao{"", "N", {}, {}}),
                         [](const auto &i) { return std::string(*i.param.autoReter ? i.param.autoReter : "vazio"); });

// ---------------------------------------------------------------- finance copy and keys

TEST_F(TCadastro_CliForTest, ANewPartnerGetsTheSameCodeOnBothDatabasesEvenWhenAnotherWorkstationInsertsMeanwhile)
{
    TCadastro_CliFor &t = abre();
    t.Acoes.executa(A::Incluir);
    // The code on screen is only a forecast: opening an insert does not reserve it.
    const qint64 mostrado = campo("FORNECEDOR").asLargeInt();
    // Another workstation takes the code shown here before this one saves.
    const qint64 outro = criaParceiro(QStringLiteral("OUTRA ESTAÇÃO"));
    // Makes sure that the clash really takes place. If the other partner got a different code, the
    // rest of the test would prove nothing.
    ASSERT_EQ(outro, mostrado);
    campo("NOME").setAsString(QStringLiteral("SÃO JOSÉ COMÉRCIO LTDA"));
    ASSERT_NO_THROW(t.Acoes.executa(A::Salvar));
    // Read after the save, because the save may replace the code that was shown with a newly
    // reserved one.
    const qint64 codigo = t.CodigoAtual();
    EXPECT_NE(codigo, outro);
    // Both databases are asked for the same code. The accented name also shows that the text
    // survives the way into each of them.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT NOME FROM CADASTRO WHERE FORNECEDOR = %1").arg(codigo)).toString(),
              QStringLiteral("SÃO JOSÉ COMÉRCIO LTDA"));
    EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT NOME FROM CADASTRO WHERE FORNECEDOR = %1").arg(codigo)).toString(),
              QStringLiteral("SÃO JOSÉ COMÉRCIO LTDA"));
    // The other workstation's code has no finance row of this partner.
    EXPECT_EQ(conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE FORNECEDOR = %1").arg(outro)), 0);
    // A default set at insert and never touched by the user must reach the finance row too.
    EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT VIGENCIA FROM CADASTRO WHERE FORNECEDOR = %1").arg(codigo)).toDateTime().date(),
              QDate(2050, 12, 31));
}

TEST_F(TCadastro_CliForTest, SavingAPartnerWithoutFinanceRowCreatesItAndTheNextSaveUpdatesIt)
{
    // Written straight into the stock database, so it has no finance row, which the check below
    // confirms before the first save.
    const qint64 codigo = criaParceiro(QStringLiteral("SEM FINANCEIRO"));
    TCadastro_CliFor &t = abre();
    ASSERT_TRUE(t.AbreFornecedor(codigo));
    ASSERT_EQ(conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE FORNECEDOR = %1").arg(codigo)), 0);
    t.Acoes.executa(A::Alterar);
    campo("FANTASIA").setAsString(QStringLiteral("PRIMEIRA"));
    ASSERT_NO_THROW(t.Acoes.executa(A::Salvar));
    EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT FANTASIA FROM CADASTRO WHERE FORNECEDOR = %1").arg(codigo)).toString(),
              "PRIMEIRA");
    t.Acoes.executa(A::Alterar);
    campo("FANTASIA").setAsString(QStringLiteral("SEGUNDA"));
    ASSERT_NO_THROW(t.Acoes.executa(A::Salvar));
    // A count of one shows that the second save found the row made by the first and updated it
    // instead of adding another.
    EXPECT_EQ(conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE FORNECEDOR = %1").arg(codigo)), 1);
    EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT FANTASIA FROM CADASTRO WHERE FORNECEDOR = %1").arg(codigo)).toString(),
              "SEGUNDA");
    // The editing user's stamp travels with the copy.
    EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT USER2 FROM CADASTRO WHERE FORNECEDOR = %1").arg(codigo)).toInt(), 1);
}

// The finance copy and the stock row are one save: a stock row the database refuses leaves no
// finance copy behind (before, the copy was committed first and stayed), and the same partner
// saves whole once accepted.
TEST_F(TCadastro_CliForTest, AStockRowTheDatabaseRefusesLeavesNoFinanceCopy)
{
    // The exception has to be created before the trigger that names it.
    executa(a.dbs.zelva(), QStringLiteral("CREATE EXCEPTION E_TESTE_RECUSA 'recusado'"));
    // Refuses one name only, so the same insert can go through once the name is changed. Position
    // 99 makes it run after BEFORE INSERT triggers with a lower position.
    executa(a.dbs.zelva(), QStringLiteral("CREATE TRIGGER TESTE_RECUSA_PARCEIRO FOR CADASTRO ACTIVE BEFORE INSERT POSITION 99 AS "
                                          "BEGIN IF (NEW.NOME = 'RECUSADO NO ESTOQUE') THEN EXCEPTION E_TESTE_RECUSA; END"));
    TCadastro_CliFor &t = abre();
    const int antesFin = conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO"));
    t.Acoes.executa(A::Incluir);
    campo("NOME").setAsString(QStringLiteral("RECUSADO NO ESTOQUE"));
    // The error is the database's own and not SilentAbort, which the register's checks raise after
    // showing a message.
    EXPECT_THROW(t.Acoes.executa(A::Salvar), DbError);
    // The insert stays open after the refusal, so the user can correct the partner and save again
    // without typing it anew.
    EXPECT_EQ(t.Fornec.state(), Dataset::State::Insert);
    EXPECT_EQ(conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO")), antesFin);
    campo("NOME").setAsString(QStringLiteral("ACEITO NO ESTOQUE"));
    ASSERT_NO_THROW(t.Acoes.executa(A::Salvar));
    EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT NOME FROM CADASTRO WHERE FORNECEDOR = %1").arg(t.CodigoAtual())).toString(),
              "ACEITO NO ESTOQUE");
    // Two attempts, one accepted, one finance row more. A copy left by the first attempt would
    // make it two.
    EXPECT_EQ(conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO")), antesFin + 1);
}

// A screen that opened the register for a new supplier is returned to once, when that supplier
// is saved: not by saving a change to another partner, nor by a later new one.
TEST_F(TCadastro_CliForTest, TheScreenThatAskedForANewSupplierIsReturnedToOnceItIsSaved)
{
    const qint64 existente = criaParceiro(QStringLiteral("JÁ CADASTRADO"));
    TCadastro_CliFor &t = abre();
    int voltas = 0;
    // The counter is captured by reference, so it must outlive the saves that may call this
    // function.
    t.w_Voltar = [&voltas] { ++voltas; };
    ASSERT_TRUE(t.AbreFornecedor(existente));
    t.Acoes.executa(A::Alterar);
    campo("FANTASIA").setAsString(QStringLiteral("ALTERADO"));
    ASSERT_NO_THROW(t.Acoes.executa(A::Salvar));
    // Saving a change must neither call the function nor use it up, since the loop below still
    // expects its one call.
    EXPECT_EQ(voltas, 0);
    // The first new partner brings the count to 1. The second must leave it there, which shows
    // that the function is dropped after its call.
    for (const char *nome : {"NOVO FORNECEDOR LTDA", "OUTRO NOVO LTDA"}) {
        t.Acoes.executa(A::Incluir);
        campo("NOME").setAsString(QString::fromUtf8(nome));
        ASSERT_NO_THROW(t.Acoes.executa(A::Salvar));
        EXPECT_EQ(voltas, 1) << nome;
    }
}

// ---------------------------------------------------------------- save checks

TEST_F(TCadastro_CliForTest, ADuplicateCnpjAtSaveNamesTheExistingPartnerAndWritesNothing)
{
    // The partner that the new one will collide with; its code must appear in the message.
    const qint64 existente = criaParceiro(QStringLiteral("JÁ CADASTRADA"), QStringLiteral("11222333000181"));
    TCadastro_CliFor &t = abre();
    // Both databases are counted before the attempt, because a refused save must leave no row in
    // either of them.
    const int antesZelva = conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO"));
    const int antesFin = conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO"));
    t.Acoes.executa(A::Incluir);
    campo("NOME").setAsString(QStringLiteral("NOVA"));
    // A valid number is taken by the field even when another partner has it. The search for a
    // duplicate waits until the save.
    campo("CGC").setAsString(QStringLiteral("11222333000181"));
    // The user learns the reason from the prompter, and the exception only stops the action, so
    // the message is checked separately.
    EXPECT_THROW(t.Acoes.executa(A::Salvar), SilentAbort);
    ASSERT_FALSE(a.prompter.shown.empty());
    EXPECT_EQ(a.prompter.shown.back().caption, "Dados duplicados");
    EXPECT_EQ(a.prompter.shown.back().text, QStringLiteral("Cliente / Fornecedor já está cadastrado\nNUMERO: %1\nNOME: JÁ "
                                                           "CADASTRADA\nO Cadastro Será Finalizado...")
                                                .arg(existente));
    EXPECT_EQ(t.Fornec.state(), Dataset::State::Insert);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO")), antesZelva);
    EXPECT_EQ(conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO")), antesFin);
}

TEST_F(TCadastro_CliForTest, AnInvalidCnpjIsRefusedAndAnEmptyOneIsNeitherCheckedNorMatched)
{
    // A partner without a tax number already exists. If empty numbers were compared, the last save
    // of this test would be refused as a duplicate.
    criaParceiro(QStringLiteral("SEM CNPJ A"));
    TCadastro_CliFor &t = abre();
    t.Acoes.executa(A::Incluir);
    campo("NOME").setAsString(QStringLiteral("CNPJ ERRADO"));
    // The check digits for 112223330001 are 81: the weighted sums are 102 and 120, with remainders
    // 3 and 10 on division by 11, giving 8 and 1. Ending in 82, the number fails on its last digit
    // alone.
    campo("CGC").setAsString(QStringLiteral("11222333000182"));
    EXPECT_THROW(t.Acoes.executa(A::Salvar), SilentAbort);
    EXPECT_EQ(textos(a.prompter).last(), "C.N.P.J. Inválido");
    // Partners without a tax number do not make an empty one a duplicate.
    campo("CGC").clear();
    // The same insert is saved after the refusal, with only the tax number cleared, so the failed
    // check left the register usable.
    EXPECT_NO_THROW(t.Acoes.executa(A::Salvar));
    EXPECT_EQ(t.Fornec.state(), Dataset::State::Browse);
}

// One partner type with the accounts filled in; an empty account means that the column is left
// alone.
struct CasoPendencia {
    const char *tipo;
    const char *cliente;
    const char *fornecedor;
    const char *mensagem; // empty: saved
};

class Pendencias : public CliForAmbiente, public ::testing::WithParamInterface<CasoPendencia> {};

TEST_P(Pendencias, RequiredAccountsFollowThePartnerType)
{
    const CasoPendencia c = GetParam();
    // Both accounts are made mandatory in every case, so only the partner's type decides which one
    // is missed.
    parametroEmpresa(QStringLiteral("ContabilCliente"), QStringLiteral("S"));
    parametroEmpresa(QStringLiteral("ContabilFornecedor"), QStringLiteral("S"));
    TCadastro_CliFor &t = abre();
    t.Acoes.executa(A::Incluir);
    campo("NOME").setAsString(QStringLiteral("PARCEIRO"));
    campo("TIPO").setAsString(QString::fromLatin1(c.tipo));
    // Skipped when empty, so the column keeps the null of a new partner instead of receiving an
    // empty string.
    if (*c.cliente)
        campo("CONTABILX").setAsString(QString::fromLatin1(c.cliente));
    if (*c.fornecedor)
        campo("CONTABILX1").setAsString(QString::fromLatin1(c.fornecedor));
    if (*c.mensagem) {
        EXPECT_THROW(t.Acoes.executa(A::Salvar), SilentAbort);
        ASSERT_FALSE(a.prompter.shown.empty());
        EXPECT_EQ(a.prompter.shown.back().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(a.prompter.shown.back().caption, "Cód. Contábil Nulo");
        // A refused save stays in Insert and an accepted one goes to Browse, so the state tells
        // the two outcomes apart as well as the message does.
        EXPECT_EQ(t.Fornec.state(), Dataset::State::Insert);
    } else {
        EXPECT_NO_THROW(t.Acoes.executa(A::Salvar));
        EXPECT_EQ(t.Fornec.state(), Dataset::State::Browse);
    }
}

// For "Ambos" with both accounts missing, the supplier's message comes first. Once that account is
// filled in, the client's is reported, so the save checks the supplier before the client and stops
// at the first gap.
INSTANTIATE_TEST_SUITE_P(
    Contabil, Pendencias,
    ::testing::Values(CasoPendencia{"Fornecedor", "", "", "Campo Cód. Contábil Fornecedor não foi preenchido"},
                      CasoPendencia{"Fornecedor", "", "111010001", ""},
                      CasoPendencia{"Cliente", "", "", "Campo Cód. Contábil Cliente não foi preenchido"},
                      CasoPendencia{"Cliente", "112010001", "", ""},
                      CasoPendencia{"Ambos", "", "", "Campo Cód. Contábil Fornecedor não foi preenchido"},
                      CasoPendencia{"Ambos", "", "111010001", "Campo Cód. Contábil Cliente não foi preenchido"},
                      CasoPendencia{"Ambos", "112010001", "111010001", ""}),
    [](const auto &i) {
        // Builds names such as AmbosComClienteSemFornecedor from type and accounts. They must be
        // unique and hold only letters, digits or underscores to be accepted as test names.
        return std::string(i.param.tipo) + (*i.param.cliente ? "ComCliente" : "SemCliente")
               + (*i.param.fornecedor ? "ComFornecedor" : "SemFornecedor");
    });

// ---------------------------------------------------------------- tax numbers and accounts

struct CasoCpf {
    const char *cpf;
    const char *mensagem; // empty: accepted
};

class Cpfs : public CliForAmbiente, public ::testing::WithParamInterface<CasoCpf> {};

// Unlike the tax number of a company, a CPF is checked when the field is set, so a wrong one never
// waits for the save.
TEST_P(Cpfs, ACpfIsAcceptedOnlyWithElevenDigitsAndRightCheckDigits)
{
    const CasoCpf c = GetParam();
    TCadastro_CliFor &t = abre();
    t.Acoes.executa(A::Incluir);
    if (*c.mensagem) {
        EXPECT_THROW(campo("CPF").setAsString(QString::fromLatin1(c.cpf)), SilentAbort);
        // A refused value is not kept: the field is as empty as before the attempt.
        EXPECT_TRUE(campo("CPF").isNull());
        EXPECT_EQ(textos(a.prompter).last(), QString::fromUtf8(c.mensagem));
    } else {
        EXPECT_NO_THROW(campo("CPF").setAsString(QString::fromLatin1(c.cpf)));
        // Trimmed because the column may pad the text with blanks.
        EXPECT_EQ(campo("CPF").asString().trimmed(), QString::fromLatin1(c.cpf));
    }
}

// Ten digits are refused for their length. Eleven ones pass the check digit sums, so equal digits
// need a rule of their own. For 529982247 the sums are 295 and 347, with remainders 9 and 6 and so
// the digits 2 and 5: the number ending in 25 is right and the one ending in 26 is not.
INSTANTIATE_TEST_SUITE_P(
    Regras, Cpfs,
    ::testing::Values(CasoCpf{"5299822472", "        A T E N Ç Ã O      Deve-se Digitar CPF Valido\nsem ., / ou - "},
                      CasoCpf{"11111111111", "Número de C.P.F. Invalido."},
                      CasoCpf{"52998224726", "Número de C.P.F. Invalido."}, CasoCpf{"52998224725", ""}),
    [](const auto &i) { return std::string("cpf") + i.param.cpf; });

// The parameter DuplicarCPF decides what leaving the field does with a number that another partner
// has: the insert is cancelled, or it goes on and can be saved.
TEST_F(TCadastro_CliForTest, ADuplicateCpfCancelsTheInsertUnlessTheCompanyAllowsIt)
{
    // The doubled quote is SQL for one apostrophe, so the stored name is JOSÉ D'ÁVILA, as the
    // message must show it.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, CPF, TIPO, CODIGO, A_CODIGO1) "
                                    "VALUES (0, 'JOSÉ D''ÁVILA', '52998224725', 'Cliente', 1, 1)"));
    {
        TCadastro_CliFor &t = abre();
        t.Acoes.executa(A::Incluir);
        // The number itself is valid, so setting the field succeeds. The duplicate is found only
        // by the w_CPFExit call that follows.
        campo("CPF").setAsString(QStringLiteral("52998224725"));
        EXPECT_FALSE(t.w_CPFExit(QStringLiteral("52998224725")));
        // Back in Browse: the insert has been cancelled here, unlike a duplicate company number at
        // save, which leaves it open.
        EXPECT_EQ(t.Fornec.state(), Dataset::State::Browse);
        // The code in the middle of the message is not known to the test, so the text is checked
        // from both ends.
        EXPECT_TRUE(textos(a.prompter).last().startsWith("Cliente / Fornecedor já está cadastrado\nNUMERO: "));
        EXPECT_TRUE(textos(a.prompter).last().endsWith("NOME: JOSÉ D'ÁVILA\nO Cadastro será Finalizado..."));
    }
    parametroEmpresa(QStringLiteral("DuplicarCPF"), QStringLiteral("S"));
    TCadastro_CliFor &t = abre();
    t.Acoes.executa(A::Incluir);
    campo("NOME").setAsString(QStringLiteral("OUTRO JOSÉ"));
    campo("CPF").setAsString(QStringLiteral("52998224725"));
    EXPECT_TRUE(t.w_CPFExit(QStringLiteral("52998224725")));
    // The permission must hold at the save as well, not only on leaving the field.
    EXPECT_NO_THROW(t.Acoes.executa(A::Salvar));
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM CADASTRO WHERE CPF = '52998224725'"), 2);
}

TEST_F(TCadastro_CliForTest, AnAccountMissingFromTheChartIsRefused)
{
    TCadastro_CliFor &t = abre();
    t.Acoes.executa(A::Incluir);
    // The account is looked up in the chart as soon as the field is set, so a missing one is
    // refused before any save.
    EXPECT_THROW(campo("CONTABILX").setAsString(QStringLiteral("99999999")), SilentAbort);
    EXPECT_EQ(textos(a.prompter).last(), "Conta Contábil não encontrada");
    EXPECT_TRUE(campo("CONTABILX").isNull());
    // Typed text reaches the chart as a value.
    EXPECT_THROW(campo("CONTABILX1").setAsString(QStringLiteral("1' OR '1")), SilentAbort);
    // An account that is in the chart is accepted in the same field right after a refusal.
    EXPECT_NO_THROW(campo("CONTABILX1").setAsString(QStringLiteral("111010001")));
}

// ---------------------------------------------------------------- delete

TEST_F(TCadastro_CliForTest, APartnerWithFinanceTitlesIsNotDeletedAndOneWithoutLosesOnlyItsStockRow)
{
    const qint64 comTitulo = criaParceiro(QStringLiteral("COM TÍTULO"));
    const qint64 semTitulo = criaParceiro(QStringLiteral("SEM TÍTULO"));
    // Both partners get a finance row, so only the title below makes a difference between them.
    for (qint64 c : {comTitulo, semTitulo})
        executa(a.dbs.financeiro(), QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, CODIGO, A_CODIGO1) VALUES (%1, 'X', 1, 1)").arg(c));
    // CLIFOR ties this title to the first partner, and its presence is what blocks the delete.
    executa(a.dbs.financeiro(), QStringLiteral("INSERT INTO CPR1 (NUMEROCPR, TIPO, CLIFOR, VALOR) VALUES (987654, 'P', %1, 10)").arg(comTitulo));
    TCadastro_CliFor &t = abre();

    ASSERT_TRUE(t.AbreFornecedor(comTitulo));
    // Answers a possible question with OK, so the partner can only be kept because of the title
    // and not because the user declined.
    a.prompter.answers = {Prompter::mrOk};
    t.Acoes.executa(A::Excluir);
    EXPECT_EQ(textos(a.prompter).last(), "Impossível excluir: este registro está em uso em 1 título financeiro.");
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE FORNECEDOR = %1").arg(comTitulo)), 1);

    ASSERT_TRUE(t.AbreFornecedor(semTitulo));
    // A refused confirmation must leave the row, which shows that the question comes before the
    // delete.
    a.prompter.answers = {Prompter::mrCancel};
    t.Acoes.executa(A::Excluir);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE FORNECEDOR = %1").arg(semTitulo)), 1);
    a.prompter.answers = {Prompter::mrOk};
    t.Acoes.executa(A::Excluir);
    EXPECT_EQ(textos(a.prompter).last(), "Deseja apagar o Registro?");
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE FORNECEDOR = %1").arg(semTitulo)), 0);
    // The delete stops at the stock database, and the finance copy remains.
    EXPECT_EQ(conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE FORNECEDOR = %1").arg(semTitulo)), 1);
    // After the delete the register shows the partner just below the deleted one.
    EXPECT_EQ(t.CodigoAtual(), comTitulo);
}

// ---------------------------------------------------------------- navigation and searches

struct CasoNavegacao {
    int salto;       // codes between the partner shown and the one below it
    bool encontra;   // whether "previous" reaches it
};

// Runs the same walk over gaps of different size between two neighbouring partners.
class VoltaNaFaixa : public CliForAmbiente, public ::testing::WithParamInterface<CasoNavegacao> {};

TEST_P(VoltaNaFaixa, PreviousFindsAPartnerOnlyWithinFiveHundredCodes)
{
    const CasoNavegacao c = GetParam();
    const qint64 base = criaParceiro(QStringLiteral("BASE"), {}, 300);
    const qint64 topo = criaParceiro(QStringLiteral("TOPO"), {}, c.salto);
    // The gap is the whole point of the case, so it is confirmed before the navigation starts.
    ASSERT_EQ(topo, base + c.salto);
    TCadastro_CliFor &t = abre();
    ASSERT_TRUE(t.AbreFornecedor(topo));
    t.Acoes.executa(A::Anterior);
    // Going back looks only a limited number of codes down. Beyond that it acts as if the file
    // began here: the partner stays and the message for the start appears.
    if (c.encontra) {
        EXPECT_EQ(t.CodigoAtual(), base);
    } else {
        EXPECT_EQ(t.CodigoAtual(), topo);
        EXPECT_EQ(textos(a.prompter).last(), "Atenção vc Já esta no Inicio do Arquivo");
    }
    // Forward crosses any gap.
    ASSERT_TRUE(t.AbreFornecedor(base));
    t.Acoes.executa(A::Proximo);
    EXPECT_EQ(t.CodigoAtual(), topo);
    // A second step forward from the last partner changes nothing on screen and shows the message
    // for the end.
    t.Acoes.executa(A::Proximo);
    EXPECT_EQ(t.CodigoAtual(), topo);
    EXPECT_EQ(textos(a.prompter).last(), "Atenção vc Já esta no Final do Arquivo");
}

// The values sit on both sides of the limit: a gap of 499 is still crossed and one of 500 is not,
// so the partner has to be fewer than 500 codes below.
INSTANTIATE_TEST_SUITE_P(Faixa, VoltaNaFaixa,
                         ::testing::Values(CasoNavegacao{1, true}, CasoNavegacao{499, true}, CasoNavegacao{500, false},
                                           CasoNavegacao{1200, false}),
                         [](const auto &i) { return "salto" + std::to_string(i.param.salto); });

TEST_F(TCadastro_CliForTest, SearchesBindWhatIsTypedAndAMissKeepsOrMovesAsEachSearchDoes)
{
    const qint64 comCnpj = criaParceiro(QStringLiteral("COM CNPJ"), QStringLiteral("11222333000181"));
    // The e-mail is stored with capitals and a trailing blank, so the search further down can show
    // that neither is altered before the comparison.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, CPF, EMAIL, TIPO, CODIGO, A_CODIGO1) "
                                    "VALUES (0, 'PESSOA', '52998224725', 'Compras@Exemplo.com ', 'Cliente', 1, 1)"));
    // The insert passes 0 as the code, so the one in use is read back through the CPF.
    const qint64 pessoa = le(a.dbs.zelva(), "SELECT FORNECEDOR FROM CADASTRO WHERE CPF = '52998224725'").toLongLong();
    TCadastro_CliFor &t = abre();
    // On opening, the register shows the last partner. The test keeps that code because the failed
    // e-mail search must return to it.
    const qint64 ultimo = t.CodigoAtual();
    ASSERT_EQ(ultimo, pessoa);

    // The blanks around the number are dropped before the search, or this input would find
    // nothing.
    a.prompter.inputs = {QStringLiteral(" 11222333000181 ")};
    t.spLocalizaCNPJClick();
    EXPECT_EQ(t.CodigoAtual(), comCnpj);
    // A quote is part of the value: nothing matches and the partner shown stays.
    a.prompter.inputs = {QStringLiteral("x' OR '1'='1")};
    t.spLocalizaCNPJClick();
    EXPECT_EQ(textos(a.prompter).last(), "Registro não encontrado");
    // The partner shown is not the last one here, so staying put can be told apart from jumping to
    // the end.
    EXPECT_EQ(t.CodigoAtual(), comCnpj);
    a.prompter.inputs = {QStringLiteral("52998224725")};
    t.SpeedButton9Click();
    EXPECT_EQ(t.CodigoAtual(), pessoa);
    a.prompter.inputs = {QStringLiteral("00000000000")};
    t.SpeedButton9Click();
    EXPECT_EQ(t.CodigoAtual(), pessoa);
    // E-mail as typed, trailing blank included; a miss goes to the last partner.
    a.prompter.inputs = {QStringLiteral("Compras@Exemplo.com ")};
    t.SpeedButton4Click();
    EXPECT_EQ(t.CodigoAtual(), pessoa);
    // Moves away from the last partner first; otherwise the jump made by the failed search could
    // not be seen.
    ASSERT_TRUE(t.AbreFornecedor(comCnpj));
    a.prompter.inputs = {QStringLiteral("' or 1=1 --")};
    t.SpeedButton4Click();
    EXPECT_EQ(textos(a.prompter).last(), "Registro não encontrado");
    EXPECT_EQ(t.CodigoAtual(), ultimo);
    // By code: "0345" reads as 345; text that is not a number finds nothing.
    a.prompter.inputs = {QStringLiteral("%1").arg(comCnpj, 5, 10, QChar(u'0'))};
    t.BotaoCodigoClick();
    EXPECT_EQ(t.CodigoAtual(), comCnpj);
    a.prompter.inputs = {QStringLiteral("1 or 1=1")};
    // The whole text has to be a number; the leading 1 is not taken as a code by itself.
    t.BotaoCodigoClick();
    EXPECT_EQ(textos(a.prompter).last(), "Registro não encontrado");
}

// Declining leaves the edit open and agreeing drops it, so the answer to the question alone
// decides.
TEST_F(TCadastro_CliForTest, CancelAsksOnceAndCancelKeepsTheEdit)
{
    TCadastro_CliFor &t = abre();
    t.Acoes.executa(A::Alterar);
    a.prompter.answers = {Prompter::mrCancel};
    t.Acoes.executa(A::Cancelar);
    EXPECT_EQ(t.Fornec.state(), Dataset::State::Edit);
    // One entry means a single question: asking twice, or adding a message, would raise the count.
    EXPECT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown.back().text, "Deseja Cancelar Atualização?");
    a.prompter.answers = {Prompter::mrOk};
    t.Acoes.executa(A::Cancelar);
    EXPECT_EQ(t.Fornec.state(), Dataset::State::Browse);
}

// ---------------------------------------------------------------- audit and re-copy

TEST_F(TCadastro_CliForTest, TheAuditTextNamesCreatorAndLastEditorWithTheirMachines)
{
    TCadastro_CliFor &t = abre();
    t.Acoes.executa(A::Incluir);
    campo("NOME").setAsString(QStringLiteral("AUDITADO"));
    t.Acoes.executa(A::Salvar);
    // The record is changed once after its insert, with no field edited, because the lines about
    // the last change need an editor's stamp and not only the creator's.
    t.Acoes.executa(A::Alterar);
    t.Acoes.executa(A::Salvar);
    // The name is read from the database rather than written here, and trimmed because the text
    // puts a full stop right behind it.
    const QString nome = le(a.dbs.fatura(), "SELECT A_NOME FROM USUARIOS WHERE CODIGO = 1").toString().trimmed();
    const QString s = t.TextoAuditoria();
    // Lines of the text are parted by a bare carriage return, so a comparison with line feeds
    // would fail.
    EXPECT_TRUE(s.startsWith(QStringLiteral("Responsável pela inclusão:") + nome + QStringLiteral(".\rData da Inclusão:")));
    // The creator's version runs straight into the editor's heading with no break between them,
    // and the comparison holds the text to that.
    EXPECT_TRUE(s.contains(QStringLiteral("Ip da máquina da inclusao:10.1.2.3\rVersão na inclusao:Estoque-2.3.4"
                                          "Responsável pela Ultima Alteração:")
                           + nome + u'.'));
    EXPECT_TRUE(s.endsWith(QStringLiteral("Ip da máquina da alteração:10.1.2.3\rVersão na alteração:Estoque-2.3.4")));
}

TEST_F(TCadastro_CliForTest, TheReCopyWritesEveryPartnerToFinanceAndSkipsTheRefusedOnes)
{
    // With both accounts mandatory, a partner without them is refused by the same rule in the
    // re-copy as in a save.
    parametroEmpresa(QStringLiteral("ContabilFornecedor"), QStringLiteral("S"));
    parametroEmpresa(QStringLiteral("ContabilCliente"), QStringLiteral("S"));
    // Gives both accounts to all partners present so far. It has to run before the next one is
    // created, which is thereby the only partner without them.
    executa(a.dbs.zelva(), "UPDATE CADASTRO SET CONTABILX1 = '111010001', CONTABILX = '112010001'");
    const qint64 recusado = criaParceiro(QStringLiteral("SEM CONTA"));
    TCadastro_CliFor &t = abre();
    // One refused partner must not end the run: the others are still expected in the finance
    // database.
    t.SincronizarCadastrocomEstoque1Click();
    EXPECT_EQ(conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE FORNECEDOR = %1").arg(recusado)), 0);
    const int estoque = conta(a.dbs.zelva(), "SELECT COUNT(*) FROM CADASTRO");
    int copiados = 0;
    {
        Transaction tz(a.dbs.zelva());
        Query q(tz);
        q.setSql(QStringLiteral("SELECT FORNECEDOR, NOME FROM CADASTRO"));
        for (q.open(); !q.eof(); q.next()) {
            const QVariant nomeFin = le(a.dbs.financeiro(), QStringLiteral("SELECT NOME FROM CADASTRO WHERE FORNECEDOR = %1")
                                                          .arg(q.value(0).toLongLong()));
            // Compares the names under the same code instead of counting rows, so a finance row
            // with other contents does not pass as a copy.
            if (nomeFin.toString() == q.value(1).toString())
                ++copiados;
        }
        tz.commit();
    }
    // All stock partners but the one refused, for example 11 copies out of 12.
    EXPECT_EQ(copiados, estoque - 1);
    // The run must leave the register out of any edit, ready for the next action.
    EXPECT_EQ(t.Fornec.state(), Dataset::State::Browse);
}

} // namespace

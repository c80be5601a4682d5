// The partner's accounting accounts: the next child code of a parent, the account created in the
// chart for the partner, the refusals, the hints and the searches by account.

#include "CliForAmbiente.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"

namespace {

using A = AcoesCadastro;

// Fixture for the account tests. Tests add the accounts they need to a chart that the environment
// has already filled, so totals are compared before and after an action and not with a fixed
// number.
class Contabil : public CliForAmbiente {
protected:
    // Inserts one account per code, named CONTA plus the code, and sets no other column. Parents
    // are not asked for: 52201 goes in below without a 522.
    void contas(const QStringList &codigos)
    {
        for (const QString &c : codigos)
            executa(a.dbs.contabil(), QStringLiteral("INSERT INTO PLANOCONTAS (CONTAS, NOME) VALUES ('%1', 'CONTA %1')").arg(c));
    }
    int totalContas() { return conta(a.dbs.contabil(), "SELECT COUNT(*) FROM PLANOCONTAS"); }
};

struct CasoFilha {
    const char *pai;
    const char *esperado; // empty: refused
};

class ProximaFilha : public Contabil, public ::testing::WithParamInterface<CasoFilha> {};

TEST_P(ProximaFilha, TheNextChildFollowsTheLastAccountOfTheSubtree)
{
    const CasoFilha c = GetParam();
    // Under 511 the last code is the grandchild 51102002, whose five-digit prefix 51102 gives
    // 51103. Under 5 it is 52201, whose two-digit prefix 52 gives 53.
    contas({"5", "51", "511", "51101", "51101001", "51102", "51102001", "51102002", "512", "52", "521", "52201"});
    // 69 is the last one-digit child that 6 can have and 71199 the last two-digit child of 711, so
    // neither parent has a code left.
    contas({"6", "61", "62", "63", "64", "65", "66", "67", "68", "69", "7", "71", "711", "71199"});
    // The search reads in the caller's transaction. EXPECT_THROW catches the refusal, so the
    // commit below is reached in both branches.
    Transaction tr(a.dbs.contabil());
    // An empty string starts with its terminator, which selects the refused case.
    if (*c.esperado) {
        EXPECT_EQ(TCadastro_CliFor::ProximaContaFilha(tr, QString::fromLatin1(c.pai)), QString::fromLatin1(c.esperado));
    } else {
        EXPECT_THROW(TCadastro_CliFor::ProximaContaFilha(tr, QString::fromLatin1(c.pai)), DataError);
    }
    tr.commit();
}

// Code lengths go 1, 2, 3, 5 and 8, so a child adds one digit to 5 or 51, two to 511 and three to
// 52201. The test names are built from the parent, and GoogleTest does not accept duplicates, so a
// parent can stand here once.
INSTANTIATE_TEST_SUITE_P(Niveis, ProximaFilha,
                         ::testing::Values(CasoFilha{"511", "51103"},     // children 01 and 02, grandchildren under 02
                                           CasoFilha{"52201", "52201001"}, // five digits without children
                                           CasoFilha{"5", "53"}, CasoFilha{"51", "513"}, CasoFilha{"8", "81"},
                                           CasoFilha{"6", ""},             // 61 to 69 taken: the level is full
                                           CasoFilha{"711", ""},           // 99 taken
                                           CasoFilha{"5110", ""}),         // a parent of no level
                         [](const auto &i) { return std::string("pai") + i.param.pai; });

TEST_F(Contabil, TheClientAccountIsCreatedUnderTheParentWithThePartnersName)
{
    // The expected 11202 rests on the chart already holding, as the last account under 112, one
    // that starts with 11201.
    parametroEmpresa(QStringLiteral("ContabilCli"), QStringLiteral("112"));
    TCadastro_CliFor &t = abre();
    // GEN_ID with a step of 0 reads the generator without moving it, so a higher CODIGOCONTABIL
    // afterwards shows that the account took a fresh number.
    const qint64 antes = le(a.dbs.contabil(), "SELECT GEN_ID(GEN_PLANOCONTAS, 0) FROM RDB$DATABASE").toLongLong();
    t.Acoes.executa(A::Incluir);
    campo("NOME").setAsString(QStringLiteral("JOÃO DA SILVA"));
    t.Clientes1Click();
    const QString nova = campo("CONTABILX").asString();
    EXPECT_EQ(nova, "11202");
    // The name is stored with a capital first letter and the rest small. One null column would
    // make the whole concatenation null, so the comparison also shows that the six columns are
    // filled.
    EXPECT_EQ(le(a.dbs.contabil(), "SELECT NOME || '|' || TIPO || '|' || TIPOCONTA || '|' || DATAINICIAL || '|' || DATAFINAL || '|' || USER1 "
                             "FROM PLANOCONTAS WHERE CONTAS = '11202'")
                  .toString(),
              QStringLiteral("João da silva|S|01|2010-01-01|2050-12-31|1"));
    EXPECT_GT(le(a.dbs.contabil(), "SELECT CODIGOCONTABIL FROM PLANOCONTAS WHERE CONTAS = '11202'").toLongLong(), antes);
    // The account is committed at once; the partner keeps it only when saved.
    t.Fornec.cancel();
    EXPECT_EQ(conta(a.dbs.contabil(), "SELECT COUNT(*) FROM PLANOCONTAS WHERE CONTAS = '11202'"), 1);
}

TEST_F(Contabil, TheSupplierAccountCarriesNoTypeAndTheAdvanceItemBuildsOnTheSupplierAccount)
{
    // With 21101 as the last child of 211, the supplier account must come out as 21102.
    contas({"21101"});
    parametroEmpresa(QStringLiteral("ContabilFor"), QStringLiteral("211"));
    TCadastro_CliFor &t = abre();
    t.Acoes.executa(A::Incluir);
    campo("NOME").setAsString(QStringLiteral("FORNECEDOR DE BENS"));
    t.Fornecedores1Click(TCadastro_CliFor::FornecedoresBens);
    EXPECT_EQ(campo("CONTABILX1").asString(), "21102");
    // COALESCE turns each null into a dash; without it the concatenation would be null and would
    // not tell which column was empty.
    EXPECT_EQ(le(a.dbs.contabil(), "SELECT COALESCE(TIPO, '-') || COALESCE(TIPOCONTA, '-') FROM PLANOCONTAS WHERE CONTAS = '21102'")
                  .toString(),
              "--");
    // The parent is now the account just placed in CONTABILX1, so this click depends on the one
    // before it: 21102 has five digits and no children, which gives 21102001.
    t.Fornecedores1Click(TCadastro_CliFor::AdiantamentoFornecedores);
    EXPECT_EQ(campo("CONTABILX1").asString(), "21102001");
}

TEST_F(Contabil, AnEightDigitParentOrAnEightCharacterColumnCreatesNothing)
{
    contas({"41101001"});
    parametroEmpresa(QStringLiteral("ContabilAdiantaFornec"), QStringLiteral("41101001"));
    parametroEmpresa(QStringLiteral("ContabilCli"), QStringLiteral("112"));
    TCadastro_CliFor &t = abre();
    const int antes = totalContas();
    t.Acoes.executa(A::Incluir);
    campo("NOME").setAsString(QStringLiteral("PARCEIRO"));
    // Eight digits is the deepest level, so no child can be made and the existing account is
    // reported instead.
    t.SpeedButton19Click();
    const QString codigo = le(a.dbs.contabil(), "SELECT CODIGOCONTABIL FROM PLANOCONTAS WHERE CONTAS = '41101001'").toString();
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Conta Já Cadastrada\nCodigo Resumido: %1\nCodigo Contábil: 41101001\n"
                                                        "Descrição da Conta:CONTA 41101001")
                                             .arg(codigo));
    EXPECT_EQ(totalContas(), antes);

    a.prompter.shown.clear();
    // A column that already holds eight characters is taken as a finished account: the click
    // leaves it as it is, shows no message and does not go to the parent 112.
    campo("CONTABILX").setAsString(QStringLiteral("41101001"));
    t.Clientes1Click();
    EXPECT_EQ(campo("CONTABILX").asString(), "41101001");
    EXPECT_TRUE(a.prompter.shown.empty());
    EXPECT_EQ(totalContas(), antes);
}

TEST_F(Contabil, AParentMissingFromTheChartIsKeptInTheColumnAndNothingIsCreated)
{
    parametroEmpresa(QStringLiteral("ContabilCli"), QStringLiteral("999"));
    TCadastro_CliFor &t = abre();
    const int antes = totalContas();
    t.Acoes.executa(A::Incluir);
    t.Clientes1Click();
    // The parent itself stays in the column when the chart has no such account to build a child
    // under.
    EXPECT_EQ(campo("CONTABILX").asString(), "999");
    EXPECT_EQ(totalContas(), antes);
    // Browsing, the buttons do nothing.
    t.Fornec.cancel();
    t.Clientes1Click();
    EXPECT_EQ(totalContas(), antes);
}

TEST_F(Contabil, AFullLevelIsRefusedWithAMessageAndCreatesNothing)
{
    contas({"6", "61", "62", "63", "64", "65", "66", "67", "68", "69"});
    parametroEmpresa(QStringLiteral("ContabilCli"), QStringLiteral("6"));
    TCadastro_CliFor &t = abre();
    const int antes = totalContas();
    t.Acoes.executa(A::Incluir);
    t.Clientes1Click();
    EXPECT_TRUE(a.prompter.texts().last().startsWith(QStringLiteral("Não há código livre abaixo da conta 6")));
    EXPECT_EQ(totalContas(), antes);
    // The refusal comes after the parent has been put in the column, so 6 remains there although
    // no account was created.
    EXPECT_EQ(campo("CONTABILX").asString(), "6");
}

TEST_F(Contabil, HintsNameTheAccountAndSearchesByAccountBindTheText)
{
    const qint64 codigo = criaParceiro(QStringLiteral("COM CONTAS"));
    executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET CONTABILX = '112010001', CONTAADIANTAMENTO = 'ADT-1', "
                                    "CONTACORRENTE = '45871' WHERE FORNECEDOR = %1").arg(codigo));
    const qint64 outro = criaParceiro(QStringLiteral("SEM CONTAS"));
    TCadastro_CliFor &t = abre();
    // The register opens on the partner created last, the one without accounts, so the hints below
    // are the general ones.
    ASSERT_EQ(t.CodigoAtual(), outro);
    EXPECT_EQ(t.DicaConta(TCadastro_CliFor::ContaAlvo::Cliente), "Codigo Contábil para o Cliente");
    EXPECT_EQ(t.DicaConta(TCadastro_CliFor::ContaAlvo::Fornecedor), "Codigo Contábil para o Fornecedor");
    using B = TCadastro_CliFor::BuscaConta;
    // The texts with SQL in them would match other rows if they were pasted into the statement;
    // bound as values they match nothing. The last case looks for the client account in the
    // supplier's column and must miss too.
    const struct {
        B busca;
        const char *texto;
        bool acha;
    } casos[] = {{B::Cliente, "112010001", true}, {B::Cliente, "112010001 or 1=1", false},
                 {B::Adiantamento, "ADT-1", true}, {B::Adiantamento, "' or ''='", false},
                 {B::ContaCorrente, "45871", true}, {B::Fornecedor, "112010001", false}};
    for (const auto &c : casos) {
        // Going back to the other partner before each search makes a hit visible as a move and a
        // miss as staying put.
        ASSERT_TRUE(t.AbreFornecedor(outro));
        a.prompter.inputs = {QString::fromLatin1(c.texto)};
        t.IrParaConta(c.busca);
        EXPECT_EQ(t.CodigoAtual(), c.acha ? codigo : outro) << c.texto;
        if (!c.acha) {
            EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Registro não encontrado")) << c.texto;
        }
    }
    ASSERT_TRUE(t.AbreFornecedor(codigo));
    EXPECT_EQ(t.DicaConta(TCadastro_CliFor::ContaAlvo::Cliente), QStringLiteral("Conta Contábil :CONVÊNIOS A RECEBER"));
    // The lookup's choice puts a browsing partner into edit; clearing needs the edit.
    t.EscolheConta(TCadastro_CliFor::ContaAlvo::Fornecedor, QStringLiteral("111010001"));
    EXPECT_EQ(t.Fornec.state(), Dataset::State::Edit);
    EXPECT_EQ(campo("CONTABILX1").asString(), "111010001");
    t.LimpaCampo(QStringLiteral("CONTAADIANTAMENTO"));
    EXPECT_TRUE(campo("CONTAADIANTAMENTO").isNull());
}

} // namespace

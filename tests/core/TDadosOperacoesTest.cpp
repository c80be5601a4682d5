// The central data module's shared operations, on the demo hospital.

#include "TDadosAmbiente.h"

#include <QFile>

namespace {

// Works on the demo content, so names and figures such as FRANCISCO DE ASSIS PEREIRA and the six
// patients are rows of that data. User 1 is in use unless a test changes it, which matters where
// the rules make an exception for that user.
class TDadosOperacoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        ASSERT_DB(a.cria());
    }


    AmbienteDados a{TestDatabases::Content::Demo};
};

TEST_F(TDadosOperacoes, MudaEmpresaSelectsTheCompanyByCodeFallsBackToOneAndLeavesItOpen)
{
    ASSERT_DB(a.dbs.fatura().executeImmediate("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL) VALUES (2, 'FILIAL NORTE')"));
    Dataset &e = a.dados->Empresas();
    ASSERT_DB(a.dados->MudaEmpresa(2));
    ASSERT_TRUE(e.active());
    EXPECT_EQ(e.fieldByName("CODIGO").asInteger(), 2);
    EXPECT_EQ(e.fieldByName("RAZAOSOCIAL").asString(), "FILIAL NORTE");
    // No company has code 99, so the call falls back to company 1 and still leaves the dataset
    // open on a row.
    ASSERT_DB(a.dados->MudaEmpresa(99));
    ASSERT_TRUE(e.active());
    EXPECT_EQ(e.fieldByName("CODIGO").asInteger(), 1);
    EXPECT_EQ(e.fieldByName("RAZAOSOCIAL").asString(), QStringLiteral("HOSPITAL SÃO LUCAS LTDA"));
    EXPECT_EQ(e.selectSql().at(0), "SELECT FIRST 1 * from EMPRESAS");
}

TEST_F(TDadosOperacoes, FixaPacienteBindsTheCodeAndDoesNotReopenForTheCurrentPatient)
{
    Dataset &p = a.dados->Paciente();
    int aberturas = 0;
    // Counts openings through the dataset's own hook. The connection is scoped, so the hook goes
    // away before the counter it refers to.
    ScopedHookConnection contagem(p.afterOpen.add([&aberturas](Dataset &) { ++aberturas; }));

    ASSERT_DB(a.dados->FixaPaciente("3"));
    ASSERT_EQ(p.recordCount(), 1);
    EXPECT_EQ(p.fieldByName("A_NOME").asString(), "FRANCISCO DE ASSIS PEREIRA");
    ASSERT_DB(a.dados->FixaPaciente("3"));
    EXPECT_EQ(aberturas, 1) << "the patient was already current";

    // Text that is not the plain number of an existing patient must leave the dataset open with no
    // rows. Read as part of the SQL, the second and third would have matched every patient.
    for (const char *codigo : {"", "3' OR '1'='1", "0 OR 1=1", "-3"}) {
        ASSERT_DB(a.dados->FixaPaciente(QString::fromUtf8(codigo)));
        EXPECT_TRUE(p.active()) << codigo;
        EXPECT_TRUE(p.isEmpty()) << codigo;
    }
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACIENTE"), 6);
    // A leading blank is tolerated: this finds patient 5.
    ASSERT_DB(a.dados->FixaPaciente(" 5"));
    EXPECT_EQ(p.fieldByName("CODIGOPAC").asInteger(), 5);
}

TEST_F(TDadosOperacoes, StockFiguresReadZeroWhenThereIsNothingToRead)
{
    Database &z = a.dbs.zelva();
    ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, 'PRODUTO SEM MOVIMENTO')"));
    // The product just inserted has the highest number, and nothing has moved it yet.
    const int novo = conta(z, "SELECT MAX(NUMERO) FROM PRODUTOS");
    Decimal v;
    ASSERT_DB(v = a.dados->pegasaldo(novo, 1, QDate::currentDate()));
    EXPECT_EQ(v, Decimal());
    // The column name is given in small letters here and in capitals further down; both are
    // accepted.
    ASSERT_DB(v = a.dados->produtodados(novo, 1, "saldo"));
    EXPECT_EQ(v, Decimal());
    ASSERT_DB(v = a.dados->CalcUltCompra(novo, QDate::currentDate()));
    EXPECT_EQ(v, Decimal());

    // A product that moved in stock 1: the figures agree with PRODSTOK and with the ledger.
    const int movido = conta(z, "SELECT FIRST 1 PRODUTO FROM PRODSTOK WHERE STOK = 1 AND SALDO > 0 ORDER BY PRODUTO");
    // Makes sure the demo data has such a product, or the comparisons below would prove nothing.
    ASSERT_GT(movido, 0);
    Decimal saldo, hoje;
    ASSERT_DB(saldo = a.dados->produtodados(movido, 1, "SALDO"));
    ASSERT_DB(hoje = a.dados->pegasaldo(movido, 1, QDate::currentDate()));
    EXPECT_GT(saldo, Decimal());
    // Two routes to one figure: produtodados() reads the stored balance, pegasaldo() works out the
    // balance at a date. For today they must agree.
    EXPECT_EQ(hoje, saldo);
    EXPECT_EQ(a.dados->pegasaldo(movido, 1, QDate(2000, 1, 1)), Decimal()) << "before any movement";
    EXPECT_GT(a.dados->CalcUltCompra(movido, QDate::currentDate()), Decimal());

    // A column name cannot be bound as a value and has to become part of the SQL, so whatever is
    // not a plain name must be refused.
    EXPECT_THROW(a.dados->produtodados(movido, 1, "SALDO) OR (1=1"), DataError);
}

TEST_F(TDadosOperacoes, ChecaTipoTabelaConvIsTrueOnlyForAFeeTableOfStandardEight)
{
    Database &f = a.dbs.fatura();
    // Together with the untouched convenio 3 and the absent 999, these updates cover the table
    // being the right one, another one, NULL, an arbitrary number and no convenio at all.
    ASSERT_DB(f.executeImmediate("UPDATE CONVENIO SET TABHON = 2 WHERE CONVENIO = 4"));
    ASSERT_DB(f.executeImmediate("UPDATE CONVENIO SET TABHON = NULL WHERE CONVENIO = 5"));
    ASSERT_DB(f.executeImmediate("UPDATE CONVENIO SET TABHON = 77 WHERE CONVENIO = 6"));
    struct Caso {
        int convenio;
        bool esperado;
    } casos[] = {{3, true}, {4, false}, {5, false}, {6, false}, {999, false}};
    for (const Caso &c : casos) {
        // Starts as the opposite of what is expected, so the check passes only if the call really
        // delivers the answer.
        bool r = !c.esperado;
        ASSERT_DB(r = a.dados->checaTipoTabelaConv(c.convenio));
        EXPECT_EQ(r, c.esperado) << c.convenio;
    }
}

TEST_F(TDadosOperacoes, BloqueaCPSConferidoWarnsEveryoneAndStopsAllButUserOne)
{
    // Sets both conditions on one record, so the test can tell whether the second is still reached
    // after the first.
    ASSERT_DB(a.dbs.fatura().executeImmediate(
        "UPDATE CPS1 SET CONFERIDO = '1', DATASAIDA = CURRENT_DATE WHERE CODIGOCPS = 1"));
    Dataset &cps = a.dados->CPS1();
    cps.selectSql()[4] = "WHERE CODIGOCPS=1";
    ASSERT_DB(cps.open());

    a.ctx.UsuarioEmUso = "1";
    EXPECT_NO_THROW(a.dados->BloqueaCPSConferido());
    // User 1 is warned of both conditions and goes on. For user 2 below, the first warning is
    // followed by the abort, so the one about the discharge date does not appear.
    EXPECT_EQ(a.prompter.texts(), QStringList({"CPS já está conferido impossível alteração",
                                               "CPS já está com data de alta impossível alteração"}));

    a.prompter.shown.clear();
    a.ctx.UsuarioEmUso = "2";
    EXPECT_THROW(a.dados->BloqueaCPSConferido(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList({"CPS já está conferido impossível alteração"}));

    cps.close();
    // Record 2 was not changed by the test and has neither mark, so user 2 passes without a
    // message.
    cps.selectSql()[4] = "WHERE CODIGOCPS=2";
    ASSERT_DB(cps.open());
    a.prompter.shown.clear();
    EXPECT_NO_THROW(a.dados->BloqueaCPSConferido());
    EXPECT_TRUE(a.prompter.shown.empty());
}

TEST_F(TDadosOperacoes, AssinaProntuarioWritesOneRowPerRecordCpfAndPageWithTheTextAsTyped)
{
    Database &f = a.dbs.fatura();
    ASSERT_DB(a.dados->AssinaProntuario("1001", "123'45", "2", "Evolução d'enfermagem"));
    // The same record, CPF and page a second time must not add a row; page 3 further down does.
    ASSERT_DB(a.dados->AssinaProntuario("1001", "123'45", "2", "Evolução d'enfermagem"));
    EXPECT_EQ(conta(f, "SELECT COUNT(*) FROM ASSINATURAS"), 1);
    // The apostrophes are doubled for the SQL literal alone: the stored values are 123'45 and
    // Evolução d'enfermagem, as passed in.
    EXPECT_EQ(conta(f, "SELECT COUNT(*) FROM ASSINATURAS WHERE CPF = '123''45' AND PAGINA = 2 AND PRONTUARIO = 1001 "
                       "AND RELATORIO = 'Evolução d''enfermagem'"),
              1)
        << "committed by the dataset's rule";
    ASSERT_DB(a.dados->AssinaProntuario("1001", "123'45", "3", "Evolução"));
    EXPECT_EQ(conta(f, "SELECT COUNT(*) FROM ASSINATURAS"), 2);
    EXPECT_FALSE(a.dados->Assinaturas().active());
    // The record number has to be a number. Anything else is refused before writing, so the count
    // stays at 2.
    EXPECT_THROW(a.dados->AssinaProntuario("1001 OR 1=1", "x", "1", "r"), DataError);
    EXPECT_EQ(conta(f, "SELECT COUNT(*) FROM ASSINATURAS"), 2);
}

TEST_F(TDadosOperacoes, ExecutaSqlCommitsOnTheNamedDatabaseAndConsultaSqlCampoReadsOneValue)
{
    ASSERT_DB(
        a.dados->ExecutaSQL("UPDATE ESTOQUE SET A_NOME = 'ALMOXARIFADO GERAL' WHERE ESTOQUE = 1", &a.sgbd->Zelva()));
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ESTOQUE WHERE A_NOME = 'ALMOXARIFADO GERAL'"), 1);
    // Without a database argument the statement runs on the billing database, where the next line
    // looks for its result.
    ASSERT_DB(a.dados->ExecutaSQL("UPDATE EMPRESAS SET APELIDO = 'HSL2' WHERE CODIGO = 1"));
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM EMPRESAS WHERE APELIDO = 'HSL2'"), 1);
    EXPECT_THROW(a.dados->ExecutaSQL("UPDATE TABELA_QUE_NAO_EXISTE SET X = 1"), DbError);

    QString valor;
    ASSERT_DB(valor = a.dados->ConsultaSQLCampo("SELECT A_NOME FROM ESTOQUE WHERE ESTOQUE = 1", &a.sgbd->Zelva()));
    EXPECT_EQ(valor, "ALMOXARIFADO GERAL");
    // No row and a NULL value both come back as an empty text, so a caller cannot tell one from
    // the other.
    ASSERT_DB(valor = a.dados->ConsultaSQLCampo("SELECT A_NOME FROM ESTOQUE WHERE ESTOQUE = 99", &a.sgbd->Zelva()));
    EXPECT_EQ(valor, "");
    ASSERT_DB(valor = a.dados->ConsultaSQLCampo("SELECT CAST(NULL AS VARCHAR(5)) FROM RDB$DATABASE"));
    EXPECT_EQ(valor, "");
}

// A lookup in the middle of an action must not confirm what the action wrote so far on the same
// transaction: that stays the action's to commit or undo.
TEST_F(TDadosOperacoes, ConsultaSqlCampoCommitsNothingOfTheTransactionItReadsOn)
{
    // This is the module's own connection, whereas a.dbs.zelva() is a separate one. The test needs
    // both: the first sees the pending change, the second sees it only once committed.
    Database &z = a.sgbd->Zelva();
    Transaction &tr = z.defaultTransaction();
    const QString antes = le(a.dbs.zelva(), "SELECT A_NOME FROM ESTOQUE WHERE ESTOQUE = 1").toString();
    ASSERT_NE(antes, "PENDENTE");
    {
        // The update is run and left uncommitted. The block ends the query before the rollback at
        // the end of the test.
        Query q(tr);
        q.setSql(QStringLiteral("UPDATE ESTOQUE SET A_NOME = 'PENDENTE' WHERE ESTOQUE = 1"));
        ASSERT_DB(q.exec());
    }
    QString valor;
    ASSERT_DB(valor = a.dados->ConsultaSQLCampo("SELECT A_NOME FROM ESTOQUE WHERE ESTOQUE = 1", &z));
    EXPECT_EQ(valor, "PENDENTE") << "the read sees its own transaction's work";
    // Had the lookup committed, the other connection would read PENDENTE here and the rollback
    // below would have nothing left to undo.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT A_NOME FROM ESTOQUE WHERE ESTOQUE = 1").toString(), antes);
    ASSERT_DB(tr.rollbackRetaining());
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT A_NOME FROM ESTOQUE WHERE ESTOQUE = 1").toString(), antes);
}

TEST_F(TDadosOperacoes, ExecutaSqlAndConsultaSqlCampoBindTheirValues)
{
    Database &z = a.sgbd->Zelva();
    // A name full of quotes and semicolons has to be stored and found as plain text. The number of
    // stocks is taken first, to show afterwards that no part of it ran as SQL.
    const QString nome = QStringLiteral("FARMÁCIA D'ÁGUA'; DELETE FROM ESTOQUE; --");
    const int estoques = conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ESTOQUE");
    ASSERT_DB(a.dados->ExecutaSQL("UPDATE ESTOQUE SET A_NOME = :NOME WHERE ESTOQUE = :ESTOQUE",
                                  {{"NOME", nome}, {"ESTOQUE", 1}}, &z));
    QString valor;
    ASSERT_DB(valor =
                  a.dados->ConsultaSQLCampo("SELECT ESTOQUE FROM ESTOQUE WHERE A_NOME = :NOME", {{"NOME", nome}}, &z));
    EXPECT_EQ(valor, "1");
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ESTOQUE"), estoques);

    // The shared statement forgets the last call's values: an unbound marker is NULL.
    ASSERT_DB(a.dados->ExecutaSQL("UPDATE ESTOQUE SET A_NOME = COALESCE(:NOME, 'SEM VALOR') WHERE ESTOQUE = 1", &z));
    // COALESCE gives SEM VALOR only when :NOME is NULL. Had the value from the earlier call stayed
    // bound, that name would have been written again.
    EXPECT_EQ(a.dados->ConsultaSQLCampo("SELECT A_NOME FROM ESTOQUE WHERE ESTOQUE = 1", &z), "SEM VALOR");
    // A value for a marker the text lacks is a mistake of the caller, refused before running.
    EXPECT_THROW(a.dados->ExecutaSQL("UPDATE ESTOQUE SET A_NOME = 'X' WHERE ESTOQUE = 1", {{"ESTOQUE", 1}}, &z),
                 DataError);
    // The name is unchanged, so the refused statement did not run.
    EXPECT_EQ(a.dados->ConsultaSQLCampo("SELECT A_NOME FROM ESTOQUE WHERE ESTOQUE = 1", &z), "SEM VALOR");
}

TEST_F(TDadosOperacoes, SmallRepositioningOperations)
{
    ASSERT_DB(a.dados->AACCusto());
    EXPECT_TRUE(a.dados->Custo().active());
    EXPECT_FALSE(a.dados->Custo().isEmpty());

    const int material = conta(a.dbs.fatura(), "SELECT MAX(CODIGOMM) FROM MATMED");
    Dataset &m = a.dados->MatMed();
    m.close();
    // Puts a different condition into the SELECT first, so that finding the wanted item shows
    // MudaMatMed() replaced it.
    m.selectSql()[1] = "WHERE CODIGOMM=01";
    ASSERT_DB(a.dados->MudaMatMed(material));
    ASSERT_EQ(m.recordCount(), 1);
    EXPECT_EQ(m.fieldByName("CODIGOMM").asInteger(), material);

    // The login screen is replaced by one that always fails. A result of true therefore means that
    // it was not consulted.
    a.dados->MostraLogin = [] { return false; };
    bool login = false;
    ASSERT_DB(login = a.dados->LoginDinamico());
    EXPECT_TRUE(login) << "the company does not ask for it";
    ASSERT_DB(a.dados->ExecutaSQL("UPDATE EMPRESAS SET LOGINDINAMICO = 'S'"));
    // The setting was changed with SQL, so the company's row is selected again to bring the new
    // value into the module.
    a.dados->MudaEmpresa(1);
    a.ctx.UsuarioEmUso = "1";
    EXPECT_TRUE(a.dados->LoginDinamico()) << "user 1 is never asked";
    a.ctx.UsuarioEmUso = "2";
    // The company asks for the login and user 2 has no exemption, so the answer of the replaced
    // screen comes through.
    EXPECT_FALSE(a.dados->LoginDinamico());
}

// Suppliers brought from another installation: the other installation's stock database is a
// second copy of the demo stock database holding a supplier this one lacks.
class CriarFornecedor : public TDadosOperacoes {
protected:
    void SetUp() override
    {
        // The base creates the module first. The stock file is copied after that, and the extra
        // supplier goes into the copy alone, which is what makes it missing here.
        TDadosOperacoes::SetUp();
        const QString caminho = a.dbs.folder() + QStringLiteral("/externo.fdb");
        ASSERT_TRUE(QFile::copy(a.dbs.path("zelva"), caminho));
        externo.setPath(caminho);
        ASSERT_DB(externo.executeImmediate(
            "INSERT INTO CADASTRO (FORNECEDOR, NOME, FANTASIA, CGC, CIDADE, UF, TIPO, CODIGO, A_CODIGO1) "
            "VALUES (0, 'LABORATÓRIO D''ÁVILA LTDA', 'D''ÁVILA', '11222333000181', 'CONTAGEM', 'MG', 'Fornecedor', 1, "
            "1)"));
    }
    // Ends the transaction while its database and the environment holding the copied file still
    // exist.
    void TearDown() override { trExterno.reset(); }

    Database externo;
    // Declared after externo because it is built on it: members are created in the order they are
    // declared.
    std::unique_ptr<Transaction> trExterno = std::make_unique<Transaction>(externo);
};

TEST_F(CriarFornecedor, CopiesTheSupplierIntoStockAndFinanceAndReturnsTheCodeTheDatabaseGave)
{
    Database &z = a.dbs.zelva();
    const int antes = conta(z, "SELECT MAX(FORNECEDOR) FROM CADASTRO");
    // Another workstation takes the expected code while the copy is being made: the supplier
    // gets the code the insert trigger gives, not the one expected.
    Dataset &fornec = a.dados->Fornec();
    QString codigo;
    {
        // Runs in the middle of the copy, when the new record is started, and inserts through
        // another connection. If the highest code was 7, OUTRO takes 8 and the copied supplier
        // must come back as 9, hence antes + 2. The enclosing block removes the hook before the
        // second call.
        ScopedHookConnection outraEstacao(fornec.onNewRecord.add([&z](Dataset &) {
            z.executeImmediate("INSERT INTO CADASTRO (FORNECEDOR, NOME, CODIGO, A_CODIGO1) VALUES (0, 'OUTRO', 1, 1)");
        }));
        ASSERT_DB(codigo = a.dados->CriarFornecedorExterno("11222333000181", *trExterno));
    }
    EXPECT_EQ(codigo.toInt(), antes + 2);
    EXPECT_TRUE(a.prompter.shown.empty()) << a.prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(conta(z, QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE FORNECEDOR = %1 AND CGC = '11222333000181' "
                                      "AND NOME = 'LABORATÓRIO D''ÁVILA LTDA' AND CIDADE = 'CONTAGEM'")
                           .arg(codigo)),
              1);
    // The finance copy must carry the same code as the stock row, the one really assigned, so that
    // both databases mean the same supplier.
    EXPECT_EQ(conta(a.dbs.financeiro(),
                    QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE FORNECEDOR = %1 AND FANTASIA = 'D''ÁVILA'")
                        .arg(codigo)),
              1);
    // The supplier dataset is left on the new supplier and nothing else.
    ASSERT_EQ(fornec.recordCount(), 1);
    EXPECT_EQ(fornec.fieldByName("FORNECEDOR").asString(), codigo);

    // Present now: found locally, nothing written anywhere.
    const int fornecedores = conta(z, "SELECT COUNT(*) FROM CADASTRO");
    QString denovo;
    ASSERT_DB(denovo = a.dados->CriarFornecedorExterno("11222333000181", *trExterno));
    EXPECT_EQ(denovo, codigo);
    EXPECT_EQ(conta(z, "SELECT COUNT(*) FROM CADASTRO"), fornecedores);
}

TEST_F(CriarFornecedor, ATaxNumberNeitherInstallationHasGivesAnEmptyCode)
{
    const int fornecedores = conta(a.dbs.zelva(), "SELECT COUNT(*) FROM CADASTRO");
    for (const char *cnpj : {"99888777000166", "1' OR '1'='1"}) {
        // Starts with a text other than the expected one, so an empty result must come from the
        // call.
        QString codigo = "x";
        ASSERT_DB(codigo = a.dados->CriarFornecedorExterno(QString::fromUtf8(cnpj), *trExterno));
        EXPECT_EQ(codigo, "") << cnpj;
    }
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM CADASTRO"), fornecedores);
}

// A plain TEST with its own environment, because the fixture's has the finance database and this
// case needs it absent.
TEST(CriarFornecedorSemFinanceiro, TheLocalSupplierStaysWhenTheFinanceCopyFails)
{
    AmbienteDados a(TestDatabases::Content::Demo, {"fatura", "zelva"});
    a.ctx.UsuarioEmUso = "1";
    ASSERT_DB(a.cria());
    const QString caminho = a.dbs.folder() + QStringLiteral("/externo.fdb");
    ASSERT_TRUE(QFile::copy(a.dbs.path("zelva"), caminho));
    Database externo;
    externo.setPath(caminho);
    ASSERT_DB(externo.executeImmediate("INSERT INTO CADASTRO (FORNECEDOR, NOME, CGC, CODIGO, A_CODIGO1) "
                                       "VALUES (0, 'DISTRIBUIDORA SUL', '44555666000177', 1, 1)"));
    // Declared after externo so that it is destroyed first.
    Transaction tr(externo);
    QString codigo;
    ASSERT_DB(codigo = a.dados->CriarFornecedorExterno("44555666000177", tr));
    // The code is still returned when the finance copy fails: the user gets a message, and the
    // supplier already written to stock is not undone.
    EXPECT_FALSE(codigo.isEmpty());
    EXPECT_EQ(a.prompter.texts(), QStringList{"Não foi possivel a criação do fornecedor na tabela do financeiro"});
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM CADASTRO WHERE CGC = '44555666000177'"), 1);
    tr.commit();
}

} // namespace

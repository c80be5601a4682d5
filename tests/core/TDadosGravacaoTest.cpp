// What the shared datasets do after a post or a delete: each commits on its own database's
// transaction at once (another workstation sees the row), and the reopening rules leave the
// dataset where the user was.

#include "TDadosAmbiente.h"

namespace {

// The datasets write through the module's own connections, while conta() reads through those in
// a.dbs. A row counted there has therefore been committed, and this is what the tests use to tell
// a commit from a change still pending.
class TDadosGravacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SALDONEGATIVO = 'S' matters to the exit test, which takes 3 units of a product that has
        // no entries and expects a balance of -3.
        Database &z = a.dbs.zelva();
        ASSERT_DB(
            z.executeImmediate("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO) VALUES (1, 'ALMOXARIFADO', 'S')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'UTI ADULTO')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, 'DIPIRONA 500 MG')"));
        ASSERT_DB(a.dbs.fatura().executeImmediate("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL) VALUES (1, 'HOSPITAL')"));
        ASSERT_DB(a.cria());
    }


    AmbienteDados a;
};

TEST_F(TDadosGravacao, APostOnAStockDatasetIsCommittedOnTheStockTransactionAndTheRowStaysCurrent)
{
    Dataset &m = a.dados->MotivoCompra();
    ASSERT_DB(m.open());
    // Three rounds, so that from the second on there are other rows the reopened dataset could
    // land on by mistake.
    for (const char *nome : {"REPOSIÇÃO", "URGÊNCIA", "FALTA"}) {
        m.append();
        m.fieldByName("NOME").setAsString(nome);
        ASSERT_DB(m.post());
        EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM MOTIVOCOMPRA WHERE NOME = '%1'").arg(nome)),
                  1)
            << nome << " is not visible from another attachment";
        EXPECT_TRUE(m.active());
        EXPECT_EQ(m.fieldByName("NOME").asString(), nome) << "reopened on the row just posted";
    }
    EXPECT_EQ(m.recordCount(), 3);
    // Moves off FALTA, the last row posted, so that the delete acts on a row chosen by locate().
    ASSERT_DB(m.locate("NOME", "URGÊNCIA"));
    ASSERT_DB(m.remove());
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM MOTIVOCOMPRA"), 2);
    EXPECT_TRUE(m.active());
    EXPECT_EQ(m.recordCount(), 2);
}

TEST_F(TDadosGravacao, TheCompanyRowCommitsOnTheMainTransactionAfterAPost)
{
    // Opens the company's row; edit() needs a current record to work on.
    a.dados->MudaEmpresa(1);
    Dataset &e = a.dados->Empresas();
    e.edit();
    e.fieldByName("DATASTOKSAIDA").setAsDate(QDate(2024, 3, 1));
    ASSERT_DB(e.post());
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM EMPRESAS WHERE DATASTOKSAIDA = DATE '2024-03-01'"), 1);
}

TEST_F(TDadosGravacao, ExitLinesCommitEachPostAndDelete)
{
    Database &z = a.dbs.zelva();
    // The exit gets number 1 from the database, as asserted after the open, and the line added
    // below refers to it by that number.
    ASSERT_DB(
        z.executeImmediate("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                           "VALUES (0, 1, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, '1', '1')"));
    Dataset &s1 = a.dados->Saida1();
    Dataset &s2 = a.dados->Saida2();
    ASSERT_DB(s1.open());
    ASSERT_EQ(s1.fieldByName("CODSAIDA").asInteger(), 1) << "opens on the newest exit";
    ASSERT_DB(s2.open());
    s2.append();
    s2.fieldByName("CODSAIDA").setAsInteger(1);
    s2.fieldByName("CODIGOMM").setAsInteger(1);
    s2.fieldByName("QUANTIDADE").setAsString("3");
    ASSERT_DB(s2.post());
    EXPECT_EQ(conta(z, "SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = 1"), 1);
    // Posting the line also moves the stock: 0 - 3 = -3. The cast makes the balance a whole number
    // that conta() can return.
    EXPECT_EQ(conta(z, "SELECT CAST(SALDO AS INTEGER) FROM PRODSTOK WHERE PRODUTO = 1 AND STOK = 1"), -3);
    ASSERT_DB(s2.remove());
    EXPECT_EQ(conta(z, "SELECT COUNT(*) FROM SAIDA2"), 0);
}

TEST_F(TDadosGravacao, WardsCommitAfterPostsOnly)
{
    Dataset &alas = a.dados->Alas();
    ASSERT_DB(alas.open());
    alas.append();
    alas.fieldByName("A_NOME").setAsString("CLÍNICA MÉDICA");
    ASSERT_DB(alas.post());
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM ALAS"), 1);
    ASSERT_DB(alas.remove());
    // Unlike the post, the delete is still pending on the billing transaction, so the other
    // connection goes on seeing the ward.
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM ALAS"), 1) << "a deleted ward waits for the screen's commit";
    // Commits the pending delete but keeps the transaction's context, so the open dataset can go
    // on using it.
    a.sgbd->TransFatura().commitRetaining();
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM ALAS"), 0);
}

TEST_F(TDadosGravacao, EntryLinesCommitAndBringTheEntryBackOnItsNumber)
{
    Database &z = a.dbs.zelva();
    // Three entries, numbered 1 to 3, so that entry 2 is neither the first nor the last and
    // landing on it cannot be chance.
    for (int i = 0; i < 3; ++i)
        ASSERT_DB(
            z.executeImmediate("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                               "VALUES (0, CURRENT_DATE, CURRENT_TIMESTAMP, '1', 1, '1', 1, 1)"));
    Dataset &e1 = a.dados->Entra1();
    Dataset &e2 = a.dados->Entra2();
    ASSERT_DB(e1.open());
    ASSERT_TRUE(e1.locate("NUMERO", 2));
    // Limits the lines to those of entry 2. It is set before the open, which runs the query with
    // this value.
    e2.setParam("NUMERO", 2);
    ASSERT_DB(e2.open());
    e2.append();
    e2.fieldByName("ENTRADA").setAsInteger(2);
    e2.fieldByName("NUMERO").setAsInteger(1);
    e2.fieldByName("QUANTIDADE").setAsString("10");
    e2.fieldByName("FATOR").setAsInteger(1);
    // The price is given as typed text, with a decimal comma.
    e2.fieldByName("UNITARIO").setAsString("2,5");
    ASSERT_DB(e2.post());
    EXPECT_EQ(conta(z, "SELECT COUNT(*) FROM ENTRA2 WHERE ENTRADA = 2"), 1);
    EXPECT_TRUE(e1.active());
    EXPECT_EQ(e1.fieldByName("NUMERO").asInteger(), 2);
    EXPECT_EQ(e2.fieldByName("A_NOME").asString(), QString()) << "joined columns wait for a reopen";

    // The entries are moved to 3 before the line is deleted. Ending on 2 then shows that the
    // position is taken from the line's ENTRADA and not from where the cursor stood.
    ASSERT_TRUE(e1.locate("NUMERO", 3));
    ASSERT_DB(e2.remove());
    EXPECT_EQ(conta(z, "SELECT COUNT(*) FROM ENTRA2"), 0);
    EXPECT_EQ(e1.fieldByName("NUMERO").asInteger(), 2) << "back on the entry the line belonged to";
}

TEST_F(TDadosGravacao, APostedContactCommitsAndRefreshesTheContactsOfTheSameSupplier)
{
    Database &z = a.dbs.zelva();
    for (const char *nome : {"DISTRIBUIDORA A", "DISTRIBUIDORA B", "DISTRIBUIDORA C"})
        ASSERT_DB(z.executeImmediate(
            QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, CODIGO, A_CODIGO1) VALUES (0, '%1', 1, 1)")
                .arg(nome)));
    Dataset &fornec = a.dados->Fornec();
    Dataset &contatos = a.dados->Contatos();
    ASSERT_DB(fornec.open());
    ASSERT_DB(contatos.open());
    // The second round goes to a different supplier while the contact of supplier 2 already
    // exists. A contact list still tied to the previous supplier, or to none, would fail the count
    // of 1 or the CLIFOR check.
    for (int fornecedor : {2, 1}) {
        ASSERT_TRUE(fornec.locate("FORNECEDOR", fornecedor));
        contatos.append();
        contatos.fieldByName("CLIFOR").setAsInteger(fornecedor);
        contatos.fieldByName("NOME").setAsString(QStringLiteral("CONTATO %1").arg(fornecedor));
        ASSERT_DB(contatos.post());
        EXPECT_EQ(conta(z, QStringLiteral("SELECT COUNT(*) FROM CONTATOS WHERE CLIFOR = %1").arg(fornecedor)), 1);
        EXPECT_EQ(fornec.fieldByName("FORNECEDOR").asInteger(), fornecedor) << "the supplier stays current";
        EXPECT_EQ(contatos.recordCount(), 1);
        EXPECT_EQ(contatos.fieldByName("CLIFOR").asInteger(), fornecedor);
    }
}

TEST_F(TDadosGravacao, AComponentOfAnUnconfiguredDatabaseFailsClearlyAndTheRestWorks)
{
    // A second environment in which the finance database is left out. cria() must succeed all the
    // same: the error is due when a component of that database is asked for, not when the module
    // is created.
    AmbienteDados b(TestDatabases::Content::Empty, {"fatura", "zelva"});
    ASSERT_DB(b.cria());
    try {
        b.dados->Custos();
        // FAIL() records the failure and returns from the test without throwing, so the handler
        // below sees just the module's own error.
        FAIL() << "Custos exists without the finance database";
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(), "O banco de dados Financeiro não está configurado: Custos não pode ser usado");
    }
    EXPECT_THROW(b.dados->PesquisaPatrim(), DataError);
    EXPECT_DB(b.dados->Estoque().open());
}

} // namespace

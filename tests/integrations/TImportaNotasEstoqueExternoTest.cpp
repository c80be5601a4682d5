/*
 * Checks the finance export when the invoices come from another installation's stock database.
 * Each test writes an entry into the second set of copies and then opens the screen. The two that
 * add credentials also export, looking for titles and images in the local databases and for the
 * imported mark in the foreign one.
 */
#include "ImportaNotasAmbiente.h"

#include "base/Recusa.h"

namespace {

using Tela = TImportaNotasEstoque;

// Another installation's invoices: its stock and images databases are a second set of copies,
// named by the company parameter BancoExterno and config.ini [sgbd].
class ImportaNotasExternoTest : public ImportaNotasAmbiente {
protected:
    void SetUp() override
    {
        ImportaNotasAmbiente::SetUp();
        // There the supplier has another code, with the same tax number.
        cadastros(outra.zelva(), 5);
        parametros.push_back({"BancoExterno", outra.path("zelva")});
        a.sgbd_extra = "imagensext=" + outra.path("imagens") + "\n";
    }

    // Appends, because SetUp has already put the imagensext line in sgbd_extra. It has to run
    // before abre, or opening ends in the refusal of the first test.
    void credenciais() { a.sgbd_extra += "usuarioext=SYSDBA\nsenhaext=estoque-matriz\n"; }

    TestDatabases outra;
};

TEST_F(ImportaNotasExternoTest, SemCredenciaisNaoConecta)
{
    Entrada e{1201, "900", 100, {100}, {{31, 7, 100}}, {}, {}};
    e.fornecedor = 5;
    grava(outra.zelva(), e);
    EXPECT_THROW(abre(), Recusa);
    EXPECT_EQ(a.prompter.shown.back().text,
              "Usuário e senha do banco de estoque externo não configurados.\r"
              "Informe \"usuarioext\" e \"senhaext\" na seção [sgbd] do config.ini.");
    // tela can still be examined after abre has thrown, and its list of entries was left closed.
    EXPECT_FALSE(tela->Entradas.active());
}

TEST_F(ImportaNotasExternoTest, FornecedorPeloCnpjEDocumentosCopiadosUmaVez)
{
    credenciais();
    Entrada e{1301, "901", 100, {100}, {{31, 7, 100}}, {}, {}};
    e.fornecedor = 5;
    grava(outra.zelva(), e);
    for (const char *nome : {"NF 901", "BOLETO 901"})
        ASSERT_DB(outra.imagens().executeImmediate(
            QStringLiteral("INSERT INTO IMAGENS (NUMERO, TIPO, NOME, DATA, EXTENSAO) VALUES (0, 'EST11301', '%1', "
                           "CURRENT_DATE, 'pdf')").arg(QLatin1String(nome))));

    Tela &t = abre();
    ASSERT_TRUE(t.temExterno());
    EXPECT_EQ(t.Entradas.transaction().database().path(), outra.path("zelva"));
    ASSERT_EQ(t.Entradas.recordCount(), 1);
    // The key ends in the entry number, 1301, and matches the TIPO given to the two images above.
    EXPECT_EQ(t.chavesDocumentos().first(), "EST11301");

    // No title exists yet to hang the images on, so this first attempt is turned down.
    t.ImportarImagemClick();
    EXPECT_EQ(a.prompter.shown.back().text, "Nota Fiscal deve estar importada para realizar transferência de imagens");

    ASSERT_TRUE(t.ExportarLancamentosClick());
    Database &f = a.dbs.financeiro();
    const int titulo = le(f, "SELECT NUMEROCPR FROM CPR1 WHERE NUMEROSTK = 1301").toInt();
    // The entry names supplier 5, yet the title carries 1, the local code with the same tax
    // number.
    EXPECT_EQ(le(f, QStringLiteral("SELECT CLIFOR FROM CPR1 WHERE NUMEROCPR = %1").arg(titulo)).toInt(), 1);
    EXPECT_EQ(le(outra.zelva(), "SELECT IMPORTADA FROM ENTRA1 WHERE NUMERO = 1301").toString(), "S");
    // The entry is marked in its own database and is not copied into the local one.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1"), 0);

    t.ImportarImagemClick();
    EXPECT_EQ(a.prompter.shown.back().text, "Imagens importadas com sucesso");
    // Copied images change key from the entry's to the title's, CPR plus its number.
    const QString tipo = "CPR" + QString::number(titulo);
    EXPECT_EQ(le(a.dbs.imagens(), "SELECT LIST(NOME, ',') FROM (SELECT NOME FROM IMAGENS WHERE TIPO = '" + tipo +
                                      "' ORDER BY NOME)").toString(),
              "BOLETO 901,NF 901");
    // A repeat finds images under the title and stops, so the count stays at two.
    t.ImportarImagemClick();
    EXPECT_EQ(a.prompter.shown.back().text, "Já Existem imagens importadas para este documento");
    EXPECT_EQ(conta(a.dbs.imagens(), "SELECT COUNT(*) FROM IMAGENS"), 2);
}

TEST_F(ImportaNotasExternoTest, DepartamentoSemVinculoNaoDeixaTitulo)
{
    credenciais();
    // Same as the entries above except for department 9 instead of 7, which has no external link.
    Entrada e{1401, "902", 100, {100}, {{31, 9, 100}}, {}, {}};
    e.fornecedor = 5;
    grava(outra.zelva(), e);
    Tela &t = abre();
    EXPECT_THROW(t.ExportarLancamentosClick(), Recusa);
    EXPECT_EQ(a.prompter.shown.back().text, "Departamento sem vinculo externo.");
    Database &f = a.dbs.financeiro();
    for (const char *tabela : {"CPR1", "CPR2", "CPR3"})
        EXPECT_EQ(conta(f, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))), 0) << tabela;
    EXPECT_FALSE(a.dados->CPR3().isEditing());
}

} // namespace

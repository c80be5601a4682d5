// Company parameters of other system keys and per-user parameters with their user.ini fallback.

#include "TDadosAmbiente.h"

#include "core/Parametros.h"

#include <QDir>
#include <QFile>

#include <thread>
#include <vector>

namespace {

class Parametros : public ::testing::Test {
protected:
    void SetUp() override
    {
        Database &f = a.dbs.fatura();
        ASSERT_DB(f.executeImmediate("INSERT INTO EMPRESACONFIG (SISTEMA, PARAMETRO, VALOR) "
                                     "VALUES ('CONVENIO3', 'FatorMatMed', '1,25')"));
        // A NULL value must read as the empty text, just like a parameter that has no row.
        ASSERT_DB(f.executeImmediate("INSERT INTO EMPRESACONFIG (SISTEMA, PARAMETRO, VALOR) "
                                     "VALUES ('CONVENIO3', 'SemValor', NULL)"));
        ASSERT_DB(f.executeImmediate("INSERT INTO EMPRESACONFIG (SISTEMA, PARAMETRO, VALOR) "
                                     "VALUES ('ESTOQUE', 'LeitorBiométrico', 'S')"));
        ASSERT_DB(f.executeImmediate("INSERT INTO USUARIOCONFIG (USUARIO, SISTEMA, PARAMETRO, VALOR) "
                                     "VALUES (7, 'Estoque', 'TelaInicial', 'Saidas')"));
        ASSERT_DB(f.executeImmediate("INSERT INTO USUARIOCONFIG (USUARIO, SISTEMA, PARAMETRO, VALOR) "
                                     "VALUES (7, 'ESTOQUE', 'Vazio', '')"));
        ASSERT_DB(f.executeImmediate("INSERT INTO USUARIOCONFIG (USUARIO, SISTEMA, PARAMETRO, VALOR) "
                                     "VALUES (8, 'ESTOQUE', 'SoDoOito', 'X')"));
        QFile ini(QDir(a.dbs.folder()).filePath("user.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The same key stands in three sections with different values, so the value returned tells
        // which section was read.
        ini.write(
            "[main]\nTelaInicial=DoArquivo\nImpressora=HP\n[S]\nImpressora=Zebra\n[Etiquetas]\nimpressora=Argox\n");
        ini.close();
        a.ctx.UsuarioEmUso = "7";
        // The rows, user.ini and the current user are in place before cria(), so whatever is read
        // on creation already includes them.
        ASSERT_DB(a.cria());
    }

    AmbienteDados a;
};

TEST_F(Parametros, LeParametroSistemaComparesNamesInUpperCaseAndBindsThem)
{
    // Upper case has to cover accented letters as well, or "leitorbiométrico" would miss its row.
    // The last case holds a quote and an OR: bound as a value it is just an unknown name and gives
    // the empty text, while pasted into the SQL it would match the row and return 1,25.
    struct Caso {
        const char *sistema, *parametro, *esperado;
    } casos[] = {
        {"convenio3", "FATORMATMED", "1,25"}, {"CONVENIO3", "fatormatmed", "1,25"},
        {"CONVENIO3", "SemValor", ""},        {"CONVENIO4", "FatorMatMed", ""},
        {"estoque", "leitorbiométrico", "S"}, {"CONVENIO3' OR '1'='1", "FatorMatMed", ""},
    };
    for (const Caso &c : casos) {
        // Starts with a text no case expects, so an empty result must come from the call.
        QString valor = "x";
        ASSERT_DB(valor = LeParametroSistema(QString::fromUtf8(c.sistema), QString::fromUtf8(c.parametro)));
        EXPECT_EQ(valor, QString::fromUtf8(c.esperado)) << c.sistema << " / " << c.parametro;
    }
}

TEST_F(Parametros, LeParametroUsuarioFallsBackToTheUserIniBesideTheProgram)
{
    // The user's row is looked for first and wins whatever the section, which is why `TelaInicial`
    // with NADA still gives Saidas. Without a row the section of user.ini decides: an empty name
    // means [main], and NADA keeps the file out of it.
    struct Caso {
        const char *parametro, *secao, *esperado;
    } casos[] = {
        {"TelaInicial", "", "Saidas"}, // a row of the user
        {"telainicial", "", "DoArquivo"}, // the name is compared exactly: no row, user.ini [main]
        {"Vazio", "main", ""}, // an empty value found is the answer
        {"SoDoOito", "main", ""}, // another user's row
        {"Impressora", "", "HP"},
        {"Impressora", "S", "Zebra"}, // a one-letter section is a section
        {"Impressora", "etiquetas", "Argox"},
        {"Impressora", "NADA", ""}, // no row and no file reading
        {"TelaInicial", "NADA", "Saidas"},
        {"Inexistente", "main", ""},
    };
    for (const Caso &c : casos) {
        QString valor = "x";
        ASSERT_DB(valor = LeParametroUsuario(QString::fromUtf8(c.parametro), QString::fromUtf8(c.secao)));
        EXPECT_EQ(valor, QString::fromUtf8(c.esperado)) << c.parametro << " [" << c.secao << "]";
    }
    // Without a current user the row of user 7 no longer applies, and NADA rules out the file, so
    // nothing is left to answer.
    a.ctx.UsuarioEmUso = "";
    EXPECT_EQ(LeParametroUsuario("TelaInicial", "NADA"), "");
}

TEST_F(Parametros, TheCompanyTableIsReadFromWorkerThreadsWithoutLocks)
{
    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread counts in its own element, so the counters
    // need no lock and the vector does not reallocate under them.
    std::vector<int> acertos(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&acertos, t] {
            for (int i = 0; i < 20000; ++i) {
                // Both variables start with values other than the expected ones, so a read that
                // finds nothing is not counted as a hit.
                QString v = QStringLiteral("N");
                LeParametroEmpresa(QStringLiteral("LEITORBIOMÉTRICO"), v);
                QString w;
                LeParametroEmpresa(QStringLiteral("numerototalvetor"), w);
                if (v == u"S" && w == u"1")
                    ++acertos[size_t(t)];
            }
        });
    }
    for (std::thread &th : threads)
        th.join();
    // Compared after the joins, when the counts are final and no thread writes to them. One missed
    // read among a thread's 20000 is enough to fail.
    for (int n : acertos)
        EXPECT_EQ(n, 20000);
}

} // namespace

// The groups and sub-groups listing as PDF: each class over its groups, each group over its
// own sub-groups.

#include "report/ReportTestHelpers.h"
#include "core/TDadosAmbiente.h"

#include "report/PdfRenderer.h"
#include "reportkit/TListaGrupoPro.h"

#include <QTemporaryDir>

namespace {

// Classes are expected in key order (MEDICAMENTOS, key 1, before MATERIAIS, key 2), which is the
// reverse of their names, while the groups inside a class are expected by name.
TEST(TListaGrupoPro, SubGrupoSaiSobSeuGrupoEGrupoSobSuaClasse)
{
    AmbienteDados a(TestDatabases::Content::Empty, {QStringLiteral("fatura"), QStringLiteral("zelva")});
    Database &z = a.dbs.zelva();
    // Keys come from the insert triggers, in order: classes 1, 2; groups 1, 2, 3.
    z.executeImmediate(QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME) VALUES (0, 'MEDICAMENTOS')"));
    z.executeImmediate(QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME) VALUES (0, 'MATERIAIS')"));
    // BGRUPO is inserted before AGRUPO on purpose: it gets key 1 and AGRUPO key 2, so a listing
    // that ordered groups by key would fail the check below.
    z.executeImmediate(QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME, TIPO) VALUES (0, 'BGRUPO ANTIBIOTICOS', 1)"));
    z.executeImmediate(QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME, TIPO) VALUES (0, 'AGRUPO ANALGESICOS', 1)"));
    z.executeImmediate(QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME, TIPO) VALUES (0, 'CGRUPO LUVAS', 2)"));
    z.executeImmediate(QStringLiteral("INSERT INTO GRUPO2 (A_GRUPO, A_VINCULO, A_NOME) VALUES (0, 1, 'SUB INJETAVEIS')"));
    z.executeImmediate(QStringLiteral("INSERT INTO GRUPO2 (A_GRUPO, A_VINCULO, A_NOME) VALUES (0, 2, 'SUB COMPRIMIDOS')"));
    z.executeImmediate(QStringLiteral("INSERT INTO GRUPO2 (A_GRUPO, A_VINCULO, A_NOME) VALUES (0, 3, 'SUB PROCEDIMENTO')"));
    a.cria();

    TListaGrupoPro lista(a.sgbd->TransZelva(), a.dados.get());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("grupos.pdf"));
    // The second pass prepares the same object again and writes over the same PDF, so anything
    // left behind by the first prepare() would show up here.
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(PdfRenderer::render(lista.prepare(), pdf).ok);
        const QString texto = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        const QStringList ordem = {QStringLiteral("Listagem de Classificação"), QStringLiteral("MEDICAMENTOS"),
                                   QStringLiteral("AGRUPO ANALGESICOS"), QStringLiteral("SUB COMPRIMIDOS"),
                                   QStringLiteral("BGRUPO ANTIBIOTICOS"), QStringLiteral("SUB INJETAVEIS"),
                                   QStringLiteral("MATERIAIS"), QStringLiteral("CGRUPO LUVAS"),
                                   QStringLiteral("SUB PROCEDIMENTO")};
        // Each search starts just after the previous hit, so a text that is on the page but too
        // early gives -1 and stops the test.
        qsizetype desde = 0;
        for (const QString &t : ordem) {
            const qsizetype onde = texto.indexOf(t, desde);
            ASSERT_GE(onde, 0) << t.toStdString() << "\n" << texto.toStdString();
            desde = onde + t.size();
        }
        // Three sub-groups exist, so a count above 3 means one was printed again under another
        // group.
        EXPECT_EQ(texto.count(QStringLiteral("SUB ")), 3);
        // prepare() has to leave Query1 closed, on the first pass as well as on the second.
        EXPECT_FALSE(lista.Query1.active());
    }
}

} // namespace

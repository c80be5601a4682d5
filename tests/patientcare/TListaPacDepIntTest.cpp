// The bed board's printed inpatient list and its repair of bed links, which only user 1 runs.

#include "AmbienteInternados.h"

#include "patientcare/TListaPacDepInt.h"
#include "report/PdfRenderer.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// ANA lies in C1 and BRUNO in C2, but the bed table's link for C1 names BRUNO, so one of the two
// beds starts out needing repair. Both patients share a ward and have different insurers, which
// gives one group of two or two groups of one, depending on how the list is grouped.
class ListaLeitos : public ::testing::Test {
protected:
    void SetUp() override
    {
        ana = h.interna(QStringLiteral("ANA"), h.c1, 3);
        bruno = h.interna(QStringLiteral("BRUNO"), h.c2, 2, [](AmbienteInternados::Paciente &p) { p.convenio = 2; });
        // C1 says BRUNO lies there; the census says ANA.
        h.a.sql(QStringLiteral("UPDATE LEITOS SET CODIGOINT = :B WHERE LEITO = :L"),
                {{QStringLiteral("B"), bruno}, {QStringLiteral("L"), h.c1}});
        h.cria();
        lista = std::make_unique<TListaPacDepInt>(h.a.ambiente.sgbd->TransFatura(), h.a.ambiente.dados.get());
    }

    // Reads the link straight from the bed table, so a test compares what was really written and
    // not only what the report says it repaired.
    int vinculo(int leito)
    {
        return h.a.sql(QStringLiteral("SELECT CODIGOINT FROM LEITOS WHERE LEITO = :L"), {{QStringLiteral("L"), leito}})
            .toInt();
    }

    // Declared before the report because members are destroyed in reverse order: the report holds
    // the environment's transaction and data module and has to go first.
    AmbienteInternados h;
    std::unique_ptr<TListaPacDepInt> lista;
    int ana = 0, bruno = 0;
};

} // namespace

TEST_F(ListaLeitos, UserOneRepairsTheBedLinkAnyoneElseWritesNothing)
{
    // The run without the right comes first. Had user 1 repaired the link already, an unchanged
    // table would prove nothing about user 2.
    lista->Usuario = QStringLiteral("2");
    textosDoRelatorio(*lista);
    EXPECT_EQ(vinculo(h.c1), bruno);
    EXPECT_TRUE(lista->leitosCorrigidos().empty());
    EXPECT_TRUE(h.a.ambiente.prompter.shown.empty());

    lista->Usuario = QStringLiteral("1");
    textosDoRelatorio(*lista);
    EXPECT_EQ(vinculo(h.c1), ana);
    EXPECT_EQ(vinculo(h.c2), bruno);
    // The map goes from bed to the attendance now linked to it. C2 already named BRUNO, so it is
    // not in the map.
    EXPECT_EQ(lista->leitosCorrigidos(), (std::map<int, int>{{h.c1, ana}}));
    ASSERT_EQ(h.a.ambiente.prompter.shown.size(), 1u);

    // The message list is not cleared between runs, so a count still at 1 shows that a run without
    // repairs stays silent.
    textosDoRelatorio(*lista);
    EXPECT_TRUE(lista->leitosCorrigidos().empty()) << "nothing left to repair";
    EXPECT_EQ(h.a.ambiente.prompter.shown.size(), 1u);
}

TEST_F(ListaLeitos, GroupsCountTheirPatientsAndTheBedCaptionFollowsTheGroup)
{
    lista->Usuario = QStringLiteral("2");
    lista->DefineGrupo(QStringLiteral("NOMEALA"), QStringLiteral("Ala:"), QStringLiteral("NOMEALA"));
    lista->DefineColuna(QStringLiteral("Convênio"), QStringLiteral("NOMECONVENIO"));
    QStringList t = textosDoRelatorio(*lista);
    EXPECT_TRUE(t.contains(QStringLiteral("C1")));
    EXPECT_TRUE(t.contains(QStringLiteral("SUS")));
    // The count left after printing is that of the last group. Here the ward is the single group
    // and holds both patients.
    EXPECT_EQ(lista->x_Quant, 2);

    lista->DefineGrupo(QStringLiteral("CODCONVENIO"), QStringLiteral("Convênio:"), QStringLiteral("NOMECONVENIO"));
    lista->DefineColuna(QStringLiteral("Médico"), QStringLiteral("NOMEMEDICO"));
    // The sort line has to match the group field, so that patients of the same insurer come one
    // after the other and form one group. Grouped this way, the bed caption carries the ward as
    // well: C1 becomes CLÍNICA MÉDICA-C1.
    lista->ListaPac.selectSql()[TListaPacDepInt::LinhaOrdem] = QStringLiteral("ORDER BY OcupLeito2020.CODCONVENIO");
    t = textosDoRelatorio(*lista);
    EXPECT_TRUE(t.contains(QStringLiteral("CLÍNICA MÉDICA-C1")));
    EXPECT_TRUE(t.contains(QStringLiteral("DR. PAULO ROCHA")));
    EXPECT_EQ(lista->x_Quant, 1) << "one patient in the last insurer's group";

    // With the variable set, the PDF is written to the folder it names. Otherwise it goes to the
    // test databases' folder.
    const QString captura = qEnvironmentVariable("ZELVARO_CAPTURA");
    const QString pdf = QDir(captura.isEmpty() ? h.a.ambiente.dbs.folder() : captura).filePath(QStringLiteral("leitos.pdf"));
    EXPECT_TRUE(PdfRenderer::render(lista->prepare(), pdf).ok);
}

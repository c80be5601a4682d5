// The documents' stress run in short: four workstations for ten seconds on a Firebird server of
// its own, two of them killed at random moments and started again. Every invariant of the
// documents between the stock and main databases must hold at the end.

#include "ServidorTeste.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

TEST(DocumentosConcorrentesServidor, WorkstationsKilledMidwayLeaveEveryDocumentWhole)
{
    const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/../bench/document_stress");
    if (!QFileInfo::exists(programa))
        GTEST_SKIP() << "the benchmarks are not built (ZELVARO_BENCH off)";
    const Execucao r = rodaPrograma(programa,
                               {QStringLiteral("--workstations"), QStringLiteral("4"), QStringLiteral("--seconds"),
                                QStringLiteral("10"), QStringLiteral("--kills"), QStringLiteral("2"),
                                QStringLiteral("--baseline-seconds"), QStringLiteral("2")},
                               // The workstations make every document they race on through the
                               // program's own screens' classes first: about a minute alone, two
                               // or more on a machine busy with the rest of the suite.
                               QProcessEnvironment::systemEnvironment(), 600);
    EXPECT_EQ(r.codigo, 0) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("every invariant holds"))) << r.saida.toStdString();
    EXPECT_FALSE(r.saida.contains(QStringLiteral(" 0 postings in"))) << "the workstations posted nothing";
}

} // namespace

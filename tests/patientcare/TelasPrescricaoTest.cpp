/*
 * Drives RelatoriosPrescricao::Imprime through to its modal preview and checks the texts, the
 * title and the PDF that come out. Imprime does not return until the preview closes, so a test
 * that prints queues a zero-delay timer beforehand; the timer reads the window and closes it. The
 * sheet is one shared object reached through FichaPrescricao(), registered before use and
 * discarded at the end, so nothing set on it reaches the next test. The wording test skips the
 * preview and reads the rows of the prepared sheet directly.
 */
#include "AmbientePrescricao.h"

#include "patientcare/TFicha_Prescricao.h"
#include "patientcare/TelasPrescricao.h"
#include "report/DataBand.h"
#include "report/ReportPreviewWindow.h"
#include "reportkit/FuncoesRelatorio.h"
#include "reportkit/RelatoriosPrescricao.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The environment is a member, so it is built before SetUp registers the sheet and destroyed after
// TearDown discards it. The sheet therefore never outlives the data it was registered against.
class TelasPrescricaoTest : public ::testing::Test {
protected:
    void SetUp() override { RegistraFichaPrescricao(); }
    void TearDown() override { DescartaFichaPrescricao(); }

    AmbientePrescricao a;
};

} // namespace

TEST_F(TelasPrescricaoTest, TheHookPreviewsTheSharedSheetWithoutExamRequestsAndRefusesABadNumber)
{
    const int n = a.prescricao(a.cps1, a.medico, QDateTime({2026, 3, 10}, {9, 0}));
    a.linha(QStringLiteral("NOTAMED3"), n, {{QStringLiteral("OBS"), QStringLiteral("urgente")}});
    QStringList visto;
    // This has to be queued before Imprime, because the timer fires inside the preview's own event
    // loop. Without the close() Imprime would never return. If some other window is active, or
    // none, `visto` stays empty and the patient's name below is not found.
    QTimer::singleShot(0, [&] {
        if (auto *p = qobject_cast<ReportPreviewWindow *>(QApplication::activeModalWidget())) {
            // The texts, the physician's rich-text note among them.
            for (const ReportPage &pg : p->document().pages)
                for (const ReportItem &i : pg.items)
                    if (i.kind == ReportItem::Kind::Text || (i.kind == ReportItem::Kind::Image && i.drawing))
                        visto << i.text;
            p->close();
        }
    });
    RelatoriosPrescricao::PedidoPrescricao pedido;
    pedido.prescricao = QString::number(n);
    EXPECT_TRUE(RelatoriosPrescricao::Imprime(pedido, nullptr));
    EXPECT_TRUE(visto.contains(QStringLiteral("MARIA DA SILVA")));
    EXPECT_FALSE(visto.contains(QStringLiteral("Exames/Consulta c/ Especialista")));
    EXPECT_TRUE(FichaPrescricao().SubDetalheExames().enabled) << "the exam rows come back for the next caller";
    EXPECT_TRUE(FichaPrescricao().QRBand6().visible);

    // A number that cannot be read gives false without a preview, so no timer is queued for this
    // call. The ASSERT on the size guards the index that follows it.
    pedido.prescricao = QStringLiteral("doze");
    EXPECT_FALSE(RelatoriosPrescricao::Imprime(pedido, nullptr));
    ASSERT_EQ(a.ambiente.prompter.shown.size(), 1u);
    EXPECT_TRUE(a.ambiente.prompter.shown[0].text.contains(QStringLiteral("doze")));

    // The pharmacy's item sheet has its own hook.
    pedido.ficha = RelatoriosPrescricao::Ficha::Itens;
    // The request is reused, so the rejected "doze" has to be replaced before the next print.
    pedido.prescricao = QString::number(n);
    QString titulo;
    QTimer::singleShot(0, [&] {
        if (auto *p = qobject_cast<ReportPreviewWindow *>(QApplication::activeModalWidget())) {
            titulo = p->document().title;
            p->close();
        }
    });
    EXPECT_TRUE(RelatoriosPrescricao::Imprime(pedido, nullptr));
    EXPECT_EQ(titulo, QStringLiteral("Prescrição - Itens"));
}

TEST(TelasPrescricaoOpcoesTest, TheInstallationChoosesTheMedicationWording)
{
    // The settings go in through the environment's constructor, so each round builds its own
    // environment and registers the sheet again. For a quantity of 1, the empty settings print no
    // quantity and add (N.P.), while the other round prints "USO: 1 und." and no mark.
    for (const bool opcoes : {false, true}) {
        SCOPED_TRACE(opcoes);
        AmbientePrescricao a(opcoes ? QStringLiteral("[prescricao]\nusounidade=s\nmarcanaopadrao=N") : QString());
        RegistraFichaPrescricao();
        const int n = a.prescricao(a.cps1, a.medico, QDateTime({2026, 3, 10}, {9, 0}));
        a.medicacao(n, {{QStringLiteral("MEDICAMENT"), QStringLiteral("LOCAO")}, {QStringLiteral("QUANTIDADE"), 1},
                        {QStringLiteral("POSOLOGIA"), QStringLiteral("2x")}});
        ASSERT_TRUE(FichaPrescricao().Abre(QString::number(n)));
        ASSERT_DB(FichaPrescricao().prepare());
        EXPECT_EQ(FichaPrescricao().secao(TFicha_Prescricao::Medicacoes)->linhas.at(0).texto,
                  opcoes ? QStringLiteral("1 - LOCAO, USO: 1 und., 2x") : QStringLiteral("1 - LOCAO,  2x (N.P.)"));
        DescartaFichaPrescricao();
    }
}

// The demo hospital's prescription of today, printed as the pharmacy prints it: the walk a
// developer takes to look at the sheet. With ZELVARO_SAIDA_DEMO naming a folder, the preview's
// picture and the PDF are left there.
TEST(FichaPrescricaoDemoTest, TheDemoPrescriptionPreviewsAndWritesItsPdf)
{
    AmbienteDados a(TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")});
    a.cria(QStringLiteral("2"));
    a.dados->MudaEmpresa(1);
    RegistraFichaPrescricao();
    const QString saida = qEnvironmentVariable("ZELVARO_SAIDA_DEMO");
    QImage imagem;
    QStringList visto;
    QTimer::singleShot(0, [&] {
        if (auto *p = qobject_cast<ReportPreviewWindow *>(QApplication::activeModalWidget())) {
            // Lets pending layout and paint events run first, so that the grabbed picture shows
            // the finished window.
            QApplication::processEvents();
            imagem = p->grab().toImage();
            // The texts, the physician's rich-text note among them.
            for (const ReportPage &pg : p->document().pages)
                for (const ReportItem &i : pg.items)
                    if (i.kind == ReportItem::Kind::Text || (i.kind == ReportItem::Kind::Image && i.drawing))
                        visto << i.text;
            p->close();
        }
    });
    RelatoriosPrescricao::PedidoPrescricao pedido;
    pedido.prescricao = QStringLiteral("4");
    EXPECT_TRUE(RelatoriosPrescricao::Imprime(pedido, nullptr));
    EXPECT_FALSE(imagem.isNull());
    // The first two texts must be present and the last one absent: the right-hand side is false
    // only for "Leito de Observação". The std::string makes the comparison one of content, not of
    // pointers.
    for (const char *esperado : {"Paciente estável, afebril há 24 horas.\nManter antibioticoterapia e hidratação venosa.",
                                 "Justificativas Medicações Suspensas:", "Leito de Observação"})
        EXPECT_EQ(visto.contains(QString::fromUtf8(esperado)), std::string(esperado) != "Leito de Observação") << esperado;
    // Both parts must be found in the same text. The date after "D0:" is left unchecked because
    // the demo prescription is dated today and the date moves with it.
    bool antibiotico = false;
    for (const QString &t : visto)
        antibiotico = antibiotico || (t.startsWith(QStringLiteral("9 - CEFTRIAXONA")) && t.contains(QStringLiteral(", D2 - D0:")));
    EXPECT_TRUE(antibiotico);

    // The PDF is written on every run, into the test databases' folder when no other is named. The
    // export takes the sheet itself and not a request, so the prescription is opened on it first.
    const QString pasta = saida.isEmpty() ? a.dbs.folder() : saida;
    ASSERT_TRUE(FichaPrescricao().Abre(QStringLiteral("4")));
    const ExportResult r = ExportaRelatorioPDF(FichaPrescricao(), QDir(pasta).filePath(QStringLiteral("prescricao-4.pdf")));
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    if (!saida.isEmpty())
        imagem.save(QDir(saida).filePath(QStringLiteral("prescricao-4-previa.png")));
    DescartaFichaPrescricao();
}

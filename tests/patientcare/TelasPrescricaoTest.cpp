#include "AmbientePrescricao.h"

#include "patientcare/TFicha_Prescricao.h"
#include "patientcare/TelasPrescricao.h"
#include "report/DataBand.h"
#include "report/ReportPreviewWindow.h"
#include "reportkit/RelatoriosPrescricao.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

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
    QTimer::singleShot(0, [&] {
        if (auto *p = qobject_cast<ReportPreviewWindow *>(QApplication::activeModalWidget())) {
            for (const ReportPage &pg : p->document().pages)
                visto += pg.texts();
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

    pedido.prescricao = QStringLiteral("doze");
    EXPECT_FALSE(RelatoriosPrescricao::Imprime(pedido, nullptr));
    ASSERT_EQ(a.ambiente.prompter.shown.size(), 1u);
    EXPECT_TRUE(a.ambiente.prompter.shown[0].text.contains(QStringLiteral("doze")));

    // The item sheet is not this hook's.
    pedido.ficha = RelatoriosPrescricao::Ficha::Itens;
    pedido.prescricao = QString::number(n);
    EXPECT_FALSE(RelatoriosPrescricao::Imprime(pedido, nullptr));
}

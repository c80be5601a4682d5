// The movement export's window: its kinds, its grid columns and the send button.

#include "HorusTeste.h"

#include "integrations/THorusWindow.h"
#include "integrations/TelasIntegracoes.h"
#include "TitulosGrade.h"
#include "ui/DBGrid.h"
#include "ui/MenuPrincipal.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

// Clicks through the export window as a user does: choose a kind, filter the period, look at the
// grid. Each kind changes the panel title and the columns, and the send button shows only after a
// filter that found rows for the kind chosen. The window works on the logic prepared by the Horus
// helper, whose prompter shows whether any message appeared.
TEST(THorusWindow, KindsChooseTheirColumnsAndTheSendButtonFollowsTheFilter)
{
    Horus h;
    // The helper gives up its pointer because the window is handed the logic. h must outlive the
    // window, which holds here since w is declared later and so destroyed first.
    auto *logica = h.horus.release();
    THorusWindow w(logica);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Horus - Ministério da Saúde");
    EXPECT_FALSE(w.BtEnviar()->isVisible());
    EXPECT_EQ(w.Painel()->text(), "Entrada");
    w.De()->setDate(Dia);
    w.Ate()->setDate(Dia);

    struct Caso {
        int tipo;
        QString painel;
        QStringList colunas;
    };
    const QStringList comuns{"N° CATMAT", "Tipo Produto", "Valor", "Validade", "Lote", "Qtde"};
    const Caso casos[] = {
        {0, QStringLiteral("Entrada"), comuns + QStringList{"CNES", "DATA"}},
        {1, QStringLiteral("Saída"), comuns + QStringList{"Tipo Saída", "CNES", "DATA"}},
        {2, QStringLiteral("Dispensação Paciente"),
         comuns + QStringList{"Tipo de Dispensação", "CNES", "Cns", "CLIFOR", "DATA"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        w.Tipo()->button(c.tipo)->click();
        EXPECT_EQ(w.Painel()->text(), c.painel);
        // Rows filtered for the previous kind must not be sent under the new one, so changing the
        // kind hides the button again.
        EXPECT_FALSE(w.BtEnviar()->isVisible()) << "not until the kind is filtered";
        w.BtFiltrar()->click();
        EXPECT_TRUE(w.BtEnviar()->isVisible());
        EXPECT_EQ(titulos(*w.Grade()), c.colunas);
    }
    // With ZELVARO_CAPTURA naming a folder, the window is saved there as a picture.
    if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
        w.grab().save(QDir(pasta).filePath(QStringLiteral("horus.png")));
    // Three days before the demo movements there is nothing to select: the button disappears and
    // the user gets no message.
    w.De()->setDate(Dia.addDays(-3));
    w.Ate()->setDate(Dia.addDays(-3));
    w.BtFiltrar()->click();
    EXPECT_FALSE(w.BtEnviar()->isVisible());
    EXPECT_TRUE(h.a.prompter.shown.empty());
}

TEST(THorusWindow, TheMenuItemOpensIt)
{
    Horus h;
    RegistraTelasIntegracoes();
    const MenuPrincipal::Fabrica *f = MenuPrincipal::fabrica(QStringLiteral("THorus"));
    ASSERT_NE(f, nullptr);
    // Created without a parent, the screen has no Qt owner, so the unique_ptr deletes it.
    std::unique_ptr<QWidget> tela(f->cria(nullptr));
    EXPECT_NE(qobject_cast<THorusWindow *>(tela.get()), nullptr);
    // The registration outlives this test, so the entry is taken out again.
    MenuPrincipal::removeTela(QStringLiteral("THorus"));
}

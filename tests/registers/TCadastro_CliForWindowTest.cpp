// The partner register window over the demo databases: it opens on the last partner, shows the
// accounting hints and runs the tax-number box through the logic.

#include "CliForAmbiente.h"

#include "registers/TCadastro_CliForWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

class TCadastro_CliForWindowTest : public CliForAmbiente {};

TEST_F(TCadastro_CliForWindowTest, OpensOnTheLastPartnerAndFollowsTheRecord)
{
    const qint64 ultimo = le("zelva", "SELECT MAX(FORNECEDOR) FROM CADASTRO").toLongLong();
    TCadastro_CliForWindow w;
    w.resize(1100, 700);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(a.prompter.texts(), QStringList());
    ASSERT_EQ(w.paginas()->count(), 2);
    EXPECT_EQ(w.paginas()->tabText(0), "Geral-F7");
    EXPECT_EQ(w.logica().CodigoAtual(), ultimo);
    auto *nome = w.findChild<QLineEdit *>("w_Nome");
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(nome->text(), w.logica().Fornec.fieldByName("NOME").asString());
    auto *relatorio = w.findChild<QCheckBox *>("w_Relatorio");
    ASSERT_NE(relatorio, nullptr);
    EXPECT_FALSE(relatorio->isVisible()) << "shown only for clients";

    w.logica().Acoes.executa(AcoesCadastro::Incluir);
    QApplication::processEvents();
    auto *cnpj = w.findChild<QLineEdit *>("w_CNPJ");
    ASSERT_NE(cnpj, nullptr);
    EXPECT_TRUE(cnpj->hasFocus() || !QApplication::focusWidget());
    w.logica().Fornec.fieldByName("TIPO").setAsString("Cliente");
    QApplication::processEvents();
    EXPECT_TRUE(relatorio->isVisible());
    if (qEnvironmentVariableIsSet("ZELVARO_TELA_CLIFOR")) {
        w.grab().save(qEnvironmentVariable("ZELVARO_TELA_CLIFOR") + "-geral.png");
        w.paginas()->setCurrentIndex(1);
        QApplication::processEvents();
        w.grab().save(qEnvironmentVariable("ZELVARO_TELA_CLIFOR") + "-complementares.png");
    }
    w.logica().Fornec.cancel();
}

} // namespace

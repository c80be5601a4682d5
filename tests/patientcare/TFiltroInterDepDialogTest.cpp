// The internment selection window: its controls follow the logic and its buttons launch.

#include "AmbienteInternados.h"

#include "patientcare/TFiltroInterDep.h"
#include "patientcare/TFiltroInterDepDialog.h"
#include "support/ConsultaFixa.h"
#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

// Drives the window by clicking widgets found by object name, with a recorder as the report
// output, so the preview can be checked as text.
TEST(TFiltroInterDepDialog, ControlsFollowTheOptionsAndTelaPreviews)
{
    AmbienteInternados h;
    h.interna(QStringLiteral("ANA"), h.c1, 3);
    h.cria();
    TFiltroInterDep filtro(*h.a.ambiente.dados, h.tab.get());
    SaidaRelatorioGravada saida;
    filtro.setSaida(&saida);
    TFiltroInterDepDialog janela(filtro, nullptr);
    janela.show();

    // A screenshot is written only when the environment variable names a directory; an ordinary
    // run leaves no file behind.
    if (const QString captura = qEnvironmentVariable("ZELVARO_CAPTURA"); !captura.isEmpty())
        janela.grab().save(QDir(captura).filePath(QStringLiteral("selecao_internamentos.png")));
    auto *alas = janela.findChild<QListWidget *>(QStringLiteral("clbTipo1"));
    ASSERT_NE(alas, nullptr);
    EXPECT_EQ(alas->count(), 4);
    EXPECT_FALSE(alas->isEnabled()) << "\"Todos\" is ticked";
    auto *qtde = janela.findChild<QCheckBox *>(QStringLiteral("Qtde"));
    auto *diagnostico = janela.findChild<QCheckBox *>(QStringLiteral("cbDiagnostico"));
    ASSERT_TRUE(qtde && diagnostico);
    // The first click hides the diagnosis box and the second brings it back, so the dependency is
    // checked in both directions.
    qtde->click();
    EXPECT_TRUE(diagnostico->isHidden());
    qtde->click();
    EXPECT_FALSE(diagnostico->isHidden());

    auto *tela = janela.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    ASSERT_NE(tela, nullptr);
    tela->click();
    // Comparing the whole list shows that one click gives exactly one output call, and that it is
    // the preview.
    EXPECT_EQ(saida.chamadas, QStringList{QStringLiteral("tela")});
    EXPECT_TRUE(saida.textos.contains(QStringLiteral("ANA")));
    EXPECT_TRUE(tela->isEnabled());

    // The registry is shared by the whole process, so the entry is removed again once the factory
    // has been found.
    RegistraTelaFiltroInterDep();
    EXPECT_TRUE(MenuPrincipal::fabrica(QStringLiteral("TFiltroInterDep")));
    MenuPrincipal::removeTela(QStringLiteral("TFiltroInterDep"));
}

TEST(TFiltroInterDepDialog, F1InAnInsurerCodeChoosesItFromTheInsurerLookup)
{
    AmbienteInternados h;
    h.cria();
    TFiltroInterDep filtro(*h.a.ambiente.dados, h.tab.get());
    TFiltroInterDepDialog janela(filtro, nullptr);
    janela.show();
    // QWidget::event drops key presses on a disabled widget, so the code fields must be enabled
    // before F1 is sent.
    janela.findChild<QCheckBox *>(QStringLiteral("cbTodosConvenio"))->click();
    ConsultaFixa consulta;
    consulta.escolha = 1; // the insurer of the test databases
    for (const char *nome : {"edConvenio1", "edConvenio2"}) {
        auto *codigo = janela.findChild<QLineEdit *>(QString::fromLatin1(nome));
        ASSERT_NE(codigo, nullptr) << nome;
        // 999 differs from the fixed choice 1, so it can be recognised as the preset handed to the
        // lookup and seen to be replaced by the answer.
        codigo->setText(QStringLiteral("999"));
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(codigo, &f1);
        EXPECT_EQ(codigo->text(), QStringLiteral("1")) << nome;
        ASSERT_FALSE(consulta.pedidos.empty());
        EXPECT_EQ(consulta.pedidos.back().kind, QStringLiteral("ConsultaConvenio"));
        EXPECT_EQ(consulta.pedidos.back().preset.toString(), QStringLiteral("999"));
    }
    // Both ends are read from the filter, not from the window: the choices made in the two edits
    // must have arrived as the range 1 to 1.
    const FaixaFiltro &convenio = *filtro.faixa(FaixaFiltro::Tipo::Convenio);
    EXPECT_EQ(convenio.chave1.toInt(), 1);
    EXPECT_EQ(convenio.chave2.toInt(), 1);
}

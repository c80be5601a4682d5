// The internment selection window: its controls follow the logic and its buttons launch.

#include "AmbienteInternados.h"

#include "patientcare/TFiltroInterDep.h"
#include "patientcare/TFiltroInterDepDialog.h"
#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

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

    if (const QString captura = qEnvironmentVariable("ZELVARO_CAPTURA"); !captura.isEmpty())
        janela.grab().save(QDir(captura).filePath(QStringLiteral("selecao_internamentos.png")));
    auto *alas = janela.findChild<QListWidget *>(QStringLiteral("clbTipo1"));
    ASSERT_NE(alas, nullptr);
    EXPECT_EQ(alas->count(), 4);
    EXPECT_FALSE(alas->isEnabled()) << "\"Todos\" is ticked";
    auto *qtde = janela.findChild<QCheckBox *>(QStringLiteral("Qtde"));
    auto *diagnostico = janela.findChild<QCheckBox *>(QStringLiteral("cbDiagnostico"));
    ASSERT_TRUE(qtde && diagnostico);
    qtde->click();
    EXPECT_TRUE(diagnostico->isHidden());
    qtde->click();
    EXPECT_FALSE(diagnostico->isHidden());

    auto *tela = janela.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    ASSERT_NE(tela, nullptr);
    tela->click();
    EXPECT_EQ(saida.chamadas, QStringList{QStringLiteral("tela")});
    EXPECT_TRUE(saida.textos.contains(QStringLiteral("ANA")));
    EXPECT_TRUE(tela->isEnabled());

    RegistraTelaFiltroInterDep();
    EXPECT_TRUE(MenuPrincipal::fabrica(QStringLiteral("TFiltroInterDep")));
    MenuPrincipal::removeTela(QStringLiteral("TFiltroInterDep"));
}

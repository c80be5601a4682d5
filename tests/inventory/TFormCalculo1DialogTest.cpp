// The reorder recalculation dialog offscreen: the ranges it presets, "Todos" turning the group
// range off, and "&Calcular" handing the typed values to the logic. With ZELVARO_CAPTURA naming
// a folder it is saved there as a picture.

#include "inventory/AmbienteInventario.h"
#include "inventory/TFormCalculo1.h"
#include "inventory/TFormCalculo1Dialog.h"

#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using TFormCalculo1DialogTest = AmbienteInventario;

TEST_F(TFormCalculo1DialogTest, RangesTodosAndCalcular)
{
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PROGRAMAC (PROGRAMA, RELATORIO, MENUHORIZONTAL, MENUVERTICAL, SUBMENU) VALUES "
                           "('Recalculo de Ponto de Pedido', 'F', 9, 9, -1)"), {});
    Dataset &programas = a.dados->Programa();
    programas.close();
    programas.open();
    programas.first();
    TFormCalculo1Dialog dialogo;
    dialogo.show();
    QApplication::processEvents();
    EXPECT_EQ(dialogo.windowTitle(), "Recalculo do Ponto de Pedido");
    // Shown, it stands the shared program list on its own program.
    EXPECT_EQ(programas.fieldByName("PROGRAMA").asString().trimmed(), TFormCalculo1::Programa);
    auto *classe2 = dialogo.findChild<QComboBox *>(QStringLiteral("ListaClasse2"));
    auto *grupo1 = dialogo.findChild<QComboBox *>(QStringLiteral("ListaGrupo1"));
    auto *todos = dialogo.findChild<QCheckBox *>(QStringLiteral("Todos"));
    ASSERT_TRUE(classe2 && grupo1 && todos);
    EXPECT_EQ(classe2->currentData().toInt(), dialogo.logica().Classes().last().codigo);
    EXPECT_FALSE(grupo1->isEnabled());
    todos->click();
    EXPECT_TRUE(grupo1->isEnabled());
    todos->click();
    EXPECT_FALSE(grupo1->isEnabled());
    if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
        dialogo.grab().save(QDir(pasta).filePath(QStringLiteral("TFormCalculo1.png")));

    dialogo.findChild<QLineEdit *>(QStringLiteral("DiasConsumo"))->setText(QStringLiteral("0"));
    ScriptedPrompter p;
    dialogo.findChild<QPushButton *>(QStringLiteral("BotaoCalcular"))->click();
    EXPECT_EQ(p.texts(),
              QStringList{QStringLiteral("A quantidade de dias de consumo para o cálculo deve ser maior que zero")});
    EXPECT_EQ(dialogo.logica().DiasConsumo, "0");
}

} // namespace

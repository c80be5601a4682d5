/*
 * Opens two screens by the captions of their menu items, over the demo databases, and checks the
 * state they start in. A helper follows the menu's own steps: find the item, find the factory for
 * its screen, create it, show it and prepare it. Each test first creates the databases, puts a
 * filter table object in the shared context and registers the screens, since the helper depends on
 * all three. The checks then cover titles, ticked boxes, filled lists, tabs and open queries.
 */
#include "core/TDadosAmbiente.h"

#include "stockreports/TCad_Consumo.h"
#include "stockreports/TCad_ConsumoWindow.h"
#include "stockreports/TelasFaturamentoConsumo.h"

#include "reportkit/FiltroRelatorioDialog.h"
#include "core/TTabFiltro.h"
#include "core/TTabFiltroZelva.h"
#include "ui/DBGrid.h"
#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString n(const char *t) { return QString::fromUtf8(t); }

// Returns null when the caption has no item or the item's screen has no factory. The caller owns
// the window, which is created without a parent so that nothing else deletes it.
std::unique_ptr<QWidget> abre(const char *caption)
{
    const MenuPrincipal::Item *item = MenuPrincipal::itemPorCaption(n(caption));
    if (!item)
        return nullptr;
    const MenuPrincipal::Fabrica *f = MenuPrincipal::fabrica(item->tela);
    if (!f)
        return nullptr;
    std::unique_ptr<QWidget> tela(f->cria(nullptr));
    tela->show();
    // Preparation is optional and comes after show; it receives the menu item, so one factory can
    // serve several items.
    if (f->prepara)
        f->prepara(tela.get(), *item);
    return tela;
}

} // namespace

// The screen opens from its menu item on the demo databases with its controls bound: the range
// preset to every cost centre, emergency ticked, the grid on RESUMO and the three tabs.
TEST(TelasFaturamentoConsumo, CalculoDeConsumoAbreDoMenu)
{
    AmbienteDados a{TestDatabases::Content::Demo};
    a.cria();
    TTabFiltroZelva tab(*a.sgbd);
    // Set before the screen is created. The table object is declared ahead of the window, so it
    // also outlives it.
    a.ctx.tabFiltroZelva = &tab;
    RegistraTelasFaturamentoConsumo();
    std::unique_ptr<QWidget> tela = abre("Resultado Faturamento/Consumo");
    auto *janela = qobject_cast<TCad_ConsumoWindow *>(tela.get());
    // The cast gives null both for a window of another class and for no window at all, so this one
    // check covers every way the helper can fail.
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->windowTitle(), n("Calculo de Consumo"));
    EXPECT_TRUE(janela->findChild<QCheckBox *>(n("CheckBox2"))->isChecked());
    EXPECT_FALSE(janela->findChild<QLineEdit *>(n("edCusto1"))->isEnabled());
    // With the box for all cost centres ticked the field is disabled but not blank: it already
    // holds the start of the range.
    EXPECT_FALSE(janela->findChild<QLineEdit *>(n("edCusto1"))->text().isEmpty());
    EXPECT_GT(janela->findChild<QComboBox *>(n("w_Custo2"))->count(), 0);
    EXPECT_FALSE(janela->findChild<QCheckBox *>(n("cbAmbulatorio"))->isChecked());
    EXPECT_TRUE(janela->findChild<QCheckBox *>(n("cbEmergencia"))->isChecked());
    EXPECT_FALSE(janela->findChild<QCheckBox *>(n("cbInternamento"))->isChecked());
    EXPECT_EQ(janela->findChild<QPushButton *>(n("btCalculo"))->text(), n("Calculo de Consumo"));
    EXPECT_EQ(janela->findChild<QPushButton *>(n("btImprimir"))->text(), n("Imprimir Relatório de Consumo"));
    // Fatal on a wrong count, because the lines below address the tabs by position.
    ASSERT_EQ(janela->Abas()->count(), 3);
    EXPECT_EQ(janela->Abas()->tabText(0), n("Lista de Produtos"));
    EXPECT_EQ(janela->Abas()->tabText(1), n("Faturado"));
    EXPECT_EQ(janela->Abas()->tabText(2), n("Consumo"));
    EXPECT_EQ(janela->AbasFaturado()->tabText(0), n("Emergência/Ambulatório"));
    // The summary query is already open, so the grid has columns to verify on the next line.
    EXPECT_TRUE(janela->logica().Resumo.active());
    janela->Grade()->verifyColumns();
    // turning to "Faturado" with an empty grid lists nothing
    janela->Abas()->setCurrentIndex(1);
    // Active and empty together mean that turning the tab did open the patient query and that it
    // found no rows.
    EXPECT_TRUE(janela->logica().Pacientes.active());
    EXPECT_TRUE(janela->logica().Pacientes.isEmpty());
}

TEST(TelasFaturamentoConsumo, MedicamentoPorPrescritorAbreDoMenu)
{
    AmbienteDados a{TestDatabases::Content::Demo};
    a.cria();
    TTabFiltro tab(*a.sgbd);
    // This dialog is given the other filter table object, in its own member of the context.
    a.ctx.tabFiltro = &tab;
    RegistraTelasFaturamentoConsumo();
    std::unique_ptr<QWidget> tela = abre("Medicamento x Prescritor");
    auto *dialogo = qobject_cast<FiltroRelatorioDialog *>(tela.get());
    ASSERT_TRUE(dialogo);
    EXPECT_EQ(dialogo->windowTitle(), n("Profissional x Medicamento Prescrito"));
    // what its activation does when it comes to the front
    dialogo->executa([dialogo] { dialogo->logica().FormActivate(); });
    auto *grupo = dialogo->findChild<QGroupBox *>(n("w_Profissional"));
    ASSERT_TRUE(grupo);
    EXPECT_EQ(grupo->title(), n(" Profissional "));
    EXPECT_TRUE(dialogo->findChild<QCheckBox *>(n("cbTodosMedicos"))->isChecked());
    // The list and the field are filled even though the box for all is ticked, so clearing it
    // would start from a valid choice.
    EXPECT_GT(dialogo->findChild<QComboBox *>(n("w_Medico1"))->count(), 0);
    EXPECT_FALSE(dialogo->findChild<QLineEdit *>(n("edMedico1"))->text().isEmpty());
    EXPECT_EQ(dialogo->findChild<QPushButton *>(n("BitBtn3"))->text(), n("&Tela"));
    EXPECT_EQ(dialogo->findChild<QPushButton *>(n("BitBtn4"))->text(), n("&Impressora"));
    // This dialog has just the screen and printer buttons of the three names; the lookup must give
    // null here.
    EXPECT_FALSE(dialogo->findChild<QPushButton *>(n("BitBtn2")));
}

// The supplier-list filter dialog offscreen, and the three purchasing reports the menu opens.

#include "core/TDadosAmbiente.h"

#include "purchasing/TFiltroClifor.h"
#include "purchasing/TFiltroCliforDialog.h"
#include "purchasing/TelasRelatoriosCompras.h"
#include "ui/MenuPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Prepares an environment over demonstration data with user 1 in use, on which the filter dialog
// and the report screens can be opened. The first test works the dialog's widgets and checks that
// each action reaches the filter object behind them. The second registers the screens and makes
// each one through the factory the menu would use.
struct Ambiente {
    Ambiente() : a(TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")})
    {
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
    }
    AmbienteDados a;
};

TEST(TFiltroCliforDialog, TodosEnablesTheListAndADoubleClickInvertsTheTicks)
{
    Ambiente amb;
    TFiltroClifor filtro(*amb.a.dados);
    TFiltroCliforDialog dialogo(filtro, nullptr);
    dialogo.show();
    // Lets the list be laid out, since the double click further down needs the real position of an
    // item.
    QApplication::processEvents();
    auto *todos = dialogo.findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    auto *lista = dialogo.findChild<QListWidget *>(QStringLiteral("CheckListBox2"));
    auto *tipo = dialogo.findChild<QCheckBox *>(QStringLiteral("CheckBox3"));
    auto *cbTipo = dialogo.findChild<QComboBox *>(QStringLiteral("cbTipo"));
    ASSERT_TRUE(todos && lista && tipo && cbTipo);
    EXPECT_EQ(lista->count(), int(filtro.CheckListBox2.size()));
    EXPECT_FALSE(lista->isEnabled());
    EXPECT_FALSE(cbTipo->isEnabled());

    todos->click();
    EXPECT_TRUE(lista->isEnabled());
    lista->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(filtro.CheckListBox2[0].marcado);
    const QPoint centro = lista->visualItemRect(lista->item(1)).center();
    QMouseEvent duplo(QEvent::MouseButtonDblClick, centro, lista->viewport()->mapToGlobal(centro), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport, where a list view receives its mouse events. The double click on row 1
    // inverts the whole list: row 0, unticked just before, is ticked again and row 1 loses its
    // tick.
    QApplication::sendEvent(lista->viewport(), &duplo);
    EXPECT_TRUE(filtro.CheckListBox2[0].marcado);
    EXPECT_FALSE(filtro.CheckListBox2[1].marcado);
    EXPECT_EQ(lista->item(1)->checkState(), Qt::Unchecked);

    tipo->click();
    EXPECT_TRUE(cbTipo->isEnabled());
    cbTipo->setCurrentIndex(0);
    EXPECT_EQ(filtro.cbTipo, QStringLiteral("Cliente"));
    if (qEnvironmentVariableIsSet("ZELVARO_CAPTURA"))
        dialogo.grab().save(qEnvironmentVariable("ZELVARO_CAPTURA") + QStringLiteral("/filtro-clifor.png"));
}

TEST(TelasRelatoriosCompras, TheMenuHasAFactoryForEachReport)
{
    Ambiente amb;
    RegistraTelasRelatoriosCompras();
    QWidget dono;
    for (const char *classe : {"TFiltroMotivoCompra", "TFiltroClifor", "TListaAVF"}) {
        const MenuPrincipal::Fabrica *f = MenuPrincipal::fabrica(QString::fromLatin1(classe));
        ASSERT_NE(f, nullptr) << classe;
        std::unique_ptr<QWidget> tela(f->cria(&dono));
        ASSERT_NE(tela, nullptr) << classe;
        EXPECT_FALSE(tela->windowTitle().isEmpty()) << classe;
        // The smart pointer gives the widget up so that deleteLater can destroy it from the event
        // loop instead of at once.
        tela.release()->deleteLater();
    }
}

} // namespace

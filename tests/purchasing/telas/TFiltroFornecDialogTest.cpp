// The entry-report filter dialog offscreen: the controls each title shows, opened from the menu.

#include "core/TDadosAmbiente.h"

#include "purchasing/TFiltroFornec.h"
#include "purchasing/TFiltroFornecDialog.h"
#include "purchasing/TelasRelatoriosCompras.h"
#include "ui/MenuPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Creates the filter dialog through the factory registered for the menu, then reopens that one
// dialog under three titles in turn and checks which controls are visible under each. Because the
// same widget serves the product, supplier and reason titles, preparing a title has to show what
// it needs and also hide what the previous one left open. Under the supplier title the test also
// ticks a box and picks a list entry, following the chosen code into its edit box.
QString n(const char *t) { return QString::fromUtf8(t); }

TEST(TFiltroFornecDialog, TheMenuTitlesShowTheirControls)
{
    AmbienteDados a(TestDatabases::Content::Demo, {n("fatura"), n("zelva")});
    a.cria(n("1"));
    a.ctx.UsuarioEmUso = n("1");
    // The factory is looked up by name on the next line, so the registration has to run first.
    RegistraTelasRelatoriosCompras();
    const MenuPrincipal::Fabrica *fabrica = MenuPrincipal::fabrica(n("TFiltroFornec"));
    ASSERT_NE(fabrica, nullptr);
    QWidget dono;
    // Destroyed before dono, which is declared earlier; a Qt child leaves its parent when deleted,
    // so dono does not delete it again.
    std::unique_ptr<QWidget> tela(fabrica->cria(&dono));
    auto *dialogo = qobject_cast<TFiltroFornecDialog *>(tela.get());
    ASSERT_NE(dialogo, nullptr);
    dialogo->filtro().Acesso = {};

    const auto abre = [&](const QString &titulo) {
        MenuPrincipal::Item item;
        item.tituloDialogo = titulo;
        fabrica->prepara(dialogo, item);
        dialogo->show();
        QApplication::processEvents();
    };
    const auto visivel = [&](const char *nome) {
        QWidget *w = dialogo->findChild<QWidget *>(n(nome));
        // isVisibleTo does not depend on the dialog itself being on screen. A name that finds no
        // widget counts as hidden.
        return w && w->isVisibleTo(dialogo);
    };

    abre(TFiltroFornec::TituloProduto);
    EXPECT_EQ(dialogo->windowTitle(), TFiltroFornec::TituloProduto);
    EXPECT_EQ(dialogo->findChild<QGroupBox *>(n("Grupo"))->title(), n("Produtos"));
    EXPECT_FALSE(visivel("ComboBox1"));
    EXPECT_FALSE(visivel("comboDestinacao"));
    EXPECT_FALSE(visivel("CheckBox3"));
    EXPECT_TRUE(visivel("CheckBox7"));
    EXPECT_FALSE(visivel("w_Grupinho"));
    dialogo->findChild<QCheckBox *>(n("CheckBox7"))->click();
    EXPECT_TRUE(visivel("w_Grupinho"));
    EXPECT_TRUE(visivel("w_Tipos"));
    EXPECT_FALSE(visivel("w_Custo"));
    EXPECT_TRUE(visivel("CheckBox4"));
    if (qEnvironmentVariableIsSet("ZELVARO_CAPTURA"))
        dialogo->grab().save(qEnvironmentVariable("ZELVARO_CAPTURA") + n("/filtro-fornec-produto.png"));

    abre(TFiltroFornec::TituloFornecedor);
    EXPECT_EQ(dialogo->findChild<QGroupBox *>(n("Grupo"))->title(), n("Fornecedor"));
    EXPECT_TRUE(visivel("ComboBox1"));
    EXPECT_TRUE(visivel("comboDestinacao"));
    EXPECT_TRUE(visivel("CheckBox3"));
    EXPECT_TRUE(visivel("CheckBox5"));
    EXPECT_FALSE(visivel("CheckBox7"));
    EXPECT_FALSE(visivel("w_Grupinho"));
    EXPECT_TRUE(visivel("w_Custo"));
    auto *codigo = dialogo->findChild<QLineEdit *>(n("w_Codigo"));
    auto *lista = dialogo->findChild<QComboBox *>(n("w_CodInicial"));
    ASSERT_TRUE(codigo && lista);
    EXPECT_FALSE(codigo->isEnabled());
    dialogo->findChild<QCheckBox *>(n("CheckBox1"))->click();
    EXPECT_TRUE(codigo->isEnabled());
    EXPECT_GT(lista->count(), 0);
    lista->setCurrentIndex(lista->count() - 1);
    // Qt emits activated only for a choice made by the user, not from setCurrentIndex, so the
    // signal is sent by hand to run what fills the code box.
    emit lista->activated(lista->count() - 1);
    EXPECT_EQ(codigo->text(), lista->itemData(lista->count() - 1).toString());
    if (qEnvironmentVariableIsSet("ZELVARO_CAPTURA"))
        dialogo->grab().save(qEnvironmentVariable("ZELVARO_CAPTURA") + n("/filtro-fornec-fornecedor.png"));

    abre(TFiltroFornec::TituloMotivo);
    EXPECT_FALSE(visivel("CheckBox3"));
    EXPECT_FALSE(visivel("CheckBox4"));
    EXPECT_TRUE(visivel("ComboBox1"));
    dialogo->hide();
}

} // namespace

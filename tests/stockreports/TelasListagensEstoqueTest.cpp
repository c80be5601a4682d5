/*
 * Opens the two stock listing filter dialogs over the demo database and checks that the widgets
 * they show follow the filter object behind them. The database comes first, then the shared
 * TTabFiltroZelva, then the filter, then the dialog wrapped around that filter. FormShow and
 * FormActivate run inside the dialog's executa, and the expectations read the widgets by object
 * name afterwards. The last test needs no database: it registers the screens and looks up their
 * factories by class name.
 */
#include "core/TDadosAmbiente.h"

#include "stockreports/TFiltroClasse1.h"
#include "stockreports/TFiltroClasse1Dialog.h"
#include "stockreports/TFiltroClasse2.h"
#include "stockreports/TFiltroClasse2Dialog.h"
#include "stockreports/TelasListagensEstoque.h"

#include "core/TTabFiltroZelva.h"
#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// isVisibleTo(window) ignores whether the window itself is on screen and looks only at hiding
// below it. A null pointer gives false, so a widget that was not found counts as hidden.
bool aVista(const QWidget *w) { return w && w->isVisibleTo(w->window()); }

} // namespace

// The groups follow the caption the menu sets; "Todos os Estoques" hides the stock box.
TEST(TelasListagensEstoque, DialogoSegueOTitulo)
{
    AmbienteDados a{TestDatabases::Content::Demo};
    a.cria();
    TTabFiltroZelva zelva(*a.sgbd);
    TFiltroClasse1 filtro(*a.dados, &zelva);
    TFiltroClasse1Dialog dialogo(filtro, nullptr);
    dialogo.show();
    const auto grupo = [&](const char *nome) { return dialogo.findChild<QGroupBox *>(QString::fromLatin1(nome)); };
    const auto caixa = [&](const char *nome) { return dialogo.findChild<QCheckBox *>(QString::fromLatin1(nome)); };
    // One dialog goes through both titles, so the second pass must also bring back what the first
    // one hid.
    for (const QString &titulo : {TFiltroClasse1::TituloSaldos, TFiltroClasse1::TituloConsumo}) {
        SCOPED_TRACE(titulo.toStdString());
        // Set before FormShow and FormActivate, because the groups expected below depend on it.
        filtro.Caption = titulo;
        dialogo.executa([&] {
            filtro.FormShow();
            filtro.FormActivate();
        });
        const bool saldos = titulo == TFiltroClasse1::TituloSaldos;
        EXPECT_EQ(dialogo.windowTitle(), titulo);
        EXPECT_EQ(aVista(grupo("w_Datas")), !saldos);
        EXPECT_EQ(aVista(grupo("w_TipodeSaida")), !saldos);
        EXPECT_EQ(aVista(grupo("w_TipoPro")), saldos);
        EXPECT_EQ(aVista(caixa("CheckBox1")), saldos);
        EXPECT_EQ(aVista(caixa("w_saldo0")), saldos);
        EXPECT_EQ(aVista(caixa("w_todososestoques")), !saldos);
    }
    // The loop ended on TituloConsumo, the title under which this box shows, so it can be clicked
    // here.
    caixa("w_todososestoques")->click();
    EXPECT_FALSE(aVista(dialogo.findChild<QComboBox *>(QStringLiteral("w_Estoque"))));
    EXPECT_EQ(filtro.w_Estoque.toInt(), 0);
    EXPECT_TRUE(dialogo.findChild<QPushButton *>(QStringLiteral("BitBtn3")));
    EXPECT_TRUE(dialogo.findChild<QPushButton *>(QStringLiteral("BitBtn4")));
}

TEST(TelasListagensEstoque, EstatisticaAbreComAnoEEstoques)
{
    AmbienteDados a{TestDatabases::Content::Demo};
    a.cria();
    TTabFiltroZelva zelva(*a.sgbd);
    TFiltroClasse2 filtro(*a.dados, &zelva);
    TFiltroClasse2Dialog dialogo(filtro, nullptr);
    dialogo.show();
    dialogo.executa([&] {
        filtro.FormShow();
        filtro.FormActivate();
    });
    EXPECT_EQ(dialogo.findChild<QComboBox *>(QStringLiteral("w_Ano"))->currentText(),
              QString::number(QDate::currentDate().year()));
    EXPECT_GT(dialogo.findChild<QComboBox *>(QStringLiteral("w_Estoque1"))->count(), 0);
    auto *grupo = dialogo.findChild<QComboBox *>(QStringLiteral("x_Grupo"));
    // The group list starts disabled; clicking CheckBox1 must enable it and also leave a valid
    // value in the filter's own x_Grupo.
    EXPECT_FALSE(grupo->isEnabled());
    dialogo.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->click();
    EXPECT_TRUE(grupo->isEnabled());
    EXPECT_TRUE(filtro.x_Grupo.isValid());
}

TEST(TelasListagensEstoque, ItensDoMenuTemTelas)
{
    RegistraTelasListagensEstoque();
    for (const char *classe : {"TFiltroClasse1", "TFiltroClasse2", "TRelProdNegativo"})
        EXPECT_TRUE(MenuPrincipal::fabrica(QString::fromLatin1(classe))) << classe;
}

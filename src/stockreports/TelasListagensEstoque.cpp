/*
 * Tells the main menu how to build and open two filter dialogs and one report window. The filters
 * are built as a logic object plus a dialog that refers to it, and opened through
 * FiltroRelatorioDialog::prepara with the chosen menu item. The negative-balance window takes no
 * item and is opened through its own mostra.
 */
#include "stockreports/TelasListagensEstoque.h"

#include "stockreports/TFiltroClasse1.h"
#include "stockreports/TFiltroClasse1Dialog.h"
#include "stockreports/TFiltroClasse2.h"
#include "stockreports/TFiltroClasse2Dialog.h"
#include "stockreports/TRelProdNegativoWindow.h"

#include "ui/MenuPrincipal.h"

void RegistraTelasListagensEstoque()
{
    MenuPrincipal::registraTela(QStringLiteral("TFiltroClasse1"),
                                {[](QWidget *dono) -> QWidget * {
                                     // The logic must exist first, because the dialog's
                                     // constructor takes a reference to it.
                                     auto *filtro = new TFiltroClasse1;
                                     auto *dialogo = new TFiltroClasse1Dialog(*filtro, dono);
                                     // From here the dialog owns the logic, so deleting the dialog
                                     // is enough.
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     FiltroRelatorioDialog::prepara(tela, item, [](FiltroRelatorioDialog &d) {
                                         // logica() returns the base type; the cast is valid
                                         // because this entry's factory pairs the dialog with a
                                         // TFiltroClasse1. Copying the entry for another filter
                                         // means changing the factory and this cast together.
                                         static_cast<TFiltroClasse1 &>(d.logica()).FormShow();
                                     });
                                 },
                                 {}});
    MenuPrincipal::registraTela(QStringLiteral("TFiltroClasse2"),
                                {[](QWidget *dono) -> QWidget * {
                                     auto *filtro = new TFiltroClasse2;
                                     auto *dialogo = new TFiltroClasse2Dialog(*filtro, dono);
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     FiltroRelatorioDialog::prepara(tela, item, [](FiltroRelatorioDialog &d) {
                                         static_cast<TFiltroClasse2 &>(d.logica()).FormShow();
                                     });
                                 },
                                 {}});
    // The middle callback is left empty since this screen uses nothing from the menu item; the
    // last one casts to the very type the factory returns.
    MenuPrincipal::registraTela(
        QStringLiteral("TRelProdNegativo"),
        {[](QWidget *dono) -> QWidget * { return new TRelProdNegativoWindow(dono); }, {},
         [](QWidget *tela) { static_cast<TRelProdNegativoWindow *>(tela)->mostra(); }});
}

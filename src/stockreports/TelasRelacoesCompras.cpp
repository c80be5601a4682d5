/*
 * Offers the main menu three purchase and movement filters, each a logic object with a dialog over
 * it. The menu calls the first callback to build the pair and the second to prepare it for the
 * chosen item. The entry list and the annual movement also run the logic's FormShow during that
 * preparation; the invoice list does not.
 */
#include "stockreports/TelasRelacoesCompras.h"

#include "stockreports/TFiltroDataCompras.h"
#include "stockreports/TFiltroDataComprasDialog.h"
#include "stockreports/TFiltroDataNF.h"
#include "stockreports/TFiltroDataNFDialog.h"
#include "stockreports/TFiltroMoviAnual.h"
#include "stockreports/TFiltroMoviAnualDialog.h"

#include "ui/MenuPrincipal.h"

void RegistraTelasRelacoesCompras()
{
    MenuPrincipal::registraTela(QStringLiteral("TFiltroDataCompras"),
                                {[](QWidget *dono) -> QWidget * {
                                     // Created without a parent because the dialog that will own
                                     // it does not exist yet; the order is logic, dialog, then
                                     // setParent.
                                     auto *filtro = new TFiltroDataCompras;
                                     auto *dialogo = new TFiltroDataComprasDialog(*filtro, dono);
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     FiltroRelatorioDialog::prepara(tela, item, [](FiltroRelatorioDialog &d) {
                                         // FormShow is passed as a step for prepara to run on the
                                         // dialog, not called here directly, so prepara decides
                                         // its place among the other preparations.
                                         static_cast<TFiltroDataCompras &>(d.logica()).FormShow();
                                     });
                                 },
                                 {}});
    MenuPrincipal::registraTela(QStringLiteral("TFiltroDataNF"),
                                {[](QWidget *dono) -> QWidget * {
                                     auto *filtro = new TFiltroDataNF;
                                     auto *dialogo = new TFiltroDataNFDialog(*filtro, dono);
                                     // Without this the filter would have no owner, since the
                                     // dialog received it by reference.
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     // No extra step is passed, so this filter gets just the
                                     // common preparation.
                                     FiltroRelatorioDialog::prepara(tela, item);
                                 },
                                 {}});
    MenuPrincipal::registraTela(QStringLiteral("TFiltroMoviAnual"),
                                {[](QWidget *dono) -> QWidget * {
                                     // Filter and dialog form a pair: the cast in the callback
                                     // below relies on the logic being a TFiltroMoviAnual.
                                     auto *filtro = new TFiltroMoviAnual;
                                     auto *dialogo = new TFiltroMoviAnualDialog(*filtro, dono);
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     FiltroRelatorioDialog::prepara(tela, item, [](FiltroRelatorioDialog &d) {
                                         static_cast<TFiltroMoviAnual &>(d.logica()).FormShow();
                                     });
                                 },
                                 {}});
}

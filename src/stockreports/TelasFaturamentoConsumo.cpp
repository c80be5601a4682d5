/*
 * Gives the main menu the factories of two screens, keyed by name; nothing is constructed here
 * until the menu calls a factory with the owner widget.
 */
#include "stockreports/TelasFaturamentoConsumo.h"

#include "core/ContextoSistema.h"
#include "stockreports/TCad_Consumo.h"
#include "stockreports/TCad_ConsumoWindow.h"
#include "stockreports/TFiltroMedPrescritor.h"
#include "stockreports/TFiltroMedPrescritorDialog.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasFaturamentoConsumo()
{
    MenuPrincipal::registraTela(QStringLiteral("TCad_Consumo"), {[](QWidget *dono) -> QWidget * {
                                                                     // The context is read inside the factory, so the
                                                                     // window gets the data and filter table current when
                                                                     // it is built, not at registration. ctx.dados is
                                                                     // dereferenced, so it must be set by then.
                                                                     ContextoSistema &ctx = ContextoSistema::atual();
                                                                     return new TCad_ConsumoWindow(
                                                                         new TCad_Consumo(*ctx.dados, ctx.tabFiltroZelva), dono);
                                                                 },
                                                                 {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TFiltroMedPrescritor"),
                                {[](QWidget *dono) -> QWidget * {
                                     auto *filtro = new TFiltroMedPrescritor;
                                     auto *dialogo = new TFiltroMedPrescritorDialog(*filtro, dono);
                                     // The dialog only holds the filter by reference; as its Qt
                                     // child the filter is deleted with it, in the base
                                     // destructor, after the dialog's own destructor has run.
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     FiltroRelatorioDialog::prepara(tela, item);
                                 },
                                 {}});
}

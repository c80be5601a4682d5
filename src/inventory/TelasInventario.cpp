/*
 * Hands the main menu one registration per inventory screen and installs the routine that the
 * adjustment window uses to process an adjustment. No screen is built here: each registration
 * carries a factory that creates the window under the given owner when it is called. Report
 * filters add a second callable that prepares the window for the chosen menu item. The third slot
 * stays empty for these screens.
 */
#include "inventory/TelasInventario.h"

#include "inventory/ProcessaAjuste.h"
#include "inventory/TCad_Ajuste.h"
#include "inventory/TCad_AjusteWindow.h"
#include "inventory/TCad_CtrlProducaoWindow.h"
#include "inventory/TCad_EstoqueManipuladoWindow.h"
#include "inventory/TCad_ManipuladoWindow.h"
#include "inventory/TCad_StokWindow.h"
#include "inventory/TFiltroClasseContagem.h"
#include "inventory/TFiltroClasseContagemDialog.h"
#include "inventory/TFiltroDataAjuste.h"
#include "inventory/TFiltroRelAuditoria.h"
#include "inventory/TFiltroRelAuditoriaDialog.h"
#include "inventory/TFormCalculo1Dialog.h"
#include "inventory/TGraficodeSaldosDialog.h"
#include "inventory/TLotValidadeWindow.h"
#include "inventory/TTravaDataDialog.h"
#include "inventory/TTravaEstoqueDialog.h"
#include "ui/MenuPrincipal.h"

#include <QCoreApplication>

// The lambdas capture nothing, so they stay valid after this function returns. A new screen needs
// its include above and one more registraTela call here.
void RegistraTelasInventario()
{
    // The hook is static, so one assignment serves all adjustment windows. It works on the
    // adjustment passed in and on that adjustment's own data module. The processor is a local
    // object that lasts for a single run.
    TCad_AjusteWindow::processaAjuste = [](QWidget *, TCad_Ajuste &ajuste) {
        ProcessaAjuste processa(ajuste.Dados(), ajuste);
        // A long adjustment keeps the screen painted while it runs.
        processa.EntreItens = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
        // EntreItens has to be set before this call, which does the whole run. Clicks and keys are
        // held back while events are processed between items, so the user cannot start a second
        // run in the middle of this one.
        processa.Processar();
    };
    // This is the short form, with a factory and two empty slots. The window becomes a Qt child of
    // dono and is deleted with it.
    MenuPrincipal::registraTela(QStringLiteral("TCad_Ajuste"),
                                {[](QWidget *dono) { return new TCad_AjusteWindow(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TCad_Stok"), {[](QWidget *dono) { return new TCad_StokWindow(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TLotValidade"),
                                {[](QWidget *dono) { return new TLotValidadeWindow(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TTravaData"), {[](QWidget *dono) { return new TTravaDataDialog(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TTravaEstoque"),
                                {[](QWidget *dono) { return new TTravaEstoqueDialog(dono); }, {}, {}});
    // The filter's logic and its window are separate objects here, so the factory has to build
    // both and settle who owns the logic.
    MenuPrincipal::registraTela(QStringLiteral("TFiltroRelAuditoria"),
                                {[](QWidget *dono) -> QWidget * {
                                     auto *filtro = new TFiltroRelAuditoria;
                                     auto *dialogo = new TFiltroRelAuditoriaDialog(*filtro, dono);
                                     // The filter is created first because the dialog takes a
                                     // reference to it, and it becomes the dialog's child
                                     // afterwards. Qt deletes children in the base destructor,
                                     // after the dialog's own destructor has run, so the reference
                                     // holds until then. Without this line nothing here would
                                     // delete the filter.
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     // The extra callback runs FormShow on the filter as part of
                                     // the preparation. The cast holds because the factory above
                                     // builds this screen on a TFiltroRelAuditoria; changing the
                                     // type there means changing it here.
                                     FiltroRelatorioDialog::prepara(tela, item, [](FiltroRelatorioDialog &d) {
                                         static_cast<TFiltroRelAuditoria &>(d.logica()).FormShow();
                                     });
                                 },
                                 {}});
    // This filter uses the general FiltroRelatorioDialog without a subclass, so its title and its
    // output buttons have to be added in the factory.
    MenuPrincipal::registraTela(QStringLiteral("TFiltroDataAjuste"),
                                {[](QWidget *dono) -> QWidget * {
                                     auto *filtro = new TFiltroDataAjuste;
                                     auto *dialogo = new FiltroRelatorioDialog(*filtro, dono);
                                     filtro->setParent(dialogo);
                                     dialogo->setWindowTitle(filtro->Caption);
                                     // The two output buttons differ in the tag they carry, one
                                     // for the screen and one for the printer. The ampersand makes
                                     // the letter after it the keyboard shortcut.
                                     dialogo->adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"),
                                                                 FiltroRelatorio::TagTela);
                                     dialogo->adicionaBotaoSaida(QStringLiteral("BitBtn4"),
                                                                 QStringLiteral("&Impressora"),
                                                                 FiltroRelatorio::TagImpressora);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     FiltroRelatorioDialog::prepara(tela, item);
                                 },
                                 {}});
    // The ownership is arranged as in the filters above, but the dialog has a class of its own, so
    // the factory adds no title or buttons.
    MenuPrincipal::registraTela(QStringLiteral("TFiltroClasseContagem"),
                                {[](QWidget *dono) -> QWidget * {
                                     auto *filtro = new TFiltroClasseContagem;
                                     auto *dialogo = new TFiltroClasseContagemDialog(*filtro, dono);
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     FiltroRelatorioDialog::prepara(tela, item);
                                 },
                                 {}});
    // From here to the end only a factory is given, so these registrations pass nothing from the
    // menu item on to the window.
    MenuPrincipal::registraTela(QStringLiteral("TGraficodeSaldos"),
                                {[](QWidget *dono) { return new TGraficodeSaldosDialog(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TCad_Manipulado"),
                                {[](QWidget *dono) { return new TCad_ManipuladoWindow(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TCad_CtrlProducao"),
                                {[](QWidget *dono) { return new TCad_CtrlProducaoWindow(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TFormCalculo1"),
                                {[](QWidget *dono) { return new TFormCalculo1Dialog(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TCad_EstoqueManipulado"),
                                {[](QWidget *dono) { return new TCad_EstoqueManipuladoWindow(dono); }, {}, {}});
}

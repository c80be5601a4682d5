/*
 * Supplies the main menu with a filter dialog and two report windows, and forwards the reorder
 * notice to its window. The filter has a preparation callback that receives the chosen menu item;
 * the two reports instead have a show callback, mostraRelatorio, which needs no item. Both report
 * factories build the report over the stock connection, set its page and then hand its ownership
 * to a RelatorioCatalogoWindow.
 */
#include "stockreports/TelasListagensCatalogo.h"

#include "stockreports/RelatorioCatalogoWindow.h"
#include "stockreports/TAvisoPontoPedidoWindow.h"
#include "stockreports/TFiltroClasse.h"
#include "stockreports/TFiltroClasseDialog.h"
#include "stockreports/TListaMedidas.h"
#include "stockreports/TRelProdutosCodBarra.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "reportkit/FuncoesRelatorio.h"
#include "ui/MenuPrincipal.h"

namespace {

// The cast is unchecked, so this may be registered only for screens whose factory returns a
// RelatorioCatalogoWindow.
void mostraRelatorio(QWidget *tela)
{
    static_cast<RelatorioCatalogoWindow *>(tela)->mostra();
}

} // namespace

void RegistraTelasListagensCatalogo()
{
    MenuPrincipal::registraTela(QStringLiteral("TFiltroClasse"),
                                {[](QWidget *dono) -> QWidget * {
                                     auto *filtro = new TFiltroClasse;
                                     auto *dialogo = new TFiltroClasseDialog(*filtro, dono);
                                     // Hands the filter to the dialog, which was given only a
                                     // reference, so that both are freed together.
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     FiltroRelatorioDialog::prepara(tela, item, [](FiltroRelatorioDialog &d) {
                                         // Runs the filter's own FormShow from within the
                                         // preparation; the cast holds because the factory above
                                         // always builds the dialog over a TFiltroClasse.
                                         static_cast<TFiltroClasse &>(d.logica()).FormShow();
                                     });
                                 },
                                 {}});
    MenuPrincipal::registraTela(QStringLiteral("TListaMedidas"),
                                {[](QWidget *dono) -> QWidget * {
                                     ContextoSistema &ctx = ContextoSistema::atual();
                                     auto r = std::make_unique<TListaMedidas>(ctx.sgbd->TransZelva(), ctx.dados);
                                     // The page has to be set before the report is moved into the
                                     // window, as r is null afterwards.
                                     ConfiguraPaginaRelatorio(*r, QString());
                                     return new RelatorioCatalogoWindow(std::move(r), {}, dono);
                                 },
                                 {}, mostraRelatorio});
    MenuPrincipal::registraTela(QStringLiteral("TRelProdutosCodBarra"),
                                {[](QWidget *dono) -> QWidget * {
                                     ContextoSistema &ctx = ContextoSistema::atual();
                                     auto r = std::make_unique<TRelProdutosCodBarra>(ctx.sgbd->TransZelva(), ctx.dados);
                                     ConfiguraPaginaRelatorio(*r, QString());
                                     return new RelatorioCatalogoWindow(
                                         std::move(r),
                                         [](Report &rel) {
                                             // The context is fetched again whenever the window
                                             // runs this step, so the listing follows the pharmacy
                                             // current at that time and not the one at creation.
                                             const ContextoSistema &c = ContextoSistema::atual();
                                             // Without a TDados the number is taken from
                                             // EstoqueAtual, which gives 0 if it is not numeric.
                                             static_cast<TRelProdutosCodBarra &>(rel).Prepara(
                                                 c.dados ? c.dados->w_NumFarmacia : c.EstoqueAtual.toInt());
                                         },
                                         dono);
                                 },
                                 {}, mostraRelatorio});
}

void MostraAvisoPontoPedido(QWidget *dono)
{
    TAvisoPontoPedidoWindow::Mostra(dono);
}

/*
 * Describes four filter dialogs to the main menu, all built by the cria template. Two of them are
 * opened by a plain call of prepara and share one lambda for it, one also runs its filter's
 * FormShow, and two receive a function that yields the report they fill. Those reports come from
 * TelasRelatoriosEstoque, not from the dialogs.
 */
#include "stockreports/TelasMovimentoEstoque.h"

#include "stockreports/TFiltroConsumo.h"
#include "stockreports/TFiltroConsumoDialog.h"
#include "stockreports/TFiltroDataPedido.h"
#include "stockreports/TFiltroDataPedidoDialog.h"
#include "stockreports/TFiltroDataSaida.h"
#include "stockreports/TFiltroDataSaidaDialog.h"
#include "stockreports/TFiltroProdSemMov.h"
#include "stockreports/TFiltroProdSemMovDialog.h"
#include "stockreports/TelasRelatoriosEstoque.h"

#include "ui/MenuPrincipal.h"

namespace {

// The dialog over its logic, which it owns.
template <class Logica, class Dialogo>
QWidget *cria(QWidget *dono, const std::function<void(Logica &)> &ajusta = {})
{
    auto *filtro = new Logica;
    // The adjustment runs before the dialog is constructed, so the dialog's constructor already
    // sees a filter with its report function set. An empty function is skipped, since calling it
    // would throw.
    if (ajusta)
        ajusta(*filtro);
    auto *dialogo = new Dialogo(*filtro, dono);
    filtro->setParent(dialogo);
    return dialogo;
}

} // namespace

void RegistraTelasMovimentoEstoque()
{
    // Captures nothing, so copies of it can be kept by the menu after this function returns.
    const auto mostra = [](QWidget *tela, const MenuPrincipal::Item &item) { FiltroRelatorioDialog::prepara(tela, item); };
    MenuPrincipal::registraTela(QStringLiteral("TFiltroDataSaida"),
                                {[](QWidget *dono) { return cria<TFiltroDataSaida, TFiltroDataSaidaDialog>(dono); },
                                 mostra, {}});
    MenuPrincipal::registraTela(QStringLiteral("TFiltroConsumo"),
                                {[](QWidget *dono) { return cria<TFiltroConsumo, TFiltroConsumoDialog>(dono); }, mostra,
                                 {}});
    MenuPrincipal::registraTela(
        QStringLiteral("TFiltroDataPedido"),
        {[](QWidget *dono) {
             // Relatorio is a function and not a reference, so the shared report is created when
             // the filter first asks for it, not when the dialog is built.
             return cria<TFiltroDataPedido, TFiltroDataPedidoDialog>(
                 dono, [](TFiltroDataPedido &f) { f.Relatorio = []() -> TRelPedidos & { return RelPedidos(); }; });
         },
         [](QWidget *tela, const MenuPrincipal::Item &item) {
             FiltroRelatorioDialog::prepara(tela, item, [](FiltroRelatorioDialog &d) {
                 // Reaches the filter through the dialog's typed filtro(), so only the dialog
                 // needs a cast.
                 static_cast<TFiltroDataPedidoDialog &>(d).filtro().FormShow();
             });
         },
         {}});
    MenuPrincipal::registraTela(
        QStringLiteral("TFiltroProdSemMov"),
        {[](QWidget *dono) {
             return cria<TFiltroProdSemMov, TFiltroProdSemMovDialog>(dono, [](TFiltroProdSemMov &f) {
                 f.Relatorio = []() -> TRelProdSemMovimentarProcedure & { return RelProdSemMovimentarProcedure(); };
             });
         },
         mostra, {}});
}

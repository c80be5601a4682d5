/*
 * Registers the request windows with the main menu, one registraTela() call per screen, each under
 * a name string and with lambdas that build the window for the owner passed in. No window is built
 * here. The lambdas capture nothing, so they can be kept and called long after this function has
 * returned.
 */
#include "requests/TelasPedido.h"

#include "requests/TCad_DevolveWindow.h"
#include "requests/TCad_PVWindow.h"
#include "requests/TCad_TransferenciaWindow.h"
#include "requests/TCad_SolDevWindow.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasPedido()
{
    // Both menu items open it; the menu sets its Tag before prepara() binds it.
    MenuPrincipal::registraTela(
        QStringLiteral("TCad_PV"),
        {[](QWidget *dono) { return new TCad_PVWindow(dono); },
         [](QWidget *tela, const MenuPrincipal::Item &) {
             // The cast gives null for a widget of another class, and prepara() is then skipped.
             if (auto *w = qobject_cast<TCad_PVWindow *>(tela))
                 w->prepara();
         },
         {}});
    MenuPrincipal::registraTela(QStringLiteral("TCad_Devolve"),
                                {[](QWidget *dono) { return new TCad_DevolveWindow(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TCad_Transferencia"),
                                {[](QWidget *dono) { return new TCad_TransferenciaWindow(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TCad_SolDev"),
                                {[](QWidget *dono) { return new TCad_SolDevWindow(dono); }, {}, {}});
}

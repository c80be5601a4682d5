/*
 * Ties the screen name to a factory that creates the window for the owner it receives.
 */
#include "shell/TelasAcesso.h"

#include "ui/MenuPrincipal.h"
#include "shell/TControleAcessoWindow.h"

void RegistraTelasAcesso()
{
    MenuPrincipal::registraTela(QStringLiteral("TControleAcesso"),
                                {[](QWidget *dono) { return new TControleAcessoWindow(dono); }, {}, {}});
}

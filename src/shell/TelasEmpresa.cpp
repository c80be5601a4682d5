/*
 * Gives the menu a factory, so registering the name creates no window yet.
 */
#include "shell/TelasEmpresa.h"

#include "ui/MenuPrincipal.h"
#include "shell/TEmpresaWindow.h"

void RegistraTelasEmpresa()
{
    MenuPrincipal::registraTela(QStringLiteral("TEmpresa"), {
        [](QWidget *dono) { return new TEmpresaWindow(dono); },
        {},
        {},
    });
}

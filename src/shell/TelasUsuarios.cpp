/*
 * Registers a factory that fetches the current context whenever it creates the window, not once at
 * registration.
 */
#include "shell/TelasUsuarios.h"

#include "core/ContextoSistema.h"
#include "ui/MenuPrincipal.h"
#include "shell/TCad_UsuarioWindow.h"

void RegistraTelasUsuarios()
{
    MenuPrincipal::registraTela(QStringLiteral("TCad_Usuario"),
                                {[](QWidget *dono) { return new TCad_UsuarioWindow(ContextoSistema::atual(), dono); },
                                 {},
                                 {}});
}

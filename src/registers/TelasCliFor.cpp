/*
 * Maps one screen name to a factory that builds its window under the given owner.
 */
#include "registers/TelasCliFor.h"

#include "registers/TCadastro_CliForWindow.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasCliFor()
{
    MenuPrincipal::registraTela(QStringLiteral("TCadastro_CliFor"),
                                {[](QWidget *dono) { return new TCadastro_CliForWindow(dono); }, {}, {}});
}

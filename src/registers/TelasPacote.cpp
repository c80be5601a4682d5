/*
 * Gives the menu a factory for one screen, run only when a window is wanted.
 */
#include "registers/TelasPacote.h"

#include "registers/TCad_PacoteWindow.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasPacote()
{
    MenuPrincipal::registraTela(QStringLiteral("TCad_Pacote"),
                                {[](QWidget *dono) { return new TCad_PacoteWindow(dono); }, {}, {}});
}

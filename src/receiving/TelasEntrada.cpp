/*
 * Ties two screen names to factories, so that the main menu can build each window on demand with
 * the parent it passes in.
 */
#include "receiving/TelasEntrada.h"

#include "receiving/TCad_EntradaWindow.h"
#include "receiving/TImportaNFeWindow.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasEntrada()
{
    MenuPrincipal::registraTela(QStringLiteral("TCad_Entrada"),
                                {[](QWidget *dono) { return new TCad_EntradaWindow(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TImportaNFe"),
                                {[](QWidget *dono) { return new TImportaNFeWindow(dono); }, {}, {}});
}

#include "receiving/TelasEntrada.h"

#include "receiving/TCad_EntradaWindow.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasEntrada()
{
    MenuPrincipal::registraTela(QStringLiteral("TCad_Entrada"),
                                {[](QWidget *dono) { return new TCad_EntradaWindow(dono); }, {}, {}});
}

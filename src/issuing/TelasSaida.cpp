#include "issuing/TelasSaida.h"

#include "issuing/TCad_SaidaWindow.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasSaida()
{
    MenuPrincipal::registraTela(QStringLiteral("TCad_Saida"),
                                {[](QWidget *dono) { return new TCad_SaidaWindow(dono); }, {}, {}});
}

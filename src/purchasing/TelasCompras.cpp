/*
 * Tells the main menu how to build the order and PC windows, giving each a registered name and a
 * factory that creates it under the given owner.
 */
#include "purchasing/TelasCompras.h"

#include "purchasing/TCad_PCWindow.h"
#include "purchasing/TCad_PedidoWindow.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasCompras()
{
    MenuPrincipal::registraTela(QStringLiteral("TCad_Pedido"),
                                {[](QWidget *dono) { return new TCad_PedidoWindow(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TCad_PC"),
                                {[](QWidget *dono) { return new TCad_PCWindow(dono); }, {}, {}});
}

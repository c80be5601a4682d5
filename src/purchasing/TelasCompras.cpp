#include "purchasing/TelasCompras.h"

#include "purchasing/TCad_PCWindow.h"
#include "purchasing/TEmpenhoWindow.h"
#include "purchasing/TCad_PedidoWindow.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasCompras()
{
    MenuPrincipal::registraTela(QStringLiteral("TCad_Pedido"),
                                {[](QWidget *dono) { return new TCad_PedidoWindow(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TCad_PC"),
                                {[](QWidget *dono) { return new TCad_PCWindow(dono); }, {}, {}});
    // No menu item opens the commitment screen; the commitment generation opens it by this name.
    MenuPrincipal::registraTela(QStringLiteral("TEmpenho"),
                                {[](QWidget *dono) { return new TEmpenhoWindow(dono); }, {}, {}});
}

#include "inventory/TelasInventario.h"

#include "inventory/TCad_AjusteWindow.h"
#include "inventory/TCad_StokWindow.h"
#include "inventory/TGraficodeSaldosDialog.h"
#include "inventory/TLotValidadeWindow.h"
#include "inventory/TTravaDataDialog.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasInventario()
{
    MenuPrincipal::registraTela(QStringLiteral("TCad_Ajuste"),
                                {[](QWidget *dono) { return new TCad_AjusteWindow(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TCad_Stok"), {[](QWidget *dono) { return new TCad_StokWindow(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TLotValidade"),
                                {[](QWidget *dono) { return new TLotValidadeWindow(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TTravaData"), {[](QWidget *dono) { return new TTravaDataDialog(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TGraficodeSaldos"),
                                {[](QWidget *dono) { return new TGraficodeSaldosDialog(dono); }, {}, {}});
}

/*
 * Registers a factory with the menu: no window is built until the lambda is called with its owner.
 */
#include "patientcare/TelasAntibioticos.h"

#include "patientcare/TControleAntibioticosWindow.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasAntibioticos()
{
    MenuPrincipal::registraTela(QStringLiteral("TControleAntibioticos"),
                                {[](QWidget *dono) { return new TControleAntibioticosWindow(dono); }, {}, {}});
}

/*
 * Ties the screen key TRoupaSujas to a factory that builds a new window for the given owner.
 */
#include "patientcare/TelasRouparia.h"

#include "patientcare/TRoupaSujasWindow.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasRouparia()
{
    MenuPrincipal::registraTela(QStringLiteral("TRoupaSujas"),
                                {[](QWidget *dono) { return new TRoupaSujasWindow(dono); }, {}, {}});
}

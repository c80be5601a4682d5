#include "labels/TelasEtiqueta.h"

#include "labels/TImpEtiquetaWindow.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasEtiqueta()
{
    // The menu, the entry screen and the kit register share the run's one window.
    MenuPrincipal::registraTela(QStringLiteral("TImpEtiqueta"),
                                {[](QWidget *dono) { return TImpEtiquetaWindow::instancia(dono); }, {}, {}});
}

/*
 * Ties names to code: three lookup kinds go to handlers that answer a request, two screen names to
 * factories that build a window. The dialogs behind the kinds are kept between lookups, so the
 * same function also arranges for them to be discarded when the application quits.
 */
#include "lookups/ConsultasFaturaWindow.h"

#include "lookups/TConsultaBrasIndiceWindow.h"
#include "lookups/TConsultaMatMed2Window.h"
#include "lookups/TConsultaProcWindow.h"
#include "lookups/TConsultaWindow.h"
#include "lookups/TLeitorMagnetico2Window.h"
#include "lookups/TSimproWindow.h"
#include "ui/MenuPrincipal.h"

#include <QCoreApplication>
#include <QLabel>

void RegistraConsultasFatura()
{
    // The dialogs read the run's databases: they go when the event loop ends, before the
    // data modules and connections.
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
            TConsultaProcWindow::descarta();
            TConsultaMatMed2Window::descarta();
            TLeitorMagnetico2Window::descarta();
        });
    using Rota = TConsultaWindow::Provedor::Rota;
    TConsultaWindow::Provedor::registraRota(QStringLiteral("ConsultaProc"), Rota{&TConsultaProcWindow::escolhe, {}});
    TConsultaWindow::Provedor::registraRota(QStringLiteral("ConsultaMatMed2"),
                                            Rota{&TConsultaMatMed2Window::escolhe, {}});
    TConsultaWindow::Provedor::registraRota(
        QStringLiteral("LeitorMagnetico2"),
        Rota{[](QWidget *parent, const LookupRequest &request) -> std::optional<QVariant> {
                 // The same window serves every reading; an empty filter leaves its label as it
                 // stands.
                 TLeitorMagnetico2Window &janela = TLeitorMagnetico2Window::instancia(parent);
                 if (!request.filter.isEmpty())
                     janela.Label1->setText(request.filter);
                 // A reading left from an earlier showing must not answer for this one.
                 janela.leitor().Leitor.clear();
                 janela.leitor().ShowModal();
                 // The text alone decides the outcome: ShowModal's result is not looked at, so
                 // closing the dialog with nothing in Leitor counts as no choice.
                 if (janela.leitor().Leitor.isEmpty())
                     return std::nullopt;
                 return QVariant(janela.leitor().Leitor);
             },
             {}});
    // Each call builds a new window and hands it `dono`, so these two have no descarta above.
    MenuPrincipal::registraTela(QStringLiteral("TSimpro"), {[](QWidget *dono) { return new TSimproWindow(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TConsultaBrasIndice"),
                                {[](QWidget *dono) { return new TConsultaBrasIndiceWindow(dono); }, {}, {}});
}

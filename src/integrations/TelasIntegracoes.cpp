/*
 * Hands the main menu a factory for each of three integration screens, keyed by the screen's name,
 * so that a window is made when its factory is called with an owner widget.
 */
#include "integrations/TelasIntegracoes.h"

#include "core/ContextoSistema.h"
#include "integrations/THorus.h"
#include "integrations/THorusWindow.h"
#include "integrations/TImportaNotasEstoque.h"
#include "integrations/TImportaNotasEstoqueWindow.h"
#include "integrations/TCad_SolManutencaoWindow.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasIntegracoes()
{
    // The context is fetched inside the factory, so the screen works with the one current when it
    // opens. The pointers taken from it are dereferenced at once and must be set by then.
    MenuPrincipal::registraTela(QStringLiteral("THorus"), {[](QWidget *dono) -> QWidget * {
                                    ContextoSistema &ctx = ContextoSistema::atual();
                                    return new THorusWindow(new THorus(*ctx.sgbd, ctx), dono);
                                },
                                                           {},
                                                           {}});
    MenuPrincipal::registraTela(QStringLiteral("TImportaNotasEstoque"),
                                {[](QWidget *dono) -> QWidget * {
                                     ContextoSistema &ctx = ContextoSistema::atual();
                                     return new TImportaNotasEstoqueWindow(new TImportaNotasEstoque(*ctx.dados), dono);
                                 },
                                 {},
                                 {}});
    // This window takes its owner alone; no logic object is passed in.
    MenuPrincipal::registraTela(QStringLiteral("TCad_SolManutencao"),
                                {[](QWidget *dono) { return new TCad_SolManutencaoWindow(dono); }, {}, {}});
}

/*
 * Puts a factory under the key "TCad_Saida"; the current context's `dados` is dereferenced only
 * when that factory runs.
 */
#include "issuing/TelasSaida.h"

#include "core/ContextoSistema.h"
#include "issuing/TCad_SaidaWindow.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasSaida()
{
    MenuPrincipal::registraTela(QStringLiteral("TCad_Saida"),
                                {[](QWidget *dono) { return new TCad_SaidaWindow(*ContextoSistema::atual().dados, dono); }, {}, {}});
}

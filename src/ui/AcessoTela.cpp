/*
 * Decides whether a screen may open: yes without a data module, otherwise as VerificaAcesso
 * answers, with a message to the user on refusal.
 */
#include "ui/AcessoTela.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/VerificaAcesso.h"

bool PermiteAbrirTela(const QString &Programa)
{
    if (!ContextoSistema::existe() || !ContextoSistema::atual().dados)
        return true;
    if (VerificaAcesso(Programa, 0, 0, -1, QStringLiteral("F")))
        return true;
    Prompter::current().error(QStringLiteral("Seu usuário nao tem acesso a esse módulo"));
    return false;
}

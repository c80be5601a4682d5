/*
 * Chooses which of two program names a user's rights are read under, by looking for a row of his
 * own in ACESSOSC.
 */
#include "ui/DireitosDaTela.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "data/Query.h"

AcoesCadastro::Direitos DireitosDaTela(const QString &Programa, const QString &ProgramaDoMenu)
{
    // Without a data module there is nothing to query.
    if (!ContextoSistema::existe() || !ContextoSistema::atual().dados)
        return DireitosDoPrograma(Programa);
    ContextoSistema &ctx = ContextoSistema::atual();
    bool numero = false;
    const int usuario = ctx.UsuarioEmUso.trimmed().toInt(&numero);
    // OPERADOR is matched by number, so a user name that is not one skips the query.
    if (!numero || usuario == 1)
        return DireitosDoPrograma(Programa);
    Query q(ctx.dados->sgbd().TransFatura());
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM ACESSOSC WHERE OPERADOR = :OPERADOR AND TRIM(PROGRAMA) = :PROGRAMA"));
    q.setParam(QStringLiteral("OPERADOR"), usuario);
    q.setParam(QStringLiteral("PROGRAMA"), NomeProgramaArmazenado(Programa));
    const bool propria = q.singleValue().toInt() > 0;
    return DireitosDoPrograma(propria ? Programa : ProgramaDoMenu);
}

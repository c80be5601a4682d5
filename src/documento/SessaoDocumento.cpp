#include "documento/SessaoDocumento.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "core/TSGBD.h"

QString IniMain(const ContextoSistema &ctx, bool doUsuario, const char *chave, const QString &padrao)
{
    const IniFile *ini = doUsuario ? ctx.IniUsuario() : ctx.IniConfig();
    if (!ini)
        return padrao;
    return ini->readString(QStringLiteral("main"), QLatin1String(chave), padrao).trimmed();
}

SessaoDocumento::SessaoDocumento(TDados &dados) : m_dados(dados), m_ctx(dados.contexto())
{
}

int SessaoDocumento::usuario() const
{
    return m_ctx.UsuarioEmUso.toInt();
}

Transaction &SessaoDocumento::transZelva() const
{
    return m_dados.sgbd().TransZelva();
}

Transaction &SessaoDocumento::transFatura() const
{
    return m_dados.sgbd().TransFatura();
}

QString SessaoDocumento::iniMain(bool doUsuario, const char *chave, const QString &padrao) const
{
    return IniMain(m_ctx, doUsuario, chave, padrao);
}

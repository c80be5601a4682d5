/*
 * Reads credentials from config.ini in two steps: the installation's key is descrambled with the
 * fixed key, and that result then descrambles the value itself.
 */
#include "core/CredencialConfig.h"

#include "core/CriptoConstantes.h"
#include "core/Descriptografa.h"
#include "core/IniFile.h"

namespace {

const QString Secao = QStringLiteral("sgbd");

bool cifrado(const IniFile &config)
{
    const QString cripto = config.readString(Secao, QStringLiteral("cripto"));
    // The comparison is case-sensitive, so "s" or "t" counts as not scrambled and the values are
    // returned as stored.
    return cripto == u"S" || cripto == u"T";
}

} // namespace

QString ChaveGuardadaConfig(const IniFile &config)
{
    if (!cifrado(config))
        return {};
    const QString guardada = config.readString(Secao, QStringLiteral("chave"));
    return guardada.isEmpty() ? QString() : Descriptografa(guardada, Cripto::ChaveFixa.toString());
}

QString LeCredencialConfig(const IniFile &config, const QString &secao, const QString &chave)
{
    const QString valor = config.readString(secao, chave);
    if (valor.isEmpty() || !cifrado(config))
        return valor;
    return Descriptografa(valor, ChaveGuardadaConfig(config));
}

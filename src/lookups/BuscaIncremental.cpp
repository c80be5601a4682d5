/*
 * Turns typed search text into an operator and a value, and writes the operator into a query
 * template. The text itself travels as the parameter BUSCA and does not enter the SQL.
 */
#include "lookups/BuscaIncremental.h"

CondicaoBusca MontaBusca(const QString &texto, bool buscaParcial, bool curingaSoAntes)
{
    CondicaoBusca c;
    QString t = texto.trimmed().left(TamanhoMaximoBusca);
    if (t.isEmpty())
        return c;
    QString semFinal = texto;
    while (!semFinal.isEmpty() && semFinal.back().isSpace())
        semFinal.chop(1);
    const bool parecido = buscaParcial || semFinal.startsWith(u'%');
    c.executa = true;
    c.operador = parecido ? QStringLiteral("LIKE") : QStringLiteral(">=");
    if (buscaParcial) {
        // Only the first space becomes a wildcard: a partial search for "soro 500" gives LIKE with
        // "%soro%500%", or "%soro%500" with curingaSoAntes. A plain search for "soro" gives >=
        // with "soro".
        const qsizetype branco = t.indexOf(u' ');
        if (branco >= 0)
            t[branco] = u'%';
    }
    const QString curinga = parecido ? QStringLiteral("%") : QString();
    c.valor = curinga + t + (curingaSoAntes ? QString() : curinga);
    return c;
}

QString AplicaModeloBusca(const QString &modelo, const QString &operador)
{
    const QString parametro = QStringLiteral("CAST(:BUSCA AS VARCHAR(%1))").arg(TamanhoMaximoBusca);
    QString linha = modelo;
    linha.replace(QLatin1String("{op}"), operador);
    linha.replace(QLatin1String("{busca}"), QStringLiteral("UPPER(") + parametro + u')');
    linha.replace(QLatin1String("{texto}"), parametro);
    return linha;
}

/*
 * Looks parameters up in the context's paired in-memory lists, in two tables read through the main
 * transaction, and in an ini file in the program's folder. The in-memory overloads all end in the
 * one that takes a context. The table readers run a new query at each call and treat a missing row
 * as a fallback, not an error.
 */
#include "core/FuncoesBanco.h"
#include "core/Parametros.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace {

QString pastaDoPrograma(const ContextoSistema &ctx)
{
    return ctx.pastaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : ctx.pastaPrograma;
}

} // namespace

QString PastaDoPrograma()
{
    if (ContextoSistema::existe())
        return pastaDoPrograma(ContextoSistema::atual());
    return QCoreApplication::applicationDirPath();
}

void LeParametroEmpresa(const ContextoSistema &ctx, const QString &Parametro, QString &Valor)
{
    // Read through const references only: the lists are shared with worker threads.
    const QStringList &nomes = ctx.VetorConfig;
    const QStringList &valores = ctx.VetorConfigVal;
    // The shorter list bounds the scan: with 3 names and 2 values, the third name counts as
    // missing instead of reading past the values.
    const qsizetype n = std::min(nomes.size(), valores.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (QString::compare(nomes.at(i), Parametro, Qt::CaseInsensitive) == 0) {
            Valor = valores.at(i);
            return;
        }
    }
}

void LeParametroEmpresa(const QString &Parametro, QString &Valor)
{
    LeParametroEmpresa(ContextoSistema::atual(), Parametro, Valor);
}

QString LeParametroEmpresa(const QString &Parametro, const QString &padrao)
{
    // Seeded with the default because the lookup leaves it untouched on a miss; a stored empty
    // value still replaces it.
    QString valor = padrao;
    LeParametroEmpresa(Parametro, valor);
    return valor;
}

QString LeParametroSistema(const QString &Sistema, const QString &Parametro)
{
    // The names are bound, not pasted: an apostrophe in a health-plan key must not break (or
    // rewrite) the statement.
    Query q(TransacaoPrincipal());
    q.setSql(QStringLiteral("SELECT VALOR FROM EMPRESACONFIG\n"
                            "WHERE UPPER(SISTEMA)=:SISTEMA AND UPPER(PARAMETRO)=:PARAMETRO AND (VALOR IS NOT NULL)"));
    q.setParam(QStringLiteral("SISTEMA"), Sistema.toUpper());
    q.setParam(QStringLiteral("PARAMETRO"), Parametro.toUpper());
    q.open();
    const QString valor = q.eof() ? QString() : q.field(0).asString();
    q.close();
    return valor;
}

QString LeParametroUsuario(const QString &Parametro, const QString &Secao)
{
    ContextoSistema &ctx = ContextoSistema::atual();
    Query q(TransacaoPrincipal());
    q.setSql(QStringLiteral("SELECT VALOR FROM USUARIOCONFIG\n"
                            "WHERE UPPER(SISTEMA)=:SISTEMA AND PARAMETRO=:PARAMETRO AND USUARIO=:USUARIO\n"
                            "AND (VALOR IS NOT NULL)"));
    q.setParam(QStringLiteral("SISTEMA"), ctx.SistemaAtual.toUpper());
    q.setParam(QStringLiteral("PARAMETRO"), Parametro);
    bool ok = false;
    const int usuario = ctx.UsuarioEmUso.trimmed().toInt(&ok);
    // A login that is not a number is bound as null. In SQL no row equals null, so the search goes
    // on to the ini file.
    q.setParam(QStringLiteral("USUARIO"), ok ? QVariant(usuario) : QVariant());
    q.open();
    if (!q.eof()) {
        const QString valor = q.field(0).asString();
        q.close();
        return valor;
    }
    q.close();

    // Reached only without a row that has a value: a stored empty text has already been returned
    // above and so wins over the file.
    if (Secao == u"NADA")
        return {};
    // Always the file beside the executable, read afresh: the user may have edited it.
    const IniFile userIni(QDir(pastaDoPrograma(ctx)).filePath(QStringLiteral("user.ini")));
    return userIni.readString(Secao.isEmpty() ? QStringLiteral("main") : Secao, Parametro, QString());
}

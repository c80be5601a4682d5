#pragma once

#include <QString>

class ContextoSistema;

// Company and user parameters.
//
// Company parameters of this system are read from the in-memory table that the central data
// module loads once at start-up (ContextoSistema::VetorConfig / VetorConfigVal); nothing writes
// it afterwards, so any thread may read it without a lock. The other two readers ask the main
// database at every call and belong to the user-interface thread.
//
//   QString valor = QStringLiteral("N");          // the default survives a missing parameter
//   LeParametroEmpresa(QStringLiteral("ChecaSaida"), valor);

// Finds `Parametro` without regard to case (accented letters included), first entry first;
// `Valor` receives its value, or stays exactly as passed when the name is not in the table.
void LeParametroEmpresa(const QString &Parametro, QString &Valor);
void LeParametroEmpresa(const ContextoSistema &ctx, const QString &Parametro, QString &Valor);
// The same reading, for callers that want `padrao` when the parameter is missing.
QString LeParametroEmpresa(const QString &Parametro, const QString &padrao = {});

// A company parameter of any system key, read from EMPRESACONFIG now (names compared in upper
// case); empty text when there is none or its value is null.
QString LeParametroSistema(const QString &Sistema, const QString &Parametro);

// A parameter of the logged user (USUARIOCONFIG, name compared exactly) of the running system;
// without a row, key `Parametro` of section `Secao` ("main" when empty) of the user.ini beside
// the executable, or empty text when `Secao` is "NADA".
QString LeParametroUsuario(const QString &Parametro, const QString &Secao);

// The folder of config.ini and user.ini: the running context's, or the executable's when the
// context names none.
QString PastaDoPrograma();

#pragma once

#include <QString>

class ContextoSistema;
class TDados;
class Transaction;

// A key of section [main] of config.ini, or of the user's user.ini, trimmed; `padrao` when the
// file or the key is missing.
QString IniMain(const ContextoSistema &ctx, bool doUsuario, const char *chave, const QString &padrao = {});

// What a document screen on the central data module reads of the session: the module, the
// workstation's context (the user logged in, the running stock, the settings files) and the
// stock and main databases' transactions. A screen derives from it beside Documento, privately,
// and keeps only the connections of its own (the other installation's, the patrimony's):
//
//   class TCad_X : public Documento, private SessaoDocumento { ... };
//   TCad_X::TCad_X(TDados &dados, QObject *parent)
//       : Documento(X1, {&X2}, {"X1", "NUMERO", "GEN_X1"}, parent), SessaoDocumento(dados), ...
//   X1.fieldByName("USER1").setValue(usuario());
class SessaoDocumento {
protected:
    explicit SessaoDocumento(TDados &dados);

    // The code of the user logged in.
    int usuario() const;
    Transaction &transZelva() const;
    Transaction &transFatura() const;
    // A key of [main] of user.ini (`doUsuario`) or config.ini, as IniMain() reads it.
    QString iniMain(bool doUsuario, const char *chave, const QString &padrao = {}) const;

    TDados &m_dados;
    ContextoSistema &m_ctx;
};

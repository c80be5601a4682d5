#pragma once

#include "shell/ListaUsuarios.h"

#include <QDateTime>

// "Lista de Log de Usuário": one user's logins in a period, by login date, optionally of one
// system only.
class TListaLogUser : public ListaUsuarios {
public:
    explicit TListaLogUser(Transaction &tr, TDados *dados = nullptr);

    // `sistema` empty: every system.
    void setFiltro(int usuario, const QDateTime &de, const QDateTime &ate, const QString &sistema);

private:
    QString m_codigo, m_nome;
};

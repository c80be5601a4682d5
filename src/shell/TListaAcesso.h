#pragma once

#include "shell/ListaUsuarios.h"

// "Listagem de Acesso por Usuário": the rights of one user, or of every user, one group per
// user headed by his code, name, registration date and state.
class TListaAcesso : public ListaUsuarios {
public:
    explicit TListaAcesso(Transaction &tr, TDados *dados = nullptr);

    // Every user's rights with `todos`, otherwise those of `codigo`.
    void setUsuario(bool todos, int codigo);

private:
    void leUsuario(const QVariant &codigo);
    QString m_nome, m_cadastro, m_ativo;
    QVariant m_lido;
};

#pragma once

#include "shell/ListaUsuarios.h"

// "Listagem de Usuários com Acesso a Tela": the users holding a right to one program.
class TListaAcesso2 : public ListaUsuarios {
public:
    explicit TListaAcesso2(Transaction &tr, TDados *dados = nullptr);

    void setPrograma(const QString &programa);

private:
    QString m_programa;
};

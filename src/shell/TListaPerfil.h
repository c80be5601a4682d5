#pragma once

#include "shell/ListaUsuarios.h"

// "Listagem de Perfil de Usuários": every profile by name, each followed by its rights.
class TListaPerfil : public ListaUsuarios {
public:
    explicit TListaPerfil(Transaction &tr, TDados *dados = nullptr);

    Dataset Direitos;

private:
    DatasetRowSource m_fonteDireitos;
};

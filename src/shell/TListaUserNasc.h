#pragma once

#include "shell/ListaUsuarios.h"

// "Listagem de Aniversariantes": every user by birth month and day, numbered from 1 in each
// month; users without a birth date come together in a group with an empty month.
class TListaUserNasc : public ListaUsuarios {
public:
    explicit TListaUserNasc(Transaction &tr, TDados *dados = nullptr);

private:
    int m_numero = 0;
};

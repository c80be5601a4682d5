#pragma once

#include "shell/ListaUsuarios.h"

// "Usuários por Departamento": the active users by department name and then by name, with
// their phones, role, registration number, admission date, address and e-mail. Users whose
// department does not exist come under an empty department name.
class TListaUserDepto : public ListaUsuarios {
public:
    explicit TListaUserDepto(Transaction &tr, TDados *dados = nullptr);

    // Every department, or only the department `depto`.
    void setDepartamento(bool todos, int depto);
};

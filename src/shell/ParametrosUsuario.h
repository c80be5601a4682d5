#pragma once

#include <QString>

#include <vector>

// One entry of the user parameter catalogue, in the order the catalogue writes it.
struct EntradaParametroUsuario {
    QString descricao;
    QString parametro;
    QString valor;
    QString grupo;
};

// The per-user parameters this program knows, in the order "Recuperar Parametros" creates
// them for a user. Keys keep their letter case: they are matched exactly.
const std::vector<EntradaParametroUsuario> &ParametrosUsuario();

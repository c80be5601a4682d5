#pragma once

#include "LivroMovimentos.h"

#include "core/TTabFiltroZelva.h"
#include "reportkit/FiltroRelatorio.h"
#include "support/SaidaGravada.h"

#include <memory>

// February 2026 over two stocks, three cost centres in two business units and two classes
// (medicine, material): exits of several types, one charged to a patient account, returns,
// and products in sub-groups whose codes (GRUPO2.CODIGOANT) differ from the sub-group keys
// (GRUPO2.A_GRUPO). Every product came in January at one price, so each costs that price all
// through February.
//
//   amoxicilina: 10 UTI, 5 CIRURGICO (stock 1), 4 PEDIATRIA (stock 2, patient account), 1 back
//                from UTI; buscopan: 2 issued, 3 back (UTI); dipirona: 3 CIRURGICO, 1 adjusted
struct ConsumoCC : LivroMovimentos {
    ConsumoCC();

    void para(int custo, int codsaida);

    int medicamentos = 0, materiais = 0;
    int antibioticos = 0, analgesicos = 0;
    int cc2 = 0, cc3 = 0;
    std::unique_ptr<TTabFiltroZelva> tabela;
};

using SaidaGravada = SaidaRelatorioGravada;

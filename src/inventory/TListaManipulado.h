#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// "Listagem de Produtos Manipulados": each formula with its value and state, followed by its
// ingredients (product, name, packaging unit, units per unit of the formula); all formulas or
// only the active ones. Both queries are closed after each output.
class TListaManipulado : public Report {
public:
    explicit TListaManipulado(Transaction &trZelva, TDados *dados = nullptr);

    void Seleciona(bool somenteAtivos);

    Dataset Formulas;
    Dataset Ingredientes;

private:
    DatasetRowSource m_formulas;
    DatasetRowSource m_ingredientes;
    MobiliaRelatorio m_mobilia;
};

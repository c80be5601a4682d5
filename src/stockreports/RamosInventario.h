#pragma once

#include <functional>

class IniFile;
class TBalancoEstoqueRMA;
class TRelInventarioProcedure;
class TRelInventarioProcedure2;
class TRelInventarioProcedureSimples;

// The branch "Inventário do Estoque" of the general stock filter: of its four layouts, the first
// that the options ask for (class summary, RMA, simple list, full valuation), set up from the
// dialog and output by the pressed button (the RMA always previews). The reports come from
// the getters, created on first use and kept for the run.
//
// The installation's choices are keys of config.ini (`config`; the running program's when
// null):
//   [Inventario] TituloInventario=S         the class summary is titled "Inventário"
//   [Inventario] Inventario2TodosEstoques=S  the full valuation of all stocks runs INVENTARIO2
//   [RMA] Titulo, Ministerio, CodigoUG, CodigoGestao   the RMA's captions
struct RelatoriosInventario {
    std::function<TRelInventarioProcedure2 &()> resumoClasse;
    std::function<TBalancoEstoqueRMA &()> rma;
    std::function<TRelInventarioProcedureSimples &()> simples;
    std::function<TRelInventarioProcedure &()> completo;
    std::function<const IniFile *()> config;
};

void RegistraRamoInventario(RelatoriosInventario relatorios);

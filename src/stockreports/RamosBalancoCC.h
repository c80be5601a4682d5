#pragma once

#include <functional>

class Report;
class TBalancoEstoqueCC;
class TBalancoEstoqueCCSaldo;
class TFiltroData;
struct OpcoesSaida;

// The general stock filter's branches of the two cost-centre listings: what the filter sets
// on each report from its choices before the output. The summary listing goes out by the
// pressed button (PDF to a file); the listing with maximum balance previews or prints.
Report *RamoListagemResumida(TFiltroData &filtro, TBalancoEstoqueCC &rel, int Tag, OpcoesSaida &opcoes);
Report *RamoListagemSaldoMaximo(TFiltroData &filtro, TBalancoEstoqueCCSaldo &rel, int Tag, OpcoesSaida &opcoes);

// Registers both branches with TFiltroData over the run's report objects.
void RegistraRamosBalancoCC(std::function<TBalancoEstoqueCC &()> balanco,
                            std::function<TBalancoEstoqueCCSaldo &()> saldoMaximo);

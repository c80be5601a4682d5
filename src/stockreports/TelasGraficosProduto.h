#pragma once

#include "stockreports/TGraficoSal.h"

class TGraficoConsumoWindow;
class TUltimasComprasWindow;

// The product's history windows and the balance chart of the run: each created on first use
// over the running program's connections and kept, reached by the screens through the hooks
// of reportkit's RelatoriosProduto, which RegistraGraficosProduto sets.
// DescartaGraficosProduto drops them before the connections close.
void RegistraGraficosProduto();
void DescartaGraficosProduto();

TGraficoConsumoWindow &GraficoConsumoWindow();
TUltimasComprasWindow &UltimasComprasWindow();
// Its chart drawn by DesenhaGraficoSaldos.
TGraficoSal &GraficoSal();

// The balance chart: the balance and the reorder level as steps over the dates, the entries,
// exits and returns of each day as thin bars, one date axis.
DrawingFunction DesenhaGraficoSaldos(const QList<TGraficoSal::Serie> &series);

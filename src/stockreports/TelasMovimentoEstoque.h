#pragma once

// Registers with the main menu the filters of the quantitative exit list ("TFiltroDataSaida"),
// the movement-by-stock listings ("TFiltroConsumo", whose caption the menu item sets), the
// request listing ("TFiltroDataPedido") and the products without movement
// ("TFiltroProdSemMov"): one dialog of each for the run, the last two filling the run's shared
// reports.
void RegistraTelasMovimentoEstoque();

#pragma once

// Registers with the main menu the billing-against-consumption screen ("TCad_Consumo", a child
// window kept for the run) and the filter of the prescribed medication by prescriber
// ("TFiltroMedPrescritor", one dialog for the run).
void RegistraTelasFaturamentoConsumo();

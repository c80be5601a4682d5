#pragma once

// Registers with the main menu the balance, consumption and daily-exit filter
// ("TFiltroClasse1"), the yearly exit statistics filter ("TFiltroClasse2") and the
// negative-balance report ("TRelProdNegativo"): one of each for the run.
void RegistraTelasListagensEstoque();

#pragma once

class TFicha_Prescricao;

// The prescription sheet of the run: created on first use over the running program's
// connections and shared by every screen that prints a prescription through the hook of
// reportkit's RelatoriosPrescricao, which RegistraFichaPrescricao sets.
// DescartaFichaPrescricao drops it before the connections close.
void RegistraFichaPrescricao();
void DescartaFichaPrescricao();

TFicha_Prescricao &FichaPrescricao();

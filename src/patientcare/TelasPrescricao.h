#pragma once

class TFicha_Prescricao;
class TFicha_PrescricaoItens;

// The prescription sheet and the pharmacy's item sheet of the run: created on first use over
// the running program's connections and shared by every screen that prints a prescription
// through the hooks of reportkit's RelatoriosPrescricao, which RegistraFichaPrescricao sets.
// DescartaFichaPrescricao drops them before the connections close.
void RegistraFichaPrescricao();
void DescartaFichaPrescricao();

TFicha_Prescricao &FichaPrescricao();
TFicha_PrescricaoItens &FichaPrescricaoItens();

#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class TFiltroIntervData;

// The window of the pending transfers' interval: the period group and the buttons "&Tela",
// "&Impressora" and "&Fechar". The menu keeps one for the run and leaves its caption.
class TFiltroIntervDataDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroIntervDataDialog(TFiltroIntervData &logica, QWidget *parent);
};

// Registers class "TFiltroIntervData" with the main menu.
void RegistraTelaFiltroIntervData();

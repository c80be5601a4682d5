#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class TFiltroDataInter;

// The window of "Selecionar ....": the period with its presets, "&Tela" and "&Fechar" (Esc).
class TFiltroDataInterDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroDataInterDialog(TFiltroDataInter &logica, QWidget *parent);
};

// Shows the run's length-of-stay period dialog modally, made on first use (the transfer
// synthesis screen's "Lista de Internados").
void MostraListaInternados(QWidget *dono);

#pragma once

#include "labels/ListaEtiquetas.h"

// The page settings of a TSPL printer, from its CONFIGETIQUETA row (sizes and gap in mm).
struct AjustesTSPL {
    int largura = 0;
    int altura = 0;
    int gap = 0;
    int direcao = 0;
    int referencia = 0;
};

// The "Quirsel" button's job for the row of up to three labels that starts at label `inicio`:
// its page settings, "CLS" and the labels, without the closing "PRINT 1", which the printer
// must get a moment later. Every row is a job of its own.
QStringList ProgramaQuirsel(const ListaEtiquetas &lista, int inicio, const AjustesTSPL &ajustes);

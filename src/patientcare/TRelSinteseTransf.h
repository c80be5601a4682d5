#pragma once

#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class Dataset;
class TDados;

// "Síntese de Transferência" printed: the transfer synthesis screen's movement list as it stands
// (newest first: ward, bed, start date and time) under the attendance's code and patient name.
// It reads the screen's own datasets, so the screen owns it and outlives it.
class TRelSinteseTransf : public Report {
public:
    // `movimentos` the screen's list, `paciente` its header (CODIGOCPS, A_NOME).
    TRelSinteseTransf(Dataset &movimentos, Dataset &paciente, TDados *dados = nullptr);

private:
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
};

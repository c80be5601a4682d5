#pragma once

#include "report/Report.h"

#include <QString>

// "Etiqueta de Identificação Paciente (modelo 3)": six identical identification blocks of one
// inpatient on an A4 sheet, three down on each side. The bed board fills the texts.
class TEtiqueta3 : public Report {
public:
    TEtiqueta3();

    QString Nome, Leito, CPS, Data, Nascimento, Idade, Convenio, Medico;
};

#pragma once

#include "patientcare/FichaInternacao.h"

// "PRONTUÁRIO": the cover of an internment's folder (name, age, ward, bed and dates).
class TFicha_CapaInterna : public FichaInternacao {
public:
    explicit TFicha_CapaInterna(TDados *dados = nullptr);
};

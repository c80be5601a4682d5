#pragma once

#include "patientcare/FichaInternacao.h"

// "Ficha de Beira Leito": the landscape sheet hung at the bed (patient, mother, age, kind of
// internment, the risk boxes, allergy, care classification, diet and observations). Its header
// shows the insurer's company when the insurer names one; the program's company comes back
// after the print.
class TEtiquetaLeito : public FichaInternacao {
public:
    explicit TEtiquetaLeito(TDados *dados = nullptr);

    // The words of the kind of internment (TIPOATEND1); empty for a code without one.
    static QString TipoInternacao(const QString &codigo, bool neonatal);

private:
    void preenche();
    int m_empresaAnterior = 0;
};

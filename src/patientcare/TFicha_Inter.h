#pragma once

#include "patientcare/FichaInternacao.h"

// "FICHA DE INTERNAMENTO": the long record of one internment (patient, insurer, ward and bed,
// professional, history, diagnosis and signatures). The transfer synthesis screen sets the
// public fields and captions and prints it; one instance serves the run.
//
//   TFicha_Inter ficha(&dados);
//   ficha.Atendimento = 4512;
//   ficha.w_Ala = "CLÍNICA"; ficha.w_Leito = "101";
//   ReportDocument doc = ficha.prepare();
class TFicha_Inter : public FichaInternacao {
public:
    explicit TFicha_Inter(TDados *dados = nullptr);

    // The professional that signs and is responsible; 0 or less: the account's.
    int CodMedico = 0;
    // True: the caller filled `data` and `hora`; false: the admission's date and time print.
    bool dataatual = false;
    QString data, hora;
    // The account's main procedure code; the "Dt Transf.: " line or empty.
    QString w_CodPrincipal, DataTrans;

private:
    void preenche();
    ReportBand *m_filho[4] = {};
};

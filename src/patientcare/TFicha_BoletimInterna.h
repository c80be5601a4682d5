#pragma once

#include "patientcare/FichaInternacao.h"

// "Boletim de Internação": the admission form of one internment, with the person responsible
// for the patient and the consent text. One instance serves the run.
class TFicha_BoletimInterna : public FichaInternacao {
public:
    explicit TFicha_BoletimInterna(TDados *dados = nullptr);

    bool dataatual = false;
    QString data, hora;
    // The professional chosen by the caller; empty: the account's.
    QString nomemedico, crmmedico, ufcrmmedico;
    QString w_CodPrincipal;

    static const QStringList &TextoAutorizacao();

private:
    void preenche();
};

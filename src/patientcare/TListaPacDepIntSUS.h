#pragma once

#include "data/Dataset.h"
#include "patientcare/CensoInternacao.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// "Mapa de Ocupação": the condensed census list by ward, one line per patient with the latest
// bed and the days in it; the summary (printed where the company parameter
// ResumoNoMapaPortaria is "S") counts the patients by kind of care, paediatric ones as
// clinical.
//
// The caller sets the census call (index 1), the ward line (index 7) and the order line
// (index 8) of PacIntDepend and `selecao`; the report binds the insurer and stay ranges and
// opens its queries when it starts. config.ini [main] mapaocupconvenio "1" adds the insurer
// column.
class TListaPacDepIntSUS : public Report {
public:
    explicit TListaPacDepIntSUS(Transaction &fatura, TDados *dados = nullptr);

    static constexpr int LinhaProcedimento = 1;
    static constexpr int LinhaAlas = 7;
    static constexpr int LinhaOrdem = 8;

    Dataset PacIntDepend;
    Dataset TransfLeitos;
    Dataset Paciente;

    CensoInternacao::Selecao selecao;
    int x_Total = 0, x_Clinico = 0, x_Cirurgico = 0, x_Obstetrico = 0;

    // Whether the insurer column shows (read from config.ini when the report starts).
    bool colunaConvenio() const { return m_colunaConvenio; }

private:
    void inicia();

    TDados *m_dados;
    DatasetRowSource m_censo;
    MobiliaRelatorio m_mobilia;
    bool m_colunaConvenio = false;
};

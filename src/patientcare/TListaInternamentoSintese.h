#pragma once

#include "patientcare/SintesePermanencia.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>

class TDados;
class Transaction;

// "Listagem de Internamentos (Permanência)": the internments of a period by admission date,
// each with its bed movements and the days of both inside the period, and the summary of the
// period (kinds, average stay, readmissions, days per ward, intensive-care passages of adults
// and children). A4 landscape; nothing prints for a period without internments. Each run
// computes its figures afresh.
//
//   TListaInternamentoSintese r(sgbd.TransFatura(), &dados);
//   r.data1 = QDate(2025, 1, 1);
//   r.data2 = QDate(2025, 1, 31);
//   ReportDocument doc = r.prepare();
class TListaInternamentoSintese : public Report {
public:
    explicit TListaInternamentoSintese(Transaction &fatura, TDados *dados = nullptr);

    QDate data1, data2;
    // The clock of the stay calculations; tests fix it.
    std::function<QDateTime()> Agora;

    // The figures of the last run.
    const SintesePermanencia::Resultado &resultado() const { return m_resultado; }

private:
    void calcula();
    void monta();

    Transaction &m_fatura;
    TDados *m_dados;
    MobiliaRelatorio m_mobilia;
    MemoryRowSource m_internamentos, m_movimentos;
    SintesePermanencia::Resultado m_resultado;
};

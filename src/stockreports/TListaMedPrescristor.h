#pragma once

#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TDados;
class Transaction;

// "Medicações Prescritas" (A4 portrait): for each prescribing professional, the medicines and
// posologies prescribed in a period with the quantity, which a fixed-interval posology turns
// into doses a day ("2/2 hs" 12, "3/3 hs" 8, "4/4 hs" 6, "8/8 hs" 3, "12/12 hs" 2; any other
// text, however close, keeps the plain sum). Reads the prescriptions of the main database.
// Kept by its filter dialog for the run.
//
//   TListaMedPrescristor rel(sgbd.TransFatura(), &dados);
//   rel.Filtro = TFiltroMedPrescritor::LinhaFiltro(inicio, fim, {});
//   rel.Periodo(inicio, fim);
//   ReportDocument doc = rel.prepare();
class TListaMedPrescristor : public Report {
public:
    explicit TListaMedPrescristor(Transaction &tr, TDados *dados = nullptr);

    // The query's lines; the fifth (index 4) is the filter.
    static const QStringList Query1;
    QString Filtro;

    void Periodo(const QDate &inicio, const QDate &fim);

    // The doses a day of a fixed-interval posology; 1 for any other text.
    static int Multiplicador(const QString &posologia);

    // The rows of the last run (PROFISSIONAL, MEDICAMENT, POSOLOGIA, QUANTIDADE as printed).
    const MemoryRowSource &linhas() const { return m_linhas; }

private:
    void leLinhas();

    Transaction &m_tr;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};

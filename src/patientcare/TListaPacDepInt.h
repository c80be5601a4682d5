#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <map>

class TDados;
class Transaction;

// "Lista de Paciente Internados": the bed board's printed list of today's inpatients, grouped
// as the board chooses (by ward, insurer or physician), each group closed by its patient
// count.
//
// Printed by user 1 it also repairs the beds whose current attendance (LEITOS.CODIGOINT)
// disagrees with the census: all of them in one unit of work once the list is laid out, and
// the user is told how many beds it changed. For anyone else it writes nothing.
//
// The caller sets the census call (index 1) and the order line (index 7) of ListaPac, then
// DefineGrupo() and DefineColuna().
class TListaPacDepInt : public Report {
public:
    explicit TListaPacDepInt(Transaction &fatura, TDados *dados = nullptr);

    static constexpr int LinhaProcedimento = 1;
    static constexpr int LinhaOrdem = 7;

    Dataset ListaPac;
    // Patients of the current group.
    int x_Quant = 0;
    // The logged user; the program's by default (tests set it).
    QString Usuario;

    // The group over `campo` headed by `titulo` and the value of `campoRotulo`; an empty field
    // switches the group off. Grouped by ward name (`campoRotulo` "NOMEALA") the bed column
    // shows the bed alone, otherwise ward and bed.
    void DefineGrupo(const QString &campo, const QString &titulo, const QString &campoRotulo);
    // The column beside the patient: its heading and field ("Convênio" NOMECONVENIO, or
    // "Médico" NOMEMEDICO).
    void DefineColuna(const QString &titulo, const QString &campo);

    // The beds the last run set to their attendance (bed → attendance).
    const std::map<int, int> &leitosCorrigidos() const { return m_corrigidos; }

private:
    void confereLeito();
    void corrigeLeitos();

    Transaction &m_fatura;
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
    ReportGroup *m_grupo = nullptr;
    bool m_leitoSozinho = false;
    std::map<int, int> m_pendentes;
    std::map<int, int> m_corrigidos;
};

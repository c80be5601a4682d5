#pragma once

#include "registers/OpcoesPacotes.h"

#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;

// "Lista Pacote por Convênio": the active kits (one, or all of a group) with their items for
// each plan as the database's PACOTECONVENIOGERAL lists them, the plan named on its first item
// within a kit, and a "Total Pacote:" per plan when values are printed. A kit without items
// prints nothing. The rows are read when the report is laid out, with the options of the last
// Prepara(); the filter dialog keeps one for the run.
class TRelPacoteGeral : public Report {
public:
    explicit TRelPacoteGeral(TDados &dados);

    void Prepara(const OpcoesPacotes &opcoes);

    // The Simpro and Brasíndice classes of materials that take the dialog's percentages.
    static inline const QString CodAmbSimpro = QStringLiteral("72140046");
    static inline const QString CodAmbBrasindice = QStringLiteral("72140011");

private:
    void leItens();

    TDados &m_dados;
    OpcoesPacotes m_opcoes;
    MemoryRowSource m_itens;
    MobiliaRelatorio m_mobilia;
};

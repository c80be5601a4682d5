#pragma once

#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QStringList>

class TDados;

// "Ficha de Gastos": the patient expense sheet of the audit screen as a banded report, A4
// portrait, the company block on every page and the sheet's fixed-width text in Courier New
// 8 pt, one text line per row so a long sheet runs on over pages. Kept for the run by its
// caller; each output takes the text anew through Memo.
class TFicha_Gastos : public Report {
public:
    explicit TFicha_Gastos(TDados *dados = nullptr);

    // The sheet's text.
    QStringList Memo;

private:
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};

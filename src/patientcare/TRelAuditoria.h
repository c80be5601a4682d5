#pragma once

#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QStringList>

class TDados;

// "Resumo de Consumo": the text of the audit screen's text area (normally the patient expense
// sheet) under the company's title, in Courier New 9 pt, one text line per row so a long text
// runs on over pages. Kept for the run by the screen; each output takes the text anew.
//
//   TRelAuditoria r(&dados);
//   r.Lista = tela.RichEdit1;
//   preview(r.prepare());
class TRelAuditoria : public Report {
public:
    explicit TRelAuditoria(TDados *dados = nullptr);

    // The memo's lines.
    QStringList Lista;

private:
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};

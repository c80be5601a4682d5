#include "requests/TRelPVWindow.h"

#include "base/Prompter.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"
#include "requests/TRelPV.h"

#include <QWidget>

#include <memory>

void TRelPVWindow::imprime(TDados &dados, QWidget *dono, qint64 numero, bool condensado, bool direto)
{
    // Made for each print: the document is laid out whole before it is shown, and a report kept
    // past the program's databases would outlive the transactions it reads.
    auto rel = std::make_unique<TRelPV>(dados.sgbd().TransZelva(), dados.sgbd().TransFatura(), &dados);
    rel->LeOpcoes(dados);
    rel->Abre(numero, condensado);
    ReportDocument doc = rel->prepare();
    if (!direto) {
        ReportPreviewWindow::preview(std::move(doc), dono ? dono->window() : nullptr);
        return;
    }
    const ExportResult r = ReportPrinter::print(doc);
    if (!r)
        Prompter::current().error(r.message);
}

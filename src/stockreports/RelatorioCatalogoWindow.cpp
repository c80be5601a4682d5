/*
 * Runs the caller's preparation on the owned report at each call, then prepares and previews it
 * over the widget's parent, while the widget itself stays hidden.
 */
#include "stockreports/RelatorioCatalogoWindow.h"

#include "base/ControleDeErro.h"
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"

RelatorioCatalogoWindow::RelatorioCatalogoWindow(std::unique_ptr<Report> relatorio,
                                                 std::function<void(Report &)> prepara, QWidget *parent)
    : QWidget(parent), m_relatorio(std::move(relatorio)), m_prepara(std::move(prepara))
{
    hide();
}

// Defaulted here, where Report is a complete type, because the unique_ptr must be able to delete
// it.
RelatorioCatalogoWindow::~RelatorioCatalogoWindow() = default;

void RelatorioCatalogoWindow::mostra()
{
    protege([this] {
        if (m_prepara)
            m_prepara(*m_relatorio);
        ReportPreviewWindow::preview(m_relatorio->prepare(), parentWidget());
    });
}

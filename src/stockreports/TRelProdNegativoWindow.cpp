/*
 * Builds the report together with the widget and, at each mostra(), prepares it for the session's
 * stock, lays it out and previews it.
 */
#include "stockreports/TRelProdNegativoWindow.h"

#include "stockreports/TRelProdNegativo.h"

#include "base/ControleDeErro.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"

TRelProdNegativoWindow::TRelProdNegativoWindow(QWidget *parent)
    : QWidget(parent)
{
    m_relatorio = std::make_unique<TRelProdNegativo>();
    setObjectName(QStringLiteral("TRelProdNegativo"));
    hide();
}

// Defined here, where TRelProdNegativo is a complete type, as unique_ptr needs to delete it.
TRelProdNegativoWindow::~TRelProdNegativoWindow() = default;

void TRelProdNegativoWindow::mostra()
{
    protege([this] {
        m_relatorio->Prepara(TRelProdNegativo::EstoqueDaSessao());
        ReportPreviewWindow::preview(m_relatorio->prepare(), parentWidget());
    });
}

#include "stockreports/TRelProdNegativoWindow.h"

#include "stockreports/TRelProdNegativo.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"

TRelProdNegativoWindow::TRelProdNegativoWindow(QWidget *parent)
    : QWidget(parent)
{
    ContextoSistema &ctx = ContextoSistema::atual();
    m_relatorio = std::make_unique<TRelProdNegativo>(ctx.sgbd->TransZelva(), ctx.dados);
    setObjectName(QStringLiteral("TRelProdNegativo"));
    hide();
}

TRelProdNegativoWindow::~TRelProdNegativoWindow() = default;

void TRelProdNegativoWindow::mostra()
{
    protege([this] {
        const ContextoSistema &ctx = ContextoSistema::atual();
        m_relatorio->Prepara(ctx.dados ? ctx.dados->w_NumFarmacia : ctx.EstoqueAtual.toInt());
        ReportPreviewWindow::preview(m_relatorio->prepare(), parentWidget());
    });
}

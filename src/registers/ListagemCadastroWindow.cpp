/*
 * Each mostra() runs the selection callback before prepara(), so the condition is in place when
 * the rows are read; the preview gets this widget's parent, as mostra() does not show the widget
 * itself.
 */
#include "registers/ListagemCadastroWindow.h"

#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"

ListagemCadastroWindow::ListagemCadastroWindow(std::unique_ptr<ListagemCadastro> listagem,
                                               std::function<void(ListagemCadastro &)> seleciona, QWidget *parent)
    : QWidget(parent), m_listagem(std::move(listagem)), m_seleciona(std::move(seleciona))
{
    setWindowTitle(m_listagem->Relatorio.title);
}

ListagemCadastroWindow::~ListagemCadastroWindow() = default;

void ListagemCadastroWindow::mostra()
{
    m_seleciona(*m_listagem);
    ReportPreviewWindow::preview(m_listagem->prepara(), parentWidget());
}

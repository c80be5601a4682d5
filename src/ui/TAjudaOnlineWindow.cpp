/*
 * Wraps one browser widget in an MDI child window and finds or creates that child on demand, so
 * repeated help requests in the same area reuse one window and just navigate it again.
 */
#include "ui/TAjudaOnlineWindow.h"

#include "ui/NavegadorWindow.h"
#include "ui/TelaFilha.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

TAjudaOnlineWindow::TAjudaOnlineWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AjudaOnline"));
    setWindowTitle(QStringLiteral("Ajuda On-line"));
    m_navegador = new NavegadorWindow(this);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_navegador);
}

TAjudaOnlineWindow &TAjudaOnlineWindow::Mostra(QMdiArea &area, const QUrl &endereco)
{
    QMdiSubWindow *sub = nullptr;
    TAjudaOnlineWindow *janela = nullptr;
    // The area is searched at each call instead of keeping a pointer, so a window destroyed
    // meanwhile is simply created anew.
    for (QMdiSubWindow *s : area.subWindowList()) {
        if (auto *j = qobject_cast<TAjudaOnlineWindow *>(s->widget())) {
            sub = s;
            janela = j;
            break;
        }
    }
    if (!janela) {
        janela = new TAjudaOnlineWindow;
        sub = adicionaTelaFilha(area, janela);
    }
    mostraTelaFilha(sub);
    janela->m_navegador->navega(endereco);
    return *janela;
}

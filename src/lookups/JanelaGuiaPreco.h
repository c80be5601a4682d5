#pragma once

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/DbError.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShowEvent>
#include <QWidget>

// What the two price-guide screens share as child windows of the main window: their logic hears
// when the screen becomes the active window and when another one does (the MDI area's
// activation, or the window system's when the screen stands alone), inside the error guard.
// `Janela` gives ativada() and desativada().
template <class Janela>
class JanelaGuiaPreco : public QWidget {
public:
    using QWidget::QWidget;

    // The main database's transaction of the running program, which the guides read.
    static Transaction &faturaDaExecucao()
    {
        ContextoSistema &ctx = ContextoSistema::atual();
        if (!ctx.sgbd)
            throw DataError(QStringLiteral("Conexões não configuradas"));
        return ctx.sgbd->TransFatura();
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
        if (sub && sub != m_sub) {
            m_sub = sub;
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates antes, Qt::WindowStates agora) {
                        const bool eraAtiva = antes.testFlag(Qt::WindowActive);
                        const bool ativa = agora.testFlag(Qt::WindowActive);
                        if (ativa && !eraAtiva)
                            protege([&] { static_cast<Janela *>(this)->ativada(); });
                        else if (!ativa && eraAtiva)
                            protege([&] { static_cast<Janela *>(this)->desativada(); });
                    });
            if (sub->isActiveWindow() && sub->windowState().testFlag(Qt::WindowActive))
                protege([&] { static_cast<Janela *>(this)->ativada(); });
        }
    }

    bool event(QEvent *e) override
    {
        if (!m_sub && isWindow()) {
            if (e->type() == QEvent::WindowActivate)
                protege([&] { static_cast<Janela *>(this)->ativada(); });
            else if (e->type() == QEvent::WindowDeactivate)
                protege([&] { static_cast<Janela *>(this)->desativada(); });
        }
        return QWidget::event(e);
    }

private:
    QPointer<QMdiSubWindow> m_sub;
};

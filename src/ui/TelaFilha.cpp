#include "ui/TelaFilha.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace {

// Watches the child windows of one area; a child of the area, so it lives as long as it.
class GuardaTelasFilhas : public QObject {
    Q_OBJECT
public:
    explicit GuardaTelasFilhas(QMdiArea &area) : QObject(&area), m_area(area) {}

    static GuardaTelasFilhas &de(QMdiArea &area)
    {
        auto *g = area.findChild<GuardaTelasFilhas *>(QString(), Qt::FindDirectChildrenOnly);
        return g ? *g : *new GuardaTelasFilhas(area);
    }

    // What the area does before a child window comes to the front.
    std::function<void()> aoMostrar;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *sub = qobject_cast<QMdiSubWindow *>(watched);
        if (!sub || event->type() != QEvent::Close)
            return QObject::eventFilter(watched, event);
        const QPointer<QMdiSubWindow> proxima = frenteAlemDe(sub);
        if (sub->testAttribute(Qt::WA_DeleteOnClose)) {
            // The area reacts to the window's end after this event: the hand-over comes last.
            QTimer::singleShot(0, this, [proxima] { mostraTelaFilha(proxima); });
            return QObject::eventFilter(watched, event);
        }
        event->ignore();
        // The screen is asked first, as a window that really closes is (QMdiSubWindow asks its
        // widget only when it goes): what it holds typed is saved, let go or keeps it open, and
        // its own end-of-screen work runs, before the frame is put away.
        if (QWidget *tela = sub->widget()) {
            QCloseEvent pergunta;
            QApplication::sendEvent(tela, &pergunta);
            if (!pergunta.isAccepted())
                return true;
        }
        // A screen already minimised that is closed again goes out of sight, still kept: the
        // menu brings it back.
        if (sub->isMinimized())
            sub->hide();
        else
            sub->showMinimized();
        mostraTelaFilha(proxima);
        return true;
    }

private:
    // The front one of the child windows still shown, other than `fechada`.
    QMdiSubWindow *frenteAlemDe(const QMdiSubWindow *fechada) const
    {
        const QList<QMdiSubWindow *> pilha = m_area.subWindowList(QMdiArea::StackingOrder);
        for (auto it = pilha.crbegin(); it != pilha.crend(); ++it) {
            if (*it != fechada && (*it)->isVisible() && !(*it)->isMinimized())
                return *it;
        }
        return nullptr;
    }

    QMdiArea &m_area;
};

} // namespace

QMdiSubWindow *adicionaTelaFilha(QMdiArea &area, QWidget *tela, bool liberaAoFechar)
{
    QMdiSubWindow *sub = area.addSubWindow(tela);
    sub->setAttribute(Qt::WA_DeleteOnClose, liberaAoFechar);
    sub->installEventFilter(&GuardaTelasFilhas::de(area));
    return sub;
}

void mostraTelaFilha(QMdiSubWindow *sub)
{
    if (!sub)
        return;
    if (QMdiArea *area = sub->mdiArea())
        if (auto *g = area->findChild<GuardaTelasFilhas *>(QString(), Qt::FindDirectChildrenOnly); g && g->aoMostrar)
            g->aoMostrar();
    sub->showMaximized();
    if (QMdiArea *area = sub->mdiArea())
        area->setActiveSubWindow(sub);
}

void mostraTelaFilhaNormal(QMdiSubWindow *sub)
{
    if (!sub)
        return;
    QMdiArea *area = sub->mdiArea();
    if (area)
        if (auto *g = area->findChild<GuardaTelasFilhas *>(QString(), Qt::FindDirectChildrenOnly); g && g->aoMostrar)
            g->aoMostrar();
    sub->showNormal();
    if (!area)
        return;
    const bool antes = area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    area->setActiveSubWindow(sub);
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, antes);
    if (sub->isMaximized())
        sub->showNormal();
}

void defineAoMostrarTelaFilha(QMdiArea &area, std::function<void()> acao)
{
    GuardaTelasFilhas::de(area).aoMostrar = std::move(acao);
}

QMdiArea *areaDaTela(QWidget *tela)
{
    for (QWidget *w = tela; w; w = w->parentWidget())
        if (auto *area = w->findChild<QMdiArea *>())
            return area;
    const QList<QWidget *> janelas = QApplication::topLevelWidgets();
    for (QWidget *w : janelas)
        if (auto *area = w->findChild<QMdiArea *>())
            return area;
    return nullptr;
}

#include "TelaFilha.moc"

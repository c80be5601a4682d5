#include "ui/CorpoRolavel.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// What the body keeps when the window is smaller still: enough to see where it scrolls.
constexpr int AlturaMinima = 160;
constexpr int LarguraMinima = 320;

} // namespace

CorpoRolavel::CorpoRolavel(QWidget *corpo, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("CorpoRolavel"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab and Enter go from control to control, never to the area around them
    setFocusPolicy(Qt::NoFocus);
    setWidget(corpo);
    // A box the screen puts the focus in (a new document's first field) comes into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *agora) {
        if (agora && widget() && widget()->isAncestorOf(agora))
            ensureWidgetVisible(agora, 8, 8);
    });
}

QSize CorpoRolavel::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    const QMargins m = contentsMargins();
    return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize CorpoRolavel::minimumSizeHint() const
{
    if (!widget())
        return QScrollArea::minimumSizeHint();
    const QSize corpo = widget()->minimumSizeHint();
    const int barra = verticalScrollBar()->sizeHint().width();
    return {std::min(corpo.width(), LarguraMinima) + barra, std::min(corpo.height(), AlturaMinima) + barra};
}

bool CorpoRolavel::eventFilter(QObject *o, QEvent *e)
{
    // a page or a box shown or hidden changes what the body needs: the screen lays out again
    if (o == widget() && e->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(o, e);
}

#pragma once

#include <QScrollArea>

// The part of a screen above its toolbar, which gives way when the main window leaves the
// screen less room than its controls need. While there is room it shows at its full size
// with no scroll bar, as if laid out directly; on a smaller display (1280x800, a taskbar, the
// main window's menu and bands) it scrolls instead of pushing the toolbar, and the buttons
// under it, out of the window. A control that takes the focus out of view is scrolled to.
//
//   auto *layout = new QVBoxLayout(this);
//   layout->addWidget(new CorpoRolavel(m_paginas, this), 1);
//   layout->addWidget(m_barra);
class CorpoRolavel : public QScrollArea {
    Q_OBJECT
public:
    CorpoRolavel(QWidget *corpo, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};

#pragma once

#include <QEvent>
#include <QObject>
#include <QStyledItemDelegate>

#include <functional>
#include <utility>

// Small pieces the editable document grids share.

// Forwards the events of a widget to a function; true swallows the event. Owned by the widget.
class Escuta : public QObject {
public:
    Escuta(QObject *alvo, std::function<bool(QEvent *)> f) : QObject(alvo), m_f(std::move(f)) { alvo->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override { return m_f(event); }

private:
    std::function<bool(QEvent *)> m_f;
};

// A column the line rules fill: shown, never edited in place.
class SoLeitura : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }
};

#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

// Small pieces the editable document grids share.

// The property that marks a button of a grid's own tool row (botaoDaGrade).
inline constexpr char kBotaoDaLinha[] = "botaoDaLinha";

// Whether `foco` is a button of the tool row under `grade` that saves the line ("Gravar Item";
// botaoDaGrade marks them): it acts on the line being typed itself, so the focus going to it
// is no leaving of the grid, and saving the line on the way would tell a refusal twice.
inline bool botaoDaPropriaGrade(const QWidget *grade, const QWidget *foco)
{
    const QWidget *pai = foco ? foco->parentWidget() : nullptr;
    return foco && foco->property(kBotaoDaLinha).toBool() && pai && pai->isAncestorOf(grade);
}

// Whether `e` is the focus leaving `grade` for another box of its window: the grid's own cell
// editor taking the keys, a list, a lookup or a message opened over the screen is no leaving,
// nor is a button of the grid's own tool row (botaoDaPropriaGrade).
// The focus widget is already the new one while the focus-out event is delivered.
inline bool saiuDaGrade(const QWidget *grade, const QEvent *e)
{
    if (e->type() != QEvent::FocusOut)
        return false;
    const QWidget *foco = QApplication::focusWidget();
    return foco && foco != grade && !grade->isAncestorOf(foco) && foco->window() == grade->window()
           && !botaoDaPropriaGrade(grade, foco);
}

// The same judgement for a screen whose leaving may open a message (a line refused by its rules):
// `acao` runs in `contexto` once the change of focus is over, not in the middle of it. The
// judgement is made at the event, where the focus widget tells where the focus went: judged
// later, a lookup or message the grid opened meanwhile would hold the focus and pass for a
// leaving.
inline bool aoSairDaGrade(const QWidget *grade, const QEvent *e, QObject *contexto, std::function<void()> acao)
{
    if (!saiuDaGrade(grade, e))
        return false;
    QTimer::singleShot(0, contexto, std::move(acao));
    return true;
}

// Forwards the events of a widget to a function; true swallows the event. Owned by the widget.
class Escuta : public QObject {
public:
    Escuta(QObject *alvo, std::function<bool(QEvent *)> f) : QObject(alvo), m_f(std::move(f)) { alvo->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override { return m_f(event); }

private:
    std::function<bool(QEvent *)> m_f;
};

// A column the line rules fill: shown, never edited in place, so Tab passes it over and nothing
// typed lands in it. It is drawn by whatever drawing the grid has at the time (the stripes, a
// screen's own colours).
class SoLeitura : public QStyledItemDelegate {
public:
    explicit SoLeitura(QAbstractItemView *grade) : QStyledItemDelegate(grade), m_grade(grade) {}
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        if (QAbstractItemDelegate *d = desenho())
            d->paint(p, o, i);
        else
            QStyledItemDelegate::paint(p, o, i);
    }
    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        if (QAbstractItemDelegate *d = desenho())
            return d->sizeHint(o, i);
        return QStyledItemDelegate::sizeHint(o, i);
    }

private:
    QAbstractItemDelegate *desenho() const
    {
        QAbstractItemDelegate *d = m_grade->itemDelegate();
        return d != this ? d : nullptr;
    }
    QAbstractItemView *m_grade;
};

// A cell of one letter, shown and stored in upper case; a cleared cell stores nothing.
class LetraMaiuscula : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(pai);
        e->setInputMask(QStringLiteral(">a"));
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &i) const override
    {
        static_cast<QLineEdit *>(editor)->setText(i.data(Qt::EditRole).toString().trimmed());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &i) const override
    {
        const QString texto = static_cast<QLineEdit *>(editor)->text().trimmed();
        modelo->setData(i, texto.isEmpty() ? QVariant() : QVariant(texto), Qt::EditRole);
    }
};

// A date cell that takes a date typed as its eight digits ("30062028") as well as with its
// slashes; a cell emptied empties the date, and one left as it came changes nothing.
class DataDigitada : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(pai);
        e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &i) const override
    {
        const QString texto = i.data(Qt::EditRole).toString().left(10);
        QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(texto, Qt::ISODate);
        auto *e = static_cast<QLineEdit *>(editor);
        e->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        e->setProperty("textoInicial", e->text());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &i) const override
    {
        auto *e = static_cast<QLineEdit *>(editor);
        const QString texto = e->text().trimmed();
        if (texto == e->property("textoInicial").toString())
            return;
        // The grid's model reads the eight digits.
        modelo->setData(i, texto, Qt::EditRole);
    }
};

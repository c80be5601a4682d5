#include "ui/FieldBinder.h"

#include "base/ControleDeErro.h"
#include "data/Dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>

namespace {

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString plainText(const Field *f)
{
    return f ? Field::formatValue(f->value(), f->dataType(), QString()) : QString();
}

QStringList valuesOf(const QString &list)
{
    return list.split(u';');
}

} // namespace

FieldBinder::FieldBinder(Dataset &ds, QObject *parent) : QObject(parent), m_ds(&ds)
{
    connect(&ds, &Dataset::reset, this, &FieldBinder::datasetChanged);
    connect(&ds, &Dataset::currentRowChanged, this, &FieldBinder::datasetChanged);
    connect(&ds, &Dataset::stateChanged, this, &FieldBinder::datasetChanged);
    connect(&ds, &Dataset::rowChanged, this, [this](int row) {
        if (m_ds && row == m_ds->currentRow())
            refresh();
    });
    connect(&ds, &Dataset::updateRecord, this, &FieldBinder::updateRecord);
}

FieldBinder::~FieldBinder() = default;

FieldBinder::Binding &FieldBinder::add(QWidget *w, const QString &field)
{
    Binding b;
    b.widget = w;
    b.field = field;
    m_bindings.push_back(std::move(b));
    w->installEventFilter(this);
    w->setProperty("zelvaroCampo", field);
    w->setProperty("zelvaroDataset", QVariant::fromValue<QObject *>(m_ds.data()));
    return m_bindings.back();
}

void FieldBinder::bind(QLineEdit *w, const QString &field)
{
    Binding &b = add(w, field);
    b.show = [w](Field *f, bool ro) {
        w->setReadOnly(ro);
        if (f && isTextType(f->dataType()) && f->size() > 0)
            w->setMaxLength(f->size());
        // Formatted for reading; plain while the user is in the box.
        w->setText(!f ? QString() : w->hasFocus() ? plainText(f) : f->displayText());
    };
    b.read = [w] { return textOrNull(w->text()); };
    connect(w, &QLineEdit::textEdited, this, [this, w] { userChanged(w); });
    show(b);
}

void FieldBinder::bind(QPlainTextEdit *w, const QString &field)
{
    Binding &b = add(w, field);
    b.show = [w](Field *f, bool ro) {
        w->setReadOnly(ro);
        w->setPlainText(f ? f->asString() : QString());
    };
    b.read = [w] { return textOrNull(w->toPlainText()); };
    connect(w, &QPlainTextEdit::textChanged, this, [this, w] { userChanged(w); });
    show(b);
}

void FieldBinder::bind(QTextEdit *w, const QString &field)
{
    Binding &b = add(w, field);
    b.show = [w](Field *f, bool ro) {
        w->setReadOnly(ro);
        w->setPlainText(f ? f->asString() : QString());
    };
    b.read = [w] { return textOrNull(w->toPlainText()); };
    connect(w, &QTextEdit::textChanged, this, [this, w] { userChanged(w); });
    show(b);
}

void FieldBinder::bind(QComboBox *w, const QString &field)
{
    Binding &b = add(w, field);
    b.writesAtOnce = !w->isEditable();
    b.show = [w](Field *f, bool) {
        QString text = f ? f->asString() : QString();
        if (w->isEditable())
            w->setEditText(text);
        else
            w->setCurrentIndex(w->findText(text));
    };
    b.read = [w] { return textOrNull(w->currentText()); };
    if (w->isEditable())
        connect(w, &QComboBox::editTextChanged, this, [this, w] { userChanged(w); });
    else
        connect(w, &QComboBox::activated, this, [this, w] { userChanged(w); });
    show(b);
}

void FieldBinder::bind(QCheckBox *w, const QString &field, const QString &checked, const QString &unchecked)
{
    Binding &b = add(w, field);
    b.writesAtOnce = true;
    const QStringList on = valuesOf(checked);
    const QStringList off = valuesOf(unchecked);
    b.show = [w, on](Field *f, bool) {
        bool isOn = false;
        if (f && f->dataType() == FieldType::Boolean)
            isOn = f->asBoolean();
        else if (f && !f->isNull())
            isOn = on.contains(f->asString(), Qt::CaseInsensitive);
        w->setChecked(isOn);
    };
    QPointer<Dataset> ds = m_ds;
    QString name = field;
    b.read = [w, on, off, ds, name]() -> QVariant {
        Field *f = ds ? ds->findField(name) : nullptr;
        if (f && f->dataType() == FieldType::Boolean)
            return w->isChecked();
        return w->isChecked() ? on.constFirst() : off.constFirst();
    };
    connect(w, &QCheckBox::clicked, this, [this, w] { userChanged(w); });
    show(b);
}

void FieldBinder::bind(QDateEdit *w, const QString &field)
{
    Binding &b = add(w, field);
    b.show = [w](Field *f, bool ro) {
        w->setReadOnly(ro);
        QDate d = f && !f->isNull() ? f->asDate() : QDate();
        w->setDate(d.isValid() ? d : w->minimumDate());
    };
    b.read = [w]() -> QVariant {
        if (w->date() == w->minimumDate() && !w->specialValueText().isEmpty())
            return {};
        return w->date();
    };
    connect(w, &QDateEdit::dateChanged, this, [this, w] { userChanged(w); });
    show(b);
}

void FieldBinder::bind(QSpinBox *w, const QString &field)
{
    Binding &b = add(w, field);
    b.show = [w](Field *f, bool ro) {
        w->setReadOnly(ro);
        w->setValue(f ? f->asInteger() : 0);
    };
    b.read = [w] { return QVariant(w->value()); };
    connect(w, &QSpinBox::valueChanged, this, [this, w] { userChanged(w); });
    show(b);
}

void FieldBinder::bind(QDoubleSpinBox *w, const QString &field)
{
    Binding &b = add(w, field);
    b.show = [w](Field *f, bool ro) {
        w->setReadOnly(ro);
        w->setValue(f ? f->asFloat() : 0);
    };
    // As text with the box's decimals, so a numeric field gets exactly what is shown.
    b.read = [w] { return QVariant(QString::number(w->value(), 'f', w->decimals())); };
    connect(w, &QDoubleSpinBox::valueChanged, this, [this, w] { userChanged(w); });
    show(b);
}

// ---------------------------------------------------------------- showing

Field *FieldBinder::fieldOf(const Binding &b) const
{
    return m_ds && m_ds->active() ? m_ds->findField(b.field) : nullptr;
}

bool FieldBinder::readOnly(const Binding &b) const
{
    Field *f = fieldOf(b);
    return !f || m_ds->readOnly() || f->readOnly() || f->kind() != Field::Kind::Data;
}

void FieldBinder::show(Binding &b)
{
    if (!b.widget)
        return;
    QScopedValueRollback guard(m_showing, true);
    b.show(fieldOf(b), readOnly(b));
}

void FieldBinder::refresh()
{
    for (Binding &b : m_bindings)
        if (!b.dirty)
            show(b);
}

void FieldBinder::datasetChanged()
{
    if (!m_ds || !m_ds->isEditing())
        for (Binding &b : m_bindings)
            b.dirty = false;
    refresh();
}

FieldBinder::Binding *FieldBinder::bindingOf(QObject *w)
{
    for (Binding &b : m_bindings)
        if (b.widget == w)
            return &b;
    return nullptr;
}

// ---------------------------------------------------------------- editing

void FieldBinder::userChanged(QWidget *w)
{
    if (m_showing)
        return;
    Binding *b = bindingOf(w);
    if (!b)
        return;
    if (readOnly(*b)) {
        show(*b);
        return;
    }
    b->dirty = true;
    try {
        if (!m_ds->isEditing())
            m_ds->edit();
        // edit() may have shown the record again: find the binding afresh.
        if ((b = bindingOf(w)) && b->writesAtOnce)
            write(*b);
    } catch (...) {
        if ((b = bindingOf(w))) {
            b->dirty = false;
            show(*b);
        }
        ControleDeErroException(std::current_exception());
    }
}

void FieldBinder::write(Binding &b)
{
    if (!b.dirty || !b.widget || !m_ds || !m_ds->isEditing())
        return;
    Field *f = fieldOf(b);
    if (!f)
        return;
    QVariant v = b.read();
    b.dirty = false;
    try {
        f->setValue(v);
    } catch (...) {
        b.dirty = true;
        throw;
    }
}

void FieldBinder::updateRecord()
{
    for (size_t i = 0; i < m_bindings.size(); ++i)
        write(m_bindings[i]);
}

bool FieldBinder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
            Binding *b = bindingOf(edit);
            if (b && !b->dirty) {
                QScopedValueRollback guard(m_showing, true);
                edit->setText(plainText(fieldOf(*b)));
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A menu or another window taking the focus does not leave the box.
        Binding *b = bindingOf(watched);
        if (b && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            try {
                write(*b);
                if ((b = bindingOf(watched)) && !b->dirty)
                    show(*b);
            } catch (...) {
                // The value stays in the box and the user is brought back to it.
                QPointer<QWidget> w = qobject_cast<QWidget *>(watched);
                QTimer::singleShot(0, this, [w] {
                    if (w)
                        w->setFocus();
                });
                ControleDeErroException(std::current_exception());
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

Field *FieldBinder::boundField(const QWidget *w)
{
    if (!w)
        return nullptr;
    auto *ds = qobject_cast<Dataset *>(w->property("zelvaroDataset").value<QObject *>());
    const QString campo = w->property("zelvaroCampo").toString();
    return ds && !campo.isEmpty() ? ds->findField(campo) : nullptr;
}

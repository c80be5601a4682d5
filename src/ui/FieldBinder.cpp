#include "ui/FieldBinder.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "data/Dataset.h"
#include "ui/BotaoCancela.h"
#include "ui/CaixaData.h"
#include "ui/ValorDigitado.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScopeGuard>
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
    return f ? ValorDigitado::texto(*f) : QString();
}

QStringList valuesOf(const QString &list)
{
    return list.split(u';');
}

// A box showing a date as text ("24/10/2026"), not a time of day alone.
bool caixaDeData(const Field *f)
{
    return f && (f->dataType() == FieldType::Date || f->dataType() == FieldType::DateTime) && !f->mostraSoHora();
}

// The box whose typing is putting its dataset into edit, while it does.
QPointer<QWidget> caixaComecando;

} // namespace

FieldBinder::FieldBinder(Dataset &ds, QObject *parent) : QObject(parent), m_ds(&ds)
{
    connect(&ds, &Dataset::reset, this, &FieldBinder::datasetReset);
    connect(&ds, &Dataset::currentRowChanged, this, &FieldBinder::datasetChanged);
    connect(&ds, &Dataset::stateChanged, this, &FieldBinder::datasetChanged);
    connect(&ds, &Dataset::rowChanged, this, [this](int row) {
        if (!m_ds || row != m_ds->currentRow())
            return;
        refresh();
        if (m_ds->isEditing())
            showChangedLookups();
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
    // A box its screen made read-only before binding it (a total, a number the program gives)
    // stays so while its record is edited: the state of the record never opens it to typing.
    if (auto *e = qobject_cast<QLineEdit *>(w); e && e->isReadOnly())
        w->setProperty("zelvaroSomenteLeitura", true);
    if (m_ds && m_ds->active() && !m_ds->findField(field))
        throw CampoInexistente(w, *m_ds, field);
    return m_bindings.back();
}

namespace {

// The screen a widget belongs to: its window, or the outermost widget below the main window
// or an MDI child frame (a screen may still be a plain child of the main window while it is
// being built).
QString nomeDaTela(const QWidget *w)
{
    const QWidget *tela = w;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const QMainWindow *>(p) || qobject_cast<const QMdiSubWindow *>(p))
            break;
        tela = p;
        if (p->isWindow())
            break;
    }
    return tela ? QString::fromLatin1(tela->metaObject()->className()) : QStringLiteral("?");
}

} // namespace

CampoInexistente::CampoInexistente(const QWidget *tela, const Dataset &ds, const QString &campo)
    : DataError(QStringLiteral("Tela %1: o conjunto de dados %2 não tem o campo %3")
                    .arg(nomeDaTela(tela), ds.objectName().isEmpty() ? ds.tableName() : ds.objectName(), campo))
{
}

void FieldBinder::verify() const
{
    if (!m_ds || !m_ds->active())
        return;
    for (const Binding &b : m_bindings)
        if (b.widget && !m_ds->findField(b.field))
            throw CampoInexistente(b.widget, *m_ds, b.field);
}

void FieldBinder::datasetReset()
{
    if (m_ds && m_ds->active() && !m_verified) {
        m_verified = true;
        verify();
    } else if (!m_ds || !m_ds->active()) {
        m_verified = false;
    }
    datasetChanged();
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
    // Numbers and dates are read as every box reads them; other text as typed.
    QPointer<Dataset> ds = m_ds;
    b.read = [w, ds, field]() -> QVariant {
        const Field *f = ds && ds->active() ? ds->findField(field) : nullptr;
        const bool tipado = f && (isNumericType(f->dataType()) || f->dataType() == FieldType::Date
                                  || f->dataType() == FieldType::DateTime);
        return tipado ? ValorDigitado::valor(*f, w->text()) : textOrNull(w->text());
    };
    connect(w, &QLineEdit::textEdited, this, [this, w] { userChanged(w); });
    show(b);
}

namespace {

// A masked box's shown positions, each true where the user types (a blank), and its blank
// character.
struct Lacunas {
    QList<bool> posicoes;
    QChar branco;
};

Lacunas lacunasDe(const QLineEdit *w)
{
    const QString mascara = w->inputMask();
    const qsizetype fim = mascara.indexOf(u';');
    const QString formato = fim < 0 ? mascara : mascara.left(fim);
    Lacunas l;
    l.branco = fim < 0 || fim + 1 >= mascara.size() ? QChar(u' ') : mascara.at(fim + 1);
    static const QString editaveis = QStringLiteral("AaNnXx90DdHhBb#");
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar c = formato.at(i);
        if (c == u'>' || c == u'<' || c == u'!' || c == u'[' || c == u']' || c == u'{' || c == u'}')
            continue;
        if (c == u'\\') {
            ++i;
            l.posicoes << false;
            continue;
        }
        l.posicoes << editaveis.contains(c);
    }
    return l;
}

// The characters typed into the blanks of a masked box, in order: the mask's literals and the
// blanks left empty are dropped.
QString semLiterais(const QLineEdit *w)
{
    const Lacunas l = lacunasDe(w);
    const QString mostrado = w->displayText();
    QString s;
    for (qsizetype i = 0; i < mostrado.size() && i < l.posicoes.size(); ++i)
        if (l.posicoes.at(i) && mostrado.at(i) != l.branco)
            s += mostrado.at(i);
    return s;
}

// Where the first blank of a masked box is in its shown text; -1 when every blank is filled.
int primeiraLacuna(const QLineEdit *w)
{
    const Lacunas l = lacunasDe(w);
    const QString mostrado = w->displayText();
    for (qsizetype i = 0; i < mostrado.size() && i < l.posicoes.size(); ++i)
        if (l.posicoes.at(i) && mostrado.at(i) == l.branco)
            return int(i);
    return -1;
}

} // namespace

void FieldBinder::bindMascara(QLineEdit *w, const QString &field, const QString &mascara)
{
    if (mascara.isEmpty()) {
        bind(w, field);
        return;
    }
    w->setInputMask(mascara);
    Binding &b = add(w, field);
    b.show = [w](Field *f, bool ro) {
        w->setReadOnly(ro);
        w->setText(f ? f->asString().trimmed() : QString());
    };
    b.read = [w] { return textOrNull(semLiterais(w)); };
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
    // Items that carry a code (a key, a one-letter value) show the item of the stored code and
    // write the code of the item chosen, whenever the list is filled.
    auto codigoDe = [w](int i) { return w->itemData(i).toString().trimmed(); };
    auto temCodigos = [w] { return w->count() > 0 && w->itemData(0).isValid(); };
    b.show = [w, codigoDe, temCodigos](Field *f, bool) {
        QString text = f ? f->asString() : QString();
        if (w->isEditable()) {
            w->setEditText(text);
        } else if (temCodigos()) {
            int achado = -1;
            for (int i = 0; i < w->count() && achado < 0 && !text.trimmed().isEmpty(); ++i)
                if (codigoDe(i) == text.trimmed())
                    achado = i;
            w->setCurrentIndex(achado);
        } else {
            w->setCurrentIndex(w->findText(text));
        }
    };
    b.read = [w, codigoDe, temCodigos]() -> QVariant {
        if (!w->isEditable() && temCodigos())
            return w->currentIndex() < 0 ? QVariant() : QVariant(codigoDe(w->currentIndex()));
        return textOrNull(w->currentText());
    };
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
    // An empty date shows as a blank, not as the box's minimum date (14/09/1752).
    if (w->specialValueText().isEmpty())
        w->setSpecialValueText(QStringLiteral(" "));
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
    // Installed after the binder, the date typing sees the box's keys and its leaving first.
    CaixaData::instala(w);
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
    if (b.widget && b.widget->property("zelvaroSomenteLeitura").toBool())
        return true;
    return !f || m_ds->readOnly() || f->readOnly() || f->kind() != Field::Kind::Data
           || (!m_autoEdit && !m_ds->isEditing());
}

void FieldBinder::setAutoEdit(bool on)
{
    m_autoEdit = on;
    refresh();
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
    if (!m_ds)
        return;
    // While a record is typed only a changed code is looked up again (a new record's empty
    // codes clear what the previous record showed).
    if (m_ds->isEditing()) {
        showChangedLookups();
        return;
    }
    for (size_t i = 0; i < m_lookups.size(); ++i)
        showLookup(m_lookups[i], false);
}

void FieldBinder::showChangedLookups()
{
    for (size_t i = 0; i < m_lookups.size(); ++i) {
        Field *f = m_ds && m_ds->active() ? m_ds->findField(m_lookups[i].binding.keyField) : nullptr;
        const QVariant chave = f ? f->value() : QVariant();
        if (!m_lookups[i].descrito || chave != m_lookups[i].mostrado)
            showLookup(m_lookups[i], false);
    }
}

// ---------------------------------------------------------------- lookups

void FieldBinder::bindLookup(QLineEdit *w, const LookupBinding &lookup, QAbstractButton *button)
{
    bind(w, lookup.keyField);
    m_lookups.push_back({w, lookup, {}, false});
    if (button)
        connect(button, &QAbstractButton::clicked, this, [this, w] {
            if (Lookup *l = lookupOf(w)) {
                try {
                    chooseLookup(*l);
                } catch (...) {
                    ControleDeErroException(std::current_exception());
                }
            }
        });
    showLookup(m_lookups.back(), false);
}

FieldBinder::Lookup *FieldBinder::lookupOf(QObject *w)
{
    for (Lookup &l : m_lookups)
        if (l.box == w)
            return &l;
    return nullptr;
}

LookupRequest FieldBinder::requestOf(const Lookup &l) const
{
    LookupRequest r;
    r.kind = l.binding.kind;
    r.filter = l.binding.filter;
    r.keyField = l.binding.lookupKey;
    if (l.box)
        r.startText = l.box->text();
    if (Field *f = m_ds && m_ds->active() ? m_ds->findField(l.binding.keyField) : nullptr)
        r.preset = f->value();
    return r;
}

void FieldBinder::chooseLookup(Lookup &l)
{
    if (!m_ds || !m_ds->active() || !l.box || l.box->isReadOnly())
        return;
    const QPointer<QLineEdit> box = l.box;
    const std::optional<QVariant> chave = LookupProvider::current().choose(box->window(), requestOf(l));
    if (!chave || !m_ds)
        return;
    if (!m_ds->isEditing())
        m_ds->edit();
    if (Binding *b = bindingOf(box))
        b->dirty = false;
    m_ds->fieldByName(l.binding.keyField).setValue(*chave);
    refresh();
    if (Lookup *again = lookupOf(box))
        showLookup(*again, false);
}

void FieldBinder::showLookup(Lookup &l, bool refuseUnknown)
{
    Field *f = m_ds && m_ds->active() ? m_ds->findField(l.binding.keyField) : nullptr;
    l.descrito = true;
    l.mostrado = f ? f->value() : QVariant();
    std::optional<QVariantMap> linha;
    if (f && !f->isNull()) {
        linha = LookupProvider::current().describe(requestOf(l), f->value());
        if (!linha && refuseUnknown) {
            for (const auto &[coluna, w] : l.binding.shown)
                if (auto *label = qobject_cast<QLabel *>(w))
                    label->clear();
                else if (auto *edit = qobject_cast<QLineEdit *>(w))
                    edit->clear();
            if (m_ds->isEditing())
                f->clear();
            refresh();
            QPointer<QLineEdit> box = l.box;
            QTimer::singleShot(0, this, [box] {
                if (box)
                    box->setFocus();
            });
            Prompter::current().error(l.binding.mensagemDesconhecido);
            return;
        }
    }
    for (const auto &[coluna, w] : l.binding.shown) {
        const QString texto = linha ? Field::formatValue(linha->value(coluna), FieldType::Unknown, QString()) : QString();
        if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(texto);
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setText(texto);
    }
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
    if (readOnly(*b) || (m_recusado && m_recusado == w)) {
        show(*b);
        return;
    }
    b->dirty = true;
    bool saiuAoComecar = false;
    try {
        if (!m_ds->isEditing()) {
            const bool tinhaFoco = w->hasFocus();
            // A table with no record begins one, whose defaults are set after the state has
            // changed: what is typed is not written under them (see write()), but after.
            const QPointer<QWidget> antes = caixaComecando;
            caixaComecando = w;
            const auto volta = qScopeGuard([antes] { caixaComecando = antes; });
            m_ds->edit();
            saiuAoComecar = tinhaFoco && !w->hasFocus();
        }
        // edit() may have shown the record again: find the binding afresh. A box left while the
        // record was being begun writes now what its leave could not.
        if ((b = bindingOf(w)) && (b->writesAtOnce || saiuAoComecar)) {
            write(*b);
            if ((b = bindingOf(w)) && !b->dirty)
                show(*b);
        }
    } catch (...) {
        if ((b = bindingOf(w))) {
            b->dirty = false;
            show(*b);
        }
        m_recusado = w;
        ControleDeErroException(std::current_exception());
        // The widget may set the refused value again once this returns (a calendar popup does):
        // the stored one is shown once more after it has done so.
        QPointer<QWidget> alvo = w;
        QTimer::singleShot(0, this, [this, alvo] {
            m_recusado = nullptr;
            if (Binding *r = bindingOf(alvo); r && !r->dirty)
                show(*r);
        });
    }
}

void FieldBinder::write(Binding &b)
{
    if (!b.dirty || !b.widget || !m_ds || !m_ds->isEditing() || b.widget == caixaComecando)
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

namespace {

// The caption the user reads beside a box: the label whose buddy it is, or its row's label in a
// form layout; "&" and a trailing colon dropped.
QString legendaDe(const QWidget *w)
{
    QString texto;
    if (const QWidget *janela = w->window())
        for (const QLabel *l : janela->findChildren<QLabel *>())
            if (l->buddy() == w && !l->text().trimmed().isEmpty()) {
                texto = l->text();
                break;
            }
    if (texto.isEmpty())
        if (const QWidget *pai = w->parentWidget())
            if (auto *form = qobject_cast<QFormLayout *>(pai->layout()))
                if (auto *l = qobject_cast<QLabel *>(form->labelForField(const_cast<QWidget *>(w))))
                    texto = l->text();
    texto.remove(QLatin1Char('&'));
    texto = texto.trimmed();
    while (texto.endsWith(QLatin1Char(':')) || texto.endsWith(QLatin1Char('.')))
        texto.chop(1);
    return texto.trimmed();
}

} // namespace

void FieldBinder::updateRecord()
{
    // A field posted without a value is refused by its caption, as the user knows it, rather
    // than by the column's name: a field without a label of its own takes its box's.
    if (m_ds && m_ds->active())
        for (const Binding &b : m_bindings)
            if (b.widget)
                if (Field *f = m_ds->findField(b.field); f && f->displayLabel() == f->fieldName())
                    if (const QString legenda = legendaDe(b.widget); !legenda.isEmpty())
                        f->setDisplayLabel(legenda);
    for (size_t i = 0; i < m_bindings.size(); ++i)
        write(m_bindings[i]);
}

bool FieldBinder::eventFilter(QObject *watched, QEvent *event)
{
    // A widget being destroyed loses the focus from within ~QWidget, when it is no longer the
    // line edit or box that was bound: it is neither read nor shown any more.
    if (watched->metaObject() == &QWidget::staticMetaObject)
        return false;
    if (event->type() == QEvent::KeyPress) {
        Lookup *l = lookupOf(watched);
        if (l && static_cast<QKeyEvent *>(event)->key() == l->binding.tecla) {
            try {
                chooseLookup(*l);
            } catch (...) {
                ControleDeErroException(std::current_exception());
            }
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
            // A window's own filter on the box (installed after the binding, so it would see the
            // leave first) must not act on a text the binder is about to refuse: the binder goes
            // in front again, and a refused leave stops here.
            if (bindingOf(edit)) {
                QPointer<QLineEdit> caixa = edit;
                QTimer::singleShot(0, this, [this, caixa] {
                    if (caixa && bindingOf(caixa)) {
                        caixa->removeEventFilter(this);
                        caixa->installEventFilter(this);
                    }
                });
            }
            Binding *b = bindingOf(edit);
            if (b && !b->dirty) {
                QScopedValueRollback guard(m_showing, true);
                edit->setText(plainText(fieldOf(*b)));
            }
            // A date is typed whole: a plain-text date box entered by a click anywhere in it, or
            // by Tab, has its date selected, so the date typed replaces it instead of landing
            // beside it.
            if (b && edit->inputMask().isEmpty() && !edit->isReadOnly() && caixaDeData(fieldOf(*b))) {
                QPointer<QLineEdit> caixa = edit;
                QTimer::singleShot(0, edit, [caixa] {
                    if (caixa && caixa->hasFocus())
                        caixa->selectAll();
                });
            }
            // A masked box takes no digit past its blanks: the cursor, left at its end by the
            // text shown or by a click there, goes back to the first blank once the box is in.
            if (!edit->inputMask().isEmpty()) {
                QPointer<QLineEdit> caixa = edit;
                QTimer::singleShot(0, edit, [caixa] {
                    if (!caixa)
                        return;
                    const int lacuna = primeiraLacuna(caixa);
                    if (lacuna >= 0 && caixa->cursorPosition() > lacuna)
                        caixa->setCursorPosition(lacuna);
                });
            }
        } else if (auto *data = qobject_cast<QDateEdit *>(watched)) {
            Binding *b = bindingOf(data);
            // An empty date is a blank over the minimum date: the calendar would open a century
            // back. The box offers today to pick from; left untouched, it shows the blank again.
            if (b && !data->isReadOnly() && !b->dirty && !data->specialValueText().isEmpty()
                && data->date() == data->minimumDate()) {
                QScopedValueRollback guard(m_showing, true);
                data->setDate(QDate::currentDate());
                QPointer<QDateEdit> caixa = data;
                QTimer::singleShot(0, data, [caixa] {
                    if (caixa && caixa->hasFocus())
                        CaixaData::comecaNoDia(caixa);
                });
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A menu or another window taking the focus does not leave the box.
        Binding *b = bindingOf(watched);
        if (b && EhCancela(QApplication::focusWidget())) {
            // Leaving for Cancel: what was typed is dropped, not judged.
            b->dirty = false;
            show(*b);
            return QObject::eventFilter(watched, event);
        }
        if (b && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // A date still being typed is taken first, whichever filter sees the box leave first;
            // refused, it was told and the box keeps the focus.
            if (auto *data = qobject_cast<QDateEdit *>(watched); data && !CaixaData::termina(data))
                return true;
            if (!(b = bindingOf(watched)))
                return false;
            try {
                // Only a code the user typed is checked against the list.
                const bool digitado = b->dirty;
                write(*b);
                if ((b = bindingOf(watched)) && !b->dirty)
                    show(*b);
                if (Lookup *l = lookupOf(watched); l && digitado)
                    showLookup(*l, true);
            } catch (...) {
                // The user is brought back to the box. A text stays there to be corrected; a
                // refused date (a date box, or a text box holding a date) is not kept: the box
                // shows the date the record still holds, selected, so that leaving it again goes
                // on without the same refusal and the date typed next replaces it.
                QPointer<QWidget> w = qobject_cast<QWidget *>(watched);
                const Binding *recusado = bindingOf(watched);
                const bool data = qobject_cast<QDateEdit *>(watched)
                                  || (qobject_cast<QLineEdit *>(watched) && recusado && caixaDeData(fieldOf(*recusado)));
                if (data) {
                    if (Binding *r = bindingOf(watched)) {
                        r->dirty = false;
                        show(*r);
                    }
                }
                QTimer::singleShot(0, this, [w] {
                    if (!w)
                        return;
                    w->setFocus();
                    if (auto *d = qobject_cast<QDateEdit *>(w))
                        CaixaData::comecaNoDia(d);
                    else if (auto *e = qobject_cast<QLineEdit *>(w))
                        e->selectAll();
                });
                ControleDeErroException(std::current_exception());
                // The box was not left: the filters behind this one do not see a leave (a window
                // checking the value again would tell the same refusal twice).
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void MarcaCancela(QWidget *botao)
{
    if (botao)
        botao->setProperty("zelvaroCancela", true);
}

bool EhCancela(const QWidget *w)
{
    const auto *botao = qobject_cast<const QAbstractButton *>(w);
    if (!botao)
        return false;
    if (botao->property("zelvaroCancela").toBool())
        return true;
    const QString texto = QString(botao->text()).remove(u'&').trimmed();
    return texto == u"Cancelar" || texto == u"Cancela";
}

QWidget *FieldBinder::boxBeginningARecord()
{
    return caixaComecando;
}

Field *FieldBinder::boundField(const QWidget *w)
{
    if (!w)
        return nullptr;
    auto *ds = qobject_cast<Dataset *>(w->property("zelvaroDataset").value<QObject *>());
    const QString campo = w->property("zelvaroCampo").toString();
    return ds && !campo.isEmpty() ? ds->findField(campo) : nullptr;
}

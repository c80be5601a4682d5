/*
 * Gives chosen grid columns a check box without changing the model: their settings live in a map
 * keyed by upper-case field name, and painting, clicks and keys ask checkColumnAt() whether a cell
 * belongs to one. A click or the space bar ends in toggleCurrent(), which edits, writes and posts
 * through the dataset, while drawing reads the value back through isChecked(). Except for Boolean
 * fields, both compare the text made by textoDoValor(), so the settings must be written in that
 * form.
 */
#include "ui/TCheckDBGrid.h"

#include "base/ControleDeErro.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "ui/DatasetModel.h"
#include "ui/FuncoesTela.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Empty parts are kept, so even an empty setting yields one empty string and the constFirst()
// calls in toggleCurrent() have an element to take.
QStringList valores(const QString &lista)
{
    return lista.split(u';');
}

// A field's value as text, read the same way for toggling and for drawing.
QString textoDoValor(const Field &f, const QVariant &v)
{
    // An invalid variant becomes empty text, which counts as checked only when the checked list
    // has an empty part, as in "S;".
    if (!v.isValid())
        return {};
    switch (f.dataType()) {
    case FieldType::Numeric: return Convert::toDecimal(v).toString().replace(u'.', u',');
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0,3". The decimal comma
    // matters to the settings too, where a checked value of one and a half is written "1,5".
    case FieldType::Float: return QString::number(Convert::toDouble(v), 'g', 15).replace(u'.', u',');
    default: return Convert::toString(v);
    }
}

} // namespace

// ---------------------------------------------------------------- TCheckColumn

TCheckColumn::TCheckColumn(TCheckDBGrid &grid, const QString &fieldName) : m_grid(grid), m_fieldName(fieldName)
{
}

void TCheckColumn::setCheck(bool on)
{
    m_check = on;
    m_grid.columnChanged();
}

void TCheckColumn::setValueChecked(const QString &values)
{
    m_valueChecked = values;
    m_grid.columnChanged();
}

void TCheckColumn::setValueUnchecked(const QString &values)
{
    m_valueUnchecked = values;
    m_grid.columnChanged();
}

bool TCheckColumn::marcado(const QString &texto) const
{
    for (const QString &v : valores(m_valueChecked))
        if (texto.compare(v, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// ---------------------------------------------------------------- drawing

// Draws a check cell: the background the grid's own delegate would give it (stripes and
// selection of a striped grid), then a check box in the middle; never opens an editor.
class TCheckDBGrid::CheckDelegate : public QStyledItemDelegate {
public:
    explicit CheckDelegate(TCheckDBGrid &grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // itemDelegate() is the grid-wide delegate, not this one, which itemDelegateForIndex()
        // hands out for check columns; the stripes must therefore be fetched from it here.
        if (auto *zebra = qobject_cast<GradeZebradaDelegate *>(m_grid.itemDelegate()))
            zebra->pintaCelula(opt, index.row());
        opt.text.clear();
        opt.features &= ~QStyleOptionViewItem::HasDisplay;
        QStyle *style = m_grid.style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, &m_grid);

        QStyleOptionButton caixa;
        caixa.initFrom(&m_grid);
        // The state is set afresh, so the focus, hover or disabled flags that initFrom() took from
        // the grid do not alter the box.
        caixa.state = QStyle::State_Enabled | (m_grid.isChecked(index) ? QStyle::State_On : QStyle::State_Off);
        const int largura = style->pixelMetric(QStyle::PM_IndicatorWidth, &caixa, &m_grid);
        const int altura = style->pixelMetric(QStyle::PM_IndicatorHeight, &caixa, &m_grid);
        caixa.rect = QRect(0, 0, largura, altura);
        caixa.rect.moveCenter(option.rect.center());
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, painter, &m_grid);
    }

    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }

private:
    TCheckDBGrid &m_grid;
};

// ---------------------------------------------------------------- TCheckDBGrid

TCheckDBGrid::TCheckDBGrid(QWidget *parent) : DBGrid(parent), m_checkDelegate(new CheckDelegate(*this))
{
    connect(this, &QAbstractItemView::clicked, this, &TCheckDBGrid::cellClick);
}

TCheckDBGrid::~TCheckDBGrid() = default;

TCheckColumn &TCheckDBGrid::Columns(const QString &fieldName)
{
    // operator[] makes an empty slot for a new name, filled just below. The settings sit behind a
    // unique_ptr, so the returned reference stays good when further columns are added.
    std::unique_ptr<TCheckColumn> &c = m_columns[fieldName.toUpper()];
    if (!c)
        c = std::make_unique<TCheckColumn>(*this, fieldName);
    return *c;
}

Field *TCheckDBGrid::fieldAt(int column) const
{
    return datasetModel() ? datasetModel()->fieldAt(column) : nullptr;
}

TCheckColumn *TCheckDBGrid::checkColumnAt(int column) const
{
    const Field *f = fieldAt(column);
    if (!f)
        return nullptr;
    // find() keeps this lookup from creating settings for ordinary columns.
    const auto it = m_columns.find(f->fieldName().toUpper());
    return it != m_columns.end() && it->second->Check() ? it->second.get() : nullptr;
}

void TCheckDBGrid::columnChanged()
{
    // The delegate is chosen from the settings at each paint, so a repaint is enough to switch a
    // column between text and box.
    viewport()->update();
}

bool TCheckDBGrid::isChecked(const QModelIndex &index) const
{
    const TCheckColumn *col = checkColumnAt(index.column());
    Dataset *ds = dataset();
    const Field *f = fieldAt(index.column());
    // A row beyond the loaded ones counts as unchecked instead of reaching valueAt().
    if (!col || !ds || !ds->active() || !f || index.row() >= ds->rowCount())
        return false;
    const QVariant v = ds->valueAt(index.row(), *f);
    if (f->dataType() == FieldType::Boolean)
        return v.isValid() && Convert::toBool(v);
    return col->marcado(textoDoValor(*f, v));
}

QAbstractItemDelegate *TCheckDBGrid::itemDelegateForIndex(const QModelIndex &index) const
{
    if (index.isValid() && checkColumnAt(index.column()))
        return m_checkDelegate;
    return DBGrid::itemDelegateForIndex(index);
}

bool TCheckDBGrid::editable(const Field *field) const
{
    const Dataset *ds = dataset();
    return ds && ds->active() && !readOnly() && !ds->readOnly() && field && !field->readOnly()
           && field->kind() == Field::Kind::Data;
}

void TCheckDBGrid::toggleCurrent()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const TCheckColumn *col = checkColumnAt(current.column());
    Field *f = fieldAt(current.column());
    if (!col || !editable(f))
        return;
    // editable() has already established that there is an active dataset.
    Dataset &ds = *dataset();
    // The dataset refused to leave another record for this one.
    if (current.row() != ds.currentRow())
        return;
    try {
        if (!ds.isEditing())
            ds.edit();
        // With checked values "S;1" and unchecked "N;0", a field holding "s" or "1" becomes "N",
        // while "0", empty text or something unlisted becomes "S". Later values of the checked
        // list are matched but not written.
        if (f->dataType() == FieldType::Boolean)
            f->setAsBoolean(!f->asBoolean());
        else if (col->marcado(textoDoValor(*f, f->value())))
            f->setAsString(valores(col->ValueUnchecked()).constFirst());
        else
            f->setAsString(valores(col->ValueChecked()).constFirst());
        ds.post();
    } catch (...) {
        ControleDeErroException(std::current_exception());
    }
    viewport()->update();
}

// The press moves the current cell before the click signal arrives. If the current cell is still
// another one, toggling would change a record the user did not click.
void TCheckDBGrid::cellClick(const QModelIndex &index)
{
    if (index.isValid() && index == currentIndex() && checkColumnAt(index.column()))
        toggleCurrent();
}

// Stops double click, typing and the other edit triggers before the base grid acts on them, so a
// check cell does not enter the EditingState that keyPressEvent() tests.
bool TCheckDBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (index.isValid() && checkColumnAt(index.column()))
        return false;
    return DBGrid::edit(index, trigger, event);
}

bool TCheckDBGrid::appendOnDown()
{
    Dataset *ds = dataset();
    const QModelIndex current = currentIndex();
    if (!m_allowAppend || !ds || !ds->active() || readOnly() || ds->readOnly() || !current.isValid()
        || checkColumnAt(current.column()))
        return false;
    // Rows still to be fetched mean that the last loaded row is not the end. With 3 rows loaded,
    // only current row 2 with nothing left to fetch gets past this.
    if (ds->currentRow() != ds->rowCount() - 1 || ds->canFetchMore())
        return false;
    // An untouched new record at the end stays the only one.
    if (ds->state() == Dataset::State::Insert && !ds->modified())
        return false;
    try {
        ds->append();
    } catch (...) {
        // A failed append is reported and still returns true, so the key counts as used and the
        // base grid does not handle it as well.
        ControleDeErroException(std::current_exception());
    }
    return true;
}

void TCheckDBGrid::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    // Numeric pad keys arrive with KeypadModifier, so its Down arrow has to count as unmodified.
    const bool semModificador = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    // The base grid would open an editor or search for a blank.
    if (event->key() == Qt::Key_Space && semModificador && current.isValid() && state() != EditingState
        && checkColumnAt(current.column())) {
        toggleCurrent();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Down && semModificador && state() != EditingState && appendOnDown()) {
        event->accept();
        return;
    }
    DBGrid::keyPressEvent(event);
}

/*
 * Turns a dataset's change signals into the begin and end notifications a Qt view expects, and
 * ties the view's current row to the dataset's current record. Insertions and removals arrive as
 * an about-to signal and its completion; between the two m_changing is set and catchUp() holds
 * off. The dataset may hold more or fewer rows than the view was told of, so m_count is brought
 * level before a change is passed on. User moves go through moveDatasetTo(), which leaves the old
 * record before entering the new one; m_selecting marks selection changes made here, so that they
 * do not come back as user moves.
 */
#include "ui/DatasetModel.h"
#include "ui/ValorDigitado.h"

#include "base/ControleDeErro.h"
#include "data/Dataset.h"

#include <QBrush>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

DatasetModel::DatasetModel(Dataset &ds, QObject *parent) : QAbstractTableModel(parent), m_ds(&ds)
{
    connect(&ds, &Dataset::reset, this, &DatasetModel::datasetReset);
    connect(&ds, &Dataset::rowsAboutToBeInserted, this, &DatasetModel::aboutToInsert);
    connect(&ds, &Dataset::rowsInserted, this, &DatasetModel::inserted);
    connect(&ds, &Dataset::rowsAboutToBeRemoved, this, &DatasetModel::aboutToRemove);
    connect(&ds, &Dataset::rowsRemoved, this, &DatasetModel::removed);
    connect(&ds, &Dataset::rowChanged, this, &DatasetModel::rowChanged);
    connect(&ds, &Dataset::currentRowChanged, this, &DatasetModel::datasetMoved);
    // The columns are raw Field pointers taken from the dataset, so they are dropped with it, and
    // the reset makes the views forget their indexes.
    connect(&ds, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_columns.clear();
        m_count = 0;
        endResetModel();
    });
    buildColumns();
    m_count = ds.rowCount();
}

bool DatasetModel::ready() const
{
    return m_ds && m_ds->active();
}

void DatasetModel::setColumns(const QStringList &fieldNames)
{
    beginResetModel();
    // A remembered column number could point at another field in the new list, so it is forgotten.
    m_columnBeforeReset = -1;
    m_columnNames = fieldNames;
    buildColumns();
    endResetModel();
    selectCurrent();
}

void DatasetModel::buildColumns()
{
    m_columns.clear();
    if (!m_ds)
        return;
    if (m_columnNames.isEmpty()) {
        for (Field *f : m_ds->fields())
            if (f->visible())
                m_columns.push_back(f);
        return;
    }
    // A name the dataset does not have is skipped: with A, X, B and no field X, B is column 1.
    // Column numbers must therefore come from columnOf(), not from the position in the list.
    for (const QString &name : m_columnNames)
        if (Field *f = m_ds->findField(name))
            m_columns.push_back(f);
}

Field *DatasetModel::fieldAt(int column) const
{
    return column >= 0 && column < int(m_columns.size()) ? m_columns[size_t(column)] : nullptr;
}

int DatasetModel::columnOf(const QString &fieldName) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void DatasetModel::setRowColor(RowColor rowColor)
{
    m_rowColor = std::move(rowColor);
    if (m_count > 0 && !m_columns.empty())
        emit dataChanged(index(0, 0), index(m_count - 1, columnCount() - 1), {Qt::BackgroundRole});
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    // The dataset may already have dropped rows the view still knows, so the row is checked
    // against both counts.
    if (!index.isValid() || !ready() || index.row() >= m_count || index.row() >= m_ds->rowCount())
        return {};
    Field *f = fieldAt(index.column());
    if (!f)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        try {
            QVariant v = m_ds->valueAt(index.row(), *f);
            // An editor is filled with a text that reads back as the same value.
            if (role == Qt::EditRole && !f->mostraSoHora())
                return ValorDigitado::texto(v, f->dataType());
            const bool formatado = role == Qt::DisplayRole || f->mostraSoHora();
            return Field::formatValue(v, f->dataType(), formatado ? f->displayFormat() : QString());
        } catch (...) {
            // Painting cannot show a box: report once, after the paint.
            if (!m_errorPending) {
                // Many cells may fail in one paint; the flag lets one report through and is
                // lowered just before it is shown, so that a later failure is reported again. The
                // exception is captured because the handler has ended by the time the timer fires.
                m_errorPending = true;
                QTimer::singleShot(0, this, [this, e = std::current_exception()] {
                    m_errorPending = false;
                    ControleDeErroException(e);
                });
            }
            return {};
        }
    case Qt::TextAlignmentRole:
        return isNumericType(f->dataType()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (m_rowColor)
            if (std::optional<QColor> c = m_rowColor(index.row()))
                return QBrush(*c);
        return {};
    default: return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        Field *f = fieldAt(section);
        if (!f)
            return {};
        if (role == Qt::DisplayRole)
            return f->displayLabel();
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void DatasetModel::setReadOnlyColumns(const QStringList &fieldNames)
{
    m_readOnlyColumns = fieldNames;
    if (m_count > 0 && !m_columns.empty())
        emit dataChanged(index(0, 0), index(m_count - 1, int(m_columns.size()) - 1));
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    Field *f = fieldAt(index.column());
    if (ready() && f && !m_ds->readOnly() && f->kind() == Field::Kind::Data && !f->readOnly()
        && !m_readOnlyColumns.contains(f->fieldName(), Qt::CaseInsensitive))
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !ready() || index.row() >= m_count)
        return false;
    Field *f = fieldAt(index.column());
    if (!f)
        return false;
    // An editor closed without a change leaves the record alone.
    if (value.toString() == data(index, Qt::EditRole).toString())
        return true;
    // The value must land in the row being edited, so the dataset moves there first; if it refuses
    // to leave its record, nothing is written.
    if (index.row() != m_ds->currentRow() && !moveDatasetTo(index.row()))
        return false;
    try {
        if (!m_ds->isEditing())
            m_ds->edit();
        QVariant v = value;
        // A cell's text is read as every box reads it: numbers as written here, dates whole.
        if (v.typeId() == QMetaType::QString)
            v = isNumericType(f->dataType()) || f->dataType() == FieldType::Date || f->dataType() == FieldType::DateTime
                ? ValorDigitado::valor(*f, v.toString())
                : v.toString().isEmpty() ? QVariant() : v;
        f->setValue(v);
    } catch (...) {
        ControleDeErroException(std::current_exception());
        emit valueRefused(index);
        return false;
    }
    return true;
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    if (parent.isValid() || !ready() || m_ds->controlsDisabled())
        return false;
    return m_ds->rowCount() > m_count || m_ds->canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !ready() || m_ds->controlsDisabled())
        return;
    // Rows already read are shown first, without a new read: with 150 in the dataset and 100 in
    // the view, this call adds rows 100 to 149 and returns.
    if (m_ds->rowCount() > m_count) {
        catchUp();
        return;
    }
    try {
        m_ds->fetchMore(FetchBatch);
    } catch (...) {
        ControleDeErroException(std::current_exception());
    }
}

// ---------------------------------------------------------------- dataset signals

void DatasetModel::catchUp()
{
    // Between an about-to signal and its completion the counts may differ, and a second begin call
    // inside the first would break the view.
    if (m_changing || !m_ds || m_ds->controlsDisabled())
        return;
    int n = m_ds->rowCount();
    if (n > m_count) {
        QScopedValueRollback quiet(m_selecting, true);
        beginInsertRows({}, m_count, n - 1);
        m_count = n;
        endInsertRows();
    } else if (n < m_count) {
        // A smaller count does not tell which rows went, so everything is reset; the column is
        // saved first, since the reset clears the current cell.
        QScopedValueRollback quiet(m_selecting, true);
        rememberColumn();
        beginResetModel();
        m_count = n;
        endResetModel();
    }
}

// A reset takes the view's current cell away, and closing the dataset empties the view.
// Screens read their dataset again after each save, and the user goes on typing in the column
// they were in: back at the first column (often a read-only key) the typing would land nowhere.
void DatasetModel::rememberColumn()
{
    if (m_selection && m_selection->model() == this && m_selection->currentIndex().isValid())
        m_columnBeforeReset = m_selection->currentIndex().column();
}

void DatasetModel::datasetReset()
{
    rememberColumn();
    {
        QScopedValueRollback quiet(m_selecting, true);
        beginResetModel();
        buildColumns();
        m_count = m_ds ? m_ds->rowCount() : 0;
        // A reset overrides a change that was announced but not completed, so that a late
        // inserted() or removed() finds m_changing false and does nothing.
        m_pending = 0;
        m_changing = false;
        endResetModel();
    }
    selectCurrent();
}

void DatasetModel::aboutToInsert(int first, int last)
{
    const int n = last - first + 1;
    // Fetched rows are already in the dataset when it says so; an inserted record is not yet.
    const bool applied = m_ds->rowCount() > last && first != m_ds->currentRow();
    // The number of rows before this insertion. Fetching 50 rows onto 100: the count is already
    // 150, 150 > 149 holds, and known is 100. Appending one to 10 rows: first and last are 10, 10
    // > 10 fails, and known is 10. A record inserted at the current row also counts as not yet
    // applied, whatever the row count.
    const int known = m_ds->rowCount() - (applied ? n : 0);
    if (known > m_count) {
        QScopedValueRollback quiet(m_selecting, true);
        beginInsertRows({}, m_count, known - 1);
        m_count = known;
        endInsertRows();
    }
    m_changing = true;
    // Left on until inserted(), because the view may shift its current index while rows are put
    // in, and that is not the user moving.
    m_selecting = true;
    m_pending = n;
    beginInsertRows({}, first, last);
}

void DatasetModel::inserted()
{
    if (!m_changing)
        return;
    m_count += m_pending;
    m_pending = 0;
    endInsertRows();
    m_changing = false;
    m_selecting = false;
}

void DatasetModel::aboutToRemove(int first, int last)
{
    catchUp();
    // A move is waiting for the old record to be left. With target 8 and row 3 removed, the target
    // becomes 7; if the target itself goes, it becomes first, the row that takes its place.
    if (m_moving && m_target >= first)
        m_target = m_target > last ? m_target - (last - first + 1) : first;
    m_changing = true;
    m_selecting = true;
    m_pending = last - first + 1;
    beginRemoveRows({}, first, last);
}

void DatasetModel::removed()
{
    if (!m_changing)
        return;
    m_count -= m_pending;
    m_pending = 0;
    endRemoveRows();
    m_changing = false;
    m_selecting = false;
}

void DatasetModel::rowChanged(int row)
{
    catchUp();
    if (row >= 0 && row < m_count && !m_columns.empty())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DatasetModel::datasetMoved(int)
{
    catchUp();
    selectCurrent();
}

// ---------------------------------------------------------------- selection

void DatasetModel::followSelection(QItemSelectionModel *selection)
{
    if (m_selection)
        disconnect(m_selection, nullptr, this, nullptr);
    m_selection = selection;
    if (!selection)
        return;
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { selectionMoved(current); });
    selectCurrent();
}

void DatasetModel::selectCurrent()
{
    if (!m_selection || m_selection->model() != this)
        return;
    QScopedValueRollback quiet(m_selecting, true);
    int row = ready() ? m_ds->currentRow() : -1;
    if (row < 0 || row >= m_count || m_columns.empty()) {
        m_selection->clear();
        return;
    }
    // The cell the view is on wins over the column saved at the last reset; column 0 serves when
    // the result does not fit the present columns.
    int column = m_selection->currentIndex().isValid() ? m_selection->currentIndex().column() : m_columnBeforeReset;
    if (column < 0 || column >= columnCount())
        column = 0;
    m_selection->setCurrentIndex(index(row, column),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DatasetModel::selectionMoved(const QModelIndex &current)
{
    // When the dataset is already on that row, moving again would end the edit in progress for
    // nothing.
    if (m_selecting || !current.isValid() || !ready() || current.row() == m_ds->currentRow())
        return;
    moveDatasetTo(current.row());
}

bool DatasetModel::moveDatasetTo(int row)
{
    if (!ready())
        return false;
    bool ok = true;
    {
        QScopedValueRollback moving(m_moving, true);
        // The target lives in a member so that aboutToRemove() can correct it while
        // checkBrowseMode() runs; the rollbacks restore the earlier values on every way out.
        QScopedValueRollback target(m_target, row);
        try {
            // Leaving the record first: cancelling an inserted record above the target
            // shifts it, and aboutToRemove() follows the shift.
            m_ds->checkBrowseMode();
            // Uses m_target, not row, since it may have shifted; setRecNo() counts from 1, so row
            // 7 is record 8.
            if (m_target >= 0 && m_target != m_ds->currentRow())
                m_ds->setRecNo(m_target + 1);
        } catch (...) {
            // The view may already have gone to the new row, so it is put back on the dataset's
            // current record before the error is reported.
            ok = false;
            selectCurrent();
            ControleDeErroException(std::current_exception());
        }
    }
    if (ok)
        selectCurrent();
    return ok;
}

#pragma once

#include "data/Dataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QItemSelectionModel;

// A table model over a Dataset: one row per fetched record, one column per visible field
// (or per field named with setColumns). Headers are the display labels, texts the display
// texts; numbers align right. Editing a cell moves the dataset to that record, puts it into
// edit and sets the field; the record is posted when the dataset leaves it, as in any
// data-aware grid. Rows are fetched from the dataset as the view scrolls.
//
// The dataset tells of its changes after it has made them (and reads rows on its own, e.g.
// in locate()), so the model keeps its own row count and catches up on the next signal.
// It refers to the dataset without owning it; once the dataset is destroyed it is empty.
//
//   DatasetModel model(produtos);
//   model.setRowColor([](int row) -> std::optional<QColor> { ... });
//   view.setModel(&model);
//   model.followSelection(view.selectionModel());
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Background of a row (0-based), or none for the view's own.
    using RowColor = std::function<std::optional<QColor>(int row)>;

    static constexpr int FetchBatch = 100;

    explicit DatasetModel(Dataset &ds, QObject *parent = nullptr);

    Dataset *dataset() const { return m_ds; }

    // Field names to show, in order; empty shows every visible field.
    void setColumns(const QStringList &fieldNames);
    Field *fieldAt(int column) const;
    int columnOf(const QString &fieldName) const;

    void setRowColor(RowColor rowColor);

    // Columns shown but not typed into, though their field is written by the program (a key
    // the screen gives from its generator, or lets only some users change in its own box).
    void setReadOnlyColumns(const QStringList &fieldNames);

    // Keeps the selection's current row on the dataset's current record both ways.
    void followSelection(QItemSelectionModel *selection);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

    // Moves the dataset to a row of the model (posting or cancelling the record it leaves);
    // false, with the error reported, when the dataset refused.
    bool moveDatasetTo(int row);

signals:
    // A value given to a cell was refused (the error has been reported); the cell keeps the
    // record's value.
    void valueRefused(const QModelIndex &index);

private:
    void datasetReset();
    void aboutToInsert(int first, int last);
    void inserted();
    void aboutToRemove(int first, int last);
    void removed();
    void rowChanged(int row);
    void datasetMoved(int row);
    void selectionMoved(const QModelIndex &current);
    void catchUp();
    void buildColumns();
    void rememberColumn();
    void selectCurrent();
    bool ready() const;

    QPointer<Dataset> m_ds;
    QStringList m_columnNames;
    QStringList m_readOnlyColumns;
    std::vector<Field *> m_columns;
    RowColor m_rowColor;
    QPointer<QItemSelectionModel> m_selection;
    // Rows the view knows of.
    int m_count = 0;
    // Rows between an about-to signal and its completion.
    int m_pending = 0;
    bool m_changing = false;
    // The model itself is moving the selection: not a user's move.
    bool m_selecting = false;
    // Target of moveDatasetTo while the record it leaves is posted or cancelled.
    int m_target = -1;
    bool m_moving = false;
    mutable bool m_errorPending = false;
    // The view's column before the last reset that had one: the cursor goes back to it.
    int m_columnBeforeReset = -1;
};

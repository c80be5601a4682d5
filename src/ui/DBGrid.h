#pragma once

#include <QTableView>

class Dataset;
class DatasetModel;

// A grid bound to a Dataset through a DatasetModel: one selected row, which is always the
// dataset's current record; compact rows; rows fetched as the user scrolls or moves down.
// Moving down past the last row never appends a record. Editing a cell edits the dataset's
// current record; Escape outside a cell editor cancels the record's pending changes. Enter
// commits a cell editor; outside one it emits activated() (lookup lists choose with it).
// Cell drawing can be replaced with setItemDelegate() (striping, check boxes). Columns named
// by setButtonColumns() show a small "..." button at the right of the current cell; a click on
// it emits buttonClicked() with the column's field name (the screens open a lookup there).
//
//   DBGrid grid(this);
//   grid.setDataset(&logic.Produtos);
//   grid.setColumns({"NUMERO", "A_NOME", "PRECO"});
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);
    using QTableView::edit;

    // The grid makes its own model for the dataset; nullptr unbinds it.
    void setDataset(Dataset *ds);
    Dataset *dataset() const;
    DatasetModel *datasetModel() const { return m_model; }

    // Field names shown as columns, in order; empty shows every visible field. A name the
    // dataset does not have raises CampoInexistente when it opens (or at once, when open).
    void setColumns(const QStringList &fieldNames);
    // Raises CampoInexistente for the first column the open dataset does not have.
    void verifyColumns() const;

    void setReadOnly(bool on);
    bool readOnly() const { return m_readOnly; }

    // Field names whose current cell carries the "..." button (not on a read-only grid).
    void setButtonColumns(const QStringList &fieldNames);
    // Where the button of the cell `index` is drawn; empty when that cell shows none.
    QRect buttonRect(const QModelIndex &index) const;

signals:
    void buttonClicked(const QString &fieldName);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColumnWidths();
    QModelIndex proximaEditavel(bool adiante, Qt::KeyboardModifiers modifiers);
    void updateEditTriggers();

    DatasetModel *m_model = nullptr;
    QStringList m_columns;
    bool m_readOnly = false;
    QStringList m_buttonColumns;
};

#pragma once

#include <QHash>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <optional>

class Dataset;
class DatasetModel;

// A grid bound to a Dataset through a DatasetModel: one selected row, which is always the
// dataset's current record; compact rows; rows fetched as the user scrolls or moves down.
// Moving down past the last row appends a record only from a new one that was typed, which is
// saved first; a new record starts with the cursor in its first typed column. Editing a cell
// edits the dataset's current record; Escape outside a cell editor cancels the record's pending
// changes. Enter commits a cell editor; outside one it emits activated() (lookup lists choose
// with it). A typed record is saved when the focus leaves the grid for another part of its
// window, and a cell still open gives its text up whenever the record is saved or left.
// Cell drawing can be replaced with setItemDelegate() (striping, check boxes). Columns named
// by setButtonColumns() show a small "..." button at the right of the current cell; a click on
// it emits buttonClicked() with the column's field name (the screens open a lookup there).
// However narrow a screen sets a column, it shows with room for its whole title.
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
    // Columns shown but not typed into, while the rest of the grid is (DatasetModel).
    void setReadOnlyColumns(const QStringList &fieldNames);

    // Field names whose current cell carries the "..." button (not on a read-only grid).
    void setButtonColumns(const QStringList &fieldNames);
    // Where the button of the cell `index` is drawn; empty when that cell shows none.
    QRect buttonRect(const QModelIndex &index) const;

    // A column chosen from a list: its cell editor offers `items` (typing picks by their start)
    // and stores what `toValue` makes of the chosen one; `toItem` tells which item a stored
    // value stands for. Nothing else can be typed into it.
    struct PickList {
        QStringList items;
        std::function<QVariant(const QString &)> toValue;
        std::function<QString(const QVariant &)> toItem;
    };
    void setPickList(const QString &fieldName, PickList list);
    const PickList *pickList(const QModelIndex &index) const;

    // A register kept in its grid adds and deletes its rows there, with the keys of the detail
    // grids (LinhaDaGrade.h): Insert, Ctrl+Insert and Down past the last row (Ctrl+End then Down
    // too) save the row being typed and begin a new one through `nova` (an append when unset);
    // Ctrl+Del deletes the current row through `exclui` (which asks; unset: "Excluir
    // registro?"); Enter saves the row being typed. Off until set; never on a read-only grid.
    struct EdicaoDeLinhas {
        std::function<void()> nova;
        std::function<void()> exclui;
    };
    void setEdicaoDeLinhas(EdicaoDeLinhas linhas);

signals:
    void buttonClicked(const QString &fieldName);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColumnWidths();
    void widenToTitles();
    QModelIndex proximaEditavel(bool adiante, Qt::KeyboardModifiers modifiers);
    bool celulaEditavel(int linha, int coluna);
    void entregaCelula();
    void gravaAoSair();
    void desceDaLinhaNova();
    bool teclaDoCadastro(QKeyEvent *event);
    void novaLinha();
    void updateEditTriggers();
    void applyPickLists();

    DatasetModel *m_model = nullptr;
    QStringList m_columns;
    QStringList m_readOnlyColumns;
    bool m_readOnly = false;
    QStringList m_buttonColumns;
    QHash<QString, PickList> m_pickLists;
    class PickListDelegate;
    PickListDelegate *m_pickDelegate = nullptr;
    // The cell whose typed value was just refused: the cursor goes back to it.
    QPersistentModelIndex m_recusada;
    // A line has just begun: the cursor goes to its first typed column once it is current.
    bool m_linhaNova = false;
    std::optional<EdicaoDeLinhas> m_edicaoDeLinhas;
};

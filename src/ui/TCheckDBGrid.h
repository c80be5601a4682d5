#pragma once

#include "ui/DBGrid.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class Field;
class TCheckDBGrid;

// The check-box settings of one column of a TCheckDBGrid, the column that shows one field.
// Owned by its grid; changing a setting repaints the grid.
class TCheckColumn {
public:
    TCheckColumn(TCheckDBGrid &grid, const QString &fieldName);

    const QString &fieldName() const { return m_fieldName; }

    // The column shows and toggles a check box instead of its text.
    bool Check() const { return m_check; }
    void setCheck(bool on);
    // Values meaning checked and unchecked; several may be given, separated by ";". The first
    // of each is the one a toggle writes.
    const QString &ValueChecked() const { return m_valueChecked; }
    void setValueChecked(const QString &values);
    const QString &ValueUnchecked() const { return m_valueUnchecked; }
    void setValueUnchecked(const QString &values);

    // True when the text equals, without regard to case, one of the ValueChecked values. Both
    // toggling and drawing use it, so a cell always shows what a toggle will take it from.
    bool marcado(const QString &texto) const;

private:
    TCheckDBGrid &m_grid;
    QString m_fieldName;
    bool m_check = false;
    QString m_valueChecked = QStringLiteral("S");
    QString m_valueUnchecked = QStringLiteral("N");
};

// A DBGrid in which chosen columns show a check box bound to their field: a click on the cell
// or the space bar toggles the field between the column's checked and unchecked values
// ("S"/"N" by default; a Boolean field is inverted) and posts the record at once. A check cell
// never opens a text editor, and nothing happens in a read-only grid, dataset or field.
//
// Moving down from the last row appends a record in an editable grid, outside check columns,
// unless AllowAppend is false.
//
//   TCheckDBGrid grid(this);
//   grid.setDataset(&logic.Usuarios);
//   grid.setColumns({"MARCADO", "A_NOME"});
//   grid.Columns("MARCADO").setCheck(true);
//   grid.setAllowAppend(false);
class TCheckDBGrid : public DBGrid {
    Q_OBJECT
public:
    explicit TCheckDBGrid(QWidget *parent = nullptr);
    ~TCheckDBGrid() override;

    // The settings of the column of `fieldName` (without regard to case), made on first use.
    TCheckColumn &Columns(const QString &fieldName);
    // The check column shown in grid column `column`, or nullptr when it is none.
    TCheckColumn *checkColumnAt(int column) const;

    bool AllowAppend() const { return m_allowAppend; }
    void setAllowAppend(bool on) { m_allowAppend = on; }

    // Toggles the field of the current cell when it is in a check column and may be changed.
    void toggleCurrent();
    // Whether the cell is drawn checked.
    bool isChecked(const QModelIndex &index) const;

    QAbstractItemDelegate *itemDelegateForIndex(const QModelIndex &index) const override;

    // Repaints after a column's settings changed (TCheckColumn calls it).
    void columnChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    class CheckDelegate;

    void cellClick(const QModelIndex &index);
    Field *fieldAt(int column) const;
    bool editable(const Field *field) const;
    bool appendOnDown();

    std::map<QString, std::unique_ptr<TCheckColumn>> m_columns;
    CheckDelegate *m_checkDelegate;
    bool m_allowAppend = true;
};

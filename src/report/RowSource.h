#pragma once

#include "data/FieldType.h"

#include <QString>
#include <QVariant>

// The rows a detail band prints: a forward cursor with values by column. The layout calls
// first() once per run of the band (a sub-detail: once per master row), reads the current row
// and calls next() until eof(). Columns are found by name without regard to case.
class RowSource {
public:
    virtual ~RowSource() = default;

    // Stands on the first row (opening the underlying data when needed); eof() when empty.
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;

    virtual int fieldCount() const = 0;
    // -1 when there is no such column.
    virtual int indexOf(const QString &name) const = 0;
    virtual QString fieldName(int index) const = 0;
    // The current row's value; NULL (an invalid QVariant) when there is no current row.
    virtual QVariant value(int index) const = 0;
    // Type and display format of a column, when the source knows them.
    virtual FieldType fieldType(int index) const { return FieldType::Unknown; }
    virtual QString displayFormat(int index) const { return {}; }

    // Throws DataError when there is no such column.
    int fieldIndex(const QString &name) const;
    QVariant value(const QString &name) const { return value(fieldIndex(name)); }
};

#pragma once

#include "report/RowSource.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

// An in-memory table as a report's data: columns declared once, rows appended as lists of
// values in column order. Computed reports fill one; a sub-detail over it sets a filter that
// keeps the rows of the master's current row.
//
//   MemoryRowSource itens({"CLASSE", "A_NOME", "QUANTIDADE"});
//   itens.addRow({1, "DIPIRONA 500 MG", Decimal(12)});
//   itens.setFilter([&](const MemoryRowSource &t, int row) { return t.at(row, 0) == master.value("CLASSE"); });
class MemoryRowSource : public RowSource {
public:
    using Filter = std::function<bool(const MemoryRowSource &, int row)>;

    MemoryRowSource() = default;
    explicit MemoryRowSource(const QStringList &columns);

    // Declares a column; returns its index.
    int addColumn(const QString &name, FieldType type = FieldType::Unknown, const QString &displayFormat = {});
    void addRow(const QVariantList &values);
    void clear() { m_rows.clear(); }
    int rowCount() const { return int(m_rows.size()); }
    QVariant at(int row, int column) const;
    void setFilter(Filter filter) { m_filter = std::move(filter); }

    void first() override;
    void next() override;
    bool eof() const override { return m_current >= int(m_rows.size()); }
    int fieldCount() const override { return int(m_columns.size()); }
    int indexOf(const QString &name) const override { return m_index.value(name.toUpper(), -1); }
    QString fieldName(int index) const override { return m_columns.at(size_t(index)).name; }
    QVariant value(int index) const override;
    using RowSource::value;
    FieldType fieldType(int index) const override { return m_columns.at(size_t(index)).type; }
    QString displayFormat(int index) const override { return m_columns.at(size_t(index)).format; }

private:
    struct Column {
        QString name;
        FieldType type;
        QString format;
    };
    void skipFiltered();

    std::vector<Column> m_columns;
    QHash<QString, int> m_index;
    std::vector<QVariantList> m_rows;
    Filter m_filter;
    int m_current = 0;
};

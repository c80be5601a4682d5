#pragma once

#include "report/RowSource.h"

#include <QHash>

#include <vector>

class Dataset;
class Field;

// Rows of a Dataset for a report band. first() opens the dataset when it is closed and
// otherwise moves to its first record, so a detail dataset of a master (setMaster) follows
// the master's current row as a sub-detail should. The dataset is not owned; the report's
// own after-print handler closes it when it should be read again next time.
//
//   Dataset itens(tr);
//   DatasetRowSource fonte(itens);
//   relatorio.detail(&fonte, 5);
class DatasetRowSource : public RowSource {
public:
    explicit DatasetRowSource(Dataset &dataset);

    Dataset &dataset() const { return m_dataset; }

    void first() override;
    void next() override;
    bool eof() const override;
    int fieldCount() const override;
    int indexOf(const QString &name) const override;
    QString fieldName(int index) const override;
    QVariant value(int index) const override;
    using RowSource::value;
    FieldType fieldType(int index) const override;
    QString displayFormat(int index) const override;

private:
    const std::vector<Field *> &fields() const;
    void mapFields() const;

    Dataset &m_dataset;
    mutable QHash<QString, int> m_index;
};

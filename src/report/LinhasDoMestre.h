#pragma once

#include "report/MemoryRowSource.h"

#include <QHash>
#include <QString>

#include <vector>

// The rows of an in-memory table that belong to the master's current row, for a sub-detail
// whose rows were all read at once (one query for every master row instead of one per row).
// The rows are indexed by the whole-number key in `colunaChave` when indexa() runs (call it
// after filling the table); first() stands on the rows whose key is the master's value of
// `colunaMestre`, in the order they were added. Neither table is owned.
//
//   MemoryRowSource linhas({"ENTRADA", "A_NOME"});
//   LinhasDoMestre fonte(linhas, "ENTRADA", entradas, "NUMERO");
//   ... fill linhas ...
//   fonte.indexa();
//   relatorio.detail().addSubDetail(&fonte, 4);
class LinhasDoMestre : public RowSource {
public:
    LinhasDoMestre(const MemoryRowSource &linhas, const QString &colunaChave, const RowSource &mestre,
                   const QString &colunaMestre);

    void indexa();
    // The rows of that key, in order; empty when none.
    const std::vector<int> &linhasDe(qint64 chave) const;

    void first() override;
    void next() override;
    bool eof() const override;
    int fieldCount() const override { return m_linhas.fieldCount(); }
    int indexOf(const QString &nome) const override { return m_linhas.indexOf(nome); }
    QString fieldName(int i) const override { return m_linhas.fieldName(i); }
    QVariant value(int i) const override;
    using RowSource::value;
    FieldType fieldType(int i) const override { return m_linhas.fieldType(i); }
    QString displayFormat(int i) const override { return m_linhas.displayFormat(i); }

private:
    const MemoryRowSource &m_linhas;
    QString m_colunaChave;
    const RowSource &m_mestre;
    QString m_colunaMestre;
    QHash<qint64, std::vector<int>> m_indice;
    const std::vector<int> *m_atuais = nullptr;
    size_t m_posicao = 0;
};

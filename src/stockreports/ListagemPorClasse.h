#pragma once

#include "data/Dataset.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <vector>

struct ColunaTabular;
class TDados;
class Transaction;

// The catalogue listings by class, group and sub-group: each class starts a page, the group
// and the sub-group head their products. The filter writes the base line (`linhaBase`) and
// the second line of `Produtos` before each output; the rows are read when the report is laid
// out, into `linhas()`: TIPO, NOMECLASSE, GRUPO, NOMEGRUPO, SUBGRUPO, NOMESUBGRUPO, NUMERO,
// A_NOME (trimmed) and the member's own column `EXTRA`. Kept for the run by the filter.
class ListagemPorClasse : public Report {
public:
    ~ListagemPorClasse() override;

    Dataset Produtos;

    void Calcula();
    const MemoryRowSource &linhas() const { return m_linhas; }

protected:
    // `sql`: the query's lines; `extra`: the column of the select list shown as EXTRA, put
    // through `formata`.
    ListagemPorClasse(Transaction &trZelva, TDados *dados, const QString &titulo, const QStringList &sql,
                      const QString &extra, std::function<QVariant(const QVariant &)> formata = {});

    // The table under the class, group and sub-group headers, with the member's columns over
    // `linhas()`; each member calls it once in its constructor.
    void Tabela(std::vector<ColunaTabular> colunas);

    TDados *m_dados;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;

private:
    QString m_extra;
    std::function<QVariant(const QVariant &)> m_formata;
};

#pragma once

#include <QHash>
#include <QString>

#include <optional>

class Transaction;

// The names of the finance register that the purchase reports print beside stored codes:
// departments (DEPARTAMENTO), natures of operation (CUSTOS) and banks (BANCOS). Each code is
// read once and kept until limpa(), so a report asks the finance database once per distinct
// code of a run, not once per line.
//
// The finance database is optional: without its transaction every code reads as not found
// (the reports then print empty names), never as an error.
//
//   NomesFinanceiro nomes;
//   nomes.setTransacao(dados.sgbd().TransFinanceiro());   // may be null
//   const std::optional<QString> depto = nomes.Departamento(12);
class NomesFinanceiro {
public:
    void setTransacao(Transaction *financeiro);
    // Forgets the names read (a new run reads them again).
    void limpa();

    // Null when the code has no row (or there is no finance database).
    std::optional<QString> Departamento(qint64 depto);
    std::optional<QString> Natureza(qint64 custos);
    std::optional<QString> Banco(const QString &banco);

private:
    std::optional<QString> le(QHash<QString, std::optional<QString>> &cache, const QString &select,
                              const QVariant &chave);

    Transaction *m_tr = nullptr;
    QHash<QString, std::optional<QString>> m_deptos, m_naturezas, m_bancos;
};

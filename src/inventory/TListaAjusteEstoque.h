#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>

#include <optional>

class TDados;
class Transaction;

// "Ajuste de Produtos" for a stock and a period: each adjustment under its date with its cost
// centre, its items (counted quantity, difference, recorded balance, the users who created and
// changed it) and each item's lot lines; with values, the average unit cost at the
// adjustment's date, the item's value and the total. Kept for the run by its filter; Prepara()
// sets every choice afresh.
class TListaAjusteEstoque : public Report {
public:
    TListaAjusteEstoque(Transaction &trZelva, Transaction &trFatura, TDados *dados = nullptr);

    struct Opcoes {
        int estoque = 0;
        QDate data1, data2;
        std::optional<int> produto;
        bool comValor = false;
        // The installation option that splits the total into returns and exits.
        bool devolucaoSaidas = false;
    };
    void Prepara(const Opcoes &opcoes);

    // "Add: " and "Mod: " with the first 20 characters of each user's name found, the second
    // on a line of its own.
    static QString DescUsuarios(const QString &nome1, const QString &nome2);

    Dataset Itens;
    Dataset Lotes;
    // Summed at the start of each print.
    Decimal x_Total, x_Devolucao, x_Saidas;

private:
    void somaTotais();
    QString nomeUsuario(const QVariant &codigo);

    Transaction &m_trZelva;
    Transaction &m_trFatura;
    DatasetRowSource m_itens;
    DatasetRowSource m_lotes;
    MobiliaRelatorio m_mobilia;
    Opcoes m_opcoes;
};

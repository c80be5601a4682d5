#pragma once

#include "data/Dataset.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class TDados;
class Transaction;

// What the consumption chart and the last-purchases window share: the product (code and
// name as the caller fills them), the year, the range of stocks picked by name from the
// shared stock dataset, and the exits per month of the year (`Consumo`).
//
// The stock boxes hold positions in `Estoques`; the queries get the ESTOQUE numbers of the
// chosen rows, so a list numbered 1, 3, 7 reaches stock 7 when its third name is chosen.
class HistoricoProduto {
public:
    struct Estoque {
        int numero = 0;
        QString nome;
    };

    // " Tipo de Grafico ": "Colunas", "Pizza", "Linha", "Area", "Horizontal".
    enum class Tipo { Colunas, Pizza, Linha, Area, Horizontal };

    HistoricoProduto(Transaction &TransZelva, TDados *dados);
    virtual ~HistoricoProduto() = default;

    QString w_Codigo, w_Nome;
    // Text as typed; 2000 to 2030.
    QString w_Ano;
    // Positions in Estoques (from 0) of the boxes "Incial" and "Final".
    int w_Estoque1 = 0, w_Estoque2 = 0;
    QList<Estoque> Estoques;
    Tipo tipo = Tipo::Colunas;

    // "select * from SAIDASANO1(...)": MES, QTDE.
    Dataset Consumo;

    // Fills Estoques from the shared stock dataset, names trimmed, and puts the boxes on the
    // first and the last stock.
    void CarregaEstoques();
    // Both boxes on the stock numbered `numero` (the running copy's stock); unchanged when the
    // list has no such stock.
    void PosicionaEstoque(int numero);
    // The ESTOQUE numbers of the two boxes; {0, 0} when the list is empty.
    std::pair<int, int> FaixaEstoque() const;

    static constexpr int AnoMinimo = 2000, AnoMaximo = 2030;

protected:
    // The product code and the year, or a Portuguese message and nothing: refused input
    // queries nothing.
    std::optional<int> produtoValido() const;
    // The product code and the year together (first refusal only).
    std::optional<std::pair<int, int>> produtoEAno() const;
    // Reopens Consumo for the product, the year and the stock range, every exit kind, cost
    // centres 1 to 999.
    void abreConsumo(int produto, int ano);

    Transaction &m_trZelva;
    TDados *m_dados;
};

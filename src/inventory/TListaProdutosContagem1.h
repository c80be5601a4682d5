#pragma once

#include "inventory/TListaProdutosContagem.h"

// "Listagem de Produtos para Contagem" of the running stock: its products under their class,
// with the unit, the recorded balance (with "Saldo", which also leaves out products that never
// moved) and, with "Lote", a line of each product's open lots. Kept for the run by the
// count-sheet filter; Prepara() rewrites the query in full.
class TListaProdutosContagem1 : public Report {
public:
    explicit TListaProdutosContagem1(Transaction &trZelva, TDados *dados = nullptr);

    static inline const QString Nota = QStringLiteral(
        "ESTA LISTAGEM PARA CONTAGEM CONTÉM APENAS PRODUTOS MOVIMENTADOS PELO ESTOQUE. PARA QUE O MESMO SAI NA "
        "RELAÇÃO PRECISA DE ENTRADAS, SAIDAS, DEVOLUÇÕES OU SALDO DE PRODUTOS ");

    void Prepara(const EscolhaContagem &escolha);

    // "LOTE VALIDADE QTDE" of each lot and expiry whose movements sum above 0, earliest expiry
    // first, separated by " / ".
    QString LotesAbertos(int produto);

    Dataset Query1;

private:
    Transaction &m_tr;
    DatasetRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
    EscolhaContagem m_escolha;
};

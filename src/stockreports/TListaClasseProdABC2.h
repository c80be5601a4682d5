#pragma once

#include "stockreports/ListagemAlfabetica.h"

#include "data/Query.h"

#include <memory>

// "Listagem de Produtos - Outras Informações" (landscape): the products of a class range by
// name with their flags and, from the billing catalogue of the main database, the billing
// name, TISS and Simpro codes, the latest billing price and the route of administration.
// Own columns: NOMEFAT, TISSBRAS, SIMPRO, PRECO, VIA.
class TListaClasseProdABC2 : public ListagemAlfabetica {
public:
    TListaClasseProdABC2(Transaction &trZelva, TDados *dados = nullptr);
    ~TListaClasseProdABC2() override;

    // The route of a product's VADM code; empty for a code outside the list.
    static QString Via(const QString &vadm);

protected:
    void linhaLida(QVariantList &valores) override;

private:
    std::unique_ptr<Query> m_IBQuery2;
};

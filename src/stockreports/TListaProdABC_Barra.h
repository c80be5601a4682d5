#pragma once

#include "stockreports/ListagemAlfabetica.h"

// "Listagem de Produtos - Geral" with barcodes: each product of a class range by name with its
// number as an Interleaved 2 of 5 barcode of twelve digits (column BARRA), for scanning.
class TListaProdABC_Barra : public ListagemAlfabetica {
public:
    TListaProdABC_Barra(Transaction &trZelva, TDados *dados = nullptr);

protected:
    void linhaLida(QVariantList &valores) override;
};

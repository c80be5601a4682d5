#pragma once

#include "data/Dataset.h"

class Transaction;

// The reorder-point notice's data: the balance rows of every stock with a positive reorder
// point and a balance at or below it, each with its stock (STOK), lowest balance first, then
// by name and stock. A row of a product that is inactive or not standard keeps its place,
// without a name. Only reads.
class TAvisoPontoPedido {
public:
    explicit TAvisoPontoPedido(Transaction &trZelva);
    // On the running program's connections (the screen opened from the menu).
    TAvisoPontoPedido();

    static inline const QString Titulo = QStringLiteral("Aviso Sobre Produtos em Ponto de Pedido");

    Dataset Produtos;

    // Closes and reopens the query; true when it has rows.
    bool Reabre();
};

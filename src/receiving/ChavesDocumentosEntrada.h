#pragma once

#include <QStringList>
#include <QVariant>

class Transaction;

// The owner keys of a stock entry's documents in the image bank, the entry's own first (new
// documents go under it): "EST1" and the entry number, "PC1" and its purchase order,
// "CONTACAO" and the order's quotation ("CONTACAO0" when the order has none or is not found).
QStringList ChavesDocumentosEntrada(Transaction &trZelva, const QVariant &entrada, const QVariant &pedido);

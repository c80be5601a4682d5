#pragma once

#include "data/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class Transaction;

// How a transfer exit (SAIDA1/SAIDA2 of type "4", or a loan "2") becomes the entry of the
// receiving stock: the exit number read from typed text, the entry type of each exit type,
// the exit's lines grouped by product, batch and expiry, the receiving stock fed by the
// exit's cost centre, and the undoing of an entry that did not take all the lines. Reads and
// writes on the transactions given; commits nothing (the caller's unit of work does).
//
//   const auto codsaida = ConversaoTransferencia::NumeroSaida(texto);
//   for (const auto &l : ConversaoTransferencia::Linhas(origem, *codsaida)) ...
class ConversaoTransferencia {
public:
    struct Linha {
        qint64 produto = 0;
        QString nome;
        Decimal quantidade, custo; // sums over the grouped exit lines
        QString lote;
        QDate validade;
    };

    // An exit number typed in a box: digits only, leading zeros and surrounding blanks allowed
    // ("0345" is exit 345); nothing for any other text.
    static std::optional<qint64> NumeroSaida(const QString &texto);
    // The entry type (TIPOENTRADA) of an exit type (TIPOSAIDA); empty when the entry keeps
    // its own default.
    static QString TipoEntrada(const QString &tipoSaida);
    // The exit's lines of positive quantity, summed by product, name, batch and expiry, by
    // product number.
    static QList<Linha> Linhas(Transaction &origem, qint64 codsaida);
    // The first stock whose cost centre is the exit's (the stock that receives it).
    static std::optional<int> EstoqueDestino(Transaction &tr, qint64 codsaida);
    // Removes the entry's lines, then the entry, on `entrada`; the exit on `origem` is marked
    // unprinted again, so the issuing screen may change it before a new import.
    static void Desfaz(Transaction &entrada, qint64 numeroEntrada, Transaction &origem, qint64 codsaida);
};

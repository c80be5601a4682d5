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

    // The unit cost a transferred product enters with: the sending stock's average cost on the
    // exit's day; without one above 0, the product's latest purchase price of an earlier day in
    // any stock, to 2 places; without any, 0.
    static Decimal Custo(Transaction &tr, qint64 produto, const QDate &dataSaida, int estoqueOrigem);
    // The sending stock's average cost of the product on that day; 0 when it has none.
    static Decimal CustoMedio(Transaction &tr, qint64 produto, const QDate &dia, int estoque);

    // The entry header that takes in exit `codsaida`, written on `tr` with the transfer link;
    // its number is the one the database assigned (never looked for again afterwards).
    struct Cabecalho {
        qint64 codsaida = 0;
        QString tipoSaida;
        int estoque = 0;                 // the receiving stock
        QDate data;                      // the exit's day
        qint64 usuario = 0;
        std::optional<qint64> ccusto;    // the receiving stock's cost centre
        std::optional<qint64> fornecedor; // the supplier registered for the sending stock
    };
    static qint64 InsereCabecalho(Transaction &tr, const Cabecalho &c);
    // One entry line of a grouped exit row at `custo`; its sequence and the location the
    // database gave it (none unless a rule of the database fills it).
    struct LinhaGravada {
        qint64 sequencia = 0;
        QVariant localizacao;
    };
    static LinhaGravada InsereLinha(Transaction &tr, qint64 entrada, const Linha &l, const Decimal &custo,
                                    int estoque, qint64 usuario);
    static int ContaLinhas(Transaction &tr, qint64 entrada);
    // The header's TOTAL set to the sum of its lines' totals (LIQUIDO), as the entry screen keeps
    // it, so the entry's total and net total are those of its lines.
    static void TotalizaCabecalho(Transaction &tr, qint64 entrada);
};

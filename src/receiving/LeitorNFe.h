#pragma once

#include "data/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Reads a supplier's electronic invoice (NF-e XML, layouts 2.00 to 4.00; the invoice alone,
// "NFe", or wrapped with its authorisation protocol, "nfeProc") into three flat record sets
// named after the invoice's tags: the invoice (one record: issue, issuer, recipient, totals,
// transport, signature, protocol), its items (one per "det") and its duplicates (one per
// "dup"). Every value is kept as the file's text; numbers and dates are read through
// numero() and data(), which take the file's own forms (decimal point, yyyy-mm-dd) whatever
// the locale. A file with a document type declaration (DOCTYPE) is refused: no invoice has one.
//
//   const LeitorNFe::Nota nota = LeitorNFe::le(bytes);
//   if (!nota.erro.isEmpty()) ...                     // not an NF-e: nothing to import
//   nota.nota.value("chNFe"); nota.itens.at(0).value("cEAN");
class LeitorNFe {
public:
    using Registro = QHash<QString, QString>;

    struct Nota {
        Registro nota;
        QList<Registro> itens;
        QList<Registro> duplicatas;
        // Why the file cannot be imported (Portuguese, for the user); empty when it can.
        QString erro;
    };

    // How much of the invoice a read takes: all of it, or what comes before its first item
    // (issue, issuer, recipient, and the key its Id names), which a large invoice gives without
    // the rest of the file being read. A read of the header has no items, duplicates, totals,
    // transport or protocol, and does not look at the rest of the file.
    enum class Parte { Tudo, Cabecalho };

    // The most items an NF-e may carry (nItem runs from 1 to 990): a file with more is refused
    // at the item past the limit, without the rest being read.
    static constexpr int MaximoItens = 990;

    static Nota le(const QByteArray &xml, Parte parte = Parte::Tudo);
    static Nota leArquivo(const QString &caminho, Parte parte = Parte::Tudo);

    // A value of the file as a number: digits with an optional sign and decimal point;
    // nullopt for anything else. An empty text is nullopt too. Unit values (vUnCom, up to ten
    // decimals) are read with `decimals` = Decimal::MaxScale.
    static std::optional<Decimal> numero(const QString &texto, int decimals = Decimal::Scale);
    // yyyy-mm-dd, or the date part of a date-time that starts with it.
    static QDate data(const QString &texto);
};

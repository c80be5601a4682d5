#pragma once

#include "data/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>

class Transaction;

// What the barcode dialogs of the stock documents look up from a reading. Every code is bound
// as a parameter; a code that must be a number and is not one is refused with the conversion
// message before any statement runs.
namespace leituras {

// A reading as the item dialogs take it: cut to 18 characters, then at most two asterisks
// (the reader's start and stop marks) removed, trimmed after each.
QString Normaliza(const QString &leitura);

// The whole number `texto` holds; otherwise the conversion message is raised (a Recusa).
qint64 Numero(const QString &texto);

// The product numbered `numero`; none when there is no such product.
std::optional<qint64> ProdutoPorNumero(Transaction &tr, qint64 numero);
// The first product whose CODIGOBARRA1, then 2, ... 5 equals `codigo`.
std::optional<qint64> ProdutoPorCodigosBarras(Transaction &tr, const QString &codigo);

// The entry line a traceability label ("R" and its SEQUENCIA) names.
struct LinhaEntrada {
    qint64 produto = 0;
    QString lote;
    QDate validade;
    Decimal quantidade; // QUANTIDADE × FATOR: the units entered
};
std::optional<LinhaEntrada> LinhaDeEntrada(Transaction &tr, qint64 sequencia);

// Name of a product, or of a kit of the main database; empty when none.
QString NomeProduto(Transaction &tr, qint64 numero);
std::optional<QString> NomeKit(Transaction &fatura, qint64 kit);

// The hints of the item dialogs' input box: "Produto:" and the product a reading names (a
// product number under 10 characters, else a barcode), "Produto:-" for a short reading of no
// product; "Pacote:" and the kit a kit number names. Empty when a barcode or kit names nothing.
QString DicaProduto(Transaction &tr, const QString &leitura);
QString DicaKit(Transaction &fatura, const QString &leitura);

// The one lot and expiry a stock holds of a product (LOTEVALIDADE summed by lot and expiry,
// kept when above zero); none when it holds no lot or more than one.
std::optional<std::pair<QString, QDate>> LoteUnico(Transaction &tr, qint64 produto, int estoque);

} // namespace leituras

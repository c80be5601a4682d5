#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// The product register's ZPL label of a product and one of its entry batches: rows of three
// labels (two when the installation's stock uses two-column rolls), one format a row, every
// label of a press identical. The lines are returned without their CR LF; fields go in as they
// stand (nothing is escaped). The three columns differ in small ways the printed labels have
// always shown (the Code 128 ratio and height of column 1, the barcode position of column 3);
// they are kept.
struct EtiquetaProdutoZPL {
    // C: the traceability code or the five-digit product number (see Codigo).
    QString codigo;
    // N, L, V, F, U as printed: trimmed name (20 characters), batch, expiry, pharmacist (25
    // characters) and the logged user's code.
    QString nome, lote, validade, farmaceutico, usuario;

    // Fills the texts from the product and the batch as stored. `codigoBarra` "2" (traceable
    // product) prints the entry line's code, "R" and the sequence zero-filled to three digits at
    // least; any other kind the product number in five digits.
    static EtiquetaProdutoZPL Monta(const QString &codigoBarra, qint64 produto, qint64 sequencia, const QString &nome,
                                    const QString &lote, const QDate &validade, const QString &farmaceutico,
                                    const QString &usuario);

    // `quantidade` labels (none when 0 or less). A traceable label names the entry line's
    // product before its name: `numeroDoProduto` gets characters 2 to 9 of the code and answers
    // the product number, or an empty text when it finds none ("-" and the name are printed).
    QStringList Programa(int quantidade, bool duasColunas,
                         const std::function<QString(const QString &sequencia)> &numeroDoProduto) const;
};

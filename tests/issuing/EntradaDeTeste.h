#pragma once

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

// An entry into stock `estoque` of `quantidade` packs of `fator` units of `produto` under `lote`
// (none when empty), valid for `diasValidade` days from today (no expiry when none), as the
// entry screen leaves it: the entry's number and its line's SEQUENCIA, which the line's
// traceability label carries.
struct EntradaGravada {
    qint64 numero = 0;
    qint64 sequencia = 0;
};

inline EntradaGravada GravaEntrada(Database &zelva, const QString &estoque, qint64 produto, double quantidade,
                                   double fator, const QString &lote, std::optional<int> diasValidade)
{
    Transaction tr(zelva);
    Query h(tr);
    h.setSql(QStringLiteral("INSERT INTO ENTRA1 (NUMERO, CLIFOR, DATA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                            "VALUES (0, 1, CURRENT_DATE, :S, 1, '1', 1, 1) RETURNING NUMERO"));
    h.setParam(QStringLiteral("S"), estoque);
    EntradaGravada e;
    e.numero = h.singleValue().toLongLong();
    Query l(tr);
    l.setSql(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, LOTE, VALIDADE, "
                            "MOVSTOK, USER1) VALUES (0, :E, :N, :Q, :F, :L, :V, :S, 1) RETURNING SEQUENCIA"));
    l.setParam(QStringLiteral("E"), e.numero);
    l.setParam(QStringLiteral("S"), estoque);
    l.setParam(QStringLiteral("N"), produto);
    l.setParam(QStringLiteral("Q"), quantidade);
    l.setParam(QStringLiteral("F"), fator);
    l.setParam(QStringLiteral("L"), lote.isEmpty() ? QVariant() : QVariant(lote));
    l.setParam(QStringLiteral("V"), diasValidade ? QVariant(QDate::currentDate().addDays(*diasValidade)) : QVariant());
    e.sequencia = l.singleValue().toLongLong();
    tr.commit();
    return e;
}

#pragma once

#include "data/Query.h"
#include "data/Transaction.h"
#include "lookups/AmbienteConsultasDedicadas.h"

#include <QVariant>

// Writes rows into the test's main database on the transaction the lookups read through,
// committed at once, and reads a single value back.
//
//   fatura(a, "INSERT INTO SIMPRO (CD_SIMPRO, DESCRICAO) VALUES ('1', 'X')");
inline void fatura(AmbienteConsultasDedicadas &a, const QString &sql)
{
    Transaction &tr = a.sgbd().TransFatura();
    Query q(tr);
    q.setSql(sql);
    q.exec();
    tr.commitRetaining();
}

inline QVariant valorFatura(AmbienteConsultasDedicadas &a, const QString &sql)
{
    Query q(a.sgbd().TransFatura());
    q.setSql(sql);
    q.open();
    return q.eof() ? QVariant() : q.field(0).value();
}

/*
 * Builds the text that ties an entry to the exit it came from, and uses it to find an existing
 * entry, to recognise a refused duplicate and to word the message for it. The text has to be built
 * the same way everywhere, since the searches compare it whole.
 */
#include "estoque/EmpenhoTransferencia.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"

QString EmpenhoTransferencia(qint64 codsaida, bool externa)
{
    return (externa ? QStringLiteral("TRE") : QStringLiteral("TR")) + QString::number(codsaida);
}

bool SaidaTransferida(Transaction &tr, qint64 codsaida)
{
    Query q(tr);
    // Whole-text equality keeps exit 34 from matching "TR345". Only the "TR" form is searched, not
    // "TRE".
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM ENTRA1 WHERE TRIM(EMPENHO) = :EMPENHO"));
    q.setParam(QStringLiteral("EMPENHO"), EmpenhoTransferencia(codsaida));
    return q.singleValue().toInt() > 0;
}

qint64 EntradaDoVinculo(Database &zelva, const QString &empenho)
{
    Transaction tr(zelva);
    // Read committed lets this new transaction see entries other workstations have committed.
    tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                  QStringLiteral("read")});
    Query q(tr);
    q.setSql(QStringLiteral("SELECT FIRST 1 NUMERO FROM ENTRA1 WHERE TRIM(EMPENHO) = :EMPENHO ORDER BY NUMERO"));
    q.setParam(QStringLiteral("EMPENHO"), empenho.trimmed());
    const QVariant v = q.singleValue();
    return v.isNull() ? 0 : v.toLongLong();
}

bool VinculoRepetido(const DbError &e)
{
    // The index or exception name must match too, so other unique violations are not taken for a
    // repeated link.
    return (e.category() == DbError::Category::UniqueViolation
            && e.message().contains(QLatin1String("UX_ENTRA1_VINCULO_TRANSFERENCIA")))
           || (e.category() == DbError::Category::UserException
               && e.message().contains(QLatin1String("E_TRANSFERENCIA_REGISTRADA")));
}

QString TextoVinculoRepetido(Database &zelva, const QString &empenho)
{
    if (const qint64 entrada = EntradaDoVinculo(zelva, empenho))
        return QStringLiteral("Transferência já registrada na Entrada nº:") + QString::number(entrada);
    QString saida = empenho.trimmed();
    // Drops the prefix whatever its length: "TR345" and "TRE345" both leave "345".
    while (!saida.isEmpty() && !saida.front().isDigit())
        saida.remove(0, 1);
    return QStringLiteral("A transferência da Saída nº ") + saida
           + QStringLiteral(" está sendo registrada neste momento em outra estação.");
}

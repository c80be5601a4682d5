#include "estoque/EmpenhoTransferencia.h"

#include "data/Query.h"

QString EmpenhoTransferencia(qint64 codsaida, bool externa)
{
    return (externa ? QStringLiteral("TRE") : QStringLiteral("TR")) + QString::number(codsaida);
}

bool SaidaTransferida(Transaction &tr, qint64 codsaida)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM ENTRA1 WHERE TRIM(EMPENHO) = :EMPENHO"));
    q.setParam(QStringLiteral("EMPENHO"), EmpenhoTransferencia(codsaida));
    return q.singleValue().toInt() > 0;
}

/*
 * Builds an SQL CASE expression around the given column; a NULL there yields 'AIH'.
 */
#include "core/TipoAtendimento.h"

QString TipoAtendimentoSql(const QString &coluna)
{
    return QStringLiteral("CASE %1 WHEN 1 THEN 'Ambulatório' WHEN 2 THEN 'Emergência' WHEN 3 THEN 'Internamento' "
                          "WHEN 7 THEN 'Internamento' ELSE 'AIH' END")
        .arg(coluna);
}

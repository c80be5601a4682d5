/*
 * Turns a failed column lookup into a DataError that names the column.
 */
#include "report/RowSource.h"

#include "data/DbError.h"

int RowSource::fieldIndex(const QString &name) const
{
    int i = indexOf(name);
    if (i < 0)
        throw DataError(QStringLiteral("Campo \"%1\" não encontrado no relatório.").arg(name));
    return i;
}

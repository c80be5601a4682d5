/*
 * Reads a file in one go and tests the error state afterwards, because readAll() returns a partial
 * result without reporting the failure itself.
 */
#include "core/FuncoesArquivo.h"

#include "data/DbError.h"

#include <QFile>

QByteArray LeArquivoBytes(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(arquivo));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw DataError(QStringLiteral("Erro ao ler o arquivo %1.").arg(arquivo));
    return bytes;
}

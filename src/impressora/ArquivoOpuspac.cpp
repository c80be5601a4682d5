/*
 * Writes one batch to one text file for the packaging machine. Grava() makes the folder, takes the
 * name from NomeArquivo() and the text from Linha(), and puts the encoded line in place in one
 * step; Pasta() gives the folder the caller passes to it.
 */
#include "impressora/ArquivoOpuspac.h"

#include "core/IniFile.h"
#include "data/DbError.h"
#include "impressora/Cp1252.h"

#include <QDir>
#include <QSaveFile>

QString ArquivoOpuspac::Pasta(const IniFile *config, const QString &pastaPrograma)
{
    // No config, a missing key and a blank value all end as an empty text and lead to the default
    // folder.
    const QString pasta =
        config ? config->readString(QStringLiteral("opuspac"), QStringLiteral("pasta")).trimmed() : QString();
    if (!pasta.isEmpty())
        return QDir::cleanPath(pasta);
    return QDir(pastaPrograma.isEmpty() ? QDir::currentPath() : pastaPrograma)
        .filePath(QStringLiteral("Opuspac/ARQUIVOS"));
}

QString ArquivoOpuspac::NomeArquivo(const Lote &lote)
{
    if (lote.repetido)
        return QStringLiteral("ENTRADA_%1_%2_%3.TXT").arg(lote.entrada).arg(lote.produto).arg(lote.sequencia);
    return QStringLiteral("ENTRADA_%1_%2.TXT").arg(lote.entrada).arg(lote.produto);
}

QString ArquivoOpuspac::Linha(const Lote &lote, int digitosProduto)
{
    // Product 87 with six digits becomes "000087"; a longer number is not cut.
    return QStringList{lote.nome.trimmed(), lote.lote, lote.validade.toString(QStringLiteral("dd/MM/yyyy")),
                       QStringLiteral("%1").arg(lote.produto, digitosProduto, 10, QLatin1Char('0')),
                       QStringLiteral("R%1").arg(lote.sequencia)}
        .join(u';');
}

bool ArquivoOpuspac::Grava(const QString &pasta, const Lote &lote, int digitosProduto)
{
    if (!QDir().mkpath(pasta))
        return false;
    // QSaveFile writes to a temporary file and renames it at commit(), so a reader of the folder
    // does not meet half a line and a failed write leaves an older file of that name intact.
    QSaveFile arquivo(QDir(pasta).filePath(NomeArquivo(lote)));
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(Cp1252::linha(Linha(lote, digitosProduto))) < 0
        || !arquivo.commit())
        throw DataError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                            .arg(QDir::toNativeSeparators(arquivo.fileName()), arquivo.errorString()));
    return true;
}

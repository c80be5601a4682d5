#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The whole content of a file a test's subject wrote; `seAusente` when it cannot be read (a
// mark of its own lets a failed comparison tell a missing file from an empty one).
inline QByteArray leArquivo(const QString &caminho, const QByteArray &seAusente = {})
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : seAusente;
}

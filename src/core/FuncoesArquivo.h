#pragma once

#include <QByteArray>
#include <QString>

// The whole file as bytes. A missing or unreadable file throws DataError naming the file.
QByteArray LeArquivoBytes(const QString &arquivo);

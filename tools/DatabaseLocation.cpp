#include "DatabaseLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace DatabaseLocation {

bool isServer(const QString &path)
{
    // A host name or address, or a bracketed IPv6 address, then an optional "/port" (number or
    // service name), then the colon. One letter before the colon is a Windows drive.
    static const QRegularExpression server(
        QStringLiteral(R"(^(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9_.-]{2,})(/[A-Za-z0-9_-]+)?:)"));
    return server.match(path).hasMatch();
}

QString inFolder(const QString &folder, const QString &file)
{
    if (!isServer(folder))
        return QDir(folder).absoluteFilePath(file);
    if (folder.endsWith(u'/') || folder.endsWith(u'\\') || folder.endsWith(u':'))
        return folder + file;
    return folder + u'/' + file;
}

QString normalized(const QString &path)
{
    return isServer(path) ? path : QFileInfo(path).absoluteFilePath();
}

QString baseName(const QString &path)
{
    QString file = path;
    if (isServer(path))
        file = path.mid(path.indexOf(u':', path.startsWith(u'[') ? path.indexOf(u']') : 0) + 1);
    file = file.mid(std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\')) + 1);
    return QFileInfo(file).completeBaseName();
}

} // namespace DatabaseLocation

#pragma once

#include <QString>

// Where the tool finds a database or a folder of databases: on this machine, for the embedded
// engine, or on a Firebird server, in the client library's forms "host:path" and
// "host/port:path" ("[::1]/3050:/dados" for an IPv6 address). A server's path is a path on the
// server, so it is handed on as written: the tool cannot look at it or make folders there.
namespace DatabaseLocation {

bool isServer(const QString &path);
// File `file` of folder `folder` (absolute for a local folder).
QString inFolder(const QString &folder, const QString &file);
// A local path made absolute; a server path unchanged.
QString normalized(const QString &path);
// The file's name without folder and extension ("zelva" for "srv:/dados/zelva.fdb").
QString baseName(const QString &path);

} // namespace DatabaseLocation

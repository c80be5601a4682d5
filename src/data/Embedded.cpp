#include "data/Embedded.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <mutex>

namespace {

QString g_folder;
QString g_lockFolder;

QString executableFolder()
{
    QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.exists() ? QFileInfo(self.symLinkTarget()).absolutePath() : QDir::currentPath();
}

// The engine's lock folder for this installation: named after its configuration folder, so
// the program, zelvaro-db and the tests of one installation meet in it, and no other Firebird
// user of the machine (another installation, another build's tests, tools run with the
// system's default folder) shares its lock and monitoring files with them.
QString lockFolderFor(const QString &configFolder)
{
    const QByteArray hash = QCryptographicHash::hash(configFolder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir::tempPath() + QStringLiteral("/zelvaro-firebird-") + QString::fromLatin1(hash);
}

void useLockFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return;
    // Users of one PC who run the program share the folder, as the engine's default one is shared.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                      | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    g_lockFolder = folder;
    qputenv("FIREBIRD_LOCK", folder.toLocal8Bit());
}

} // namespace

void prepareEmbeddedEngine()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (qEnvironmentVariableIsSet("FIREBIRD"))
            return;
        const QString exe = executableFolder();
        const QStringList candidates{exe + QStringLiteral("/firebird"), exe + QStringLiteral("/../firebird"),
                                     QStringLiteral(ZELVARO_FIREBIRD_DIR)};
        for (const QString &dir : candidates) {
            if (QFileInfo::exists(dir + QStringLiteral("/firebird.conf"))) {
                g_folder = QDir(dir).canonicalPath();
                qputenv("FIREBIRD", g_folder.toLocal8Bit());
                if (!qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
                    useLockFolder(lockFolderFor(g_folder));
                return;
            }
        }
    });
}

QString embeddedConfigFolder()
{
    return g_folder;
}

QString embeddedLockFolder()
{
    return g_lockFolder;
}

#include "data/Embedded.h"

#include "data/DbError.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString g_folder;
QString g_lockFolder;

QString executableFolder()
{
    QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.exists() ? QFileInfo(self.symLinkTarget()).absolutePath() : QDir::currentPath();
}

void useLockFolder(const QString &folder)
{
    prepareLockFolder(folder);
    g_lockFolder = folder;
    qputenv("FIREBIRD_LOCK", folder.toLocal8Bit());
}

QString semPasta(const QString &folder, const QString &motivo)
{
    return QStringLiteral("Não foi possível preparar a pasta de bloqueio do banco de dados %1: %2.").arg(folder, motivo);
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
                // The lock folder first: when it is refused, FIREBIRD stays unset and the next
                // attempt refuses it again rather than fall back to the engine's shared folder.
                const QString folder = QDir(dir).canonicalPath();
                if (!qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
                    useLockFolder(lockFolderFor(folder));
                g_folder = folder;
                qputenv("FIREBIRD", g_folder.toLocal8Bit());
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

QString lockFolderFor(const QString &configFolder)
{
    const QByteArray hash = QCryptographicHash::hash(configFolder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString name = QStringLiteral("zelvaro-firebird-") + QString::fromLatin1(hash);
    // The user's runtime folder is private to the user already; the temporary folder is shared
    // by every user of the machine, so the name there carries the user's id.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!runtime.isEmpty() && ::stat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) == 0)
        return QFile::decodeName(runtime) + u'/' + name;
    return QDir::tempPath() + u'/' + name + u'-' + QString::number(::geteuid());
}

void prepareLockFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        throw DataError(semPasta(folder, QString::fromLocal8Bit(std::strerror(errno))));
    // Whoever made the folder first would own the engine's lock files of this user's
    // databases: only a folder of this user's own, not a link to one elsewhere, is used.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        throw DataError(semPasta(folder, QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISDIR(st.st_mode))
        throw DataError(semPasta(folder, QStringLiteral("o caminho existe e não é uma pasta")));
    if (st.st_uid != ::geteuid())
        throw DataError(semPasta(folder, QStringLiteral("a pasta pertence a outro usuário deste computador. "
                                                        "Apague-a ou indique outra pasta em FIREBIRD_LOCK")));
    if ((st.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        throw DataError(semPasta(folder, QString::fromLocal8Bit(std::strerror(errno))));
}

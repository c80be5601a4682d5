#include "data/Embedded.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <mutex>

namespace {

QString g_folder;

QString executableFolder()
{
    QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.exists() ? QFileInfo(self.symLinkTarget()).absolutePath() : QDir::currentPath();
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
                g_folder = QDir(dir).absolutePath();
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

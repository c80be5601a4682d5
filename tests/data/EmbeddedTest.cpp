// The embedded engine's lock folder: private to the user who runs the program.

#include "data/DbError.h"
#include "data/Embedded.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modo(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

QString recusa(const QString &folder)
{
    try {
        prepareLockFolder(folder);
    } catch (const DataError &e) {
        return e.message();
    }
    return {};
}

TEST(EmbeddedLockFolder, IsMadePrivateAndAFolderOfAnotherOwnerOrALinkIsRefused)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());

    const QString nova = base.filePath(QStringLiteral("nova"));
    EXPECT_EQ(recusa(nova), QString());
    EXPECT_EQ(modo(nova), mode_t(0700));

    // A folder of this user left open to everyone is closed.
    const QString aberta = base.filePath(QStringLiteral("aberta"));
    ASSERT_TRUE(QDir().mkdir(aberta));
    ASSERT_EQ(::chmod(QFile::encodeName(aberta).constData(), 0777), 0);
    EXPECT_EQ(recusa(aberta), QString());
    EXPECT_EQ(modo(aberta), mode_t(0700));

    // Made first by another user of the machine: as root the test gives a folder away; as
    // anyone else the system's root-owned temporary folder stands in for it.
    QString alheia = QDir::rootPath();
    if (::geteuid() == 0) {
        alheia = base.filePath(QStringLiteral("alheia"));
        ASSERT_TRUE(QDir().mkdir(alheia));
        ASSERT_EQ(::chmod(QFile::encodeName(alheia).constData(), 0777), 0);
        ASSERT_EQ(::chown(QFile::encodeName(alheia).constData(), 65534, 65534), 0);
    }
    const QString mensagem = recusa(alheia);
    EXPECT_TRUE(mensagem.contains(QStringLiteral("pertence a outro usuário"))) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(alheia)) << mensagem.toStdString();
    if (::geteuid() == 0) {
        EXPECT_EQ(modo(alheia), mode_t(0777)) << "another user's folder is left as it is";
    }

    const QString link = base.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(nova, link));
    EXPECT_TRUE(recusa(link).contains(QStringLiteral("não é uma pasta"))) << recusa(link).toStdString();

    const QString arquivo = base.filePath(QStringLiteral("arquivo"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(recusa(arquivo).contains(QStringLiteral("não é uma pasta")));
}

// Two users of one machine never share a name in the temporary folder.
TEST(EmbeddedLockFolder, TheNameInTheTemporaryFolderHoldsTheUsersId)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString pasta = lockFolderFor(QStringLiteral("/opt/zelvaro/firebird"));
    EXPECT_TRUE(pasta.startsWith(QDir::tempPath() + QStringLiteral("/zelvaro-firebird-"))) << pasta.toStdString();
    EXPECT_TRUE(pasta.endsWith(u'-' + QString::number(::geteuid()))) << pasta.toStdString();
    EXPECT_NE(pasta, lockFolderFor(QStringLiteral("/opt/outra/firebird")));

    QTemporaryDir propria;
    ASSERT_EQ(::chmod(QFile::encodeName(propria.path()).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(propria.path()));
    EXPECT_TRUE(lockFolderFor(QStringLiteral("/opt/zelvaro/firebird")).startsWith(propria.path() + u'/'));
    if (runtime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
}

} // namespace

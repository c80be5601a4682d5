/*
 * Feeds a table of locations to DatabaseLocation and checks that server and local ones part ways.
 * A server location must come back from normalized unchanged and be joined to a file name with a
 * single slash, even where its folder uses backslashes. A local location must match what QDir
 * makes of it and end up absolute.
 */
#include "DatabaseLocation.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char *caminho;
    bool servidor;
    const char *zelva; // inFolder(caminho, "zelva.fdb") for a server folder
};

TEST(DatabaseLocation, ServerPathsAreHandedOnAsWritten)
{
    // A colon alone does not make a server: C:/dados has only a drive letter before it and is
    // local, while servidor:C:\\dados names a host first.
    const Caso casos[] = {
        {"servidor:/dados", true, "servidor:/dados/zelva.fdb"},
        {"servidor:/dados/", true, "servidor:/dados/zelva.fdb"},
        {"10.0.0.5/3051:/srv/zelvaro", true, "10.0.0.5/3051:/srv/zelvaro/zelva.fdb"},
        {"db-host.hospital.local/gds_db:/srv", true, "db-host.hospital.local/gds_db:/srv/zelva.fdb"},
        {"[::1]/3050:/srv", true, "[::1]/3050:/srv/zelva.fdb"},
        {"servidor:C:\\dados", true, "servidor:C:\\dados/zelva.fdb"},
        {"servidor:dados", true, "servidor:dados/zelva.fdb"},
        {"/srv/zelvaro", false, nullptr},
        {"data", false, nullptr},
        {"./a:b", false, nullptr},
        {"C:\\dados", false, nullptr},
        {"C:/dados", false, nullptr},
    };
    for (const Caso &c : casos) {
        const QString caminho = QString::fromUtf8(c.caminho);
        EXPECT_EQ(DatabaseLocation::isServer(caminho), c.servidor) << c.caminho;
        if (c.servidor) {
            EXPECT_EQ(DatabaseLocation::inFolder(caminho, QStringLiteral("zelva.fdb")), QString::fromUtf8(c.zelva));
            EXPECT_EQ(DatabaseLocation::normalized(caminho), caminho);
            EXPECT_EQ(DatabaseLocation::baseName(DatabaseLocation::inFolder(caminho, QStringLiteral("zelva.fdb"))),
                      QStringLiteral("zelva"));
        } else {
            EXPECT_EQ(DatabaseLocation::inFolder(caminho, QStringLiteral("zelva.fdb")),
                      QDir(caminho).absoluteFilePath(QStringLiteral("zelva.fdb")));
            EXPECT_TRUE(QDir::isAbsolutePath(DatabaseLocation::normalized(caminho))) << c.caminho;
        }
    }
    EXPECT_EQ(DatabaseLocation::baseName(QStringLiteral("/srv/zelvaro/patrim.fdb")), QStringLiteral("patrim"));
    // The dot in the folder x.y must not cut the name: only the last path part counts, giving
    // fatura.
    EXPECT_EQ(DatabaseLocation::baseName(QStringLiteral("servidor:/srv/x.y/fatura.fdb")), QStringLiteral("fatura"));
}

} // namespace

/*
 * Checks how IniMain chooses a value between the two ini files a ContextoSistema holds. Both files
 * are written to a temporary folder, but only the installation's is attached at first, and a table
 * of keys is read; the user's is then attached and a second table read. That order matters, as the
 * first table expects the default for a user key while no user file is set.
 */
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "documento/SessaoDocumento.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

void escreve(const QString &arquivo, const char *texto)
{
    // Closed when the function returns, so the text is on disk before an IniFile is made from it.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// A [main] key comes from user.ini or config.ini as asked, with the blanks a quoted value keeps
// taken off; a key the file lacks, or a file the workstation lacks, gives the default.
TEST(SessaoDocumento, IniMainDoUsuarioOuDaInstalacao)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString config = QDir(pasta.path()).filePath(QStringLiteral("config.ini"));
    const QString usuario = QDir(pasta.path()).filePath(QStringLiteral("user.ini"));
    escreve(config, "[main]\nestoque=\" 3 \"\nccusto=8\n[outra]\nsetor=4\n");
    escreve(usuario, "[main]\nestoque=5\n");
    ContextoSistema ctx;
    ctx.setIniConfig(std::make_unique<IniFile>(config));

    struct Caso {
        bool doUsuario;
        const char *chave;
        QString padrao;
        QString esperado;
    };
    const Caso semUsuario[] = {
        {false, "estoque", QStringLiteral("1"), QStringLiteral("3")},
        {false, "ccusto", {}, QStringLiteral("8")},
        {false, "setor", QStringLiteral("0"), QStringLiteral("0")}, // another section's
        {true, "estoque", QStringLiteral("1"), QStringLiteral("1")},
    };
    for (const Caso &c : semUsuario)
        EXPECT_EQ(IniMain(ctx, c.doUsuario, c.chave, c.padrao), c.esperado) << c.doUsuario << c.chave;

    ctx.setIniUsuario(std::make_unique<IniFile>(usuario));
    // The files do not back each other up: ccusto is 8 in config.ini, yet asked of the user's file
    // it gives the default 9.
    const Caso comUsuario[] = {
        {true, "estoque", QStringLiteral("1"), QStringLiteral("5")},
        {true, "ccusto", QStringLiteral("9"), QStringLiteral("9")},
        {false, "estoque", QStringLiteral("1"), QStringLiteral("3")},
    };
    for (const Caso &c : comUsuario)
        EXPECT_EQ(IniMain(ctx, c.doUsuario, c.chave, c.padrao), c.esperado) << c.doUsuario << c.chave;
}

} // namespace

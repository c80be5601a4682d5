/*
 * Checks the encoding of printer text into Windows-1252 bytes and the port that carries those
 * bytes. A port test writes a settings file, turns a key into a port name with daConfiguracao,
 * then calls abre, linha or escreve, and fecha, in that order. The settings are reached through
 * the current ContextoSistema, which the fixture installs before each test. Two kinds of failure
 * are kept apart: an unusable setting is told to the user and ends in SilentAbort, while a port
 * that cannot be opened or reached raises ErroPorta.
 */
#include "impressora/Cp1252.h"
#include "impressora/PortaImpressora.h"

#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "support/LeArquivo.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Cp1252Test, EveryCharacterIsOneByteAndTheMissingOnesAreReplaced)
{
    struct Caso {
        QString texto;
        QByteArray bytes;
    };
    // A hex escape swallows every hex digit after it, so the character following one matters: in
    // "\xE3o" the o ends it, but an a to f or a digit would not. QChar(0x81) is a code the page
    // leaves undefined, hence '?', and quotes pass through unescaped.
    const Caso casos[] = {
        {QStringLiteral("Dipirona"), "Dipirona"},
        {QStringLiteral("Ação ç É ü ÿ"), "A\xE7\xE3o \xE7 \xC9 \xFC \xFF"},
        {QStringLiteral("€ ‚ ƒ „ … † Š Œ Ž ‘ ’ “ ” • – — ™ š œ ž Ÿ"),
         "\x80 \x82 \x83 \x84 \x85 \x86 \x8A \x8C \x8E \x91 \x92 \x93 \x94 \x95 \x96 \x97 \x99 \x9A \x9C \x9E \x9F"},
        // Outside the code page: one '?' each, a character beyond the basic plane included, so
        // the fields keep their length.
        {QStringLiteral("中A") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("Ωx"), "?A??x"},
        {QString(QChar(0x81)), "?"},
        {QStringLiteral("\"a\"b"), "\"a\"b"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Cp1252::codifica(c.texto), c.bytes) << c.texto.toStdString();
    // Each line gets CR LF, the empty one and the last included.
    EXPECT_EQ(Cp1252::linhas({QStringLiteral("N"), QString(), QStringLiteral("Lt:ç")}), QByteArray("N\r\n\r\nLt:\xE7\r\n"));
}

class PortaImpressoraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctx.pastaPrograma = pasta.path();
        ContextoSistema::definirAtual(&ctx);
    }
    // The context is a member of the fixture, so the global pointer to it is cleared before the
    // fixture is destroyed.
    void TearDown() override { ContextoSistema::definirAtual(nullptr); }
    // Replaces the whole file. The text is on disk when the helper returns, because QFile closes
    // as it goes out of scope. A failed ASSERT leaves this helper only, not the test that called
    // it.
    void userIni(const QByteArray &texto)
    {
        QFile f(QDir(pasta.path()).filePath(QStringLiteral("user.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }

    QTemporaryDir pasta;
    ContextoSistema ctx;
    ScriptedPrompter prompter;
};

TEST_F(PortaImpressoraTest, AFilePortIsOverwrittenWithTheBytesAsGiven)
{
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("porta.prn"));
    userIni("[impressao]\nportprint=" + arquivo.toUtf8() + "\n");
    const QString porta = PortaImpressora::daConfiguracao(QStringLiteral("portprint"));
    EXPECT_EQ(porta, arquivo);
    {
        PortaImpressora p(porta);
        p.abre();
        // Longer than the second job on purpose: if abre did not truncate the file, the tail of
        // this text would remain after it.
        p.linha(QStringLiteral("um trabalho bem mais longo que o segundo"));
        p.fecha();
    }
    PortaImpressora p(porta);
    p.abre();
    p.linha(QStringLiteral("Imp:José"));
    // The length is given because the bytes start with a NUL, where a plain C string would end.
    // The expected 12 bytes are 8 of text, CR LF and these 2, which escreve adds unencoded and
    // without a line end.
    p.escreve(QByteArray("\x00\x01", 2));
    p.fecha();
    EXPECT_EQ(leArquivo(arquivo, "<ausente>"), QByteArray("Imp:Jos\xE9\r\n\x00\x01", 12));
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(PortaImpressoraTest, AMissingKeyOrAWindowsPortIsToldNamingTheKey)
{
    struct Caso {
        QByteArray ini;
        QString chave;
        QString trecho;
    };
    // The second case sets portprint but asks for portprint2, so one key must not stand in for the
    // other. "com2:" covers lower case and the trailing colon.
    const Caso casos[] = {
        {"", QStringLiteral("portprint"), QStringLiteral("parametro portprint")},
        {"[impressao]\nportprint=/tmp/x\n", QStringLiteral("portprint2"), QStringLiteral("parametro portprint2")},
        {"[impressao]\nportprint=LPT1\n", QStringLiteral("portprint"), QStringLiteral("\"LPT1\" do parametro portprint")},
        {"[impressao]\nportprint2=com2:\n", QStringLiteral("portprint2"), QStringLiteral("\"com2:\" do parametro portprint2")},
        {"[impressao]\nportprint=\\\\servidor\\zebra\n", QStringLiteral("portprint"), QStringLiteral("é um nome do Windows")},
    };
    for (const Caso &c : casos) {
        userIni(c.ini);
        // The prompter is shared by all cases; without clearing it, the count of 1 below would
        // fail from the second case on.
        prompter.shown.clear();
        EXPECT_THROW(PortaImpressora::daConfiguracao(c.chave), SilentAbort) << c.ini.toStdString();
        ASSERT_EQ(prompter.texts().size(), 1);
        EXPECT_TRUE(prompter.texts().first().contains(c.trecho)) << prompter.texts().first().toStdString();
    }
    EXPECT_FALSE(PortaImpressora::nomeWindows(QStringLiteral("/dev/usb/lp0")));
    // A name that merely begins like a device counts as a file: the whole name has to match.
    EXPECT_FALSE(PortaImpressora::nomeWindows(QStringLiteral("LPT1.prn")));
}

TEST_F(PortaImpressoraTest, APortThatCannotBeOpenedOrReachedRaisesItsReason)
{
    PortaImpressora arquivo(QDir(pasta.path()).filePath(QStringLiteral("falta/porta.prn")));
    // Caught by hand, as EXPECT_THROW would not let the test look at the message.
    try {
        arquivo.abre();
        FAIL() << "opened a file in a missing folder";
    } catch (const ErroPorta &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Não foi possível abrir a porta da impressora")));
    }

    // A CUPS queue is sent whole at closing; a server that does not answer is an error, never a
    // job taken for printed.
    qputenv("CUPS_SERVER", "127.0.0.1:9");
    PortaImpressora fila(QStringLiteral("cups:zebra"));
    fila.abre();
    fila.linha(QStringLiteral("N"));
    // EXPECT_THROW does not leave the test when it fails, so the variable, which holds for the
    // whole process, is still removed below.
    EXPECT_THROW(fila.fecha(), ErroPorta);
    qunsetenv("CUPS_SERVER");
}

// A terminal-server client's own settings file, which the program opened, names the port; the
// user.ini beside the program is not read then.
TEST_F(PortaImpressoraTest, ThePortComesFromTheSettingsTheProgramOpened)
{
    userIni("[impressao]\nportprint=/tmp/do-user-ini.prn\n");
    const QString cliente = QDir(pasta.path()).filePath(QStringLiteral("ESTACAO7.ini"));
    QFile f(cliente);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[impressao]\nportprint=/tmp/da-estacao.prn\n");
    // Closed before IniFile reads it, so that the text has left the buffer.
    f.close();
    ctx.setIniUsuario(std::make_unique<IniFile>(cliente));
    EXPECT_EQ(PortaImpressora::daConfiguracao(QStringLiteral("portprint")), "/tmp/da-estacao.prn");
    // Without opened settings the lookup goes back to the user.ini in pastaPrograma.
    ctx.setIniUsuario(nullptr);
    EXPECT_EQ(PortaImpressora::daConfiguracao(QStringLiteral("portprint")), "/tmp/do-user-ini.prn");
}

/*
 * Checks an ini file reader and writer against small files written byte by byte into a temporary
 * directory. Reading is compared with expected values for name matching, trimming, quotes,
 * repeated entries, number formats and two encodings. Writing is judged by the raw bytes left on
 * disk, because line ends, untouched lines and the encoding have to survive a change. The reader
 * follows the file as it is at the time of a call, so an object made earlier sees later changes
 * and gives defaults once the file is gone.
 */
#include "core/IniFile.h"

#include "data/DbError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("config.ini")) const { return dir.filePath(name); }

    // Replaces the whole file. It is opened without the Text flag, so the line ends and the bytes
    // of either encoding reach the disk as written in the test.
    void write(const QByteArray &bytes, const QString &name = QStringLiteral("config.ini"))
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A file that cannot be opened gives the same empty array as an empty file.
    QByteArray contents(const QString &name = QStringLiteral("config.ini")) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// One line for each reading rule: a key before any section, blanks around names and values, full
// and half quotes, a comment that looks like a key, a line without an equals sign, a repeated key
// and a repeated section. The order matters, because the first of two equal names wins.
const QByteArray Sample = "; arquivo de teste\n"
                          "solto=fora de secao\n"
                          "[Main]\n"
                          "Caminho =   c:\\RECEIVE\\   \n"
                          "Conexao=servidor/3050:c:\\dados\\x.fdb?a=b=c\n"
                          "vazio=\n"
                          "aspas=\"  com espaço  \"\n"
                          "meia='aberta\n"
                          "tab=\tvalor \t\r\n"
                          "nbsp=\xC2\xA0x\xC2\x85\n"
                          "  Recuado  = 5\n"
                          "; comentario=1\n"
                          "sem igual\n"
                          "Repetida=primeira\n"
                          "REPETIDA=segunda\n"
                          "\n"
                          "[ sgbd ]\n"
                          "Fatura=servidor:/dados/FATURA.FDB\n"
                          "[vazia]\n"
                          "[main]\n"
                          "Caminho=de outra secao\n"
                          "Extra=1\n";

TEST_F(IniFileTest, ReadsValuesAsWindowsDoes)
{
    write(Sample);
    const IniFile ini(path());
    struct Case {
        const char *section, *key, *expected;
    };
    // A value starts after the first equals sign, so a=b=c stays whole. A closed pair of double
    // quotes is removed and protects the blanks inside, while a lone apostrophe remains. Trimming
    // takes blanks, tabs and the carriage return but leaves U+00A0 and U+0085. `Extra` stands only
    // in the second [main], which is not read.
    const Case cases[] = {
        {"main", "caminho", "c:\\RECEIVE\\"},
        {"MAIN", "CAMINHO", "c:\\RECEIVE\\"},
        {"Main", "Conexao", "servidor/3050:c:\\dados\\x.fdb?a=b=c"},
        {"Main", "vazio", ""},
        {"Main", "aspas", "  com espaço  "},
        {"Main", "meia", "'aberta"},
        {"Main", "tab", "valor"},
        {"Main", "nbsp", "\u00A0x\u0085"},
        {"Main", "recuado", "5"},
        {"Main", "; comentario", "padrao"},
        {"Main", "sem igual", "padrao"},
        {"Main", "repetida", "primeira"},
        {"Main", "Extra", "padrao"},
        {"Main", "ausente", "padrao"},
        {"SGBD", "fatura", "servidor:/dados/FATURA.FDB"},
        {"ausente", "fatura", "padrao"},
        {"", "solto", "padrao"},
    };
    // The default "padrao" tells an absent key from one that is present but empty: `vazio` must
    // give the empty text.
    for (const Case &c : cases)
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("padrao")),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;

    EXPECT_TRUE(ini.valueExists(QStringLiteral("MAIN"), QStringLiteral("VAZIO")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Main"), QStringLiteral("Extra")));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("sgbd")));
    // A section without keys counts as absent, as callers of the Delphi-style API expect.
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("vazia")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("ausente")));
    // Keys come in file order with the spelling of the file. The comment line, the line without an
    // equals sign and the second `REPETIDA` are left out.
    EXPECT_EQ(ini.readSection(QStringLiteral("main")),
              QStringList({"Caminho", "Conexao", "vazio", "aspas", "meia", "tab", "nbsp", "Recuado", "Repetida"}));
    EXPECT_EQ(ini.fileName(), path());
}

TEST_F(IniFileTest, ReadsNumbersAndFlags)
{
    write("[n]\ndez=10\nneg=-3\nhex=0x1F\ndolar=$10\ntodos=$FFFFFFFF\nzero=0\nletras=12a\nvazio=\n"
          "grande=99999999999\nsim=S\n");
    const IniFile ini(path());
    struct Case {
        const char *key;
        int expected;
    };
    // Both 0x and $ introduce hexadecimal: 0x1F is 31 and $10 is 16. $FFFFFFFF fills all 32 bits
    // and reads as -1. Text that is not wholly a number, an empty value and one too large for an
    // int all give the default 77.
    const Case cases[] = {{"dez", 10},     {"neg", -3},   {"hex", 31},   {"dolar", 16},  {"todos", -1},   {"zero", 0},
                          {"letras", 77}, {"vazio", 77}, {"grande", 77}, {"ausente", 77}, {"sim", 77}};
    for (const Case &c : cases)
        EXPECT_EQ(ini.readInteger(QStringLiteral("n"), QString::fromUtf8(c.key), 77), c.expected) << c.key;

    // The defaults are the opposite of the expected answers here, so a true for 10 and a false for
    // 0 must come from the file.
    EXPECT_TRUE(ini.readBool(QStringLiteral("n"), QStringLiteral("dez"), false));
    EXPECT_FALSE(ini.readBool(QStringLiteral("n"), QStringLiteral("zero"), true));
    EXPECT_TRUE(ini.readBool(QStringLiteral("n"), QStringLiteral("ausente"), true));
    // Not a number: the default, even for texts that look like a yes.
    EXPECT_FALSE(ini.readBool(QStringLiteral("n"), QStringLiteral("sim"), false));
}

TEST_F(IniFileTest, MissingFileReadsDefaults)
{
    // Making the object over a missing file is no error; all reads then behave as if the file were
    // empty.
    const IniFile ini(path(QStringLiteral("nao-existe.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("sgbd"), QStringLiteral("fatura"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("sgbd"), QStringLiteral("n"), 4), 4);
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("sgbd")));
    EXPECT_TRUE(ini.readSection(QStringLiteral("sgbd")).isEmpty());
}

TEST_F(IniFileTest, ReadsUtf8AndLatin1Files)
{
    // The byte E9 followed by a blank is not valid UTF-8, so this file has to be taken as Latin-1.
    // The other one begins with a byte order mark, which must be skipped or its [main] line would
    // not be recognised as a section.
    write("[main]\nnome=Jos\xe9 Concei\xe7\xe3o\n", QStringLiteral("latin1.ini"));
    write("\xEF\xBB\xBF[main]\nnome=Jos\xc3\xa9 Concei\xc3\xa7\xc3\xa3o\n", QStringLiteral("utf8.ini"));
    for (const char *name : {"latin1.ini", "utf8.ini"}) {
        const IniFile ini(path(QString::fromLatin1(name)));
        EXPECT_EQ(ini.readString(QStringLiteral("main"), QStringLiteral("nome")), QStringLiteral("José Conceição"))
            << name;
    }
}

TEST_F(IniFileTest, WriteKeepsTheOtherLinesInPlace)
{
    write("; topo\r\n[Main]\r\nCaminho=velho\r\nOutro = x \r\n\r\n[sgbd]\r\nfatura=f\r\n");
    IniFile ini(path());
    // Section and key are found whatever their case, and the line keeps its own spelling `Caminho`
    // and its CRLF.
    ini.writeString(QStringLiteral("MAIN"), QStringLiteral("caminho"), QStringLiteral("c:\\novo\\"));
    // A new key goes right after the last key of its section, before the blank line that separates
    // it from the next.
    ini.writeString(QStringLiteral("main"), QStringLiteral("Novo"), QStringLiteral("1"));
    // A new section is added at the end after a blank line, with the line ends the file already
    // uses.
    ini.writeString(QStringLiteral("usuario"), QStringLiteral("tela"), QStringLiteral("E"));
    EXPECT_EQ(contents(), QByteArray("; topo\r\n[Main]\r\nCaminho=c:\\novo\\\r\nOutro = x \r\nNovo=1\r\n\r\n"
                                     "[sgbd]\r\nfatura=f\r\n\r\n[usuario]\r\ntela=E\r\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("main"), QStringLiteral("caminho")), QStringLiteral("c:\\novo\\"));
    EXPECT_EQ(IniFile(path()).readString(QStringLiteral("usuario"), QStringLiteral("TELA")), QStringLiteral("E"));
}

TEST_F(IniFileTest, WriteCreatesTheFileAndKeepsLatin1)
{
    IniFile novo(path(QStringLiteral("user.ini")));
    // In a new file the section starts on the first line, without a blank line before it, and
    // lines end in a plain LF.
    novo.writeString(QStringLiteral("sgbd"), QStringLiteral("traceflag"), QStringLiteral("1"));
    EXPECT_EQ(contents(QStringLiteral("user.ini")), QByteArray("[sgbd]\ntraceflag=1\n"));
    EXPECT_EQ(novo.readInteger(QStringLiteral("sgbd"), QStringLiteral("traceflag")), 1);

    write("[main]\nnome=Jos\xe9\n", QStringLiteral("latin1.ini"));
    IniFile latin1(path(QStringLiteral("latin1.ini")));
    // The file already holds a Latin-1 byte, so the new text must be stored as Latin-1 too (ã as
    // E3); UTF-8 here would leave two encodings in one file.
    latin1.writeString(QStringLiteral("main"), QStringLiteral("cidade"), QStringLiteral("São Paulo"));
    EXPECT_EQ(contents(QStringLiteral("latin1.ini")), QByteArray("[main]\nnome=Jos\xe9\ncidade=S\xe3o Paulo\n"));
}

TEST_F(IniFileTest, WriteFailureIsReported)
{
    // The folder does not exist and is not created, so the write has to raise an error instead of
    // losing the value silently.
    IniFile ini(dir.filePath(QStringLiteral("sem-pasta/config.ini")));
    EXPECT_THROW(ini.writeString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")), DataError);
}

TEST_F(IniFileTest, SeesChangesMadeByOthers)
{
    write("[main]\nvalor=1\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("main"), QStringLiteral("valor")), QStringLiteral("1"));
    // Written through a second object, so `ini` can learn of it only from the file.
    IniFile(path()).writeString(QStringLiteral("main"), QStringLiteral("valor"), QStringLiteral("22"));
    EXPECT_EQ(ini.readString(QStringLiteral("main"), QStringLiteral("valor")), QStringLiteral("22"));
    // With the file removed the default must come back, not the last value read.
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_EQ(ini.readString(QStringLiteral("main"), QStringLiteral("valor"), QStringLiteral("-")), QStringLiteral("-"));
}

} // namespace

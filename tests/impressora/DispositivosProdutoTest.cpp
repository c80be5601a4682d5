// The unit-dose packager's file and the product register's ZPL label, byte for byte against
// golden files.

#include "impressora/ArquivoOpuspac.h"
#include "impressora/Cp1252.h"
#include "impressora/EtiquetaProdutoZPL.h"

#include "core/IniFile.h"
#include "data/DbError.h"
#include "support/LeArquivo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. A missing
// golden file is therefore recorded as a failure and the comparison goes on with empty bytes.
QByteArray golden(const char *nome)
{
    QFile f(QDir(QStringLiteral(ZELVARO_IMPRESSORA_GOLDEN)).filePath(QString::fromLatin1(nome)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

TEST(ArquivoOpuspacTest, OneLinePerBatchInTheMachineFolder)
{
    QTemporaryDir dir;
    const QString pasta = dir.filePath(QStringLiteral("Opuspac/ARQUIVOS"));
    // The spaces around the name must not reach the file. 1520 and 87 make up the file name
    // ENTRADA_1520_87.TXT, and 87 also goes into the line, padded with zeros to the width given to
    // Grava.
    ArquivoOpuspac::Lote lote{QStringLiteral("  ÁCIDO ACETILSALICÍLICO 100 MG "), QStringLiteral("ABC1"), QDate(2027, 3, 31),
                              87, 1520, 45};
    ASSERT_TRUE(ArquivoOpuspac::Grava(pasta, lote, 6)) << "the folder is made with its parents";
    EXPECT_EQ(leArquivo(QDir(pasta).filePath(QStringLiteral("ENTRADA_1520_87.TXT")), "<ausente>"), golden("opuspac-produto.txt"));

    // The entry screen's width and the file replaced. A batch without expiry never reaches the
    // writer (its callers name it instead); were one to, its date stays empty, not 30/12/1899.
    lote.validade = QDate();
    lote.sequencia = 98765;
    ASSERT_TRUE(ArquivoOpuspac::Grava(pasta, lote, 13));
    // Width 13 turns 87 into eleven zeros and 87, the sequence follows an R unpadded, and the
    // empty date leaves two semicolons side by side. The whole file is compared, so a line left
    // from the first call would fail.
    EXPECT_EQ(leArquivo(QDir(pasta).filePath(QStringLiteral("ENTRADA_1520_87.TXT")), "<ausente>"),
              Cp1252::linha(u"ÁCIDO ACETILSALICÍLICO 100 MG;ABC1;;0000000000087;R98765"));

    // A plain file takes the place of the parent folder. Creating a folder below it fails even for
    // an administrator, which a test built on permissions could not promise.
    QFile bloqueio(dir.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    EXPECT_FALSE(ArquivoOpuspac::Grava(dir.filePath(QStringLiteral("arquivo/ARQUIVOS")), lote, 6))
        << "a folder that cannot be made: nothing written, nothing thrown";
}

TEST(ArquivoOpuspacTest, FolderFromConfigOrBesideTheProgram)
{
    QTemporaryDir dir;
    IniFile config(dir.filePath(QStringLiteral("config.ini")));
    // config.ini has no such key yet, so the folder is built below the program's own.
    EXPECT_EQ(ArquivoOpuspac::Pasta(&config, QStringLiteral("/opt/zelvaro")), QStringLiteral("/opt/zelvaro/Opuspac/ARQUIVOS"));
    config.writeString(QStringLiteral("opuspac"), QStringLiteral("pasta"), QStringLiteral("/srv/opuspac/entrada/"));
    // The configured folder is taken as it is, without Opuspac/ARQUIVOS added, but loses its final
    // slash.
    EXPECT_EQ(ArquivoOpuspac::Pasta(&config, QStringLiteral("/opt/zelvaro")), QStringLiteral("/srv/opuspac/entrada"));
}

TEST(EtiquetaProdutoZPLTest, CodeAndTextsOfTheLabel)
{
    struct Caso {
        const char *codigoBarra;
        qint64 sequencia;
        const char *codigo;
    };
    // Type "2" gives R and the sequence with at least three digits: 9 becomes R009, while 12345 is
    // kept whole. Type "1" and an empty type ignore the sequence and give the product number with
    // five digits, 00087.
    for (const Caso &c : {Caso{"2", 9, "R009"}, Caso{"2", 12345, "R12345"}, Caso{"1", 9, "00087"}, Caso{"", 9, "00087"}}) {
        const auto e = EtiquetaProdutoZPL::Monta(QString::fromLatin1(c.codigoBarra), 87, c.sequencia,
                                                 QStringLiteral("  PARACETAMOL 750 MG COMPRIMIDO "), QStringLiteral(" L-77 "),
                                                 QDate(2027, 3, 31), QStringLiteral("FARM. ANA SOUZA CRF 12345 EXTRA"),
                                                 QStringLiteral("7"));
        EXPECT_EQ(e.codigo, QString::fromLatin1(c.codigo));
        // Trimmed first, then cut to 20 characters; cutting first would let the two leading spaces
        // use up room and lose the end of this text.
        EXPECT_EQ(e.nome, QStringLiteral("PARACETAMOL 750 MG C"));
        EXPECT_EQ(e.lote, QStringLiteral("L-77"));
        EXPECT_EQ(e.validade, QStringLiteral("31/03/2027"));
        // Cut at 25 characters, which here ends exactly after the 12345.
        EXPECT_EQ(e.farmaceutico, QStringLiteral("FARM. ANA SOUZA CRF 12345"));
    }
}

TEST(EtiquetaProdutoZPLTest, ProgramsMatchTheGoldenFiles)
{
    struct Caso {
        const char *arquivo;
        const char *codigoBarra;
        int quantidade;
        bool duasColunas;
    };
    // The quantities do not fill the last row: 4 labels over three columns and 3 over two each
    // leave one label on a row of its own.
    const Caso casos[] = {
        {"etiqueta-produto-3-colunas.zpl", "1", 4, false},
        {"etiqueta-rastreada-2-colunas.zpl", "2", 3, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.arquivo);
        const auto e = EtiquetaProdutoZPL::Monta(QString::fromLatin1(c.codigoBarra), 87, 9, QStringLiteral("PARACETAMOL 750 MG"),
                                                 QStringLiteral("L-77"), QDate(2027, 3, 31), QStringLiteral("FARM. ANA"),
                                                 QStringLiteral("7"));
        QStringList consultas;
        // Stands in for the number lookup: it notes what Programa asks for and answers 87 each
        // time.
        const QStringList programa = e.Programa(c.quantidade, c.duasColunas, [&consultas](const QString &s) {
            consultas << s;
            return QStringLiteral("87");
        });
        EXPECT_EQ(Cp1252::linhas(programa), golden(c.arquivo));
        if (e.codigo.startsWith(u'R')) {
            // One lookup per label, with the code stripped of its R: three labels ask for "009"
            // three times.
            EXPECT_EQ(consultas, QStringList(c.quantidade, QStringLiteral("009")));
        }
    }
}

TEST(EtiquetaProdutoZPLTest, QuantityAndFailedLookup)
{
    const auto e = EtiquetaProdutoZPL::Monta(QStringLiteral("2"), 87, 9, QStringLiteral("DIPIRONA"), QString(), QDate(),
                                             QString(), QStringLiteral("1"));
    // A lookup that finds nothing. The label is still printed, with nothing before the dash.
    const auto semNumero = [](const QString &) { return QString(); };
    // Zero and negative quantities give no lines at all, not a format without labels.
    EXPECT_TRUE(e.Programa(0, false, semNumero).isEmpty());
    EXPECT_TRUE(e.Programa(-2, false, semNumero).isEmpty());
    const QStringList um = e.Programa(1, false, semNumero);
    EXPECT_EQ(um.count(QStringLiteral("^XA")), 1);
    // "-DIPIRONA" has 9 characters and is filled with 16 spaces to the field's 25.
    EXPECT_TRUE(um.contains(QStringLiteral("^FO25,100^AB^FD") + QStringLiteral("-DIPIRONA").leftJustified(25) + QStringLiteral("^FS")));
    EXPECT_FALSE(um.join(QString()).contains(QStringLiteral("^FO322")));
    const QStringList quatro = e.Programa(4, true, semNumero);
    EXPECT_EQ(quatro.count(QStringLiteral("^XA")), 2) << "two formats of two labels";
    // The field at x = 322 belongs to the second label of a row: absent for the single label
    // above, present once in each of the two formats here.
    EXPECT_EQ(quatro.count(QStringLiteral("^FO322,05")), 2);
}

} // namespace

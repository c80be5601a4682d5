// Spreadsheets from outside: what a file claims (its size, a member's size, where its cells
// lie) is checked before anything is allocated for it, so a small hostile file is refused at
// once with a message instead of running the program out of memory.

#include "report/XlsxReader.h"
#include "report/ZipAMao.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray celula(const char *referencia, const char *texto = "x")
{
    return QByteArray("<c r=\"") + referencia + "\" t=\"inlineStr\"><is><t>" + texto + "</t></is></c>";
}

TEST(XlsxReader, ArquivoHostilRecusadoDeImediato)
{
    QTemporaryDir dir;
    QByteArray larga;
    // 300 rows of one cell each in Excel's last column: a few KB that would lay out 4.9 million cells.
    for (int r = 1; r <= 300; ++r)
        larga += "<row r=\"" + QByteArray::number(r) + "\">" + celula(("XFD" + QByteArray::number(r)).constData()) + "</row>";
    const struct {
        const char *caso;
        QByteArray linhas;
        qint64 tamanhoDeclarado;
        const char *mensagem;
    } casos[] = {
        {"row 2,000,000,000", "<row r=\"2000000000\">" + celula("A2000000000") + "</row>", -1, "fora dos limites do Excel"},
        {"row of the <row> only", "<row r=\"2000000000\"><c t=\"inlineStr\"><is><t>x</t></is></c></row>", -1,
         "fora dos limites do Excel"},
        {"column past XFD", "<row r=\"1\">" + celula("XFE1") + "</row>", -1, "fora dos limites do Excel"},
        {"column of many letters", "<row r=\"1\">" + celula("ZZZZZZZZZZZZZZ1") + "</row>", -1, "fora dos limites do Excel"},
        {"too many cells laid out", larga, -1, "passa de 4000000 células"},
        {"member claiming 4 GB", "<row r=\"1\">" + celula("A1") + "</row>", 0xF0000000LL,
         "A parte \"xl/worksheets/sheet1.xml\" da planilha passa de 100 MB descompactada."},
        {"member inflating past its stated size", "<row r=\"1\">" + celula("A1") + "</row>", 20,
         "A parte \"xl/worksheets/sheet1.xml\" da planilha está danificada."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString arquivo = dir.filePath(QStringLiteral("hostil.xlsx"));
        ASSERT_TRUE(gravaPlanilhaAMao(arquivo, c.linhas, c.tamanhoDeclarado));
        QElapsedTimer tempo;
        tempo.start();
        const XlsxReader::Sheet s = XlsxReader::readFirstSheet(arquivo);
        EXPECT_LT(tempo.elapsed(), 5000);
        EXPECT_FALSE(s.ok);
        EXPECT_TRUE(s.message.contains(QString::fromUtf8(c.mensagem))) << s.message.toStdString();
        EXPECT_TRUE(s.rows.isEmpty());
    }
}

TEST(XlsxReader, ArquivoGrandeDemaisNaoELido)
{
    QTemporaryDir dir;
    // A sparse file: its size is only claimed on disk.
    QFile f(dir.filePath(QStringLiteral("enorme.xlsx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(XlsxReader::MaximoBytes + 1));
    f.close();
    const XlsxReader::Sheet s = XlsxReader::readFirstSheet(f.fileName());
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message, QStringLiteral("O arquivo passa de 100 MB e não foi lido: ") + f.fileName());
}

TEST(XlsxReader, PlanilhaNoLimiteDoExcelELida)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("canto.xlsx"));
    ASSERT_TRUE(gravaPlanilhaAMao(arquivo, "<row r=\"1\">" + celula("B1", "um") + "</row><row r=\"1048576\">"
                                               + celula("XFD1048576", "canto") + "</row>"));
    const XlsxReader::Sheet s = XlsxReader::readFirstSheet(arquivo);
    ASSERT_TRUE(s.ok) << s.message.toStdString();
    EXPECT_EQ(s.rows.size(), XlsxReader::MaximoLinhas);
    EXPECT_EQ(s.cell(1, 2), u"um");
    EXPECT_EQ(s.cell(XlsxReader::MaximoLinhas, XlsxReader::MaximoColunas), u"canto");
    EXPECT_TRUE(s.cell(2, 1).isEmpty());
}

} // namespace

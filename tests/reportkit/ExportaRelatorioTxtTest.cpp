/*
 * Checks the plain-text export of report rows, from the formatting of a single value to the file
 * on disk. Values become fields, fields are joined with "¬" into lines, and lines are collected
 * between Inicia and Grava, which writes them out. Whether and where to write comes from the
 * "main" section of a user ini file, which the fixture keeps in a temporary directory next to the
 * output.
 */
#include "reportkit/ExportaRelatorioTxt.h"

#include "core/IniFile.h"
#include "data/Decimal.h"
#include "support/LeArquivo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct Arquivo {
    // The output path is set here but the export switch is not, so a test that expects a file has
    // to call chave with "1" first.
    Arquivo() : usuario(dir.filePath(QStringLiteral("user.ini")))
    {
        usuario.writeString(QStringLiteral("main"), QStringLiteral("arquivotxt"), caminho());
    }
    QString caminho() const { return dir.filePath(QStringLiteral("relatorio.txt")); }
    void chave(const QString &valor) { usuario.writeString(QStringLiteral("main"), QStringLiteral("exportatxt"), valor); }

    // dir must stay declared before usuario: members are built in declaration order, and the ini
    // path is taken from dir. In reverse order on destruction, the ini object goes before its
    // folder is removed.
    QTemporaryDir dir;
    IniFile usuario;
};

} // namespace

TEST(ExportaRelatorioTxt, CamposComoTextoSimples)
{
    const struct {
        QVariant valor;
        QString texto;
    } casos[] = {
        {12.5, "12,5"},
        {1.0 / 3.0, "0,333333333333333"},
        {1500.0, "1500"},
        {1234.5, "1234,5"},
        {-0.25, "-0,25"},
        {QVariant::fromValue(Decimal::parse(u"1234,5000").value()), "1234,5"},
        {42, "42"},
        {qlonglong(9876543210), "9876543210"},
        {QStringLiteral("GAZE ¬ ESTÉRIL"), "GAZE ¬ ESTÉRIL"},
        {QVariant(), ""},
        {QVariant(QMetaType::fromType<double>()), ""},
    };
    // The cases fix a decimal comma, no thousands separator, at most 15 significant digits and no
    // trailing zeros: 1234,5000 becomes "1234,5". A null value gives an empty field even when it
    // has a numeric type, so it stays distinct from 0.
    for (const auto &c : casos)
        EXPECT_EQ(ExportaRelatorioTxt::Campo(c.valor), c.texto) << c.texto.toStdString();
    // Both calls yield the same text for different reasons. Here the third value is empty, leaving
    // its separator last; below there are two values and the true argument adds a closing
    // separator.
    EXPECT_EQ(ExportaRelatorioTxt::Linha({1, QStringLiteral("A"), QVariant()}), QStringLiteral("1¬A¬"));
    EXPECT_EQ(ExportaRelatorioTxt::Linha({1, QStringLiteral("A")}, true), QStringLiteral("1¬A¬"));
}

TEST(ExportaRelatorioTxt, ArquivoIgualAoModelo)
{
    Arquivo a;
    a.chave(QStringLiteral("1"));
    ExportaRelatorioTxt texto(&a.usuario);
    texto.Inicia();
    texto.AdicionaLinha(QStringLiteral("Código¬Produto¬Quantidade¬Custo"));
    texto.AdicionaLinha(ExportaRelatorioTxt::Linha({12, QStringLiteral("SORO FISIOLÓGICO 0,9%"), 1234.5, 1.0 / 3.0}));
    // a "¬" inside a name passes through: the row has one field more than the header
    texto.AdicionaLinha(ExportaRelatorioTxt::Linha({7, QStringLiteral("GAZE ¬ ESTÉRIL"), 1500.0, QVariant()}));
    texto.AdicionaLinha(ExportaRelatorioTxt::Linha({8, QStringLiteral("AÇÚCAR"), 12.5, -3}));
    ASSERT_TRUE(texto.Grava());
    EXPECT_EQ(leArquivo(a.caminho()), leArquivo(QStringLiteral(ZELVARO_RELATORIO_TXT_GOLDEN)));
}

TEST(ExportaRelatorioTxt, ChaveSoExatamenteUmEArquivoInteiro)
{
    Arquivo a;
    QFile anterior(a.caminho());
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("ANTERIOR\r\n");
    anterior.close();

    ExportaRelatorioTxt texto(&a.usuario);
    texto.Inicia();
    texto.AdicionaLinha(QStringLiteral("A"));
    for (const QString &valor : {QStringLiteral("0"), QStringLiteral("S"), QStringLiteral("11"), QStringLiteral("true"),
                                 QStringLiteral("")}) {
        a.chave(valor);
        EXPECT_FALSE(texto.Ativo()) << valor.toStdString();
        // Being switched off is not a failure: Grava reports success and leaves the earlier file
        // as it was.
        ASSERT_TRUE(texto.Grava());
        EXPECT_EQ(leArquivo(a.caminho()), QByteArray("ANTERIOR\r\n")) << valor.toStdString();
    }

    // read afresh at each use
    a.chave(QStringLiteral("1"));
    EXPECT_TRUE(texto.Ativo());
    // two runs: only the second's lines remain
    ASSERT_TRUE(texto.Grava());
    // Inicia drops the lines of the run before; had "A" survived, the file would hold three lines
    // instead of two.
    texto.Inicia();
    texto.AdicionaLinha(QStringLiteral("B"));
    texto.AdicionaLinha(QStringLiteral("C"));
    ASSERT_TRUE(texto.Grava());
    EXPECT_EQ(leArquivo(a.caminho()), QByteArray("B\r\nC\r\n"));

    // a run that collected nothing keeps the last export
    texto.Inicia();
    // An empty run also succeeds, but without opening the file for writing, which would have
    // emptied it.
    ASSERT_TRUE(texto.Grava());
    EXPECT_EQ(leArquivo(a.caminho()), QByteArray("B\r\nC\r\n"));
}

TEST(ExportaRelatorioTxt, PastaQueNaoPodeSerGravada)
{
    Arquivo a;
    a.chave(QStringLiteral("1"));
    ExportaRelatorioTxt texto(&a.usuario);
    texto.Inicia();
    texto.AdicionaLinha(QStringLiteral("A"));

    // The path is changed after the exporter was built, and the folder "falta" is never created,
    // so the message has to name the missing folder as the cause.
    a.usuario.writeString(QStringLiteral("main"), QStringLiteral("arquivotxt"), a.dir.filePath(QStringLiteral("falta/r.txt")));
    const ExportResult semPasta = texto.Grava();
    EXPECT_FALSE(semPasta);
    EXPECT_TRUE(semPasta.message.contains(QStringLiteral("não existe"))) << semPasta.message.toStdString();

    // Without write permission on the folder, no new file can be created in it.
    QFile::setPermissions(a.dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    a.usuario.writeString(QStringLiteral("main"), QStringLiteral("arquivotxt"), a.dir.filePath(QStringLiteral("r.txt")));
    const ExportResult travada = texto.Grava();
    // Write permission comes back before the checks, since the temporary directory cannot delete
    // its contents without it.
    QFile::setPermissions(a.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Root ignores permission bits, so the write may succeed there and the refusal is checked only
    // for other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(travada);
        EXPECT_TRUE(travada.message.startsWith(QStringLiteral("Não foi possível gravar"))) << travada.message.toStdString();
    }
}

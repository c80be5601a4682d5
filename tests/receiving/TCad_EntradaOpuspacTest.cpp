// "Etiq. Opuspac" of the entry screen: the unit-dose packager's files of an entry's batches,
// compared byte for byte with golden files, in the folder config.ini names.

#include "EntradaAmbiente.h"

#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class OpuspacEntrada : public EntradaAmbiente {
protected:
    void SetUp() override
    {
        EntradaAmbiente::SetUp();
        pastaOpuspac(QDir(pasta.path()).filePath(QStringLiteral("Opuspac/ARQUIVOS")));
    }

    void pastaOpuspac(const QString &caminho)
    {
        const QString ini = QDir(pasta.path()).filePath(QStringLiteral("config.ini"));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[opuspac]\npasta=" + caminho.toUtf8() + "\n");
        f.close();
        a.ctx.setIniConfig(std::make_unique<IniFile>(ini));
        destino = caminho;
    }

    // A line of `produto` with its batch and expiry as given (null: none); its traceability
    // number.
    qint64 lote(qint64 entrada, int produto, const QString &lote, const QVariant &validade)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, VALIDADE, MOVSTOK) "
                 "VALUES (0, :E, :P, 10, 2, :L, :V, '1') RETURNING SEQUENCIA");
        q.setParam("E", entrada);
        q.setParam("P", produto);
        q.setParam("L", lote.isNull() ? QVariant() : QVariant(lote));
        q.setParam("V", validade);
        const qint64 s = q.singleValue().toLongLong();
        tr.commit();
        return s;
    }

    QStringList arquivos() const
    {
        return QDir(destino).entryList(QDir::Files, QDir::Name);
    }

    static QByteArray ler(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }

    static QByteArray golden(const char *nome)
    {
        return ler(QDir(QStringLiteral(ZELVARO_ENTRADA_GOLDEN)).filePath(QString::fromLatin1(nome)));
    }

    QTemporaryDir pasta;
    QString destino;
};

// Two batches of one product each keep their file (the second named with its traceability
// number); a batch without expiry writes nothing and is named; a line without batch is left out.
TEST_F(OpuspacEntrada, EachBatchGetsItsOwnFileAndABatchWithoutExpiryIsNamed)
{
    const qint64 n = entrada(QStringLiteral("1"), QDate(2026, 3, 5));
    const int soro = produtoNovo(a.dbs.zelva(), "  SORO FISIOLÓGICO 0,9% 500 ML – ΩMEGA");
    const int gaze = produtoNovo(a.dbs.zelva(), "GAZE ESTÉRIL");
    const qint64 s1 = lote(n, soro, QStringLiteral("L2301"), QDate(2027, 12, 31));
    lote(n, gaze, QString(), QDate(2027, 1, 31));
    const qint64 s2 = lote(n, soro, QStringLiteral("L2302"), QDate(2028, 6, 30));
    lote(n, gaze, QStringLiteral("G77"), QVariant());
    TCad_Entrada &t = abre();
    ASSERT_TRUE(t.AbreEntrada(n));
    ASSERT_DB(t.EtiqOpuspacClick());

    const QString primeiro = QStringLiteral("ENTRADA_%1_%2.TXT").arg(n).arg(soro);
    const QString segundo = QStringLiteral("ENTRADA_%1_%2_%3.TXT").arg(n).arg(soro).arg(s2);
    EXPECT_EQ(arquivos(), (QStringList{primeiro, segundo}));
    // The golden files hold the traceability codes as "R" and the line's number.
    QByteArray esperado1 = golden("opuspac-lote-1.txt"), esperado2 = golden("opuspac-lote-2.txt");
    esperado1.replace("<PRODUTO>", QByteArray::number(soro).rightJustified(13, '0'))
        .replace("<SEQUENCIA>", QByteArray::number(s1));
    esperado2.replace("<PRODUTO>", QByteArray::number(soro).rightJustified(13, '0'))
        .replace("<SEQUENCIA>", QByteArray::number(s2));
    EXPECT_EQ(ler(QDir(destino).filePath(primeiro)), esperado1);
    EXPECT_EQ(ler(QDir(destino).filePath(segundo)), esperado2);

    ASSERT_EQ(mensagens().size(), 2);
    EXPECT_EQ(mensagens().at(0), QStringLiteral("Itens sem validade não geraram arquivo:\r%1 - GAZE ESTÉRIL, lote G77").arg(gaze));
    EXPECT_EQ(mensagens().at(1), QStringLiteral("Arquivo Gerado com sucesso em ") + QDir::toNativeSeparators(destino));

    // Written again, the same files are replaced, not added to.
    ASSERT_DB(t.EtiqOpuspacClick());
    EXPECT_EQ(arquivos().size(), 2);
}

TEST_F(OpuspacEntrada, AnEntryWithoutBatchesWritesNothingAndStillSaysSo)
{
    const qint64 n = entrada(QStringLiteral("1"));
    lote(n, produto, QString(), QDate(2027, 1, 31));
    lote(n, produto, QStringLiteral("   "), QDate(2027, 1, 31));
    TCad_Entrada &t = abre();
    ASSERT_TRUE(t.AbreEntrada(n));
    ASSERT_DB(t.EtiqOpuspacClick());
    EXPECT_FALSE(QDir(destino).exists());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Arquivo Gerado com sucesso em ") + QDir::toNativeSeparators(destino)});
}

// A folder that cannot be made (its parent is a file) is told, and no success is claimed.
TEST_F(OpuspacEntrada, AFolderThatCannotBeMadeIsToldInsteadOfSuccess)
{
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("ocupado"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    pastaOpuspac(QDir(arquivo).filePath(QStringLiteral("ARQUIVOS")));
    const qint64 n = entrada(QStringLiteral("1"));
    lote(n, produto, QStringLiteral("L1"), QDate(2027, 1, 31));
    TCad_Entrada &t = abre();
    ASSERT_TRUE(t.AbreEntrada(n));
    ASSERT_DB(t.EtiqOpuspacClick());
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().at(0).startsWith(QStringLiteral("Não foi possível criar a pasta ")));
    EXPECT_FALSE(mensagens().at(0).contains(QStringLiteral("sucesso")));
}

} // namespace

#include "ConsumoCC.h"

#include "stockreports/TExportaContabil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The export over the ledger: February, every cost centre and class, every stock, the exit
// types of consumption.
struct Exportacao : ConsumoCC {
    TExportaContabil e{ambiente.sgbd->TransZelva(), ambiente.dados.get()};
    QTemporaryDir pasta;

    Exportacao(const QString &razao = QStringLiteral("HOSPITAL SÃO LUCAS LTDA"))
    {
        e.RazaoSocial = [razao] { return razao; };
        e.Hoje = [] { return QDate(2026, 3, 5); };
        e.w_Arquivo = pasta.filePath(QStringLiteral("contabil.txt"));
        e.Prepara({QStringLiteral(" where ( TIPOSAIDA <> '9' )"),
                   {QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026"), 0, 999999, 0, 999999, 0}});
    }
    QByteArray arquivo() const
    {
        QFile f(e.w_Arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QByteArray golden(const char *nome)
{
    QFile f(QDir(QStringLiteral(ZELVARO_INVENTARIO_GOLDEN)).filePath(QString::fromLatin1(nome)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A product of three cost centres is costed once and gives three consecutive pairs; the
// product whose returns outweigh its exits writes nothing; the file is the golden one, byte
// for byte.
TEST(TExportaContabil, ArquivoDeLancamentos)
{
    Exportacao x;
    x.e.GerarLancamentosClick();
    ASSERT_EQ(x.e.grade().size(), 5u);
    EXPECT_EQ(x.e.consultasCusto(), 3);
    ASSERT_TRUE(x.e.GerarArquivoClick());
    EXPECT_EQ(x.e.MemoArquivo.size(), 8);
    for (const QString &l : x.e.MemoArquivo)
        EXPECT_EQ(l.size(), TExportaContabil::TamanhoRegistro) << l.toStdString();
    const QByteArray esperado = golden("exporta-contabil.txt");
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(x.arquivo(), esperado);

    // the grid's cursor plays no part: a second generation is the same file
    ASSERT_TRUE(x.e.GerarArquivoClick());
    EXPECT_EQ(x.arquivo(), esperado);
}

// The filters the two dialogs hand over name the product's flags unqualified, as designed.
TEST(TExportaContabil, FiltrosDosDialogos)
{
    Exportacao x;
    x.e.Prepara({TExportaContabil::LinhasPadrao.at(6),
                 {QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026"), 0, 999999, 0, 999999, 0}});
    x.e.GerarLancamentosClick();
    EXPECT_EQ(x.e.grade().size(), 5u);
    x.e.Prepara({QStringLiteral(" where (TIPOSAIDA<>'9') and ((ativo = 'S') or (ativo is null)) and (antibiotico = 'S')"),
                 {QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026"), 0, 999999, 0, 999999, 0}});
    x.e.GerarLancamentosClick();
    EXPECT_EQ(x.e.grade().size(), 3u);
}

TEST(TExportaContabil, CamposDoRegistro)
{
    const QStringList par = TExportaContabil::Par(7, QDate(2026, 3, 5), QString(), QStringLiteral("42"), Decimal::parse(u"1234.5").value(), 12,
                                                  QStringLiteral("IMPORTACAO ESTOQUE X"));
    ASSERT_EQ(par.size(), 2);
    const QString h = QStringLiteral("IMPORTACAO ESTOQUE X").leftJustified(60);
    EXPECT_EQ(par[0], QStringLiteral("00000007") + "05032026" + QString(10, u' ') + "0000000042" + "0000001234"
                          + "50" + "0001" + QString(4, u' ') + "0012" + "0000001234" + "50" + h + "0001");
    EXPECT_EQ(par[1], QStringLiteral("00000007") + "05032026" + "0000000000" + QString(10, u' ') + "0000001234" + "50"
                          + "0001" + "0012" + QString(4, u' ') + "0000001234" + "50" + h + "0001");
    // a legal name longer than the field is cut, the record keeps its width
    const QStringList longo =
        TExportaContabil::Par(1, QDate(2026, 3, 5), {}, {}, 1, 1, QString(80, u'A'));
    EXPECT_EQ(longo[0].size(), TExportaContabil::TamanhoRegistro);
    EXPECT_TRUE(longo[0].endsWith(QString(60, u'A') + "0001"));
    // half a cent goes to the even cent
    EXPECT_TRUE(TExportaContabil::Par(1, QDate(2026, 3, 5), {}, {}, Decimal::parse(u"0.125").value(), 1, {})[0].contains(QStringLiteral("000000000012")));
}

// What cannot be written as the receiving system reads it is refused, and a period without
// consumption is told; in both cases no file is written.
TEST(TExportaContabil, RecusasSemArquivo)
{
    {
        Exportacao x(QStringLiteral("HOSPITAL E MATERNIDADE SANTA CASA DE MISERICORDIA DE SAO PAULO"));
        // a cost centre code wider than its 4 positions
        x.zelva(QStringLiteral("ALTER SEQUENCE GEN_CCUSTO RESTART WITH 12344"));
        const int zona = x.zelva(QStringLiteral("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'ZONA') RETURNING CCUSTO")).toInt();
        ASSERT_EQ(zona, 12345);
        x.zelva(QStringLiteral("UPDATE SAIDA1 SET CCUSTO = :Z WHERE CCUSTO = :C"),
                {{QStringLiteral("Z"), zona}, {QStringLiteral("C"), x.cc3}});
        x.e.GerarLancamentosClick();
        x.ambiente.prompter.shown.clear();
        EXPECT_FALSE(x.e.GerarArquivoClick());
        EXPECT_FALSE(QFile::exists(x.e.w_Arquivo));
        ASSERT_EQ(x.ambiente.prompter.shown.size(), 1u);
        EXPECT_TRUE(x.ambiente.prompter.shown[0].text.contains(QStringLiteral("12345")));
        // the lines before the refused one (the last cost centre by name) stay on view
        EXPECT_EQ(x.e.MemoArquivo.size(), 6);
    }
    {
        Exportacao x;
        x.e.Prepara({QStringLiteral(" where balancoccusto.tiposaida='7'"),
                     {QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026"), 0, 999999, 0, 999999, 0}});
        QFile antigo(x.e.w_Arquivo);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
        antigo.close();
        x.e.GerarLancamentosClick();
        x.ambiente.prompter.shown.clear();
        EXPECT_FALSE(x.e.GerarArquivoClick());
        EXPECT_EQ(x.ambiente.prompter.texts(), QStringList{QStringLiteral("Não há consumo a exportar no período escolhido.")});
        EXPECT_EQ(x.arquivo(), QByteArray("antigo"));
        EXPECT_TRUE(x.e.MemoArquivo.isEmpty());
    }
    {
        // before "Gerar Lançamentos" there is nothing to write: the user is told what to do
        // first, and an older file stays as it was
        Exportacao x;
        QFile antigo(x.e.w_Arquivo);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
        antigo.close();
        x.ambiente.prompter.shown.clear();
        EXPECT_FALSE(x.e.GerarArquivoClick());
        EXPECT_EQ(x.ambiente.prompter.texts(),
                  QStringList{QStringLiteral("Clique em \"Gerar Lançamentos\" antes de gerar o arquivo.")});
        EXPECT_EQ(x.arquivo(), QByteArray("antigo"));
    }
}

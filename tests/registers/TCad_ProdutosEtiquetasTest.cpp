// The product register's unit-dose file and product label for the selected entry batch, and
// "Excluir Sem Movimento", over the demo databases.

#include "MovimentosAmbiente.h"

#include "data/DbError.h"

#include <QDir>
#include <QFile>

namespace {

// Checks what the movement page writes for the entry batch under the cursor, and the deletion of
// products without movement. SetUp points the unit-dose folder and the printer port to paths
// inside the demo database folder, so files and print jobs can be read back. naLinha opens the
// product and puts Entradas on a batch; the handler is then run, and the file, the job or the
// recorded messages are compared. Quantities and confirmations come from a.prompter.inputs and
// a.prompter.answers, which have to be filled before the handler asks.
class TCad_ProdutosEtiquetasTest : public MovimentosAmbiente {
protected:
    QString pasta() const { return QDir(a.dbs.folder()).filePath(QStringLiteral("opuspac")); }
    QString porta() const { return QDir(a.dbs.folder()).filePath(QStringLiteral("etiquetas.prn")); }

    void SetUp() override
    {
        MovimentosAmbiente::SetUp();
        a.ctx.IniConfig()->writeString(QStringLiteral("opuspac"), QStringLiteral("pasta"), pasta());
        IniFile usuario(QDir(a.dbs.folder()).filePath(QStringLiteral("user.ini")));
        usuario.writeString(QStringLiteral("impressao"), QStringLiteral("portprint"), porta());
        parametroEmpresa(QStringLiteral("FARMACEUTICO"), QStringLiteral("FARM. ANA"));
    }

    // The product's movement page on the batch with this key.
    TCad_Produtos &naLinha(qint64 produto, qint64 sequencia)
    {
        TCad_Produtos &t = abreMovimento(produto);
        // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and
        // cannot stand in a function that returns a reference.
        EXPECT_TRUE(t.Entradas.locate(QStringLiteral("SEQUENCIA"), sequencia));
        return t;
    }

    // The "<nada>" text stands for a port nothing was sent to. It contains no label command, so
    // the counts taken on it are 0, as the case of quantity 0 needs.
    QString impresso() const
    {
        QFile f(porta());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<nada>");
    }
};

TEST_F(TCad_ProdutosEtiquetasTest, UnitDoseFileOfTheSelectedBatch)
{
    const qint64 p = criaProduto(QStringLiteral("  CAPTOPRIL 25 MG "));
    const qint64 comLote = entrada(p, 5, "2025-02-01", "1", 4, 10, QString(), QStringLiteral("ABC1"));
    const qint64 semLote = entrada(p, 5, "2025-02-02", "1", 4, 10, QString(), QString());
    const QString arquivo = QStringLiteral("ENTRADA_%1_%2.TXT")
                                .arg(le(a.dbs.zelva(), QStringLiteral("SELECT ENTRADA FROM ENTRA2 WHERE SEQUENCIA = %1").arg(comLote)).toString())
                                .arg(p);

    // Tried first, while the folder does not exist yet: its absence afterwards shows that nothing
    // was written.
    TCad_Produtos &t = naLinha(p, semLote);
    t.BitBtn11Click();
    EXPECT_TRUE(a.prompter.texts().isEmpty());
    EXPECT_FALSE(QDir(pasta()).exists()) << "a batch without a lot writes nothing";

    ASSERT_TRUE(t.Entradas.locate(QStringLiteral("SEQUENCIA"), comLote));
    t.BitBtn11Click();
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Arquivo Gerado com sucesso em ") + QDir::toNativeSeparators(pasta())});
    QFile f(QDir(pasta()).filePath(arquivo));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    // The fields are the name without its outer blanks, the lot, the expiry, the product number
    // filled to six digits and the batch key behind an R. The line ends in CR LF and is compared
    // as Latin-1 bytes.
    EXPECT_EQ(f.readAll(), QStringLiteral("CAPTOPRIL 25 MG;ABC1;31/03/2027;%1;R%2\r\n")
                               .arg(p, 6, 10, QLatin1Char('0'))
                               .arg(comLote)
                               .toLatin1());
    f.close();

    // A batch without expiry: the machine would print 30/12/1899 on every dose.
    const qint64 semValidade = entrada(p, 5, "2025-02-03", "1", 4, 10, QString(), QStringLiteral("XYZ9"));
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ENTRA2 SET VALIDADE = NULL WHERE SEQUENCIA = %1").arg(semValidade));
    const QString outro = QStringLiteral("ENTRADA_%1_%2.TXT")
                              .arg(le(a.dbs.zelva(), QStringLiteral("SELECT ENTRADA FROM ENTRA2 WHERE SEQUENCIA = %1").arg(semValidade)).toString())
                              .arg(p);
    TCad_Produtos &u = naLinha(p, semValidade);
    // The success message of the earlier file is still recorded and would spoil the comparison.
    a.prompter.shown.clear();
    u.BitBtn11Click();
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Itens sem validade não geraram arquivo:\r%1 - CAPTOPRIL 25 MG, lote XYZ9").arg(p)});
    EXPECT_FALSE(QFile::exists(QDir(pasta()).filePath(outro)));
}

TEST_F(TCad_ProdutosEtiquetasTest, ProductLabelQuantityColumnsAndTraceableCode)
{
    const qint64 p = criaProduto(QStringLiteral("CAPTOPRIL 25 MG"));
    const qint64 seq = entrada(p, 5, "2025-02-01", "1", 4, 10, QString(), QStringLiteral("ABC1"));
    const QString codigo = QStringLiteral("%1").arg(p, 5, 10, QLatin1Char('0'));
    TCad_Produtos &t = naLinha(p, seq);

    struct Caso {
        const char *nome;
        std::optional<QString> resposta;
        const char *duasColunas;
        int formatos, colunas1, colunas2, colunas3;
    };
    // formatos is the number of label rows, and the columns fill from the left: 1180 in rows of
    // three gives 393 full rows and one label more, hence 394 formats and columns of 394, 393 and
    // 393. With Etiq3ColunaUsa2Col at "S" a row holds two, so four labels make 2, 2 and 0. A
    // cancelled box still prints one label.
    const Caso casos[] = {
        {"cancelled box", std::nullopt, "N", 1, 1, 0, 0},
        {"four in rows of three", QStringLiteral("4"), "N", 2, 2, 1, 1},
        {"four in rows of two", QStringLiteral(" 4 "), "S", 2, 2, 2, 0},
        {"none", QStringLiteral("0"), "N", 0, 0, 0, 0},
        {"a thousand one hundred and eighty, as every box reads it", QStringLiteral("1.180"), "N", 394, 394, 393, 393},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The register is already open here, so each print has to read the parameter afresh.
        a.parametroEmpresa(QStringLiteral("Etiq3ColunaUsa2Col"), QString::fromLatin1(c.duasColunas));
        // Removed so that the counts belong to this case and not to the job before it.
        QFile::remove(porta());
        a.prompter.asked.clear();
        a.prompter.inputs = {c.resposta};
        t.BitBtn12Click();
        ASSERT_EQ(a.prompter.asked.size(), 1u);
        EXPECT_EQ(a.prompter.asked[0].caption, QStringLiteral("Impressão de Etiqueta"));
        EXPECT_EQ(a.prompter.asked[0].prompt, QStringLiteral("Quantidade"));
        const QString job = impresso();
        EXPECT_EQ(job.count(QStringLiteral("^XA\r\n")), c.formatos);
        EXPECT_EQ(job.count(QStringLiteral("^FO25,08^B3N,,74^PQ^FD") + codigo + QStringLiteral("^FS\r\n")), c.colunas1);
        EXPECT_EQ(job.count(QStringLiteral("^FO322,05^B3N,,74^PQ^FD") + codigo), c.colunas2);
        EXPECT_EQ(job.count(QStringLiteral("^FO596,05^B3N,,74^PQ^FD") + codigo), c.colunas3);
        if (c.formatos > 0) {
            EXPECT_TRUE(job.contains(QStringLiteral("^FO25,116^AB^FDFARM. ANA^FS\r\n^FO25,132^AD^FDLt:ABC1^FS\r\n"
                                                    "^FO25,148^AD^FDVc:31/03/2027 1^FS\r\n^LL\r\n")));
        }
    }

    // Point and comma differ: the 1.180 above is a whole number with a thousands point, while 1,5
    // is numeric but not whole and gets the other message. An empty answer is refused, unlike a
    // cancelled box.
    for (const auto &[digitado, recusa] : {std::pair{"quatro", "'quatro' não é um valor numérico válido"},
                                           std::pair{"1,5", "'1,5' não é um valor inteiro válido"},
                                           std::pair{"", "'' não é um valor numérico válido"}}) {
        SCOPED_TRACE(digitado);
        a.prompter.inputs = {QString::fromUtf8(digitado)};
        QFile::remove(porta());
        try {
            t.BitBtn12Click();
            ADD_FAILURE() << "taken";
        } catch (const DataError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(recusa));
        }
        EXPECT_FALSE(QFile::exists(porta())) << "nothing is sent for a quantity that is not a whole number";
    }

    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODIGOBARRA = '2' WHERE NUMERO = %1").arg(p));
    // The product is opened again after the change of CODIGOBARRA, and the batch has to be found
    // anew before printing.
    ASSERT_TRUE(t.AbreProduto(p));
    ASSERT_TRUE(t.Entradas.locate(QStringLiteral("SEQUENCIA"), seq));
    a.prompter.inputs = {QStringLiteral("1")};
    t.BitBtn12Click();
    // With CODIGOBARRA at '2' the code is the batch key, an R and at least three digits, in place
    // of the five-digit product number. The text line below it is the product number and name,
    // filled with blanks to 25 characters.
    const QString rastreado = QStringLiteral("R%1").arg(seq, 3, 10, QLatin1Char('0'));
    EXPECT_TRUE(impresso().startsWith(QStringLiteral("^XA\r\nPQ1\r\n^LH0,0\r\n^FO25,08\r\n^BY1,25,65,^BCN,,Y,N\r\n^FD%1^FS\r\n"
                                                     "^FO25,100^AB^FD%2^FS\r\n")
                                          .arg(rastreado, (QString::number(p) + QStringLiteral("-CAPTOPRIL 25 MG")).leftJustified(25))))
        << impresso().toStdString();
}

TEST_F(TCad_ProdutosEtiquetasTest, DeletingUnmovedProductsFromTheCurrentRowOn)
{
    const int classe = classeDeTeste();
    QList<qint64> produtos;
    for (const char *nome : {"AAA ANTES", "BBB COM MOVIMENTO", "CCC PARADO", "DDD RECUSADO", "EEE SEM LINHA"})
        produtos << criaProduto(QString::fromLatin1(nome), classe);
    entrada(produtos[1], 5, "2025-02-01", "1", 4, 1);
    // This product has a stock row with all totals at zero and the last two have none; both kinds
    // must count as without movement.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODSTOK (PRODUTO, STOK, SALDOANTERIOR, ENTRADA, SAIDA, DEVOLUCAO) "
                                    "VALUES (%1, 5, 0, 0, 0, 0)")
                         .arg(produtos[2]));

    TCad_Produtos &t = abre();
    t.BitBtn5Click(classe, false);
    ASSERT_EQ(t.ListaProdutos.recordCount(), 5);
    t.ListaProdutos.first();
    // The run starts at the second product. That one has an entry, so it brings no question and
    // stays.
    t.ListaProdutos.next();
    a.prompter.shown.clear();
    // Answers are used in list order: CCC is deleted, DDD is kept by mrCancel and EEE is deleted,
    // so a refusal must not end the run.
    a.prompter.answers = {Prompter::mrOk, Prompter::mrCancel, Prompter::mrOk};
    t.BitBtn13Click();
    EXPECT_EQ(a.prompter.texts(), QStringList(3, QStringLiteral("Deseja apagar o Registro?")))
        << "asked once for each product without movement after the current row";
    auto existe = [&](qint64 n) {
        return le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE NUMERO = %1").arg(n)).toInt() == 1;
    };
    EXPECT_TRUE(existe(produtos[0])) << "before the current row: not examined";
    EXPECT_TRUE(existe(produtos[1]));
    EXPECT_FALSE(existe(produtos[2]));
    EXPECT_TRUE(existe(produtos[3])) << "declined at the confirmation";
    EXPECT_FALSE(existe(produtos[4])) << "no per-stock row at all counts as no movement";
    // The product's row in the billing database has to go with it.
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM MATMED WHERE CODIGOMM = %1").arg(produtos[2])).toInt(), 0);
}

} // namespace

// The printed return note and return request, written to PDF and read back as text.

#include "../AmbienteDevolucao.h"

#include "reportkit/FuncoesRelatorio.h"
#include "requests/TRelDEV.h"
#include "requests/TRelSOLDEV.h"

#include <QProcess>

// Adds two helpers to the return fixture: one turns a report into the text of its PDF, the other
// fetches the product name to look for in that text.
class TRelDEVTest : public AmbienteDevolucao {
protected:
    QString pdfTexto(Report &rel, const char *nome)
    {
        // The PDF goes into the folder of the test's databases. pdftotext then writes to standard
        // output, and -layout keeps the columns of a row on one line, which the row pattern of the
        // request sheet needs. The checks are EXPECT because ASSERT cannot be used in a function
        // that returns a value; after a failed export the caller simply finds its texts missing.
        const QString pdf = QDir(a.dbs.folder()).filePath(QLatin1String(nome));
        const ExportResult r = ExportaRelatorioPDF(rel, pdf);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(texto.waitForFinished(30000));
        return QString::fromUtf8(texto.readAllStandardOutput());
    }

    QString nome(qint64 p)
    {
        // Trimmed, since padding at the end of the column would spoil the search in the printed
        // text.
        return le(a.dbs.zelva(), QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :P"), {{QStringLiteral("P"), p}})
            .toString()
            .trimmed();
    }
};

TEST_F(TRelDEVTest, TheReturnNotePrintsItsPatientLinesLotsAndExpiries)
{
    const qint64 atend = novoAtendimento(3);
    // The patient hangs on the attendance, not on the note: CPS1 gives the CODIGOPAC of the
    // attendance and PACIENTE the name, both in the billing database.
    const QString paciente = le(a.dbs.fatura(), QStringLiteral("SELECT P.A_NOME FROM CPS1 C JOIN PACIENTE P ON P.CODIGOPAC = C.CODIGOPAC "
                                               "WHERE C.CODIGOCPS = :A"),
                                {{QStringLiteral("A"), atend}})
                                 .toString()
                                 .trimmed();
    NovaNota n;
    n.atendimento = atend;
    n.tratamento = 7;
    const qint64 numero = criaNota(n, {2});
    // Filters by note and not by line, so each line of the note gets this lot and expiry. The date
    // 2031-05-20 is expected in print as 20/05/31.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE DEV2 SET LOTE = 'LT9', VALIDADE = '2031-05-20' WHERE CODDEV = :N"), {{QStringLiteral("N"), numero}});
    // Takes a transaction of the stock database and one of the billing database; Abre loads the
    // note before the export.
    TRelDEV rel(a.dados->sgbd().TransZelva(), a.dados->sgbd().TransFatura(), a.dados.get());
    rel.Abre(numero);
    const QString texto = pdfTexto(rel, "reldev.pdf");
    // Only the first 20 characters of the product name are looked for, so the check does not
    // depend on how a long name fits its column. A failure shows the missing piece and the whole
    // text.
    for (const QString &esperado :
         {QStringLiteral("Devolução de Produtos"), QStringLiteral("Dados Principais do Pedido"), QStringLiteral("Produtos Individuais"),
          QString::number(numero), paciente, nome(produto).left(20), QStringLiteral(", Lt. LT9, Val. 20/05/31"),
          QStringLiteral("Solicitante da Devolução"), QStringLiteral("RelDev")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
}

TEST_F(TRelDEVTest, TheRequestSheetNumbersProductsAndKitsTogether)
{
    const qint64 k = kit(1);
    const qint64 n = le(a.dbs.zelva(), QStringLiteral("INSERT INTO SOLDEV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1, "
                                                                 "ESTOQUE) VALUES (0, 8, CURRENT_DATE, 1, 1, 1) RETURNING NUMERO"))
                         .toLongLong();
    // One product line and one kit line, so the product takes number 1 and the kit must go on with
    // 2 instead of starting again at 1.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SOLDEV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE) VALUES (0, :N, :P, 4)"),
            {{QStringLiteral("N"), n}, {QStringLiteral("P"), produto}});
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SOLDEV3 (SEQUENCIA, NUMERO, KIT, QUANTIDADE, NOMEKIT) VALUES (0, :N, :K, 2, 'KIT TESTE')"),
            {{QStringLiteral("N"), n}, {QStringLiteral("K"), k}});
    TRelSOLDEV rel(a.dados->sgbd().TransZelva(), a.dados->sgbd().TransFatura(), a.dados.get());
    rel.Abre(n);
    const QString texto = pdfTexto(rel, "relsoldev.pdf");
    for (const QString &esperado : {QStringLiteral("Solicitação de Devolução de Produtos"), QStringLiteral("Produtos Individuais"),
                                    QStringLiteral("Kits de Produtos"), QStringLiteral("KIT TESTE"), nome(produto).left(20),
                                    QStringLiteral("RelSolDev1")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // One running number over both lists: the kit is the second row.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\n\\s*2\\s+") + QString::number(k) + QStringLiteral("\\s+KIT TESTE"))))
        << texto.toStdString();
}

#include "EtiquetaAmbiente.h"

#include "core/FuncoesTexto.h"
#include "data/DbError.h"
#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"

#include <QProcess>
#include <QRegularExpression>

// The TSPL printer ("Quirsel") and the driver-printed sheets ("ARGOX").
class EtiquetasSemZebraTest : public EtiquetaAmbiente {
protected:
    void SetUp() override
    {
        EtiquetaAmbiente::SetUp();
        abre();
        // The port is looked at while the printer waits for each row's print command.
        tela->Espera = [this](int ms) {
            esperas << ms;
            trabalhos << porta();
        };
        tela->SaidaRelatorio = [this](ReportDocument &&folha, bool direto) {
            diretos << direto;
            const QString arquivo = QDir(a.dbs.folder()).filePath(QStringLiteral("folha%1.pdf").arg(folhas.size()));
            ASSERT_TRUE(PdfRenderer::render(folha, arquivo).ok);
            paginas << folha.pageCount();
            folhas << texto(arquivo);
        };
    }
    static QString texto(const QString &pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("<pdftotext falhou>");
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The codes a sheet prints, in the order they appear.
    static QStringList codigos(const QString &folha)
    {
        QStringList c;
        static const QRegularExpression re(QStringLiteral(R"((\S+) - )"));
        for (auto m = re.globalMatch(folha); m.hasNext();)
            c << m.next().captured(1);
        return c;
    }
    QList<int> esperas;
    QList<QByteArray> trabalhos;
    QList<bool> diretos;
    QList<int> paginas;
    QStringList folhas;
};

TEST_F(EtiquetasSemZebraTest, QuirselSendsEveryRowInOneOpeningWithThePrinterSettings)
{
    Database &z = a.dbs.zelva();
    ASSERT_DB(z.executeImmediate("INSERT INTO CONFIGETIQUETA (INDICE, MODELO, REFERENCE, DIRECTION, GAP, ALTURA, LARGURA) "
                                 "VALUES (1, 'QUIRSEL', 0, 1, 3, 25, 105)"));
    ASSERT_DB(z.executeImmediate("INSERT INTO CONFIGETIQUETA (INDICE, MODELO, REFERENCE, DIRECTION, GAP, ALTURA, LARGURA) "
                                 "VALUES (2, 'ZEBRA GT 420', 9, 0, 2, 20, 32)"));
    linha(1, {"12", "DIPIRONA SODICA 500MG COMPRIMIDO", "L1", "31/05/27", "3", "2", "7"});
    linha(2, {"LUVA", "LUVA PROCEDIMENTO", "L\"2", "01/01/28", "1"});
    tela->BotaoQuirselClick();
    // Both rows stay on a file port, each with its print command after the wait.
    regrava(QStringLiteral("quirsel"), porta());
    EXPECT_EQ(porta(), golden(QStringLiteral("quirsel")));
    ASSERT_EQ(trabalhos.size(), 2);
    EXPECT_EQ(esperas, QList<int>({100, 100}));
    ASSERT_TRUE(trabalhos[1].startsWith(trabalhos[0] + "PRINT 1\r\n"));
    const QByteArray segunda = trabalhos[1].mid(trabalhos[0].size() + 9);
    EXPECT_EQ(porta(), trabalhos[1] + "PRINT 1\r\n");
    for (const QByteArray &linhaDaPagina : {trabalhos[0], segunda})
        EXPECT_TRUE(linhaDaPagina.startsWith("SIZE 105 mm, 25 mm\r\nGAP 3mm, 0\r\nDIRECTION 1\r\nREFERENCE 0, 0\r\nCLS\r\n"));
    EXPECT_FALSE(segunda.contains("BARCODE 290"));
    EXPECT_TRUE(segunda.contains("BARCODE 20,0,\"128\",45,1,0,2,2,\"LUVA\""));
}

TEST_F(EtiquetasSemZebraTest, QuirselTakesTheHighestRowWithoutItsOwnAndRefusesALabelOfNoSize)
{
    linha(1, {"12", "DIPIRONA", "L1", "31/05/27", "1"});
    // no settings at all: nothing is sent, and the user is told what to configure
    apagaPorta();
    EXPECT_THROW(tela->BotaoQuirselClick(), SilentAbort);
    EXPECT_EQ(porta(), "<ausente>");
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].startsWith(QStringLiteral("A impressora QUIRSEL não está configurada."))) << mensagens()[0].toStdString();

    Database &z = a.dbs.zelva();
    ASSERT_DB(z.executeImmediate("INSERT INTO CONFIGETIQUETA (INDICE, MODELO, GAP, ALTURA, LARGURA) VALUES (3, 'ZEBRA GT 420', 2, 20, 32)"));
    ASSERT_DB(z.executeImmediate("INSERT INTO CONFIGETIQUETA (INDICE, MODELO, REFERENCE) VALUES (1, 'OUTRA', 5)"));
    tela->BotaoQuirselClick();
    ASSERT_EQ(trabalhos.size(), 1);
    EXPECT_TRUE(trabalhos[0].startsWith("SIZE 32 mm, 20 mm\r\nGAP 2mm, 0\r\nDIRECTION 0\r\nREFERENCE 0, 0\r\n"));
}

TEST_F(EtiquetasSemZebraTest, ArgoxPrintsGroupsOfThreeInReverseOrder)
{
    linha(1, {"12", "DIPIRONA SODICA 500MG COMPRIMIDO REVESTIDO", "L1", "31/05/27", "3", "2", "7"});
    linha(2, {"345", "SORO", "AB", "01/01/2028", "2"});
    linha(3, {"123", "AMOXICILINA", "CD", "15/03/29", "2"});
    tela->BitBtn5Click();
    ASSERT_EQ(folhas.size(), 3);
    EXPECT_EQ(diretos, QList<bool>({true, true, true}));
    EXPECT_EQ(paginas, QList<int>({1, 1, 1}));
    EXPECT_EQ(codigos(folhas[0]), QStringList({"R007", "R007", "R007"}));
    EXPECT_EQ(codigos(folhas[1]), QStringList({"00123", "00345", "00345"}));
    EXPECT_EQ(codigos(folhas[2]), QStringList({"00123"}));
    EXPECT_TRUE(folhas[0].contains(QStringLiteral("Lote: L1")));
    EXPECT_TRUE(folhas[0].contains(QStringLiteral("31/05/2027")));
    EXPECT_TRUE(folhas[1].contains(QStringLiteral("01/01/2028")));
    // The name is cut to 30 characters before the code is put in front of it.
    EXPECT_FALSE(folhas[0].contains(QStringLiteral("REVESTIDO")));
    // The last group stays in the table until the next press empties it.
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ETIQUETA")), 0);
    Query q(a.sgbd->TransZelva());
    q.setSql(QStringLiteral("SELECT LIST(INDICE) FROM ETIQUETA"));
    EXPECT_EQ(q.singleValue().toString(), "7");

    // Cleared, the box sends the sheets to the preview.
    tela->EnviaDireto = false;
    diretos.clear();
    tela->BitBtn5Click();
    EXPECT_EQ(diretos, QList<bool>({false, false, false}));
}

TEST_F(EtiquetasSemZebraTest, ArgoxKeepsOtherWorkstationsRowsAndPrintsKitsWithoutExpiry)
{
    // Another workstation is half-way through its own print.
    Database &z = a.dbs.zelva();
    Transaction outra(z);
    Query q(outra);
    q.setSql(QStringLiteral("INSERT INTO ETIQUETA (INDICE, CODIGO, PRODUTO, LOTE) VALUES (1, '00999', '00999 - OUTRA', 'Lote: X')"));
    q.exec();
    outra.commitRetaining();

    tela->AbrePeloPacote(pacote, QStringLiteral("KIT PARTO NORMAL"));
    tela->BitBtn5Click();
    ASSERT_EQ(folhas.size(), 1);
    EXPECT_EQ(codigos(folhas[0]), QStringList({NumeroComZeros(pacote, 5)}));
    EXPECT_TRUE(folhas[0].contains(QStringLiteral("KIT PARTO NORMAL")));
    EXPECT_FALSE(folhas[0].contains(QStringLiteral("OUTRA")));

    Query dela(outra);
    dela.setSql(QStringLiteral("SELECT COUNT(*) FROM ETIQUETA"));
    EXPECT_EQ(dela.singleValue().toInt(), 1);
    outra.commit();

    // An expiry that is not a date stops at its label; the groups before it are printed.
    folhas.clear();
    linha(1, {"12", "DIPIRONA", "L1", "31/05/27", "4"});
    linha(2, {"13", "GAZE", "L2", "32/13/27", "1"});
    EXPECT_THROW(tela->BitBtn5Click(), DataError);
    EXPECT_EQ(folhas.size(), 1);
}

// The commitment note and the commitment list, read back from their PDFs: titles by signature,
// the place-and-date line, sums per account, signers, the supplier's tax number, and the list
// with no rows or with a supplier the stock database lacks.

#include "purchasing/AmbienteEmpenho.h"

#include "core/FuncoesData.h"
#include "purchasing/TListaEmpenho.h"
#include "purchasing/TNotaEmpenho.h"
#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "report/ReportTestHelpers.h"

#include <QTemporaryDir>

namespace {

// A commitment is written to the finance database, a report object is pointed at it, and the
// printed PDF is turned back into text for the assertions. The set-up gives the company a city and
// state and turns user 2 into a complete signer, which the place line and the signature test rely
// on. Titles and signers are also read from the report object, but only after it has been
// prepared.
class TNotaEmpenhoTest : public AmbienteEmpenho {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the updates below need its databases.
        AmbienteEmpenho::SetUp();
        Transaction f(a.dbs.fatura());
        executa(f, QStringLiteral("UPDATE EMPRESAS SET CIDADE = 'Recife', UF = 'PE'"));
        executa(f, QStringLiteral("UPDATE USUARIOS SET A_NOME = 'Marta Tesoureira', FUNCAO = 'Tesoureira', "
                                             "MATRICULA = 4521, A_CPF = '01234567890' WHERE CODIGO = 2"));
        // Closes the company dataset so that its next opening reads the new city and state.
        a.dados->Empresas().close();
    }
    // Runs the whole path: prepare, render to a file, then pdftotext with its layout option, where
    // the final dash sends the text to standard output. Each call overwrites the same file.
    QString pdf(Report &rel)
    {
        ReportDocument d;
        // A throw is recorded as a failure but doesn't end the test; the document then stays
        // empty.
        EXPECT_NO_THROW(d = rel.prepare());
        const QString arquivo = dir.filePath(QStringLiteral("empenho.pdf"));
        const ExportResult r = PdfRenderer::render(d, arquivo);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        // With the variable set, the last PDF rendered is also kept at that path. QFile::copy
        // refuses to overwrite, so the old copy is removed first.
        if (qEnvironmentVariableIsSet("ZELVARO_PDF_EMPENHO")) {
            QFile::remove(qEnvironmentVariable("ZELVARO_PDF_EMPENHO"));
            QFile::copy(arquivo, qEnvironmentVariable("ZELVARO_PDF_EMPENHO"));
        }
        return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    }
    // googletest builds a new fixture for each test, so each has its own folder, deleted together
    // with the fixture.
    QTemporaryDir dir;
};

} // namespace

TEST(TNotaEmpenhoLocalData, DiaSemZeroMesPorExtensoEAno)
{
    // The day has no leading zero and no space follows the comma.
    EXPECT_EQ(TNotaEmpenho::LocalEData(QStringLiteral("Recife"), QStringLiteral("PE"), QDate(2024, 3, 5)),
              QStringLiteral("Recife - PE,5 de Março de 2024."));
    // The blank after the city name is trimmed before the state is joined on.
    EXPECT_EQ(TNotaEmpenho::LocalEData(QStringLiteral("Porto Alegre "), QStringLiteral("RS"), QDate(2025, 12, 31)),
              QStringLiteral("Porto Alegre - RS,31 de Dezembro de 2025."));
    // Month 0 gives an empty name instead of reading outside the month names.
    EXPECT_EQ(NomeDoMes(0), QString());
}

TEST_F(TNotaEmpenhoTest, NotaSemAssinaturaEPreEmpenhoComSomasPorConta)
{
    // Created without any signer, which is what makes the title a pre-commitment.
    const qint64 id = criaEmpenho();
    criaLinha(id, conta(0), QStringLiteral("60"), QStringLiteral("1000"));
    criaLinha(id, conta(0), QStringLiteral("15.5"), QStringLiteral("500"));
    criaLinha(id, conta(1), QStringLiteral("7"), QStringLiteral("20"));
    TNotaEmpenho nota(*a.dados);
    nota.setEmpenho(id);
    const QString texto = pdf(nota);
    EXPECT_EQ(nota.Titulo(), QStringLiteral("PRÉ - EMPENHO"));
    EXPECT_TRUE(texto.contains(QStringLiteral("PRÉ - EMPENHO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(TNotaEmpenho::LocalEData(QStringLiteral("Recife"), QStringLiteral("PE"), QDate::currentDate())))
        << texto.toStdString();
    // Two lines on one account: one row with the sums of both.
    EXPECT_TRUE(texto.contains(QStringLiteral("1.500,00"))) << texto.toStdString();
    // The first account adds up 60 + 15.5 = 75.50 against 1000 + 500 = 1500.00, which leaves
    // 1424.50.
    EXPECT_TRUE(texto.contains(QStringLiteral("75,50")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.424,50")));
    // The second account is summed apart from the first: 20 - 7 = 13.00.
    EXPECT_TRUE(texto.contains(QStringLiteral("13,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Ordinário")));
    // The label is part of the signer's text, so a note nobody signed doesn't print it at all.
    EXPECT_FALSE(texto.contains(QStringLiteral("CPF: ")));
}

TEST_F(TNotaEmpenhoTest, AssinadoSoPeloTesoureiroENotaDeEmpenhoComCpfInteiro)
{
    // One signature is enough to change the title from pre-commitment to commitment note.
    const qint64 id = criaEmpenho({.tesoureiro = 2});
    criaLinha(id, conta(0), QStringLiteral("60"));
    // A supplier without CGC prints its CPF as the tax number.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET CGC = NULL, CPF = '98765432100' WHERE FORNECEDOR = :F"),
            {{QStringLiteral("F"), fornecedor()}});
    TNotaEmpenho nota(*a.dados);
    nota.setEmpenho(id);
    const QString texto = pdf(nota);
    EXPECT_EQ(nota.Titulo(), QStringLiteral("NOTA DE EMPENHO"));
    EXPECT_TRUE(texto.contains(QStringLiteral("NOTA DE EMPENHO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("98765432100"))) << texto.toStdString();
    EXPECT_EQ(nota.Signatario(1).Nome, QStringLiteral("Marta Tesoureira"));
    // The number keeps its leading zero, so it has to be handled as text all the way to the page.
    EXPECT_EQ(nota.Signatario(1).CPF, QStringLiteral("CPF: 01234567890"));
    EXPECT_TRUE(nota.Signatario(1).Registro.endsWith(QStringLiteral("4521")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CPF: 01234567890")));
    // Role 1 is the treasurer; the two roles that did not sign must stay blank and not repeat that
    // signer.
    for (int papel : {0, 2}) {
        EXPECT_TRUE(nota.Signatario(papel).Nome.isEmpty());
        EXPECT_TRUE(nota.Signatario(papel).CPF.isEmpty());
    }
}

TEST_F(TNotaEmpenhoTest, ListaVaziaEFornecedorAusente)
{
    TListaEmpenho lista(*a.dados);
    // Both bounds are today. The condition casts E.DATA to a date, so a time of day can't push a
    // row past the upper bound.
    const QVariantMap datas{{QStringLiteral("DATA1"), QDate::currentDate()}, {QStringLiteral("DATA2"), QDate::currentDate()}};
    lista.setCondicao(QStringLiteral("CAST(E.DATA AS DATE) BETWEEN :DATA1 AND :DATA2"), datas);
    QString texto = pdf(lista);
    EXPECT_TRUE(texto.contains(QStringLiteral("Listagem de Empenhos")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Não Encontrado")));
    // The list's dataset is closed again once the report has been prepared, even when it found no
    // rows.
    EXPECT_FALSE(lista.Lista.active());

    const qint64 id = criaEmpenho();
    criaLinha(id, conta(0), QStringLiteral("33"));
    // The commitment lives in the finance database and its supplier in the stock database, so it
    // can point to a number that has no supplier row. The line must still print with its value.
    executa(a.dbs.financeiro(), QStringLiteral("UPDATE EMPENHO SET FORNECEDOR = 987654 WHERE EMPENHO_ID = :E"), {{QStringLiteral("E"), id}});
    lista.setCondicao(QStringLiteral("CAST(E.DATA AS DATE) BETWEEN :DATA1 AND :DATA2"), datas);
    texto = pdf(lista);
    EXPECT_TRUE(texto.contains(QStringLiteral("Não Encontrado"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("33,00")));
}

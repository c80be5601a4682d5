// A purchase received from start to end through the entry screen's logic: header, three
// lines with lots and expiry, an instalment, the closing with its print and lock, and the
// balances the stock shows afterwards.

#include "EntradaAmbiente.h"

#include "base/SilentAbort.h"
#include "data/FieldType.h"
#include "receiving/TRelEntrada.h"
#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "report/ReportTestHelpers.h"

#include <QTemporaryDir>

namespace {

using RecebimentoCompleto = EntradaAmbiente;

// Follows one purchase through the screen's datasets and actions, checking the database after the
// main steps. The header is saved first because the lines need its number; the lines are posted
// next, and the instalment is what lets the closing go through. Printing is redirected to a PDF
// whose text is read back. The last checks compare stock balances with quantity times factor and
// confirm that the locked entry takes no more lines.
TEST_F(RecebimentoCompleto, PurchaseIsReceivedClosedPrintedAndRaisesTheBalances)
{
    // Both parameters are set before the screen is opened: one is for the instalments, the other
    // for the lock on printing.
    parametroEmpresa("ParcelasEntrada", "S");
    parametroEmpresa("TravaEntradaImpressao", "S");
    executa(a.dbs.zelva(), "INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (1, 'CAIXA')");
    // The fixture's product was inserted with neither unit nor active flag; it gets the same ones
    // as the two products added below.
    executa(a.dbs.zelva(), "UPDATE PRODUTOS SET COD_EMBALAGEM = 1, ATIVO = 'S'");
    // The position in this list pairs each product with its quantity and factor: the fixture's
    // product is 0, the saline 1 and the syringe 2.
    QList<int> produtos{produto};
    for (const char *nome : {"SORO FISIOLÓGICO 500 ML", "SERINGA 10 ML"}) {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("INSERT INTO PRODUTOS (NUMERO, A_NOME, COD_EMBALAGEM, ATIVO) VALUES (0, :N, 1, 'S') RETURNING NUMERO");
        q.setParam("N", QString::fromUtf8(nome));
        produtos << q.singleValue().toInt();
        tr.commit();
    }

    TCad_Entrada &t = abre();
    t.Acoes.executa(AcoesCadastro::Incluir);
    t.Entra1.fieldByName("CLIFOR").setValue(fornecedor);
    t.Entra1.fieldByName("NUMERONF").setValue("4455");
    t.Entra1.fieldByName("DATAENTR").setValue(QDate::currentDate());
    t.Acoes.executa(AcoesCadastro::Salvar);
    // A header still in editing means the save was refused; the messages shown to the user are
    // printed to tell why.
    ASSERT_FALSE(t.Entra1.isEditing()) << mensagens().join(" | ").toStdString();
    const qint64 numero = t.NumeroAtual();

    if (!t.Entra2.active())
        t.Entra2.open();
    const int quantidades[] = {10, 4, 100};
    // Only the second line has a factor other than 1: 4 packages of 12 must raise the stock by 48
    // units.
    const int fatores[] = {1, 12, 1};
    for (int i = 0; i < 3; ++i) {
        t.Entra2.append();
        t.Entra2.fieldByName("NUMERO").setValue(produtos[i]);
        t.Entra2.fieldByName("FATOR").setValue(fatores[i]);
        t.Entra2.fieldByName("QUANTIDADE").setValue(quantidades[i]);
        t.Entra2.fieldByName("PRECOCOMPRA").setValue(2.5);
        t.Entra2.fieldByName("LOTE").setValue(QStringLiteral("LT%1").arg(i + 1));
        // The lots expire on 30 June, 30 July and 30 August 2031, so each line has a lot and date
        // of its own.
        t.Entra2.fieldByName("VALIDADE").setValue(QDate(2031, 6, 30).addMonths(i));
        t.Entra2.post();
    }
    ASSERT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ENTRA2 WHERE ENTRADA = %1").arg(numero)).toInt(), 3)
        << mensagens().join(" | ").toStdString();

    // Closing before the instalment is refused; with it, the entry prints and locks.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("entrada.pdf");
    // Takes the place of the printing step and renders the report to a file. The lambda captures
    // locals by reference, so it must not be called after this test ends.
    t.imprimeEntrada = [&](const QString &estoque, qint64 n, bool) {
        TRelEntrada rel(a.sgbd->TransZelva(), a.dados.get());
        rel.NumEstoque = estoque;
        rel.NumeroEntrada = n;
        ASSERT_TRUE(PdfRenderer::render(rel.prepare(), pdf).ok);
    };
    EXPECT_THROW(t.ImprimirClick(false), SilentAbort);
    if (!t.Entra3.active())
        t.Entra3.open();
    t.Entra3.append();
    t.Entra3.fieldByName("VENCIMENTO").setValue(QDate::currentDate().addDays(28));
    t.Entra3.post();
    t.ImprimirClick(false);
    EXPECT_EQ(mensagens().last(), "Entrada Travada com sucesso! Apenas uma pessoa autorizada, poderá alterar a nota!");
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT TRAVA FROM ENTRA1 WHERE NUMERO = %1").arg(numero)).toString(), "S");
    // The total is quantity times purchase price, without the factor: 10 x 2.5 + 4 x 2.5 + 100 x
    // 2.5 = 25 + 10 + 250 = 285. Reading it as text compares all four decimals exactly.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(TOTAL AS VARCHAR(20)) FROM ENTRA1 WHERE NUMERO = %1").arg(numero)).toString(),
              "285.0000");

    const QString texto = runTool("pdftotext", {"-layout", pdf, "-"});
    // The report prints the stored 285.0000 with a decimal comma and two places.
    for (const char *esperado : {"4455", "DIPIRONA 500 MG", "SORO FISIOLÓGICO 500 ML", "SERINGA 10 ML", "285,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;

    // Balances count units, not packages: 10 x 1 = 10, 4 x 12 = 48 and 100 x 1 = 100. The
    // databases started empty, so the sum comes from this entry alone.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), QStringLiteral("SELECT SUM(SALDO) FROM PRODSTOK WHERE PRODUTO = %1 AND STOK = 1")
                                            .arg(produtos[i]))),
                  Decimal(quantidades[i] * fatores[i]))
            << i;
    // Locked: no further line.
    EXPECT_THROW(t.Entra2.append(), SilentAbort);
}

} // namespace

// The batch picker lists the batches with a positive balance in the running stock, earliest
// expiry first.

#include "EntradaAmbiente.h"

#include "estoque/TSelecionaLoteValidade.h"

namespace {

using TSelecionaLoteValidadeTest = EntradaAmbiente;

TEST_F(TSelecionaLoteValidadeTest, ListsPositiveBatchesByExpiry)
{
    // B goes in before A with the same expiry, and the earliest expiry comes last, so insertion
    // order cannot pass for the expected order.
    const qint64 n = entrada("1");
    linha(n, 5, "B", QDate(2031, 6, 30));
    linha(n, 5, "A", QDate(2031, 6, 30));
    linha(n, 4, "C", QDate(2030, 3, 31));
    linha(n, 2, "C", QDate(2030, 3, 31));  // same batch and expiry: one row
    linha(n, 3, "C", QDate(2032, 1, 31));  // same batch, other expiry: its own row
    linha(n, 3, "GASTO", QDate(2029, 1, 31));
    linha(n, 1, " ", QDate(2029, 1, 31));   // blank batch: never listed
    // Takes out the 3 that came in, leaving a balance of 0. With its 2029 expiry the batch would
    // head the list if it were still counted.
    saida(QDate::currentDate(), 3, "GASTO", QDate(2029, 1, 31));
    executa(a.dbs.zelva(), "INSERT INTO ESTOQUE (ESTOQUE, A_NOME) VALUES (3, 'OUTRO')");
    // Written directly because the line must move stock 3. Its 2028 expiry would put it first if
    // other stocks were included.
    executa(a.dbs.zelva(), QString("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, VALIDADE, MOVSTOK) "
                    "VALUES (0, %1, %2, 9, 1, 'OUTROESTOQUE', DATE '2028-01-01', '3')")
                .arg(n)
                .arg(produto));
    TSelecionaLoteValidade s(a.sgbd->TransZelva());
    s.Produto = produto;
    s.abre();
    QStringList linhas;
    for (s.LoteValidade.first(); !s.LoteValidade.eof(); s.LoteValidade.next())
        linhas << QString("%1 %2 %3")
                      .arg(s.LoteValidade.fieldByName("LOTE").asString().trimmed(),
                           s.LoteValidade.fieldByName("VALIDADE").asDate().toString("yyyy-MM-dd"))
                      .arg(s.LoteValidade.fieldByName("QTDE").asInteger());
    // C of 2030 adds up to 4 + 2 = 6, and equal expiries are ordered by batch.
    EXPECT_EQ(linhas, (QStringList{"C 2030-03-31 6", "A 2031-06-30 5", "B 2031-06-30 5", "C 2032-01-31 3"}));
    // The loop left the cursor past the end; escolha() takes the current row, so it must go back
    // first.
    s.LoteValidade.first();
    QString lote;
    QDate validade;
    ASSERT_TRUE(s.escolha(lote, validade));
    EXPECT_EQ(lote, "C");
    EXPECT_EQ(validade, QDate(2030, 3, 31));

    // The product is read by abre(), so a new one takes effect only after opening again.
    s.Produto = produto + 1000;
    s.abre();
    EXPECT_FALSE(s.escolha(lote, validade)) << "a product without batches gives an empty list";
}

} // namespace

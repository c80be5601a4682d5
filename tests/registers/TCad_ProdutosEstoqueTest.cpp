// Per-stock rows of the product register and the stock recalculation from the ledger.

#include "ProdutosAmbiente.h"

#include "base/SilentAbort.h"
#include "estoque/RecalculoEstoque.h"

namespace {

// Covers the PRODSTOK rows of a product and their recalculation from the ledger tables. Entries
// and issues are written with entrada and saida, some tests then falsify the stored totals, and
// BitBtn1Click has to bring them back; linha reads the row for comparison. The screen recalculates
// the stock in a.ctx.EstoqueAtual, set before the register is opened, for the product opened by
// AbreProduto. The static functions are also called directly, on a Transaction that the test
// commits before it reads the rows.
class TCad_ProdutosEstoqueTest : public ProdutosAmbiente {
protected:
    void entrada(qint64 produto, int estoque, const QString &quantidade) { entradaDe(produto, estoque, quantidade); }
    // Writes the header in SAIDA1 and then its item in SAIDA2. The item finds its header through
    // MAX(CODSAIDA), so the two inserts have to follow each other with no other header in between.
    void saida(qint64 produto, int estoque, const QString &quantidade)
    {
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, STOK, "
                                        "TIPOSAIDA) VALUES (0, 4, '2024-04-01', '1899-12-30 11:00:00', 1, 1, 0, '%1', '1')")
                             .arg(estoque));
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, FATOR, MOVSTOK, "
                                        "CODIGO, USER1) VALUES (0, (SELECT MAX(CODSAIDA) FROM SAIDA1), %1, %2, 1, 1, '%3', 1, 1)")
                             .arg(produto)
                             .arg(quantidade)
                             .arg(estoque));
    }
    // Joins the amounts and ATIVO with bars, as text, so that all four decimals are compared. A
    // missing row gives an empty string; so does a row with a null in one of the columns, since ||
    // with a null operand is null in SQL.
    QString linha(qint64 produto, int estoque)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT CAST(SALDOANTERIOR AS VARCHAR(20)) || '|' || CAST(PSALDOANT AS VARCHAR(20)) || '|' "
                                          "|| CAST(ENTRADA AS VARCHAR(20)) || '|' || CAST(SAIDA AS VARCHAR(20)) || '|' || "
                                          "CAST(DEVOLUCAO AS VARCHAR(20)) || '|' || ATIVO FROM PRODSTOK "
                                          "WHERE PRODUTO = %1 AND STOK = %2")
                               .arg(produto)
                               .arg(estoque))
            .toString();
    }
};

TEST(ArredondamentoDoRecalculo, QuantitiesRoundHalfAwayFromZeroToTheStocksDecimals)
{
    struct Caso {
        const char *quantidade;
        const char *casas;
        const char *esperado;
    };
    // Halves go away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3. The quantity is
    // parsed as a Decimal, so 1.005 is a true half and reaches 1.01. A blank or non-numeric casas
    // leaves the quantity as it is, all four decimals included.
    for (const Caso &c : {Caso{"1.005", "2", "1.01"}, Caso{"2.004", "2", "2"}, Caso{"2.5", "0", "3"},
                          Caso{"-2.5", "0", "-3"}, Caso{"0.125", "2", "0.13"}, Caso{"1.2345", "", "1.2345"},
                          Caso{"1.2345", "X", "1.2345"}, Caso{"1.05", "1", "1.1"}}) {
        SCOPED_TRACE(c.quantidade);
        EXPECT_EQ(RecalculoEstoque::ArredondaQuantidade(*Decimal::parse(QString::fromLatin1(c.quantidade)), c.casas).toString(),
                  c.esperado);
    }
}

TEST(FormatoDoSaldo, ByTheStocksDecimalPlaces)
{
    struct Caso {
        const char *casas;
        const char *valor;
        const char *esperado;
    };
    // The number of places is an upper limit, not a fixed width: 12 with two places stays 12. With
    // no places 1234.5 is shown as 1.234, so the display does not take a half upwards the way
    // ArredondaQuantidade does.
    for (const Caso &c : {Caso{"3", "1234.5", "1.234,5"}, Caso{"0", "1234.5", "1.234"}, Caso{"2", "12", "12"},
                          Caso{"", "0.1234", "0,1234"}, Caso{"9", "7.1", "7,1"}}) {
        SCOPED_TRACE(c.casas);
        const QString formato = TCad_Produtos::FormatoDecimais(c.casas);
        EXPECT_EQ(Field::formatValue(QVariant::fromValue(*Decimal::parse(QString::fromLatin1(c.valor))), FieldType::Numeric,
                                     formato),
                  QString::fromUtf8(c.esperado))
            << formato.toStdString();
    }
}

TEST_F(TCad_ProdutosEstoqueTest, RecalculationKeepsTheOpeningBalanceAndMatchesTheLedger)
{
    executa(a.dbs.zelva(), "UPDATE ESTOQUE SET CASADECIMAL = '2', SALDONEGATIVO = 'S' WHERE ESTOQUE = 2");
    executa(a.dbs.zelva(), "UPDATE ESTOQUE SET ATIVO = 'N' WHERE ESTOQUE = 3");
    const qint64 n = criaProduto("AMOXICILINA 500 MG");
    // At the two decimals of stock 2 these entries become 1.01 and 2.00, so ENTRADA must come to
    // 3.01.
    entrada(n, 2, "1.005");
    entrada(n, 2, "2.004");
    saida(n, 2, "0.5");
    // Someone typed an opening balance and cost; the totals went wrong meanwhile.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET SALDOANTERIOR = 50, PSALDOANT = 7, ENTRADA = 999, ULTPRECO = 4 "
                                    "WHERE PRODUTO = %1 AND STOK = 2")
                         .arg(n));
    a.ctx.EstoqueAtual = QStringLiteral("2");
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(n));
    t.BitBtn1Click();

    // ENTRADA and SAIDA are replaced, while the typed values stay: 50, 7 and, in the next check,
    // the ULTPRECO of 4.
    EXPECT_EQ(linha(n, 2), "50.0000|7.0000|3.0100|0.5000|0.0000|S");
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(ULTPRECO AS DOUBLE PRECISION) FROM PRODSTOK WHERE PRODUTO = %1 AND STOK = 2").arg(n)).toDouble(), 4.0);
    // The ledger is summed again on a transaction opened after the recalculation, so the stored
    // totals are compared with the movements and not just with fixed figures.
    Transaction tr(a.dbs.zelva());
    const RecalculoEstoque::Totais soma =
        RecalculoEstoque::SomaCardex(tr, n, 2, RecalculoEstoque::InicioRecalculo(), RecalculoEstoque::FimRecalculo());
    tr.commit();
    EXPECT_EQ(soma.entradas.toString(), "3.01");
    EXPECT_EQ(soma.saidas.toString(), "0.5");
    // 50 opening + 3.01 in - 0.5 out = 52.51; the PSALDOANT of 7 takes no part in the balance.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(SALDO AS DOUBLE PRECISION) FROM PRODSTOK WHERE PRODUTO = %1 AND STOK = 2").arg(n)).toDouble(), 52.51);

    // Zeroed active rows in the other active stocks; none in the inactive one.
    EXPECT_EQ(linha(n, 1), "0.0000|0.0000|0.0000|0.0000|0.0000|S");
    EXPECT_EQ(linha(n, 3), "");
    // The grid shows the rows of the product by stock, with the computed balance.
    ASSERT_TRUE(t.ProdStok.active());
    ASSERT_TRUE(t.ProdStok.locate("STOK", 2));
    EXPECT_EQ(t.ProdStok.fieldByName("XSALDO").asString(), "52,51");
    EXPECT_EQ(t.ProdStok.fieldByName("A_NOME").asString(), QStringLiteral("FARMÁCIA CENTRAL"));
}

TEST_F(TCad_ProdutosEstoqueTest, TotalsAlreadyRightAreNotWrittenAndAMissingRowIsNotCreated)
{
    const qint64 n = criaProduto("OMEPRAZOL 20 MG");
    entrada(n, 1, "10");
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET USER2 = 77 WHERE PRODUTO = %1 AND STOK = 1").arg(n));
    Transaction tr(a.dbs.zelva());
    // The result tells whether a row was written: false when the totals already agree, and false
    // when there is no row and the last argument forbids creating one.
    EXPECT_FALSE(RecalculoEstoque::RecalculaProdStok(tr, n, 1, false));
    EXPECT_FALSE(RecalculoEstoque::RecalculaProdStok(tr, n, 2, false)) << "no row in stock 2";
    tr.commit();
    EXPECT_EQ(linha(n, 2), "");
    Transaction tr2(a.dbs.zelva());
    EXPECT_TRUE(RecalculoEstoque::RecalculaProdStok(tr2, n, 2, true)) << "the entry screen's variant creates the row";
    // The delete runs through executa while tr2 is still open, and the call after it must find the
    // row gone. It makes a new one from the ledger, which is why the 10 units reappear in ENTRADA.
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM PRODSTOK WHERE PRODUTO = %1 AND STOK = 1").arg(n));
    EXPECT_TRUE(RecalculoEstoque::RecalculaProdStok(tr2, n, 1, true));
    tr2.commit();
    EXPECT_EQ(linha(n, 1), "0.0000|0.0000|10.0000|0.0000|0.0000|S");
    EXPECT_EQ(linha(n, 2), "0.0000|0.0000|0.0000|0.0000|0.0000|S");
}

TEST_F(TCad_ProdutosEstoqueTest, ZeroedRowsWriteZeroForAMissingReorderPoint)
{
    const qint64 n = criaProduto("CAPTOPRIL 25 MG");
    Transaction tr(a.dbs.zelva());
    // Returns the stocks for which a row was made. The null QVariant stands for a product without
    // reorder point and is stored as 0, not as null.
    const QList<int> criados = TCad_Produtos::CriaLinhasZeradas(tr, n, QStringLiteral("1"), QVariant());
    tr.commit();
    EXPECT_EQ(criados, (QList<int>{1, 2, 3}));
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PRODSTOK WHERE PRODUTO = %1 AND RESUPRIMENTO = 0").arg(n)).toInt(), 3);
    Transaction tr2(a.dbs.zelva());
    EXPECT_TRUE(TCad_Produtos::CriaLinhasZeradas(tr2, n, QStringLiteral("1"), 5).isEmpty()) << "rows already there";
    tr2.commit();
}

TEST_F(TCad_ProdutosEstoqueTest, RecalculationFindsTheRunningStockByKeyWhenStocksAreNotOneToN)
{
    // The next generator value is 20, and the insert below passes 0 for ESTOQUE and gets that
    // number. The stocks are then 1, 2, 3 and 20, so the last one has key 20 but position 3,
    // counted from zero.
    executa(a.dbs.zelva(), "SET GENERATOR GEN_ESTOQUE TO 19");
    executa(a.dbs.zelva(), "INSERT INTO ESTOQUE (ESTOQUE, A_NOME, ATIVO, SALDONEGATIVO, CASADECIMAL) VALUES (0, 'FARMÁCIA PS', 'S', 'S', '0')");
    const qint64 n = criaProduto("HEPARINA 5000 UI");
    entrada(n, 20, "8");
    entrada(n, 1, "3");
    // Both rows are made wrong, so that the one of stock 1 can show it was left alone: it stays at
    // 1 although its ledger holds 3.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET ENTRADA = 1 WHERE PRODUTO = %1").arg(n));
    a.ctx.EstoqueAtual = QStringLiteral("20");
    TCad_Produtos &t = abre();
    EXPECT_EQ(t.PosicaoDoEstoque(20), 3);
    ASSERT_TRUE(t.AbreProduto(n));
    t.BitBtn1Click();
    EXPECT_EQ(linha(n, 20), "0.0000|0.0000|8.0000|0.0000|0.0000|S");
    EXPECT_EQ(linha(n, 1), "0.0000|0.0000|1.0000|0.0000|0.0000|S") << "only the running stock is recalculated";
}

TEST_F(TCad_ProdutosEstoqueTest, GridRowsCheckTheStockCodeAndTheEditRights)
{
    const qint64 n = criaProduto("DEXAMETASONA 4 MG");
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, SALDOANTERIOR) VALUES (0, %1, 1, 0)").arg(n));
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(n));
    t.ProdStok.append();
    EXPECT_EQ(t.ProdStok.fieldByName("PRODUTO").asLargeInt(), n);
    EXPECT_EQ(t.ProdStok.fieldByName("ATIVO").asString(), "S");
    EXPECT_THROW(t.ProdStok.fieldByName("STOK").setValue(99), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Estoque não cadastrado"));
    EXPECT_EQ(a.prompter.shown.back().kind, Prompter::Kind::Warning);
    // The product already has a row in stock 1. A refused code leaves the appended row open: the
    // next values are tried on it, until stock 2 is taken.
    EXPECT_THROW(t.ProdStok.fieldByName("STOK").setValue(1), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Já Existe definição de Estoque para o Produto"));
    EXPECT_EQ(a.prompter.shown.back().kind, Prompter::Kind::Error);
    t.ProdStok.fieldByName("STOK").setValue(2);
    EXPECT_EQ(t.ProdStok.fieldByName("A_NOME").asString(), QStringLiteral("FARMÁCIA CENTRAL"));
    t.ProdStok.fieldByName("PSALDOANT").setValue(0);
    t.ProdStok.post();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PRODSTOK WHERE PRODUTO = %1").arg(n)).toInt(), 2);

    // Another user needs the per-user parameters for three columns; user 1 never does.
    struct Caso {
        const char *coluna;
        const char *mensagem;
    };
    a.ctx.UsuarioEmUso = QStringLiteral("2");
    for (const Caso &c : {Caso{"ATIVO", "Não é permitido editar Campo Ativo do registro"},
                          Caso{"SALDOANTERIOR", "Não é permitido editar Saldo Anterior do registro"},
                          Caso{"MAXSALDO", "Não é permitido editar Saldo Maximo do registro"}}) {
        SCOPED_TRACE(c.coluna);
        // edit() judges the right by the column named here, so it has to be set before the call. A
        // refusal must leave the dataset in Browse, with no open edit to cancel.
        t.ColunaProdStok = QString::fromLatin1(c.coluna);
        EXPECT_THROW(t.ProdStok.edit(), SilentAbort);
        EXPECT_EQ(a.prompter.texts().last(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(t.ProdStok.state(), Dataset::State::Browse);
    }
    t.ColunaProdStok = QStringLiteral("LOCALREAL");
    EXPECT_NO_THROW(t.ProdStok.edit());
    t.ProdStok.cancel();
    a.ctx.UsuarioEmUso = QStringLiteral("1");
    t.ColunaProdStok = QStringLiteral("ATIVO");
    EXPECT_NO_THROW(t.ProdStok.edit());
    t.ProdStok.cancel();
}

TEST_F(TCad_ProdutosEstoqueTest, SavingAProductRecalculatesItAndCreatesItsRows)
{
    TCad_Produtos &t = abre();
    const qint64 n = incluiProduto(t, "TRAMADOL 50 MG");
    // Saving through the register creates the rows by itself, one for each of the three stocks;
    // criaProduto alone leaves a product without them.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PRODSTOK WHERE PRODUTO = %1").arg(n)).toInt(), 3);
    EXPECT_EQ(t.ProdStok.recordCount(), 3);
}

} // namespace

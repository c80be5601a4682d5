// The stock recalculation of many products in one call against the one-product recalculation.

#include "ProdutosAmbiente.h"

#include "estoque/RecalculoEstoque.h"

#include <QMap>

namespace {

// Builds a small ledger with known figures, spoils the totals stored in PRODSTOK, and checks what
// the recalculation writes back. The scenarios share one order: movimenta creates products and
// movements, estraga overwrites the totals, a recalculation runs and commits, and linhas reads the
// rows as text for comparison. Spoiling has to come after the movements, because posting them
// makes triggers update the same rows. Between them the scenarios cover the one-product and list
// calls agreeing, a row that refuses its update, and a row held by another transaction.
class RecalculoEstoqueTest : public ProdutosAmbiente {
protected:
    void SetUp() override
    {
        // The base creates the databases and logs in, so it has to run before the updates of
        // ESTOQUE below.
        ProdutosAmbiente::SetUp();
        // Stock 1 keeps the quantities as stored, stock 2 rounds each line to one place.
        executa(a.dbs.zelva(), "UPDATE ESTOQUE SET CASADECIMAL = NULL, SALDONEGATIVO = 'S' WHERE ESTOQUE = 1");
        executa(a.dbs.zelva(), "UPDATE ESTOQUE SET CASADECIMAL = '1', SALDONEGATIVO = 'S' WHERE ESTOQUE = 2");
    }

    // Writes a header and one line, each by its own statement. The line finds its header as the
    // highest ENTRA1 number, so no other entry may be written in between. Without a lot both LOTE
    // and VALIDADE are NULL; with one, the validity is a fixed date. Quantities are pasted as
    // text, so "3.3333" reaches the database as exactly that.
    void entrada(qint64 produto, int estoque, const QString &quantidade, int fator, const QString &dia,
                 const QString &lote = {})
    {
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, HORA, DATAENTR, STOK, CCUSTO, "
                                        "TIPOENTRADA, CODIGO, A_CODIGO1) VALUES (0, '1', 1, '%1', '1899-12-30 10:00:00', '%1', "
                                        "'%2', 1, '1', 1, 1)")
                             .arg(dia)
                             .arg(estoque));
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, MOVSTOK, "
                                        "USER1, LOTE, VALIDADE) VALUES (0, (SELECT MAX(NUMERO) FROM ENTRA1), %1, %2, %3, 1, "
                                        "'%4', 1, %5, %6)")
                             .arg(produto)
                             .arg(quantidade)
                             .arg(fator)
                             .arg(estoque)
                             .arg(lote.isEmpty() ? QStringLiteral("NULL") : u'\'' + lote + u'\'',
                                  lote.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'2030-01-01'")));
    }
    // An exit of several products on one document.
    void saida(int estoque, const QString &dia, const QList<QPair<qint64, QString>> &linhas)
    {
        // One header serves all the lines that follow: each line looks up the highest CODSAIDA,
        // which is still this document's because SAIDA2 inserts come next and nothing else adds a
        // header.
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, STOK, "
                                        "TIPOSAIDA) VALUES (0, 4, '%1', '1899-12-30 11:00:00', 1, 1, 0, '%2', '1')")
                             .arg(dia)
                             .arg(estoque));
        for (const auto &l : linhas)
            executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, FATOR, "
                                            "MOVSTOK, CODIGO, USER1) VALUES (0, (SELECT MAX(CODSAIDA) FROM SAIDA1), %1, %2, 1, "
                                            "1, '%3', 1, 1)")
                                 .arg(l.first)
                                 .arg(l.second)
                                 .arg(estoque));
    }
    // Same header-then-line pattern as entrada, with the factor fixed at 1 and the date used for
    // both DATA and DATA1.
    void devolucao(qint64 produto, int estoque, const QString &quantidade, const QString &dia)
    {
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1, DATA1, TIPODEV) "
                                        "VALUES (0, 4, '%1', '1899-12-30 12:00:00', '%2', 1, 1, '%1', '1')")
                             .arg(dia)
                             .arg(estoque));
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, MOVSTOK, FATOR) "
                                        "VALUES (0, (SELECT MAX(NUMERO) FROM DEV1), %1, %2, '%3', 1)")
                             .arg(produto)
                             .arg(quantidade)
                             .arg(estoque));
    }
    // Totals the triggers kept go wrong, as the recalculation exists to mend.
    void estraga(const QString &produtos)
    {
        // The opening balance of 5 is a marker: the expected rows still begin with 5.0000 after
        // recalculating, so a recalculation that touched SALDOANTERIOR would be noticed. The other
        // three values match no real total of the test products.
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET SALDOANTERIOR = 5, ENTRADA = 999, SAIDA = 888, DEVOLUCAO = 777 "
                                        "WHERE PRODUTO IN (%1)")
                             .arg(produtos));
    }
    // Every PRODSTOK row of the products, as text, by product and stock.
    QMap<QString, QString> linhas(const QString &produtos)
    {
        // A separate transaction sees only what others have committed, so a test has to commit its
        // recalculation before calling this.
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        // The casts keep the column's scale, giving text such as "5.0000|2.9000|0.1000|0.1000". A
        // NULL in any of the four columns would make the whole text NULL and so fail the
        // comparison.
        q.setSql(QStringLiteral("SELECT PRODUTO, STOK, CAST(SALDOANTERIOR AS VARCHAR(20)) || '|' || CAST(ENTRADA AS VARCHAR(20)) "
                                "|| '|' || CAST(SAIDA AS VARCHAR(20)) || '|' || CAST(DEVOLUCAO AS VARCHAR(20)) FROM PRODSTOK "
                                "WHERE PRODUTO IN (%1)")
                     .arg(produtos));
        // Keys have the form product/stock, for instance "12/2" for product 12 in stock 2. A row
        // that does not exist is simply missing from the map, which lets a test tell it from a row
        // of zeros.
        QMap<QString, QString> r;
        for (q.open(); !q.eof(); q.next())
            r.insert(q.value(0).toString() + u'/' + q.value(1).toString(), q.value(2).toString());
        tr.commit();
        return r;
    }

    qint64 p1 = 0, p2 = 0, p3 = 0, p4 = 0;

    // Four products: two with entries (a pack factor, a lot, halves to round), exits on shared
    // documents (one negative) and returns in both stocks; movements before and after the
    // period; one product with no movement in stock 2 and no row in stock 1; one left out of
    // every list.
    void movimenta()
    {
        p1 = criaProduto("DIPIRONA 500 MG");
        p2 = criaProduto("SORO FISIOLOGICO 500 ML");
        p3 = criaProduto("GAZE ESTERIL");
        p4 = criaProduto("ALGODAO 500 G");
        // One year ahead of the clock instead of a fixed year, so that the entry of 7 below is
        // still in the future whenever the test runs.
        const QString proximoAno = QString::number(QDate::currentDate().year() + 1) + QStringLiteral("-02-01");
        // The factor multiplies the quantity: 1.25 x 2 = 2.5 units.
        entrada(p1, 2, "1.25", 2, "2024-03-01");
        // A factor of 0 counts as 1. This line adds 0.35, rounded to 0.4, to the expected 2.9;
        // multiplying by zero would leave 2.5.
        entrada(p1, 2, "0.35", 0, "2024-03-02", "L7");
        entrada(p1, 1, "3.3333", 1, "2024-03-01", "L7");
        // Dated before the period's start in 1999, so these 10 units must not appear in the
        // recalculated entries.
        entrada(p2, 2, "10", 1, "1998-06-01");
        entrada(p2, 2, "4.05", 1, "2024-05-01");
        entrada(p2, 2, "7", 1, proximoAno);
        entrada(p4, 2, "3", 1, "2024-03-01");
        saida(2, "2024-04-01", {{p1, "0.25"}, {p2, "1.45"}, {p4, "1"}});
        // The negative half tells the rounding rules apart. Away from zero, -0.15 becomes -0.2 and
        // the exits are 0.3 - 0.2 = 0.1; rounding halves upwards would give -0.1 and a total of
        // 0.2.
        saida(2, "2024-04-02", {{p1, "-0.15"}, {p2, "0.04"}});
        saida(1, "2024-04-03", {{p1, "1.1111"}});
        devolucao(p1, 2, "0.05", "2024-04-10");
        // Goes to stock 1 on purpose: the stock 2 row of this product is expected to show no
        // returns, so mixing up the stocks would show.
        devolucao(p2, 1, "2.5", "2024-04-11");
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDOANTERIOR, ENTRADA, SAIDA, "
                                        "DEVOLUCAO) VALUES (0, %1, 2, 'S', 0, 0, 0, 0)")
                             .arg(p3));
        // Guarantees that the row is absent whatever creating the product did. The list call for
        // stock 1 is then expected to write two rows, not three.
        executa(a.dbs.zelva(), QStringLiteral("DELETE FROM PRODSTOK WHERE PRODUTO = %1 AND STOK = 1").arg(p3));
    }
    QString listados() const { return QStringLiteral("%1, %2, %3").arg(p1).arg(p2).arg(p3); }
    // Used for spoiling and for reading, while the recalculations get listados; the fourth product
    // thus shows whether a call strays beyond its list.
    QString todos() const { return listados() + QStringLiteral(", %1").arg(p4); }
};

// Works in three stages: the procedure's totals against SomaCardex product by product, then the
// stored rows from both ways of recalculating, then fixed figures. The last stage is needed
// because two methods sharing one mistake would still agree with each other.
TEST_F(RecalculoEstoqueTest, ManyProductsInOneCallGiveTheLedgerTotalsEachGivesAlone)
{
    movimenta();
    Transaction tr(a.dbs.zelva());
    for (int estoque : {1, 2}) {
        SCOPED_TRACE(estoque);
        // The procedure takes no product parameter; it works on the products put in this table,
        // here within the same transaction.
        Query lista(tr);
        lista.setSql(QStringLiteral("INSERT INTO RECALCULO_PRODUTOS (PRODUTO) SELECT NUMERO FROM PRODUTOS WHERE NUMERO IN (%1)")
                         .arg(listados()));
        lista.exec();
        Query q(tr);
        q.setSql(QStringLiteral("SELECT PRODUTO, ENTRADA, SAIDA, DEVOLUCAO FROM CARDEX_CALC_TOTAIS(:S, '01/01/1999', :FIM, :CASAS)"));
        q.setParam(QStringLiteral("S"), estoque);
        q.setParam(QStringLiteral("FIM"), RecalculoEstoque::FimRecalculo().toString(QStringLiteral("dd/MM/yyyy")));
        // Mirrors the stock settings made in SetUp: one decimal place for stock 2 and NULL,
        // meaning no rounding, for stock 1.
        q.setParam(QStringLiteral("CASAS"), estoque == 2 ? QVariant(1) : QVariant());
        // The comparisons sit inside the loop and would all pass if the procedure returned
        // nothing, so the rows are counted as well.
        int vistos = 0;
        for (q.open(); !q.eof(); q.next(), ++vistos) {
            const qint64 p = q.value(0).toLongLong();
            SCOPED_TRACE(p);
            const RecalculoEstoque::Totais t = RecalculoEstoque::SomaCardex(tr, p, estoque, RecalculoEstoque::InicioRecalculo(),
                                                                            RecalculoEstoque::FimRecalculo());
            // Compared as exact decimal text, which leaves no room for floating-point tolerance.
            EXPECT_EQ(q.field(1).asDecimal().toString(), t.entradas.toString());
            EXPECT_EQ(q.field(2).asDecimal().toString(), t.saidas.toString());
            EXPECT_EQ(q.field(3).asDecimal().toString(), t.devolucoes.toString());
        }
        EXPECT_EQ(vistos, 3) << "every listed product, with or without movements, and no other";
        // The next turn inserts the same three products again, so the list has to be emptied
        // first.
        lista.setSql(QStringLiteral("DELETE FROM RECALCULO_PRODUTOS"));
        lista.exec();
    }
    tr.commit();

    // The same PRODSTOK rows either way, from the same wrong totals.
    estraga(todos());
    Transaction um(a.dbs.zelva());
    for (int estoque : {1, 2})
        for (qint64 p : {p1, p2, p3})
            RecalculoEstoque::RecalculaProdStok(um, p, estoque, false);
    um.commit();
    const QMap<QString, QString> cadaUm = linhas(todos());

    // Spoiled a second time; otherwise the list call would start from totals already right and
    // could pass without writing anything.
    estraga(todos());
    Transaction lote(a.dbs.zelva());
    const QString selecao = QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE NUMERO IN (%1)").arg(listados());
    // The result counts the rows written, not the products selected.
    EXPECT_EQ(RecalculoEstoque::RecalculaProdStokLista(lote, 1, selecao), 2) << "no row of the third product in stock 1";
    EXPECT_EQ(RecalculoEstoque::RecalculaProdStokLista(lote, 2, selecao), 3);
    lote.commit();
    // Comparing whole maps also catches a row that only one of the two ways created or lost.
    EXPECT_EQ(linhas(todos()), cadaUm);

    // Stock 2 rounds each line to one place, halves away from zero: 2.5 + 0.4 in, 0.3 - 0.2 out.
    EXPECT_EQ(cadaUm.value(QStringLiteral("%1/2").arg(p1)), "5.0000|2.9000|0.1000|0.1000");
    // Stock 1 keeps the lines as stored; what lies outside the period counts for nothing.
    EXPECT_EQ(cadaUm.value(QStringLiteral("%1/1").arg(p1)), "5.0000|3.3333|1.1111|0.0000");
    // In: 4.05 rounds to 4.1, without the 10 of 1998 and the 7 of next year. Out: 1.45 rounds to
    // 1.5 and 0.04 to 0.
    EXPECT_EQ(cadaUm.value(QStringLiteral("%1/2").arg(p2)), "5.0000|4.1000|1.5000|0.0000");
    EXPECT_EQ(cadaUm.value(QStringLiteral("%1/2").arg(p3)), "5.0000|0.0000|0.0000|0.0000");
    EXPECT_FALSE(cadaUm.contains(QStringLiteral("%1/1").arg(p3))) << "a missing row is not created";
    EXPECT_EQ(cadaUm.value(QStringLiteral("%1/2").arg(p4)), "5.0000|999.0000|888.0000|777.0000")
        << "a product not listed is left alone";
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM RECALCULO_PRODUTOS").toInt(), 0);
}

TEST_F(RecalculoEstoqueTest, ARowThatCannotBeWrittenKeepsItsFiguresAndTheOthersAreWritten)
{
    movimenta();
    estraga(todos());
    executa(a.dbs.zelva(), QStringLiteral("CREATE EXCEPTION E_TESTE_TRAVADO 'travado'"));
    // Created only after movimenta and estraga, whose own updates of this product's rows it would
    // have stopped. The exception it names has to exist first.
    executa(a.dbs.zelva(), QStringLiteral("CREATE TRIGGER TESTE_TRAVA FOR PRODSTOK ACTIVE BEFORE UPDATE POSITION 99 AS "
                                    "BEGIN IF (NEW.PRODUTO = %1) THEN EXCEPTION E_TESTE_TRAVADO; END")
                         .arg(p2));
    Transaction tr(a.dbs.zelva());
    EXPECT_EQ(RecalculoEstoque::RecalculaProdStokLista(tr, 2, QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE NUMERO IN (%1)")
                                                                  .arg(listados())),
              2);
    tr.commit();
    const QMap<QString, QString> r = linhas(todos());
    EXPECT_EQ(r.value(QStringLiteral("%1/2").arg(p1)), "5.0000|2.9000|0.1000|0.1000");
    // The spoiled figures survive whole: the failed update neither changed part of the row nor
    // undid the rows written for the other two products.
    EXPECT_EQ(r.value(QStringLiteral("%1/2").arg(p2)), "5.0000|999.0000|888.0000|777.0000");
    EXPECT_EQ(r.value(QStringLiteral("%1/2").arg(p3)), "5.0000|0.0000|0.0000|0.0000");
}

// Another workstation's posting under way holds the product's row. A recalculation must not
// read the ledger without that line and then write its totals over the row once the posting
// commits: it leaves the row to the posting and recalculates the others; afterwards the row
// holds the posting's line, and a recalculation then finds it in the ledger.
TEST_F(RecalculoEstoqueTest, ARowAPostingHoldsIsLeftToThePostingAndTheOthersAreRecalculated)
{
    movimenta();
    estraga(todos());
    // The header is committed on its own, so that only the line inserted next is pending.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, "
                                          "STOK, TIPOSAIDA) VALUES (0, 4, '2024-06-01', '1899-12-30 11:00:00', 1, 1, 0, '2', '1')"));
    Transaction lancamento(a.dbs.zelva());
    Query linha(lancamento); // not committed: the posting is under way
    linha.setSql(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, FATOR, MOVSTOK, CODIGO, "
                                "USER1) VALUES (0, (SELECT MAX(CODSAIDA) FROM SAIDA1), %1, 2, 1, 1, '2', 1, 1)")
                     .arg(p2));
    linha.exec();

    Transaction tr(a.dbs.zelva());
    // The call has to give up instead of waiting: the commit that frees the row comes later in
    // this same thread, so an endless wait would hang the test.
    EXPECT_FALSE(RecalculoEstoque::RecalculaProdStok(tr, p2, 2, false));
    EXPECT_EQ(RecalculoEstoque::RecalculaProdStokLista(tr, 2, QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE NUMERO IN (%1)")
                                                                  .arg(listados())),
              2);
    tr.commit();
    lancamento.commit();
    QMap<QString, QString> r = linhas(todos());
    EXPECT_EQ(r.value(QStringLiteral("%1/2").arg(p1)), "5.0000|2.9000|0.1000|0.1000");
    // The posting's trigger added its 2 units to the spoiled exits, 888 + 2 = 890. The other
    // spoiled figures show that the recalculation did not write here.
    EXPECT_EQ(r.value(QStringLiteral("%1/2").arg(p2)), "5.0000|999.0000|890.0000|777.0000");

    Transaction depois(a.dbs.zelva());
    EXPECT_TRUE(RecalculoEstoque::RecalculaProdStok(depois, p2, 2, false));
    depois.commit();
    r = linhas(todos());
    // With the posting committed, the exits are 1.5 + 2 = 3.5, and the spoiled entries and returns
    // are replaced by the ledger's 4.1 and 0.
    EXPECT_EQ(r.value(QStringLiteral("%1/2").arg(p2)), "5.0000|4.1000|3.5000|0.0000");
}

} // namespace

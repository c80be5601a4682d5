/*
 * Gives tests a product whose stock movements they write themselves, straight into the database
 * and not through the register's windows. SetUp adds the two stocks; then a test calls the
 * movement helpers, each of which inserts a header row and one product line tied to it by the key
 * the database returned. After that the test opens the movement page and reads a dataset column as
 * a list of strings to compare. Lines written before the page is entered are there for its first
 * load.
 */
#pragma once

// The product register over the demo databases with movement lines of the test's own: entries,
// exits and returns written as another workstation writes them, in stocks 5 and 9 that the
// fixture adds (keys that are not their positions in the stock boxes).

#include "ProdutosAmbiente.h"

// Days are passed as SQL date text such as '2025-01-15', and text arguments go into the statements
// as they stand, so they must already be valid inside the quotes.
class MovimentosAmbiente : public ProdutosAmbiente {
protected:
    void SetUp() override
    {
        ProdutosAmbiente::SetUp();
        // Stocks whose keys are not their positions in the boxes.
        // The stock trigger always draws the key from its generator: the key is set afterwards,
        // from keys drawn clear of the ones wanted.
        executa(a.dbs.zelva(), QStringLiteral("ALTER SEQUENCE GEN_ESTOQUE RESTART WITH 100"));
        for (const auto &[estoque, nome] : {std::pair{5, "DEPÓSITO CINCO"}, std::pair{9, "DEPÓSITO NOVE"}}) {
            // The 0 given as key is replaced by the trigger, so RETURNING is what tells which row
            // was just made; the update below then moves exactly that row to 5 or 9.
            const int dado = le(a.dbs.zelva(), QStringLiteral("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO, ATIVO) "
                                                        "VALUES (0, '%1', 'S', 'S') RETURNING ESTOQUE")
                                             .arg(QString::fromUtf8(nome)))
                                  .toInt();
            executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET ESTOQUE = %1 WHERE ESTOQUE = %2").arg(estoque).arg(dado));
        }
    }

    // An entry line into `estoque` of entry type `tipo` and cost centre `custo` on the day.
    qint64 entrada(qint64 produto, int estoque, const QString &dia, const QString &tipo, int custo, int quantidade,
                   const QString &extra = QString(), const QString &lote = QStringLiteral("L1"))
    {
        // The header's NUMERO comes back from the insert and becomes ENTRADA in the line, while
        // the line's own NUMERO is the product.
        const qint64 numero = le(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, HORA, STOK, CCUSTO, "
                                                         "TIPOENTRADA, CODIGO, A_CODIGO1) VALUES (0, '55', 1, '%1', "
                                                         "'1899-12-30 10:00:00', '%2', %3, '%4', 1, 1) RETURNING NUMERO")
                                                  .arg(dia)
                                                  .arg(estoque)
                                                  .arg(custo)
                                                  .arg(tipo))
                                     .toLongLong();
        // `extra` is either empty or exactly two SQL values, for DESCONTO and IPI: "5, 10" adds
        // both columns at %6 and ",5, 10" at %7. Empty leaves both markers blank, so the columns
        // are not named at all. The stock is written again here, in MOVSTOK, and must match the
        // header's STOK. Returns the line's SEQUENCIA.
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, MOVSTOK, "
                                          "LOTE, VALIDADE, USER1%6) VALUES (0, %1, %2, %3, 2, 10, '%4', '%5', '2027-03-31', 1%7) "
                                          "RETURNING SEQUENCIA")
                               .arg(numero)
                               .arg(produto)
                               .arg(quantidade)
                               .arg(estoque)
                               .arg(lote, extra.isEmpty() ? QString() : QStringLiteral(", DESCONTO, IPI"),
                                    extra.isEmpty() ? QString() : u',' + extra))
            .toLongLong();
    }
    // An exit line; returns its SEQUENCIA.
    qint64 saida(qint64 produto, int estoque, const QString &dia, const QString &tipo, int custo, int quantidade,
                 const QString &conta = QStringLiteral("NULL"), const QString &impresso = QStringLiteral("N"))
    {
        // `conta` stands unquoted so that its default becomes a real SQL NULL; `dia` fills both
        // DATA and HORA through the repeated %2.
        const qint64 cod = le(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, "
                                                      "TIPOSAIDA, CODIGOINT, IMPRESSO) VALUES (0, %1, '%2', '%2', 1, 1, '%3', "
                                                      "'%4', %5, '%6') RETURNING CODSAIDA")
                                               .arg(custo)
                                               .arg(dia)
                                               .arg(estoque)
                                               .arg(tipo, conta, impresso))
                              .toLongLong();
        // The line has no stock of its own: it is found only through the header, by CODSAIDA.
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE) VALUES (0, %1, %2, %3) "
                                          "RETURNING SEQUENCIA")
                               .arg(cod)
                               .arg(produto)
                               .arg(quantidade))
            .toLongLong();
    }
    // Writes a return the way an exit is written, header then line, and gives back the line's
    // SEQUENCIA.
    qint64 devolucao(qint64 produto, int estoque, const QString &dia, const QString &tipo, int custo, int quantidade,
                     const QString &impresso = QStringLiteral("N"))
    {
        const qint64 dev = le(a.dbs.zelva(), QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1, "
                                                      "TIPODEV, IMPRESSO) VALUES (0, %1, '%2', '%2', '%3', 1, 1, '%4', '%5') "
                                                      "RETURNING NUMERO")
                                               .arg(custo)
                                               .arg(dia)
                                               .arg(estoque)
                                               .arg(tipo, impresso))
                              .toLongLong();
        // NUMERO is the product here, though in DEV1 it is the header's key; the header is linked
        // by CODDEV.
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE) VALUES (0, %1, %2, %3) "
                                          "RETURNING SEQUENCIA")
                               .arg(dev)
                               .arg(produto)
                               .arg(quantidade))
            .toLongLong();
    }

    // Walks the dataset itself, so the cursor is left past the last row; an empty dataset gives an
    // empty list.
    static QStringList coluna(Dataset &ds, const char *campo)
    {
        QStringList l;
        for (ds.first(); !ds.eof(); ds.next())
            l << ds.fieldByName(QString::fromLatin1(campo)).asString();
        return l;
    }

    // The movement page entered on stock 5 for the first quarter of 2025.
    TCad_Produtos &abreMovimento(qint64 produto)
    {
        // The stock range and the dates are set before the page is made visible, so that it is
        // entered with them already in place. A failed opening is reported but does not stop the
        // helper.
        TCad_Produtos &t = abre();
        EXPECT_TRUE(t.AbreProduto(produto));
        t.EstoqueDe = t.EstoqueAte = 5;
        t.De = QDate(2025, 1, 1);
        t.Ate = QDate(2025, 3, 31);
        t.MovimentoVisivel(true);
        return t;
    }
};

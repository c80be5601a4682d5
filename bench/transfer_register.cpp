// Takes a 500-line transfer exit into stock 1 through the transfer register (exit read, grouped
// lines, the cost of each line from the sending stock's average or the last earlier purchase,
// header and lines in one unit) and takes a second exit of the same lines in by the same
// statements run raw (bound INSERTs, the same cost query per line, one commit), in the same run
// on the same demo databases, and prints both times and their ratio.
//
// Size: transfer_register [exit lines]. The databases are made by the project's tool:
// zelvaro-db create DIR --demo (found beside this program's build folder, or named by
// ZELVARO_DB_TOOL).

#include "BancadaDemo.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "requests/TCad_Transferencia.h"

#include <QDate>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Makes a committed exit from stock 2 to the cost centre of stock 1 and returns its code. The
// product list must not be empty, because the lines pick from it by remainder.
qint64 criaSaida(Transaction &tr, const QList<int> &produtos, int linhas)
{
    Query h(tr);
    h.setSql(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                            "VALUES (0, (SELECT CCUSTO FROM ESTOQUE WHERE ESTOQUE = 1), CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, '2', '4') "
                            "RETURNING CODSAIDA"));
    const qint64 n = h.singleValue().toLongLong();
    Query l(tr);
    // The text is set once and only the parameters change per line, so one statement serves the
    // whole exit.
    l.setSql(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, LOTE, VALIDADE, MOVSTOK) "
                            "VALUES (0, :C, :P, :Q, 2.5, :L, '2031-01-31', '2')"));
    for (int i = 0; i < linhas; ++i) {
        l.setParam(QStringLiteral("C"), n);
        l.setParam(QStringLiteral("P"), produtos.at(i % produtos.size()));
        l.setParam(QStringLiteral("Q"), 1 + i % 4);
        // A lot per line keeps repeated products apart when the lines are later grouped by
        // product, lot and expiry, so 500 exit lines stay 500 entry lines.
        l.setParam(QStringLiteral("L"), QStringLiteral("B%1").arg(i));
        l.exec();
    }
    // The register reads through another attachment, which sees the exit only once it is
    // committed.
    tr.commit();
    return n;
}

// The raw counterpart of the register. Header, grouped read, cost queries, inserts and the final
// commit all fall inside the measured time.
double bruta(Transaction &tr, qint64 saida, int ccusto)
{
    QElapsedTimer t;
    t.start();
    Query cab(tr);
    cab.setSql(QStringLiteral("INSERT INTO ENTRA1 (NUMERO, STOK, DATA, DATAENTR, CODIGO, A_CODIGO1, TIPO2, TOTAL, DESCONTO, "
                              "IMPOSTO, PARCELA, VALORFRETE, NUMERONF, DATASINC, CCUSTO, EMPENHO, TIPOENTRADA) VALUES (0, '1', "
                              "CURRENT_DATE, CURRENT_DATE, 1, 1, '2', 0, 0, 0, 0, 0, '0', CURRENT_DATE, :CC, :E, '3') "
                              "RETURNING NUMERO"));
    cab.setParam(QStringLiteral("CC"), ccusto);
    // The exit's code goes into the entry as text: exit 812 gives TR812.
    cab.setParam(QStringLiteral("E"), QStringLiteral("TR%1").arg(saida));
    const qint64 e = cab.singleValue().toLongLong();
    Query l(tr);
    l.setSql(QStringLiteral("SELECT CODIGOMM, SUM(QUANTIDADE), LOTE, VALIDADE FROM SAIDA2 WHERE CODSAIDA = :C "
                            "AND QUANTIDADE > 0 GROUP BY CODIGOMM, LOTE, VALIDADE ORDER BY CODIGOMM"));
    l.setParam(QStringLiteral("C"), saida);
    // The lines are read into memory and the select closed before the first insert, so no cursor
    // stays open while ENTRA2 is written.
    QList<QVariantList> linhas;
    for (l.open(); !l.eof(); l.next())
        linhas.append({l.value(0), l.value(1), l.value(2), l.value(3)});
    l.close();
    Query custo(tr);
    // The last argument, 2, is the sending stock, not the stock that receives the goods.
    custo.setSql(QStringLiteral("SELECT CUSTO2 FROM PRODUTOCMU(:P, :D1, :D2, 2)"));
    Query ins(tr);
    ins.setSql(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, LOTE, VALIDADE, UNITARIO, "
                              "MOVSTOK, PRECOCOMPRA, DESCONTO, IPI, USER1, DATA1) VALUES (0, :E, :P, :Q, 1, :L, :V, :U, '1', "
                              "0, 0, 0, 1, CURRENT_TIMESTAMP)"));
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (const QVariantList &v : linhas) {
        custo.setParam(QStringLiteral("P"), v.at(0));
        custo.setParam(QStringLiteral("D1"), hoje);
        custo.setParam(QStringLiteral("D2"), hoje);
        const QVariant u = custo.singleValue();
        ins.setParam(QStringLiteral("E"), e);
        ins.setParam(QStringLiteral("P"), v.at(0));
        ins.setParam(QStringLiteral("Q"), v.at(1));
        ins.setParam(QStringLiteral("L"), v.at(2));
        ins.setParam(QStringLiteral("V"), v.at(3));
        // A product with no cost found goes in at zero instead of null.
        ins.setParam(QStringLiteral("U"), u.isNull() ? QVariant(0) : u);
        ins.exec();
    }
    // A single commit covers the header and all lines, so a failure on the way leaves no half-made
    // entry committed.
    tr.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

int executa(int linhasSaida)
{
    ProgramaDeBancada programa;
    if (!programa.inicia())
        return 1;
    // The raw side has its own attachment to the same database file, so its transaction is
    // separate from the one the register uses.
    Database bruto(QStringLiteral("bruto"));
    bruto.setPath(programa.sgbd().Zelva().path());
    Transaction tr(bruto);
    QList<int> produtos;
    int ccusto = 0;
    {
        Query q(tr);
        q.setSql(QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE ATIVO = 'S' ORDER BY NUMERO"));
        for (q.open(); !q.eof(); q.next())
            produtos << q.field(0).asInteger();
        q.close();
        Query cc(tr);
        cc.setSql(QStringLiteral("SELECT CCUSTO FROM ESTOQUE WHERE ESTOQUE = 1"));
        ccusto = cc.singleValue().toInt();
        tr.commit();
    }
    // Stops here because criaSaida would divide by zero on an empty list.
    if (produtos.isEmpty()) {
        std::fprintf(stderr, "the demo databases lack products\n");
        return 1;
    }
    // Must come before the exits, which draw on stock 2 without this program having posted any
    // entry there.
    bruto.executeImmediate(QStringLiteral("UPDATE ESTOQUE SET SALDONEGATIVO = 'S' WHERE ESTOQUE = 2"));
    // Two exits with the same products, quantities and lots, one for each path, so neither side
    // meets an exit the other has already taken in.
    const qint64 pelaTela = criaSaida(tr, produtos, linhasSaida);
    const qint64 crua = criaSaida(tr, produtos, linhasSaida);

    TCad_Transferencia tela(programa.sgbd().TransZelva());
    tela.CodigoSaida = QString::number(pelaTela);
    QElapsedTimer t;
    // The clock starts after the screen is built and the code filled in, so only the processing
    // itself is measured.
    t.start();
    tela.ProcessarTransferenciaClick();
    const double registro = double(t.nsecsElapsed()) / 1e6;
    // Zero means no entry was made; without this check, a refusal would print as a very fast run.
    if (tela.UltimaEntrada == 0) {
        std::fprintf(stderr, "the register made no entry\n");
        return 1;
    }
    const double raw = bruta(tr, crua, ccusto);
    std::printf("lines: %d\nregister: %.1f ms\nraw: %.1f ms\n", linhasSaida, registro, raw);
    // Above 1 the register is the slower side: 300 ms against 200 ms prints 1.50.
    std::printf("ratio: %.2f\n", registro / raw);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 500;
    return rodaBancada([&] { return executa(linhas); });
}

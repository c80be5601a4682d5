// Imports a 500-line purchase order and a 2,000-line transfer exit into new stock entries
// through the entry screen's logic (the order box left, "Processar Entrada": header rules, line
// rules, balance triggers, the writes after each saved line, each row committed) and writes
// the same rows by bound INSERTs followed by the same after-post statements, in the same run on
// the same demo databases, and prints both times and their ratio. The transfer is taken at its
// size and at twice it, and the growth of each side from one to the other is printed: a cost per
// line that does not depend on the length grows by 2. Each time is the best of three rounds.
//
// Sizes: entry_imports [order lines] [exit lines]. The databases are made by the project's
// tool: zelvaro-db create DIR --demo (found beside this program's build folder, or named by
// ZELVARO_DB_TOOL).

#include "BancadaDemo.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "receiving/TCad_Entrada.h"

#include <QDate>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

struct Cenario {
    QList<int> produtos;
    int fornecedor = 0, ccusto = 0;
};

qint64 criaPedido(Transaction &tr, const Cenario &c, int linhas)
{
    Query h(tr);
    h.setSql(QStringLiteral("INSERT INTO PC1 (NUMERO, TIPO, CLIFOR, DATA, CCUSTO, TOTAL, ASSINATURA1, ASSINATURA2, "
                            "ASSINATURA3) VALUES (0, 'P-Pedido', :F, CURRENT_DATE, :CC, 1000, 1, 1, 1) RETURNING NUMERO"));
    h.setParam(QStringLiteral("F"), c.fornecedor);
    h.setParam(QStringLiteral("CC"), c.ccusto);
    const qint64 n = h.singleValue().toLongLong();
    Query l(tr);
    l.setSql(QStringLiteral("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE, UNITARIO, FATOR, DESCONTO, IPI) "
                            "VALUES (0, :P, :N, :Q, :U, :F, :D, 0)"));
    for (int i = 0; i < linhas; ++i) {
        l.setParam(QStringLiteral("P"), n);
        l.setParam(QStringLiteral("N"), c.produtos.at(i % c.produtos.size()));
        l.setParam(QStringLiteral("Q"), 1 + i % 5);
        l.setParam(QStringLiteral("U"), 10.0 + i % 9);
        l.setParam(QStringLiteral("F"), 1 + i % 12);
        l.setParam(QStringLiteral("D"), i % 4 == 0 ? 1.0 : 0.0);
        l.exec();
    }
    tr.commit();
    return n;
}

qint64 criaSaida(Transaction &tr, const Cenario &c, int linhas)
{
    Query h(tr);
    h.setSql(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                            "VALUES (0, :CC, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, '2', '4') RETURNING CODSAIDA"));
    h.setParam(QStringLiteral("CC"), c.ccusto);
    const qint64 n = h.singleValue().toLongLong();
    Query l(tr);
    l.setSql(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, LOTE, VALIDADE, MOVSTOK) "
                            "VALUES (0, :C, :P, :Q, :V, :L, '2031-01-31', '2')"));
    for (int i = 0; i < linhas; ++i) {
        l.setParam(QStringLiteral("C"), n);
        l.setParam(QStringLiteral("P"), c.produtos.at(i % c.produtos.size()));
        l.setParam(QStringLiteral("Q"), 1 + i % 4);
        l.setParam(QStringLiteral("V"), 2.5);
        l.setParam(QStringLiteral("L"), QStringLiteral("B%1").arg(i));
        l.exec();
    }
    tr.commit();
    return n;
}

// The rows and the after-post writes of one saved line, each line committed.
struct EscritaBruta {
    Query cab, ins, prod, stok, total;
    explicit EscritaBruta(Transaction &tr) : cab(tr), ins(tr), prod(tr), stok(tr), total(tr)
    {
        cab.setSql(QStringLiteral(
            "INSERT INTO ENTRA1 (NUMERO, NUMERONF, EMPENHO, CLIFOR, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, TIPO2, PEDIDO, "
            "CODIGO, A_CODIGO1) VALUES (0, '0', :EMP, :F, CURRENT_DATE, CURRENT_TIMESTAMP, '1', :CC, :T, '2', :PED, 1, 1) "
            "RETURNING NUMERO"));
        ins.setSql(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, QUANTPEDIDO, FATOR, "
                                  "PRECOCOMPRA, UNITARIO, DESCONTO, IPI, LIQUIDO, LOTE, VALIDADE, MOVSTOK, USER1, DATA1) "
                                  "VALUES (0, :E, :P, :Q, :QP, :F, :PC, :U, :D, 0, :L, :LOTE, :VAL, '1', 1, CURRENT_TIMESTAMP)"));
        prod.setSql(QStringLiteral("UPDATE PRODUTOS SET DATAULTCOMPRA = CURRENT_DATE, PRECOULTCOMPRA = :U, ULTCOMPRA = :U "
                                   "WHERE NUMERO = :P AND (DATAULTCOMPRA IS NULL OR DATAULTCOMPRA <= CURRENT_DATE)"));
        stok.setSql(QStringLiteral("UPDATE PRODSTOK SET PRECOULTCOMPRA = :U, DATAULTCOMPRA = CURRENT_DATE WHERE STOK = 1 "
                                   "AND PRODUTO = :P AND (DATAULTCOMPRA IS NULL OR DATAULTCOMPRA <= CURRENT_DATE)"));
        total.setSql(QStringLiteral("UPDATE ENTRA1 SET TOTAL = (SELECT SUM(LIQUIDO) FROM ENTRA2 WHERE ENTRADA = :E) "
                                    "WHERE NUMERO = :E"));
    }
    void linha(Transaction &tr, qint64 e, const QVariant &p, const QVariant &q, const QVariant &f, const QVariant &pc,
               double u, const QVariant &d, const QVariant &lote, const QVariant &val, bool compra)
    {
        ins.setParam(QStringLiteral("E"), e);
        ins.setParam(QStringLiteral("P"), p);
        ins.setParam(QStringLiteral("Q"), q);
        ins.setParam(QStringLiteral("QP"), q);
        ins.setParam(QStringLiteral("F"), f);
        ins.setParam(QStringLiteral("PC"), pc);
        ins.setParam(QStringLiteral("U"), u);
        ins.setParam(QStringLiteral("D"), d);
        ins.setParam(QStringLiteral("L"), q.toDouble() * (pc.isNull() ? u : pc.toDouble()));
        ins.setParam(QStringLiteral("LOTE"), lote);
        ins.setParam(QStringLiteral("VAL"), val);
        ins.exec();
        if (compra) {
            prod.setParam(QStringLiteral("U"), u);
            prod.setParam(QStringLiteral("P"), p);
            prod.exec();
        }
        stok.setParam(QStringLiteral("U"), u);
        stok.setParam(QStringLiteral("P"), p);
        stok.exec();
        total.setParam(QStringLiteral("E"), e);
        total.exec();
        tr.commitRetaining();
    }
};

double pedidoBruto(Transaction &tr, const Cenario &c, qint64 pedido)
{
    QElapsedTimer t;
    t.start();
    EscritaBruta w(tr);
    w.cab.setParam(QStringLiteral("EMP"), QVariant());
    w.cab.setParam(QStringLiteral("F"), c.fornecedor);
    w.cab.setParam(QStringLiteral("CC"), c.ccusto);
    w.cab.setParam(QStringLiteral("T"), QStringLiteral("1"));
    w.cab.setParam(QStringLiteral("PED"), pedido);
    const qint64 e = w.cab.singleValue().toLongLong();
    tr.commitRetaining();
    Query l(tr);
    l.setSql(QStringLiteral("SELECT NUMERO, QUANTIDADE, UNITARIO, FATOR, DESCONTO FROM PC2 WHERE PEDIDOPC = :P ORDER BY SEQUENCIA"));
    l.setParam(QStringLiteral("P"), pedido);
    QList<QVariantList> linhas;
    for (l.open(); !l.eof(); l.next())
        linhas.append({l.value(0), l.value(1), l.value(2), l.value(3), l.value(4)});
    l.close();
    for (const QVariantList &v : linhas) {
        const double preco = v.at(2).toDouble(), fator = v.at(3).toDouble(), q = v.at(1).toDouble();
        const double desconto = v.at(4).toDouble() > 0 ? v.at(4).toDouble() * 100 / (preco * q) : 0;
        w.linha(tr, e, v.at(0), v.at(1), v.at(3), v.at(2), std::round(preco / fator * 10000) / 10000, desconto, {}, {},
                true);
    }
    tr.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

double saidaBruta(Transaction &tr, const Cenario &c, qint64 saida)
{
    QElapsedTimer t;
    t.start();
    EscritaBruta w(tr);
    w.cab.setParam(QStringLiteral("EMP"), QStringLiteral("TR%1").arg(saida));
    w.cab.setParam(QStringLiteral("F"), c.fornecedor);
    w.cab.setParam(QStringLiteral("CC"), c.ccusto);
    w.cab.setParam(QStringLiteral("T"), QStringLiteral("3"));
    w.cab.setParam(QStringLiteral("PED"), QVariant());
    const qint64 e = w.cab.singleValue().toLongLong();
    tr.commitRetaining();
    Query l(tr);
    l.setSql(QStringLiteral("SELECT CODIGOMM, SUM(QUANTIDADE), SUM(CUSTO), LOTE, VALIDADE FROM SAIDA2 WHERE CODSAIDA = :C "
                            "AND QUANTIDADE > 0 GROUP BY CODIGOMM, LOTE, VALIDADE ORDER BY CODIGOMM"));
    l.setParam(QStringLiteral("C"), saida);
    QList<QVariantList> linhas;
    for (l.open(); !l.eof(); l.next())
        linhas.append({l.value(0), l.value(1), l.value(2), l.value(3), l.value(4)});
    l.close();
    Query custo(tr);
    custo.setSql(QStringLiteral("SELECT CUSTO2 FROM PRODUTOCMU(:P, :D1, :D2, 2)"));
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (const QVariantList &v : linhas) {
        custo.setParam(QStringLiteral("P"), v.at(0));
        custo.setParam(QStringLiteral("D1"), hoje);
        custo.setParam(QStringLiteral("D2"), hoje);
        const double u = custo.singleValue().toDouble();
        w.linha(tr, e, v.at(0), v.at(1), 1, QVariant(), u, 0, v.at(3), v.at(4), false);
    }
    tr.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

double pedidoPelaTela(TCad_Entrada &tela, qint64 pedido)
{
    QElapsedTimer t;
    t.start();
    tela.ActIncluirExecute();
    tela.Entra1.fieldByName("PEDIDO").setValue(pedido);
    tela.w_PedidoExit();
    return double(t.nsecsElapsed()) / 1e6;
}

double saidaPelaTela(TCad_Entrada &tela, qint64 saida)
{
    QElapsedTimer t;
    t.start();
    tela.ProcessarEntrada(QString::number(saida));
    return double(t.nsecsElapsed()) / 1e6;
}

int executa(int linhasPedido, int linhasSaida)
{
    ProgramaDeBancada programa;
    if (!programa.inicia())
        return 1;
    TSGBD &sgbd = programa.sgbd();
    Database bruto(QStringLiteral("bruto"));
    bruto.setPath(sgbd.Zelva().path());
    Transaction tr(bruto);

    Cenario c;
    {
        c.produtos = produtosComEmbalagem(tr);
        Query f(tr);
        f.setSql(QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO WHERE ATIVO = 'S'"));
        c.fornecedor = f.singleValue().toInt();
        Query cc(tr);
        cc.setSql(QStringLiteral("SELECT CCUSTO FROM ESTOQUE WHERE ESTOQUE = 1"));
        c.ccusto = cc.singleValue().toInt();
        tr.commit();
    }
    if (c.produtos.isEmpty() || c.ccusto == 0) {
        std::fprintf(stderr, "the demo databases lack products or the cost centre of stock 1\n");
        return 1;
    }
    // The sending stock may go below zero; stock 1 is the only one its cost centre feeds.
    bruto.executeImmediate(QStringLiteral("UPDATE ESTOQUE SET SALDONEGATIVO = 'S' WHERE ESTOQUE = 2"));
    bruto.executeImmediate(QStringLiteral("UPDATE ESTOQUE SET CCUSTO = NULL WHERE ESTOQUE <> 1 AND CCUSTO = %1").arg(c.ccusto));
    bruto.executeImmediate(QStringLiteral("UPDATE PRODSTOK SET MOVIMENTO = 'S' WHERE STOK = 1"));

    TCad_Entrada tela(sgbd.TransZelva());
    tela.FormCreate();
    tela.FormActivate();

    // Warm both paths before measuring.
    pedidoPelaTela(tela, criaPedido(tr, c, 20));
    pedidoBruto(tr, c, criaPedido(tr, c, 20));
    saidaPelaTela(tela, criaSaida(tr, c, 20));

    // Each figure is the best of three rounds: one slow flush of the disk says nothing of the
    // entry's cost per line.
    constexpr int Rodadas = 3;
    MedidaDoLote pedido;
    for (int vez = 0; vez < Rodadas; ++vez) {
        const double t = pedidoPelaTela(tela, criaPedido(tr, c, linhasPedido));
        pedido.junta(t, pedidoBruto(tr, c, criaPedido(tr, c, linhasPedido)));
    }
    // Every run adds to the products' ledgers, which the sending stock's average cost reads: the
    // two sizes take turns, the first of a round alternating, so both are measured on databases
    // of the same size and the growth is the entry's, not the ledger's since the earlier rounds.
    MedidaDoLote transferencia[2];
    for (int vez = 0; vez < Rodadas; ++vez)
        for (int i = 0; i < 2; ++i) {
            const int tamanho = (vez + i) % 2;
            const double t = saidaPelaTela(tela, criaSaida(tr, c, linhasSaida << tamanho));
            transferencia[tamanho].junta(t, saidaBruta(tr, c, criaSaida(tr, c, linhasSaida << tamanho)));
        }

    std::printf("order of %d lines: TCad_Entrada %.1f ms, raw %.1f ms (%.2f)\n", linhasPedido, pedido.tela, pedido.raw,
                pedido.tela / pedido.raw);
    imprimeCrescimento("transfer exit of %d lines", "TCad_Entrada", "raw", "lines", linhasSaida, transferencia, false);
    std::printf("ratio: %.2f\n", (pedido.tela + transferencia[0].tela) / (pedido.raw + transferencia[0].raw));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pedido = argc > 1 ? std::atoi(argv[1]) : 500;
    const int saida = argc > 2 ? std::atoi(argv[2]) : 2000;
    return rodaBancada([pedido, saida] { return executa(pedido, saida); });
}

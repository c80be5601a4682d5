// Serves a printed ward request of 300 items into a new exit through the exit screen's logic
// (the request's checks, the header, the lines, the check of every line and the stamping), once
// with the lines filled by the database's procedure and once line by line through the exit's
// own line rules, and runs the same writes raw, bound, on separate attachments, in the same run
// on the same demo databases; prints the times and the ratio of each fill mode.
//
// The databases are made by the project's tool: zelvaro-db create DIR --demo (found beside this
// program's build folder, or named by ZELVARO_DB_TOOL).

#include "BancadaDemo.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "issuing/TCad_Saida.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Itens = 300;

// A printed request of stock 1 with `itens` items over the products, committed.
qint64 criaPedido(Transaction &tr, const QList<int> &produtos, int itens)
{
    Query q(tr);
    q.setSql(QStringLiteral("INSERT INTO PV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, TRATAMENTO, ESTOQUE, "
                            "TIPOSOLPROD, URGENCIA, IMPRESSO, NOTASAIDA) VALUES (0, 8, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, "
                            "0, 0, 1, '1', 'N', 'S', 0) RETURNING NUMERO"));
    const qint64 numero = q.singleValue().toLongLong();
    Query l(tr);
    l.setSql(QStringLiteral("INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, FATOR) VALUES (0, :N, :P, :Q, 1)"));
    for (int i = 0; i < itens; ++i) {
        l.setParam(QStringLiteral("N"), numero);
        l.setParam(QStringLiteral("P"), produtos.at(i % produtos.size()));
        l.setParam(QStringLiteral("Q"), 1 + i % 3);
        l.exec();
    }
    tr.commit();
    return numero;
}

// The request typed into the request box of a new exit.
double pelaTela(TCad_Saida &saida, qint64 pedido, int &linhas)
{
    QElapsedTimer t;
    t.start();
    if (!saida.Saida1.active())
        saida.Saida1.open();
    saida.Saida1.append();
    saida.Pedidos.DigitaPedido(QString::number(pedido));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    linhas = saida.Saida2.recordCount();
    return ms;
}

// The writes of the same import, bound, one after another: the served check, the request, the
// header and its claim on the request, the lines (by the procedure, or per item the product and
// balance read and the line inserted and committed), the walk over the lines with their products
// and balances in one statement, and the stamp.
double direto(Transaction &zel, qint64 pedido, bool linhaALinha)
{
    QElapsedTimer t;
    t.start();
    Query servida(zel);
    servida.setSql(QStringLiteral("SELECT FIRST 1 CODSAIDA FROM SAIDA1 WHERE PEDIDO = :P AND COALESCE(PRESCRICAO, 0) = 0"));
    servida.setParam(QStringLiteral("P"), pedido);
    servida.singleValue();
    Query pv1(zel);
    pv1.setSql(QStringLiteral("SELECT CCUSTO, CODIGOINT, TRATAMENTO, ESTOQUE, TIPOSOLPROD, ASS_GERENTE FROM PV1 WHERE NUMERO = :N"));
    pv1.setParam(QStringLiteral("N"), pedido);
    pv1.open();
    pv1.close();
    Query cab(zel);
    cab.setSql(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, PEDIDO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA, "
                              "CODIGOINT, TRATAMENTO) VALUES (0, :P, 8, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, '1', '1', 0, 0) "
                              "RETURNING CODSAIDA"));
    cab.setParam(QStringLiteral("P"), pedido);
    const qint64 cod = cab.singleValue().toLongLong();
    Query marca(zel);
    marca.setSql(QStringLiteral("UPDATE PV1 SET NOTASAIDA = :C WHERE NUMERO = :N AND COALESCE(NOTASAIDA, 0) <= 0"));
    marca.setParam(QStringLiteral("C"), cod);
    marca.setParam(QStringLiteral("N"), pedido);
    marca.exec();
    if (linhaALinha) {
        Query itens(zel);
        itens.setSql(QStringLiteral("SELECT CODIGO, COALESCE(AUTORIZADO, QUANTIDADE) FROM PV2 WHERE NUMERO = :N ORDER BY SEQUENCIA"));
        itens.setParam(QStringLiteral("N"), pedido);
        QList<std::pair<int, double>> lista;
        for (itens.open(); !itens.eof(); itens.next())
            lista.append({itens.value(0).toInt(), Convert::toDouble(itens.value(1))});
        itens.close();
        Query prod(zel);
        prod.setSql(QStringLiteral("SELECT A_NOME, ATIVO, PODEPACIENTE, CONTROLADO FROM PRODUTOS WHERE NUMERO = :P"));
        Query saldo(zel);
        saldo.setSql(QStringLiteral("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = :P AND STOK = 1"));
        Query ins(zel);
        ins.setSql(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, CODIGO, QUANTIDADE, CUSTO, FATOR, MOVSTOK, "
                                  "CCUSTO, DATA, USER1, DATAUSER1) VALUES (0, :C, :P, 1, :Q, 0, 1, '1', 8, CURRENT_DATE, 1, "
                                  "CURRENT_TIMESTAMP)"));
        for (const auto &[produto, quantidade] : lista) {
            prod.setParam(QStringLiteral("P"), produto);
            prod.open();
            prod.close();
            saldo.setParam(QStringLiteral("P"), produto);
            saldo.singleValue();
            ins.setParam(QStringLiteral("C"), cod);
            ins.setParam(QStringLiteral("P"), produto);
            ins.setParam(QStringLiteral("Q"), quantidade);
            ins.exec();
            zel.commitRetaining();
        }
    } else {
        Query dispensa(zel);
        dispensa.setSql(QStringLiteral("EXECUTE PROCEDURE DISPENSASAIDA(:C, 1)"));
        dispensa.setParam(QStringLiteral("C"), cod);
        dispensa.exec();
        zel.commitRetaining();
    }
    Query linhas(zel);
    linhas.setSql(QStringLiteral("SELECT S.SEQUENCIA, S.CODIGOMM, P.PODEPACIENTE, S.FRAC, S.QUANTIDADE, COALESCE(K.SALDO, 0) "
                                 "FROM SAIDA2 S LEFT JOIN PRODUTOS P ON P.NUMERO = S.CODIGOMM "
                                 "LEFT JOIN PRODSTOK K ON K.PRODUTO = S.CODIGOMM AND K.STOK = 1 "
                                 "WHERE S.CODSAIDA = :C ORDER BY S.SEQUENCIA"));
    linhas.setParam(QStringLiteral("C"), cod);
    for (linhas.open(); !linhas.eof(); linhas.next())
        linhas.value(5);
    linhas.close();
    Query carimbo(zel);
    carimbo.setSql(QStringLiteral("UPDATE SAIDA2 SET DATA = CURRENT_DATE, USER2 = 1, DATAUSER2 = CURRENT_TIMESTAMP, "
                                  "CCUSTO = 8 WHERE CODSAIDA = :C"));
    carimbo.setParam(QStringLiteral("C"), cod);
    carimbo.exec();
    zel.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

int executa()
{
    ProgramaDeBancada programa;
    if (!programa.inicia())
        return 1;
    TSGBD &sgbd = programa.sgbd();
    TDados &dados = programa.dados();

    Database zelva(QStringLiteral("bruto_zelva"));
    zelva.setPath(sgbd.Zelva().path());
    Transaction trZelva(zelva);

    // The active products of stock 1 that go to patients, without lot or barcode rules.
    QList<int> produtos;
    {
        Query q(trZelva);
        q.setSql(QStringLiteral("SELECT P.NUMERO FROM PRODUTOS P JOIN PRODSTOK S ON S.PRODUTO = P.NUMERO AND S.STOK = 1 "
                                "WHERE COALESCE(P.ATIVO, 'S') = 'S' ORDER BY P.NUMERO"));
        for (q.open(); !q.eof(); q.next())
            produtos << q.field(0).asInteger();
        q.close();
        Query u(trZelva);
        u.setSql(QStringLiteral("UPDATE PRODUTOS SET CODIGOBARRA = '0', OBRIGATORIOBARRAS = 'N', CONTROLADO = 'N', "
                                "CONSIGNADO = 'N', FRACIONADO = 'N', PODEPACIENTE = 'S'"));
        u.exec();
        trZelva.commit();
    }

    TCad_Saida saida(dados);
    int falhas = 0;
    for (const char *modo : {"0", "1"}) {
        const bool linhaALinha = QLatin1String(modo) == u"1";
        // The first value of a company parameter is the one read.
        programa.ctx().VetorConfig.prepend(QStringLiteral("codigodebarra"));
        programa.ctx().VetorConfigVal.prepend(QString::fromLatin1(modo));
        int linhas = 0;
        // Warm both paths before measuring.
        pelaTela(saida, criaPedido(trZelva, produtos, 30), linhas);
        direto(trZelva, criaPedido(trZelva, produtos, 30), linhaALinha);
        // The best of a few runs each, so that another program's load on the machine weighs less.
        double tela = 0, raw = 0;
        for (int vez = 0; vez < (linhaALinha ? 1 : 3); ++vez) {
            const qint64 pedidoTela = criaPedido(trZelva, produtos, Itens);
            const qint64 pedidoDireto = criaPedido(trZelva, produtos, Itens);
            const double t = pelaTela(saida, pedidoTela, linhas);
            const double r = direto(trZelva, pedidoDireto, linhaALinha);
            tela = vez == 0 ? t : std::min(tela, t);
            raw = vez == 0 ? r : std::min(raw, r);
        }
        if (linhas != Itens) {
            std::fprintf(stderr, "the import made %d of %d lines\n", linhas, Itens);
            ++falhas;
        }
        std::printf("request of %d items served %s\n", Itens,
                    linhaALinha ? "line by line through the exit's line rules" : "by DISPENSASAIDA");
        std::printf("TCad_Saida import: %.1f ms\n", tela);
        std::printf("raw statements: %.1f ms\n", raw);
        std::printf("ratio: %.2f\n", tela / raw);
    }
    return falhas == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return rodaBancada(executa, "the import was refused");
}

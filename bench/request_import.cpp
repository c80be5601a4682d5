// Serves a printed ward request of 300 items into a new exit through the exit screen's logic
// (the request's checks, the header, the lines, the check of every line and the stamping), once
// with the lines filled by the database's procedure and once line by line through the exit's
// own line rules, and runs the same writes raw, bound, on separate attachments, in the same run
// on the same demo databases; prints the times and the ratio of each fill mode, and the growth
// of each side from a request of 300 items to one of 600 (a cost per line that does not depend
// on the request's length grows by 2).
//
// Every run starts from the same stock: the lines of the exits made are deleted after each run,
// outside the timing, so the balances and lots the next run serves are the fixture's again.
//
// Sizes: request_import [items]. The databases are made by the project's tool: zelvaro-db
// create DIR --demo (found beside this program's build folder, or named by ZELVARO_DB_TOOL).

#include "BancadaDemo.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "issuing/TCad_Saida.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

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
double pelaTela(TCad_Saida &saida, qint64 pedido)
{
    QElapsedTimer t;
    t.start();
    if (!saida.Saida1.active())
        saida.Saida1.open();
    saida.Saida1.append();
    saida.Pedidos.DigitaPedido(QString::number(pedido));
    return double(t.nsecsElapsed()) / 1e6;
}

// The request's items served whole by the exit made from it. A product's lots are split into
// rows of their own and a product may be asked for on several items, so an item counts when the
// exit holds at least what the request asks of its product in all.
int itensServidos(Transaction &tr, qint64 pedido)
{
    Query q(tr);
    q.setSql(QStringLiteral(
        "SELECT COUNT(*) FROM PV2 I WHERE I.NUMERO = :P AND\n"
        "(SELECT COALESCE(SUM(S2.QUANTIDADE * COALESCE(NULLIF(S2.FATOR, 0), 1)), 0) FROM SAIDA2 S2\n"
        " JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA\n"
        " WHERE S1.PEDIDO = :P AND COALESCE(S1.PRESCRICAO, 0) = 0 AND S2.CODIGOMM = I.CODIGO)\n"
        ">= (SELECT SUM(COALESCE(J.AUTORIZADO, J.QUANTIDADE) * COALESCE(NULLIF(J.FATOR, 0), 1)) FROM PV2 J\n"
        "    WHERE J.NUMERO = :P AND J.CODIGO = I.CODIGO)"));
    q.setParam(QStringLiteral("P"), pedido);
    const int n = Convert::toInt(q.singleValue());
    tr.commit();
    return n;
}

// Gives the stock back what the exits made since `ultimaSaida` took (balances and lots follow
// the lines), so that every run serves from the same stock.
void devolveEstoque(Transaction &tr, qint64 ultimaSaida)
{
    Query q(tr);
    q.setSql(QStringLiteral("DELETE FROM SAIDA2 WHERE CODSAIDA > :C"));
    q.setParam(QStringLiteral("C"), ultimaSaida);
    q.exec();
    tr.commit();
}

qint64 ultimaSaida(Transaction &tr)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT COALESCE(MAX(CODSAIDA), 0) FROM SAIDA1"));
    const qint64 n = Convert::toInt64(q.singleValue());
    tr.commit();
    return n;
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

int executa(int itens)
{
    ProgramaDeBancada programa;
    if (!programa.inicia())
        return 1;
    TSGBD &sgbd = programa.sgbd();
    TDados &dados = programa.dados();

    Database zelva(QStringLiteral("bruto_zelva"));
    zelva.setPath(sgbd.Zelva().path());
    Transaction trZelva(zelva);

    // The active products of stock 1, without barcode or controlled-drug rules, each with a
    // balance no request of the run can exhaust: a short balance would ask what to serve.
    const QList<int> produtos = produtosLivresDoEstoque1(trZelva, QStringLiteral(", PODEPACIENTE = 'S'"));
    {
        Query s(trZelva);
        s.setSql(QStringLiteral("UPDATE PRODSTOK SET SALDOANTERIOR = SALDOANTERIOR + 1000000 WHERE STOK = 1"));
        s.exec();
        trZelva.commit();
    }
    if (produtos.isEmpty()) {
        std::fprintf(stderr, "no active product in stock 1 of the demo databases\n");
        return 1;
    }
    const qint64 antes = ultimaSaida(trZelva);

    TCad_Saida saida(dados);
    for (const char *modo : {"0", "1"}) {
        const bool linhaALinha = QLatin1String(modo) == u"1";
        const char *nomeModo = linhaALinha ? "line by line through the exit's line rules" : "by DISPENSASAIDA";
        // The first value of a company parameter is the one read.
        programa.ctx().VetorConfig.prepend(QStringLiteral("codigodebarra"));
        programa.ctx().VetorConfigVal.prepend(QString::fromLatin1(modo));
        // Warm both paths before measuring.
        pelaTela(saida, criaPedido(trZelva, produtos, 30));
        direto(trZelva, criaPedido(trZelva, produtos, 30), linhaALinha);
        devolveEstoque(trZelva, antes);
        MedidaDoLote medidas[2];
        for (int tamanho = 0; tamanho < 2; ++tamanho) {
            const int n = itens << tamanho;
            MedidaDoLote &m = medidas[tamanho];
            for (int vez = 0; vez < 3; ++vez) {
                const qint64 pedidoTela = criaPedido(trZelva, produtos, n);
                const qint64 pedidoDireto = criaPedido(trZelva, produtos, n);
                const double t = pelaTela(saida, pedidoTela);
                const int servidos = itensServidos(trZelva, pedidoTela);
                devolveEstoque(trZelva, antes);
                const double r = direto(trZelva, pedidoDireto, linhaALinha);
                const int servidosCru = itensServidos(trZelva, pedidoDireto);
                devolveEstoque(trZelva, antes);
                if (servidos != n || servidosCru != n) {
                    std::fprintf(stderr, "request of %d items served %s: the exit screen served %d items, the raw "
                                 "statements %d\n", n, nomeModo, servidos, servidosCru);
                    return 1;
                }
                m.junta(t, r);
            }
        }
        std::printf("request served %s\n", nomeModo);
        imprimeCrescimento("%d items", "TCad_Saida import", "raw statements", "items", itens, medidas);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int itens = argc > 1 ? std::atoi(argv[1]) : 0;
    return rodaBancada([itens] { return executa(itens > 0 ? itens : 300); }, "the import was refused");
}

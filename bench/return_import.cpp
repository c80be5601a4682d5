// Takes a ward's return request of 200 items into a new return note through the return
// screen's logic (the request's checks, the header, each line through the note's own line
// rules and committed, the request marked delivered) and runs the same writes raw, bound, on
// its own attachment, in the same run on the same demo databases; prints both times and their
// ratio. A request of twice the items is taken too, and the growth of each side from one to
// the other is printed: a cost per line that does not depend on the note's length grows by 2.
//
// Size: return_import [items]. The databases are made by the project's tool: zelvaro-db create
// DIR --demo (found beside this program's build folder, or named by ZELVARO_DB_TOOL).

#include "BancadaDemo.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "requests/TCad_Devolve.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr qint64 CentroDeCusto = 8;

// A printed return request to stock 1 of `itens` items over the products, committed.
qint64 criaPedido(Transaction &tr, const QList<int> &produtos, int itens)
{
    Query q(tr);
    q.setSql(QStringLiteral("INSERT INTO SOLDEV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, ESTOQUE, NOTADEVOLUCAO, "
                            "TIPODEVPROD, IMPRESSO) VALUES (0, :CC, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, 1, 0, '1', 'S') "
                            "RETURNING NUMERO"));
    q.setParam(QStringLiteral("CC"), CentroDeCusto);
    const qint64 numero = Convert::toInt64(q.singleValue());
    Query l(tr);
    l.setSql(QStringLiteral("INSERT INTO SOLDEV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE) VALUES (0, :N, :P, :Q)"));
    for (int i = 0; i < itens; ++i) {
        l.setParam(QStringLiteral("N"), numero);
        l.setParam(QStringLiteral("P"), produtos.at(i % produtos.size()));
        l.setParam(QStringLiteral("Q"), 1 + i % 3);
        l.exec();
    }
    tr.commit();
    return numero;
}

// The request typed into the request box of a new note; the note's number.
double pelaTela(TCad_Devolve &nota, qint64 pedido, qint64 &numero)
{
    QElapsedTimer t;
    t.start();
    nota.Incluir();
    nota.ImportaPedidoTexto(QString::number(pedido));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    numero = nota.NotaMostrada();
    return ms;
}

// The writes of the same import, bound, one after another: the check that no note took the
// request, the request's header and items, the note's header, per item the product read and the
// line inserted and committed, the request's mark.
double direto(Transaction &zel, qint64 pedido, qint64 &numero)
{
    QElapsedTimer t;
    t.start();
    Query ja(zel);
    ja.setSql(QStringLiteral("SELECT FIRST 1 NUMERO FROM DEV1 WHERE PEDIDO = :P ORDER BY NUMERO"));
    ja.setParam(QStringLiteral("P"), pedido);
    ja.singleValue();
    Query s(zel);
    s.setSql(QStringLiteral("SELECT NUMERO, CCUSTO, TRATAMENTO, CODIGOINT, DATAENTREGA, CODIGO, ESTOQUE, MOTIVO "
                            "FROM SOLDEV1 WHERE NUMERO = :P"));
    s.setParam(QStringLiteral("P"), pedido);
    s.open();
    const QVariant ccusto = s.value(1);
    s.close();
    Query cab(zel);
    cab.setSql(QStringLiteral("INSERT INTO DEV1 (NUMERO, PEDIDO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, TRATAMENTO, TIPODEV, "
                              "STOK) VALUES (0, :P, :CC, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, 0, '1', '1') "
                              "RETURNING NUMERO"));
    cab.setParam(QStringLiteral("P"), pedido);
    cab.setParam(QStringLiteral("CC"), ccusto);
    numero = Convert::toInt64(cab.singleValue());
    zel.commitRetaining();
    QList<std::pair<qint64, double>> itens;
    Query i(zel);
    i.setSql(QStringLiteral("SELECT CODIGO, QUANTIDADE, LOTE, VALIDADE FROM SOLDEV2 WHERE NUMERO = :P ORDER BY SEQUENCIA"));
    i.setParam(QStringLiteral("P"), pedido);
    for (i.open(); !i.eof(); i.next())
        itens.append({Convert::toInt64(i.value(0)), Convert::toDouble(i.value(1))});
    i.close();
    Query prod(zel);
    prod.setSql(QStringLiteral("SELECT A_NOME, ATIVO, CONTROLADO, COD_EMBALAGEM FROM PRODUTOS WHERE NUMERO = :P"));
    Query ins(zel);
    ins.setSql(QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, MOVSTOK, FATOR, USER1) "
                              "VALUES (0, :N, :P, :Q, '1', 1, 1)"));
    for (const auto &[produto, quantidade] : itens) {
        prod.setParam(QStringLiteral("P"), produto);
        prod.open();
        prod.close();
        ins.setParam(QStringLiteral("N"), numero);
        ins.setParam(QStringLiteral("P"), produto);
        ins.setParam(QStringLiteral("Q"), quantidade);
        ins.exec();
        zel.commitRetaining();
    }
    Query marca(zel);
    marca.setSql(QStringLiteral("UPDATE SOLDEV1 SET DATAENTREGA = CURRENT_TIMESTAMP, NOTADEVOLUCAO = :N WHERE NUMERO = :P"));
    marca.setParam(QStringLiteral("N"), numero);
    marca.setParam(QStringLiteral("P"), pedido);
    marca.exec();
    zel.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

int linhasDaNota(Transaction &tr, qint64 nota)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM DEV2 WHERE CODDEV = :N"));
    q.setParam(QStringLiteral("N"), nota);
    const int n = Convert::toInt(q.singleValue());
    tr.commit();
    return n;
}

int executa(int itens)
{
    ProgramaDeBancada programa;
    if (!programa.inicia())
        return 1;
    // The request's lines are typed, not read by a barcode reader, and the note takes returns of
    // products the ward was not issued: the line rules' other checks stay.
    for (const char *p : {"checasaida", "checasaidacc", "ChecarStokDevolucao", "codigodebarra"}) {
        // The first value of a company parameter is the one read.
        programa.ctx().VetorConfig.prepend(QLatin1String(p));
        programa.ctx().VetorConfigVal.prepend(QStringLiteral("N"));
    }

    Database zelva(QStringLiteral("bruto_zelva"));
    zelva.setPath(programa.sgbd().Zelva().path());
    Transaction trZelva(zelva);
    const QList<int> produtos = produtosLivresDoEstoque1(trZelva);
    trZelva.commit();
    if (produtos.isEmpty()) {
        std::fprintf(stderr, "no active product in stock 1 of the demo databases\n");
        return 1;
    }

    TCad_Devolve nota(programa.dados());
    nota.Cria();
    qint64 numero = 0;
    // Warm both paths before measuring.
    pelaTela(nota, criaPedido(trZelva, produtos, 20), numero);
    direto(trZelva, criaPedido(trZelva, produtos, 20), numero);
    MedidaDoLote medidas[2];
    for (int tamanho = 0; tamanho < 2; ++tamanho) {
        const int n = itens << tamanho;
        MedidaDoLote &m = medidas[tamanho];
        for (int vez = 0; vez < 3; ++vez) {
            const qint64 pedidoTela = criaPedido(trZelva, produtos, n);
            const qint64 pedidoDireto = criaPedido(trZelva, produtos, n);
            qint64 notaTela = 0, notaDireta = 0;
            const double t = pelaTela(nota, pedidoTela, notaTela);
            const double r = direto(trZelva, pedidoDireto, notaDireta);
            const int feitas = linhasDaNota(trZelva, notaTela), brutas = linhasDaNota(trZelva, notaDireta);
            if (feitas != n || brutas != n || nota.DEV2.recordCount() != n) {
                std::fprintf(stderr, "return request of %d items: the return screen made %d lines (%d shown), the raw "
                             "statements %d\n", n, feitas, nota.DEV2.recordCount(), brutas);
                return 1;
            }
            m.junta(t, r);
        }
    }
    imprimeCrescimento("return request of %d items into a note", "TCad_Devolve", "raw statements", "items", itens,
                       medidas);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int itens = argc > 1 ? std::atoi(argv[1]) : 0;
    return rodaBancada([itens] { return executa(itens > 0 ? itens : 200); }, "the import was refused");
}

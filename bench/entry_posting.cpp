// Enters 500 lines into one stock entry through the entry screen's logic (field rules, guards,
// balance triggers, the writes after each saved line, each line committed) and the same rows
// by bound INSERTs followed by the same after-post statements, in the same run on the same
// demo databases, and prints both times and their ratio.
//
// The databases are made by the project's tool: zelvaro-db create DIR --demo (found beside this
// program's build folder, or named by ZELVARO_DB_TOOL).

#include "BancadaDemo.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "receiving/TCad_Entrada.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cmath>
#include <cstdio>

namespace {

constexpr int Linhas = 500;

// Entry headers of stock 1, committed; returns their numbers.
QList<qint64> criaEntradas(Transaction &tr, int quantas)
{
    QList<qint64> numeros;
    Query q(tr);
    q.setSql(QStringLiteral(
        "INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, TIPO2, CODIGO, A_CODIGO1) "
        "VALUES (0, '0', (SELECT MIN(FORNECEDOR) FROM CADASTRO), CURRENT_DATE, CURRENT_TIMESTAMP, '1', "
        "(SELECT MIN(CCUSTO) FROM CCUSTO), '1', '2', 1, 1) RETURNING NUMERO"));
    for (int i = 0; i < quantas; ++i)
        numeros << q.singleValue().toLongLong();
    tr.commit();
    return numeros;
}

double pelaTela(TCad_Entrada &tela, qint64 entrada, const QList<int> &produtos, int linhas)
{
    QElapsedTimer t;
    t.start();
    tela.BotaoCodigoClick(QString::number(entrada));
    if (!tela.Entra2.active())
        tela.Entra2.open();
    for (int i = 0; i < linhas; ++i) {
        tela.Entra2.append();
        tela.Entra2.fieldByName("NUMERO").setValue(produtos.at(i % produtos.size()));
        tela.Entra2.fieldByName("FATOR").setValue(1 + i % 12);
        tela.Entra2.fieldByName("QUANTIDADE").setValue(1 + i % 3);
        tela.Entra2.fieldByName("PRECOCOMPRA").setValue(12.0 + i % 7);
        tela.Entra2.post();
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// The same rows by bound statements with the writes a saved line brings (product and stock
// row last purchase, header total), each line committed.
double direto(Transaction &tr, qint64 entrada, const QList<int> &produtos, int linhas)
{
    QElapsedTimer t;
    t.start();
    Query ins(tr), prod(tr), total(tr), stok(tr);
    ins.setSql(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, PRECOCOMPRA, UNITARIO, "
                              "DESCONTO, IPI, LIQUIDO, MOVSTOK, USER1, DATA1) "
                              "VALUES (0, :E, :P, :Q, :F, :PC, :U, 0, 0, :L, '1', 1, CURRENT_TIMESTAMP)"));
    prod.setSql(QStringLiteral("UPDATE PRODUTOS SET DATAULTCOMPRA = CURRENT_DATE, PRECOULTCOMPRA = :U, ULTCOMPRA = :U "
                               "WHERE NUMERO = :P AND (DATAULTCOMPRA IS NULL OR DATAULTCOMPRA <= CURRENT_DATE)"));
    total.setSql(QStringLiteral("UPDATE ENTRA1 SET TOTAL = (SELECT SUM(LIQUIDO) FROM ENTRA2 WHERE ENTRADA = :E) "
                                "WHERE NUMERO = :E"));
    stok.setSql(QStringLiteral("UPDATE PRODSTOK SET PRECOULTCOMPRA = :U, DATAULTCOMPRA = CURRENT_DATE WHERE STOK = 1 "
                               "AND PRODUTO = :P AND (DATAULTCOMPRA IS NULL OR DATAULTCOMPRA <= CURRENT_DATE)"));
    for (int i = 0; i < linhas; ++i) {
        const int p = produtos.at(i % produtos.size());
        const int fator = 1 + i % 12, quantidade = 1 + i % 3;
        const double preco = 12.0 + i % 7;
        const double unitario = std::round(preco / fator * 10000.0) / 10000.0;
        ins.setParam(QStringLiteral("E"), entrada);
        ins.setParam(QStringLiteral("P"), p);
        ins.setParam(QStringLiteral("Q"), quantidade);
        ins.setParam(QStringLiteral("F"), fator);
        ins.setParam(QStringLiteral("PC"), preco);
        ins.setParam(QStringLiteral("U"), unitario);
        ins.setParam(QStringLiteral("L"), quantidade * preco);
        ins.exec();
        tr.commitRetaining();
        prod.setParam(QStringLiteral("U"), unitario);
        prod.setParam(QStringLiteral("P"), p);
        prod.exec();
        total.setParam(QStringLiteral("E"), entrada);
        total.exec();
        stok.setParam(QStringLiteral("U"), unitario);
        stok.setParam(QStringLiteral("P"), p);
        stok.exec();
        tr.commitRetaining();
    }
    tr.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

int executa()
{
    ProgramaDeBancada programa;
    if (!programa.inicia())
        return 1;
    TSGBD &sgbd = programa.sgbd();

    Database bruto(QStringLiteral("bruto"));
    bruto.setPath(sgbd.Zelva().path());
    Transaction trBruto(bruto);

    const QList<int> produtos = produtosComEmbalagem(trBruto);
    trBruto.commit();
    if (produtos.isEmpty()) {
        std::fprintf(stderr, "no product with a package unit\n");
        return 1;
    }
    bruto.executeImmediate(QStringLiteral("UPDATE PRODSTOK SET MOVIMENTO = 'S' WHERE STOK = 1"));

    const QList<qint64> entradas = criaEntradas(trBruto, 4);
    TCad_Entrada tela(sgbd.TransZelva());
    tela.FormCreate();
    tela.FormActivate();

    // Warm both paths before measuring.
    direto(trBruto, entradas.at(0), produtos, 50);
    pelaTela(tela, entradas.at(1), produtos, 50);

    const double base = pelaTela(tela, entradas.at(2), produtos, Linhas);
    const double raw = direto(trBruto, entradas.at(3), produtos, Linhas);

    std::printf("entry lines: %d over %lld products, each committed\n", Linhas, qlonglong(produtos.size()));
    std::printf("TCad_Entrada lines: %.1f ms\n", base);
    std::printf("raw INSERT and after-post statements: %.1f ms\n", raw);
    std::printf("ratio: %.2f\n", base / raw);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return rodaBancada(executa);
}

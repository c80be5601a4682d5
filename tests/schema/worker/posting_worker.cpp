// A workstation that keeps posting: an exit and an entry of one product in one stock per
// transaction, committed, and a line "ok" on its output after each commit. Transactions do not
// wait for locks, as the program's; a lock conflict rolls back and tries again; any other error
// ends it with exit code 1. Used by the tests that kill copies of it.
//
//   posting_worker DATABASE PRODUCT STOCK

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QCoreApplication>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: posting_worker DATABASE PRODUCT STOCK\n");
        return 2;
    }
    Database db(QStringLiteral("zelva"));
    db.setPath(args.at(1));
    const int produto = args.at(2).toInt();
    const QString estoque = args.at(3);
    try {
        Transaction cabecalhos(db);
        Query s1(cabecalhos);
        s1.setSql(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                                 "VALUES (0, 1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 1, 1, :S, '1') RETURNING CODSAIDA"));
        s1.setParam(QStringLiteral("S"), estoque);
        s1.exec();
        const int saida = s1.fieldByName("CODSAIDA").asInteger();
        Query e1(cabecalhos);
        e1.setSql(QStringLiteral("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                                 "VALUES (0, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, :S, 1, '1', 1, 1) RETURNING NUMERO"));
        e1.setParam(QStringLiteral("S"), estoque);
        e1.exec();
        const int entrada = e1.fieldByName("NUMERO").asInteger();
        cabecalhos.commit();

        for (;;) {
            Transaction tr(db);
            try {
                Query saidaLinha(tr);
                saidaLinha.setSql(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE) "
                                                 "VALUES (0, :C, :P, 1)"));
                saidaLinha.setParam(QStringLiteral("C"), saida);
                saidaLinha.setParam(QStringLiteral("P"), produto);
                saidaLinha.exec();
                Query entradaLinha(tr);
                entradaLinha.setSql(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO) "
                                                   "VALUES (0, :E, :P, 1, 1)"));
                entradaLinha.setParam(QStringLiteral("E"), entrada);
                entradaLinha.setParam(QStringLiteral("P"), produto);
                entradaLinha.exec();
                tr.commit();
                std::fputs("ok\n", stdout);
                std::fflush(stdout);
            } catch (const DbError &e) {
                tr.rollback();
                if (!e.isLockConflict())
                    throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    } catch (const DbError &e) {
        std::fprintf(stderr, "database error: %s\n", e.message().toUtf8().constData());
    } catch (const DataError &e) {
        std::fprintf(stderr, "data error: %s\n", e.message().toUtf8().constData());
    }
    return 1;
}

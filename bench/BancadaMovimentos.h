#pragma once

// The large stock ledger of the stock report benchmarks, written by EXECUTE BLOCK loops inside
// the database over the demo databases: products, entries, exits spread over cost centres and
// returns in stock 1, one year (2025); and the timed full read of a select.

#include "BancadaSql.h"

#include "data/Query.h"
#include "data/Transaction.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

struct VolumeBancada {
    int produtos, entradas, saidas, devolucoes, custos;

    // A first argument below 1 scales the products and movements down (not the cost centres).
    void escala(int argc, char **argv)
    {
        if (argc < 2)
            return;
        const double f = std::atof(argv[1]);
        if (f <= 0 || f >= 1)
            return;
        for (int *n : {&produtos, &entradas, &saidas, &devolucoes})
            *n = std::max(1, int(*n * f));
    }
};

// Reads every column of every row; returns the time in ms and the row count.
inline double le(Transaction &tr, const QString &sql, int &linhas)
{
    QElapsedTimer t;
    t.start();
    Query q(tr);
    q.setSql(sql);
    linhas = leTodas(q);
    tr.commit();
    return t.nsecsElapsed() / 1e6;
}

inline const char *const GatilhosDeSaldo[] = {"ENTRA2_SALDO_AI", "SAIDA2_SALDO_AI", "DEV2_SALDO_AI"};

inline void gatilhosDeSaldo(Transaction &zelva, bool ativos)
{
    for (const char *g : GatilhosDeSaldo)
        executa(zelva, QStringLiteral("ALTER TRIGGER %1 %2").arg(QLatin1String(g), ativos ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")));
}

inline void criaMovimentos(Transaction &zelva, const VolumeBancada &v)
{
    QElapsedTimer fase;
    fase.start();
    // Each line would add to its product's balance row, and a row added to hundreds of times
    // in one transaction slows every later change down: the balance triggers rest while the
    // lines are written, and the rows are made from the lines' sums at the end.
    gatilhosDeSaldo(zelva, false);
    const QString dia = QStringLiteral("DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2025-01-01 %1')");
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'BANCADA ' || :I); I = I + 1; END END")
                       .arg(v.custos));
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, ATIVO) VALUES (0, 'PRODUTO ' || :I, "
                                  "1 + MOD(:I, 5), 'S'); I = I + 1; END END")
                       .arg(v.produtos));
    zelva.commit();
    const qint64 p0 = valor(zelva, QStringLiteral("SELECT MAX(NUMERO) - %1 + 1 FROM PRODUTOS").arg(v.produtos));
    const qint64 c0 = valor(zelva, QStringLiteral("SELECT MAX(CCUSTO) - %1 + 1 FROM CCUSTO").arg(v.custos));
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER; BEGIN "
                                  "WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                                  "VALUES (0, %2, %2, '1', %3, '1', 1, 1) RETURNING NUMERO INTO :N; "
                                  "INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, MOVSTOK) "
                                  "VALUES (0, :N, %4 + MOD(:I, %5), 50, 2 + MOD(:I, 7), 'L1', '1'); I = I + 1; END END")
                       .arg(v.entradas)
                       .arg(dia.arg(QStringLiteral("07:00")))
                       .arg(c0)
                       .arg(p0)
                       .arg(v.produtos));
    zelva.commit();
    std::printf("entries: %.0f s\n", fase.restart() / 1000.0);
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER; BEGIN "
                                  "WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                                  "VALUES (0, %2 + MOD(:I + :I / %6, %3), %4, %4, 1, 1, '1', '1') RETURNING CODSAIDA INTO :N; "
                                  "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE, MOVSTOK) "
                                  "VALUES (0, :N, %5 + MOD(:I, %6), 1, 'L1', '1'); I = I + 1; END END")
                       .arg(v.saidas)
                       .arg(c0)
                       .arg(v.custos)
                       .arg(dia.arg(QStringLiteral("10:00")))
                       .arg(p0)
                       .arg(v.produtos));
    zelva.commit();
    std::printf("exits: %.0f s\n", fase.restart() / 1000.0);
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER; BEGIN "
                                  "WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1, TIPODEV) "
                                  "VALUES (0, %2 + MOD(:I + :I / %6, %3), %4, %4, 1, 1, 1, '1') RETURNING NUMERO INTO :N; "
                                  "INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, LOTE, MOVSTOK) "
                                  "VALUES (0, :N, %5 + MOD(:I, %6), 1, 'L1', '1'); I = I + 1; END END")
                       .arg(v.devolucoes)
                       .arg(c0)
                       .arg(v.custos)
                       .arg(dia.arg(QStringLiteral("12:00")))
                       .arg(p0)
                       .arg(v.produtos));
    zelva.commit();
    std::printf("returns: %.0f s\n", fase.restart() / 1000.0);
    gatilhosDeSaldo(zelva, true);
    executa(zelva, QStringLiteral(
        "MERGE INTO PRODSTOK P USING (SELECT X.PRODUTO, SUM(X.E) E, SUM(X.S) S, SUM(X.D) D FROM ("
        "SELECT NUMERO PRODUTO, QUANTIDADE * COALESCE(NULLIF(FATOR, 0), 1) E, 0 S, 0 D FROM ENTRA2 WHERE MOVSTOK = '1' "
        "UNION ALL SELECT CODIGOMM, 0, QUANTIDADE, 0 FROM SAIDA2 WHERE MOVSTOK = '1' "
        "UNION ALL SELECT NUMERO, 0, 0, QUANTIDADE FROM DEV2 WHERE MOVSTOK = '1') X "
        "WHERE X.PRODUTO >= %1 GROUP BY X.PRODUTO) M ON P.PRODUTO = M.PRODUTO AND P.STOK = 1 "
        "WHEN MATCHED THEN UPDATE SET P.ENTRADA = M.E, P.SAIDA = M.S, P.DEVOLUCAO = M.D "
        "WHEN NOT MATCHED THEN INSERT (PRODUTO, STOK, ATIVO, SALDOANTERIOR, PSALDOANT, ENTRADA, SAIDA, DEVOLUCAO) "
        "VALUES (M.PRODUTO, 1, 'S', 0, 0, M.E, M.S, M.D)").arg(p0));
    std::printf("balances: %.0f s\n", fase.restart() / 1000.0);
}

// Writes the ledger and prints how long it took.
inline void criaMovimentosMedindo(Transaction &zelva, const VolumeBancada &v)
{
    QElapsedTimer carga;
    carga.start();
    criaMovimentos(zelva, v);
    std::printf("data: %.0f s\n", carga.elapsed() / 1000.0);
}

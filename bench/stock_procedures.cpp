// The inventory and the exits by cost centre over one year of a large stock: 20,000 products
// and 1,000,000 movements in stock 1 (200,000 entries, 700,000 exits over 20 cost centres and
// 100,000 returns), over the demo databases. Times INVENTARIO for every product and the
// summary listing's grouping of BALANCOCCUSTO against a plain GROUP BY select of the same sums
// run raw in the same run. Prints the median of 3 runs of each, the two ratios and last the
// larger one. The data is written by EXECUTE BLOCK loops inside the database.

#include "BancadaDemo.h"

#include "data/Query.h"
#include "data/Transaction.h"

#include "BancadaSql.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Produtos = 20000, Entradas = 200000, Saidas = 700000, Devolucoes = 100000, Custos = 20;
constexpr int Rodadas = 3;

// Reads every column of every row; returns the time in ms and the row count.
double le(Transaction &tr, const QString &sql, int &linhas)
{
    QElapsedTimer t;
    t.start();
    Query q(tr);
    q.setSql(sql);
    linhas = leTodas(q);
    tr.commit();
    return t.nsecsElapsed() / 1e6;
}

void criaDados(Transaction &zelva)
{
    const QString dia = QStringLiteral("DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2025-01-01 %1')");
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'BANCADA ' || :I); I = I + 1; END END")
                       .arg(Custos));
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, ATIVO) VALUES (0, 'PRODUTO ' || :I, "
                                  "1 + MOD(:I, 5), 'S'); I = I + 1; END END")
                       .arg(Produtos));
    zelva.commit();
    const qint64 p0 = valor(zelva, QStringLiteral("SELECT MAX(NUMERO) - %1 + 1 FROM PRODUTOS").arg(Produtos));
    const qint64 c0 = valor(zelva, QStringLiteral("SELECT MAX(CCUSTO) - %1 + 1 FROM CCUSTO").arg(Custos));
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER; BEGIN "
                                  "WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                                  "VALUES (0, %2, %2, '1', %3, '1', 1, 1) RETURNING NUMERO INTO :N; "
                                  "INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, MOVSTOK) "
                                  "VALUES (0, :N, %4 + MOD(:I, %5), 50, 2 + MOD(:I, 7), 'L1', '1'); I = I + 1; END END")
                       .arg(Entradas)
                       .arg(dia.arg(QStringLiteral("07:00")))
                       .arg(c0)
                       .arg(p0)
                       .arg(Produtos));
    zelva.commit();
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER; BEGIN "
                                  "WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                                  "VALUES (0, %2 + MOD(:I, %3), %4, %4, 1, 1, '1', '1') RETURNING CODSAIDA INTO :N; "
                                  "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE, MOVSTOK) "
                                  "VALUES (0, :N, %5 + MOD(:I, %6), 1, 'L1', '1'); I = I + 1; END END")
                       .arg(Saidas)
                       .arg(c0)
                       .arg(Custos)
                       .arg(dia.arg(QStringLiteral("10:00")))
                       .arg(p0)
                       .arg(Produtos));
    zelva.commit();
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER; BEGIN "
                                  "WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1, TIPODEV) "
                                  "VALUES (0, %2 + MOD(:I, %3), %4, %4, 1, 1, 1, '1') RETURNING NUMERO INTO :N; "
                                  "INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, LOTE, MOVSTOK) "
                                  "VALUES (0, :N, %5 + MOD(:I, %6), 1, 'L1', '1'); I = I + 1; END END")
                       .arg(Devolucoes)
                       .arg(c0)
                       .arg(Custos)
                       .arg(dia.arg(QStringLiteral("12:00")))
                       .arg(p0)
                       .arg(Produtos));
    zelva.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return rodaBancada([] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        Transaction &zelva = programa.sgbd().TransZelva();
        QElapsedTimer carga;
        carga.start();
        criaDados(zelva);
        std::printf("data: %.0f s\n", carga.elapsed() / 1000.0);

        const QString inventario = QStringLiteral(
            "SELECT * FROM INVENTARIO('01/01/2025', '31/12/2025', 1, 'where (tipo between 0 and 99)')");
        // the same sums per product, plainly grouped
        const QString inventarioCru = QStringLiteral(
            "SELECT P.NUMERO, SUM(X.E), SUM(X.S), SUM(X.D), SUM(X.V) FROM PRODUTOS P LEFT JOIN ("
            "SELECT E2.NUMERO P, E2.QUANTIDADE E, 0 S, 0 D, E2.QUANTIDADE * E2.UNITARIO V FROM ENTRA2 E2 "
            "JOIN ENTRA1 E1 ON E1.NUMERO = E2.ENTRADA WHERE E2.MOVSTOK = '1' AND E1.DATA < '2026-01-01' "
            "UNION ALL SELECT S2.CODIGOMM, 0, S2.QUANTIDADE, 0, 0 FROM SAIDA2 S2 JOIN SAIDA1 S1 ON "
            "S1.CODSAIDA = S2.CODSAIDA WHERE S2.MOVSTOK = '1' AND S1.DATA < '2026-01-01' "
            "UNION ALL SELECT D2.NUMERO, 0, 0, D2.QUANTIDADE, 0 FROM DEV2 D2 JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV "
            "WHERE D2.MOVSTOK = '1' AND D1.DATA < '2026-01-01') X ON X.P = P.NUMERO "
            "WHERE (P.TIPO between 0 and 99) GROUP BY P.NUMERO");
        const QString balanco = QStringLiteral(
            "SELECT B.CCUSTO, B.CODIGOMM, AVG(B.UNITARIO), SUM(B.SAIDA), SUM(B.DEVOLUCAO) FROM "
            "BALANCOCCUSTO('01/01/2025', '31/12/2025', 0, 999999, 0, 99, 1) B GROUP BY B.CCUSTO, B.CODIGOMM");
        const QString balancoCru = QStringLiteral(
            "SELECT X.C, X.P, AVG(X.U), SUM(X.S), SUM(X.D) FROM ("
            "SELECT COALESCE(S2.CCUSTO, S1.CCUSTO) C, S2.CODIGOMM P, S2.CUSTO U, S2.QUANTIDADE S, 0 D "
            "FROM SAIDA1 S1 JOIN SAIDA2 S2 ON S2.CODSAIDA = S1.CODSAIDA JOIN PRODUTOS PR ON PR.NUMERO = S2.CODIGOMM "
            "WHERE S1.DATA >= '2025-01-01' AND S1.DATA < '2026-01-01' AND S2.MOVSTOK = '1' AND PR.TIPO BETWEEN 0 AND 99 "
            "UNION ALL SELECT D1.CCUSTO, D2.NUMERO, 0, 0, D2.QUANTIDADE FROM DEV1 D1 JOIN DEV2 D2 ON D2.CODDEV = D1.NUMERO "
            "JOIN PRODUTOS PR ON PR.NUMERO = D2.NUMERO "
            "WHERE D1.DATA >= '2025-01-01' AND D1.DATA < '2026-01-01' AND D2.MOVSTOK = '1' AND PR.TIPO BETWEEN 0 AND 99"
            ") X GROUP BY X.C, X.P");

        std::vector<double> inv, invCru, bal, balCru;
        int li = 0, lic = 0, lb = 0, lbc = 0;
        for (int i = 0; i < Rodadas; ++i) {
            invCru.push_back(le(zelva, inventarioCru, lic));
            inv.push_back(le(zelva, inventario, li));
            balCru.push_back(le(zelva, balancoCru, lbc));
            bal.push_back(le(zelva, balanco, lb));
        }
        const double r1 = mediana(inv) / mediana(invCru);
        const double r2 = mediana(bal) / mediana(balCru);
        std::printf("INVENTARIO: %d rows (raw %d), raw %.0f ms, procedure %.0f ms, ratio %.2f\n", li, lic,
                    mediana(invCru), mediana(inv), r1);
        std::printf("BALANCOCCUSTO: %d rows (raw %d), raw %.0f ms, procedure %.0f ms, ratio %.2f\n", lb, lbc,
                    mediana(balCru), mediana(bal), r2);
        std::printf("ratio: %.2f\n", std::max(r1, r2));
        return 0;
    });
}

// The inventory and the exits by cost centre over one year of a large stock: 20,000 products
// and 1,000,000 movements in stock 1 (200,000 entries, 700,000 exits over 20 cost centres and
// 100,000 returns), over the demo databases. Times INVENTARIO for every product and the
// summary listing's grouping of BALANCOCCUSTO against a plain GROUP BY select of the same sums
// run raw in the same run. Prints the median of 3 runs of each, the two ratios and last the
// larger one. The data is written by EXECUTE BLOCK loops inside the database.

#include "BancadaDemo.h"
#include "BancadaMovimentos.h"

#include <vector>

namespace {

constexpr int Rodadas = 3;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // a first argument below 1 scales the products and movements down
    VolumeBancada volume{20000, 200000, 700000, 100000, 20};
    volume.escala(argc, argv);
    return rodaBancada([&volume] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        Transaction &zelva = programa.sgbd().TransZelva();
        criaMovimentosMedindo(zelva, volume);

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

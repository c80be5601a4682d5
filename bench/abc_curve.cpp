// The ABC curve by value over one year of a large stock: 20,000 products and 1,000,000 exits
// (with 100,000 entries) in stock 1, over the demo databases, stored for stock 1. Times the
// report's logic (its query, the shares and classes of every row and the stored classes,
// without the page layout) against the same rows of curvaabc_NOVA read raw plus the classes
// written by one UPDATE batch inside the database, in the same run. Prints the median of 3
// runs of each and the ratio. A first argument below 1 scales the products and movements down.

#include "BancadaDemo.h"
#include "BancadaMovimentos.h"

#include "stockreports/TCurvaABC.h"

#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    VolumeBancada volume{20000, 100000, 1000000, 0, 200};
    volume.escala(argc, argv);
    return rodaBancada([&volume] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        Transaction &zelva = programa.sgbd().TransZelva();
        criaMovimentosMedindo(zelva, volume);
        // the exits were written without their cost: give each product its price
        executa(zelva, QStringLiteral("UPDATE SAIDA2 SET CUSTO = 2 + MOD(CODIGOMM, 7) + MOD(CODIGOMM, 113) / 10.0 "
                                      "WHERE MOVSTOK = '1'"));
        zelva.commit();

        TCurvaABC rel(zelva, &programa.dados());
        const QString selecao = rel.Produtos.selectSql().join(u'\n');
        const auto prepara = [&] {
            rel.Produtos.close();
            const QVariantList p{QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025"), 0, 999999, 0, 99, 0,
                                 999999, 1, QStringLiteral("0"), QString(), QString()};
            const char *const nomes[] = {"inicio", "fim",    "ccusto01", "ccusto02", "tipo1", "tipo2",
                                         "grupo1", "grupo2", "stok",     "qtde",     "curva", "classeabc"};
            for (int i = 0; i < 12; ++i)
                rel.Produtos.setParam(QString::fromLatin1(nomes[i]), p[i]);
            rel.Produtos.open();
            rel.Total = Decimal();
            for (rel.Produtos.first(); !rel.Produtos.eof(); rel.Produtos.next())
                rel.Total += rel.Produtos.fieldByName("VALOR").asDecimal();
            rel.Produtos.first();
            rel.Armazenar = QStringLiteral("SIM");
        };
        // the raw baseline: the same rows read once (their total on the way), then the classes
        // written in one batch that runs the procedure once more inside the database
        const QString lote = QStringLiteral(
            "EXECUTE BLOCK AS DECLARE T DOUBLE PRECISION = %1; DECLARE A DOUBLE PRECISION = 0; DECLARE P INTEGER; "
            "DECLARE V DOUBLE PRECISION; BEGIN "
            "UPDATE PRODSTOK SET CLASSEABC = NULL, CLASSEABCTIT = NULL WHERE STOK = 1 AND CLASSEABC IS NOT NULL; "
            "FOR SELECT CODIGOMM, VALOR FROM curvaabc_NOVA('01/01/2025', '31/12/2025', 0, 999999, 0, 99, 0, 999999, 1, "
            "'0', '', '') ORDER BY VALOR DESC INTO :P, :V DO BEGIN A = A + V * 100 / T; "
            "UPDATE PRODSTOK SET CLASSEABCTIT = '12/2025', CLASSEABC = IIF(:A <= 80, 'A', IIF(:A <= 95, 'B', 'C')) "
            "WHERE PRODUTO = :P AND STOK = 1; END END");
        std::vector<double> logica, raw;
        int linhasCru = 0;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            double total = 0;
            {
                Query q(zelva);
                q.setSql(selecao);
                const QVariantList p{QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025"), 0, 999999, 0, 99, 0,
                                     999999, 1, QStringLiteral("0"), QString(), QString()};
                for (int k = 0; k < 12; ++k)
                    q.params().at(k).setValue(p[k]);
                q.open();
                for (linhasCru = 0; !q.eof(); q.next(), ++linhasCru)
                    total += q.fieldByName("VALOR").asFloat();
                q.close();
            }
            executa(zelva, lote.arg(total, 0, 'g', 17));
            zelva.commit();
            raw.push_back(t.nsecsElapsed() / 1e6);

            t.restart();
            prepara();
            rel.Calcula();
            zelva.commit();
            logica.push_back(t.nsecsElapsed() / 1e6);
        }
        const double r = mediana(logica) / mediana(raw);
        std::printf("curve: %d rows (raw %d), %d failed updates, raw %.0f ms, logic %.0f ms\n", rel.linhas().rowCount(),
                    linhasCru, rel.FalhasArmazenamento, mediana(raw), mediana(logica));
        std::printf("ratio: %.2f\n", r);
        return 0;
    });
}

// The purchase entries by cost centre over a year of purchases: 20,000 entries with 200,000
// lines charged to 50 finance departments and 100 natures, over the demo databases with their
// finance database. Times the analytic report laid out to pages (its query, each line valued
// with its freight share, the names read once per code, the groups and totals) against the same
// select read raw plus one name look-up per distinct department and nature, in the same run.
// Prints the median of 3 runs of each and the ratio. A first argument below 1 scales the
// entries and lines down.

#include "BancadaDemo.h"
#include "BancadaMovimentos.h"

#include "report/ReportDocument.h"
#include "stockreports/TFiltroCentroCusto.h"
#include "stockreports/TRelEntraCC.h"

#include <QSet>

#include <vector>

// Loads the rows once, then times the raw read and the report by turns over them. The lambda
// returns 1 before any timing when the program does not start or has no finance transaction.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int entradas = 20000, linhasPorEntrada = 10;
    if (argc > 1) {
        // atof gives 0 for text that is not a number, so such an argument keeps the full size, as
        // does 0 or anything from 1 up. Only the entry count shrinks: 0.5 gives 10,000 entries,
        // still of 10 lines each, and the floor of 1 keeps a tiny factor from giving none.
        const double f = std::atof(argv[1]);
        if (f > 0 && f < 1)
            entradas = std::max(1, int(entradas * f));
    }
    return rodaBancada([&] {
        ProgramaDeBancada programa;
        programa.comFinanceiro = true;
        if (!programa.inicia())
            return 1;
        Transaction &zelva = programa.sgbd().TransZelva();
        Transaction *fin = programa.sgbd().TransFinanceiro();
        if (!fin) {
            std::fprintf(stderr, "no finance database\n");
            return 1;
        }
        QElapsedTimer fase;
        fase.start();
        // Codes 1 to 50 are the ones the generated lines are charged to. MATCHING on the code
        // renames a department that already exists instead of inserting it twice, so the demo rows
        // can stay.
        executa(*fin, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 50) DO BEGIN "
                                     "UPDATE OR INSERT INTO DEPARTAMENTO (DEPTO, A_NOME) VALUES (:I, 'DEPARTAMENTO ' || :I) "
                                     "MATCHING (DEPTO); I = I + 1; END END"));
        executa(*fin, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100) DO BEGIN "
                                     "UPDATE OR INSERT INTO CUSTOS (CUSTOS, A_NOME) VALUES (:I, 'NATUREZA ' || :I) "
                                     "MATCHING (CUSTOS); I = I + 1; END END"));
        fin->commit();
        // Paired with the call that passes true once the bulk insert is committed; keep both
        // around the load.
        gatilhosDeSaldo(zelva, false);
        const qint64 fornecedor = valor(zelva, QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO"));
        // A line's product is p0 + MOD(I * 10 + J, np), so the load walks np consecutive numbers
        // from the smallest. np is a divisor there, so PRODUTOS must not be empty.
        const qint64 p0 = valor(zelva, QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS"));
        const qint64 np = valor(zelva, QStringLiteral("SELECT COUNT(*) FROM PRODUTOS"));
        // Values derive from the counters, so every run loads the same mix. Entry I = 50 is dated
        // 2025-02-20 with total 0 and freight 10, a case where the freight share cannot be divided
        // out. Line I = 90, J = 7 has I + J = 97, so its department is NULL, while its nature is 1
        // + MOD(277, 100) = 78. Each arg() fills the lowest marker left, wherever it occurs, so
        // the calls follow the marker numbers.
        executa(zelva, QStringLiteral(
                           "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE J INTEGER; DECLARE N INTEGER; BEGIN "
                           "WHILE (I < %1) DO BEGIN "
                           "INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, TOTAL, "
                           "VALORFRETE, CODIGO, A_CODIGO1) VALUES (0, 'NF' || :I, %3, DATEADD(MOD(:I, 365) DAY TO "
                           "DATE '2025-01-01'), CURRENT_TIMESTAMP, '1', 1, '1', IIF(MOD(:I, 50) = 0, 0, 1000), "
                           "MOD(:I, 7) * 10, 1, 1) RETURNING NUMERO INTO :N; J = 0; "
                           "WHILE (J < %2) DO BEGIN "
                           "INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, DESCONTO, IPI, "
                           "DEPTO, CUSTOS, LOTE, MOVSTOK) VALUES (0, :N, %4 + MOD(:I * %2 + :J, %5), 1 + MOD(:J, 9), 1, "
                           "2.5 + MOD(:I, 11), MOD(:J, 3) * 5, MOD(:J, 2) * 10, IIF(MOD(:I + :J, 97) = 0, NULL, "
                           "1 + MOD(:I + :J, 50)), 1 + MOD(:I * 3 + :J, 100), 'L1', '1'); J = J + 1; END "
                           "I = I + 1; END END")
                           .arg(entradas)
                           .arg(linhasPorEntrada)
                           .arg(fornecedor)
                           .arg(p0)
                           .arg(np));
        zelva.commit();
        gatilhosDeSaldo(zelva, true);
        std::printf("entries: %d with %d lines, %.0f s\n", entradas, entradas * linhasPorEntrada, fase.restart() / 1000.0);

        TRelEntraCC rel(zelva, &programa.dados());
        // The load spreads the entries over days 0 to 364 from 1 January 2025, so this period
        // takes in all of them.
        rel.Filtro = TFiltroCentroCusto::LinhaFiltro(QDate(2025, 1, 1), QDate(2025, 12, 31), {}, {});
        rel.Periodo(QDate(2025, 1, 1), QDate(2025, 12, 31));
        rel.xAnalitico = true;

        // the raw select with the freight share computed by the database, and one look-up per
        // distinct department and nature
        QStringList sql = TRelEntraCC::Analitico;
        // The positions count: element 0 must still end inside the select list for the column to
        // be appended, and element 6 is the place of the filter. sql is a copy, so the report's
        // own Analitico stays as it was. An entry of total 1000 and freight 60 gives 0.06; a zero
        // total gives 0 instead of a division error.
        sql[0] += QStringLiteral(", CAST(IIF(E1.TOTAL = 0, 0, E1.VALORFRETE / E1.TOTAL) AS DOUBLE PRECISION) AS PARTE");
        sql[6] = rel.Filtro;
        const auto cru = [&](int &linhas) {
            QElapsedTimer t;
            t.start();
            Query q(zelva);
            q.setSql(sql.join(u'\n'));
            QSet<qint64> deptos, naturezas;
            linhas = 0;
            for (q.open(); !q.eof(); q.next()) {
                // Each column is fetched though its value is dropped, so that the raw time
                // includes reading the data and not just stepping over rows.
                for (int i = 0; i < q.fieldCount(); ++i)
                    q.field(i).value();
                // A NULL department converts to 0, so code 0 joins the set and costs one look-up
                // too.
                deptos.insert(q.fieldByName("DEPTO").value().toLongLong());
                naturezas.insert(q.fieldByName("CUSTOS").value().toLongLong());
                ++linhas;
            }
            // The pairs hold pointers because an initializer list copies its elements, and the
            // sets would be copied with them.
            for (auto [tabela, chaves] : {std::pair{QStringLiteral("SELECT A_NOME FROM DEPARTAMENTO WHERE DEPTO = :C"), &deptos},
                                          std::pair{QStringLiteral("SELECT A_NOME FROM CUSTOS WHERE CUSTOS = :C"), &naturezas}})
                for (qint64 c : *chaves) {
                    Query n(*fin);
                    n.setSql(tabela);
                    n.setParam(QStringLiteral("C"), c);
                    n.open();
                    // A code may have no row, as can happen with the 0 that stands for a NULL
                    // department.
                    if (!n.eof())
                        n.field(0).value();
                }
            return t.nsecsElapsed() / 1e6;
        };

        std::vector<double> relatorio, raw;
        int linhasCru = 0, paginas = 0;
        for (int i = 0; i < 3; ++i) {
            raw.push_back(cru(linhasCru));
            // The commits fall outside both timed spans, so each side is charged for its reading
            // alone and starts after the other's transaction has ended.
            zelva.commit();
            fin->commit();
            QElapsedTimer t;
            t.start();
            const ReportDocument doc = rel.prepare();
            relatorio.push_back(t.nsecsElapsed() / 1e6);
            paginas = doc.pageCount();
            zelva.commit();
            fin->commit();
        }
        std::printf("report: %d lines, %d pages, total R$ %s; raw %.0f ms, report %.0f ms\n", linhasCru, paginas,
                    rel.TotalRelatorio.toBrString(2).toUtf8().constData(), mediana(raw), mediana(relatorio));
        // Each side's median is taken on its own, so the two may come from different rounds. Above
        // 1 the report is slower than the raw read.
        std::printf("ratio: %.2f\n", mediana(relatorio) / mediana(raw));
        return 0;
    });
}

// The entry list by date over a year of purchases: 20,000 entries with 200,000 product lines, a
// service line and two instalments each, over the demo databases. Times the report laid out to
// pages (entries, lines, services, instalments and accounting codes, the day and supplier
// groups and the totals) against the same five queries read raw, in the same run. Prints the
// median of 3 runs of each and the ratio. A first argument below 1 scales the entries down.

#include "BancadaDemo.h"
#include "BancadaMovimentos.h"

#include "report/ReportDocument.h"
#include "stockreports/TRelacaoEntrada.h"

#include <vector>

// Loads a year of entries, gives the report its filter, then has the raw side run the report's own
// SQL texts with the same bound values. Both sides therefore select by the same conditions, and a
// change to the filter reaches both.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int entradas = 20000;
    const int linhasPorEntrada = 10;
    if (argc > 1) {
        // An argument that is not a number reads as 0 and is ignored, like any value outside 0 to
        // 1. A factor of 0.25 gives 5,000 entries, and each keeps its 10 lines, one service and
        // two instalments.
        const double f = std::atof(argv[1]);
        if (f > 0 && f < 1)
            entradas = std::max(1, int(entradas * f));
    }
    return rodaBancada([&] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        Transaction &zelva = programa.sgbd().TransZelva();
        QElapsedTimer fase;
        fase.start();
        // Matched by the call with true after the commit, so the whole load lies between the two.
        gatilhosDeSaldo(zelva, false);
        const qint64 fornecedor = valor(zelva, QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO"));
        const qint64 custo = valor(zelva, QStringLiteral("SELECT MIN(CCUSTO) FROM CCUSTO"));
        const qint64 p0 = valor(zelva, QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS"));
        const qint64 np = valor(zelva, QStringLiteral("SELECT COUNT(*) FROM PRODUTOS"));
        // Day and supplier both derive from I, and 365 is a multiple of 5, so all entries of one
        // day share a supplier: I = 7 and I = 372 both fall on 8 January with supplier offset 2. A
        // full load puts 54 or 55 entries on each day. DATAENTR is three days before DATA, so I =
        // 0 has 2024-12-29 there. The two instalments of 500 add up to the entry's total of 1000.
        executa(zelva, QStringLiteral(
                           "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE J INTEGER; DECLARE N INTEGER; BEGIN "
                           "WHILE (I < %1) DO BEGIN "
                           "INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, HORA, DATAENTR, DATASINC, STOK, CCUSTO, "
                           "TIPOENTRADA, TOTAL, VALORFRETE, PEDIDO, EMPENHO, CODIGO, A_CODIGO1) VALUES (0, 'NF' || :I, "
                           "%3 + MOD(:I, 5), DATEADD(MOD(:I, 365) DAY TO DATE '2025-01-01'), CURRENT_TIMESTAMP, "
                           "DATEADD(MOD(:I, 365) - 3 DAY TO DATE '2025-01-01'), CURRENT_TIMESTAMP, '1', %6, '1', 1000, "
                           "MOD(:I, 7) * 10, :I, 'EMP' || MOD(:I, 100), 1, 1) RETURNING NUMERO INTO :N; J = 0; "
                           "WHILE (J < %2) DO BEGIN "
                           "INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, LOTE, VALIDADE, "
                           "MOVSTOK) VALUES (0, :N, %4 + MOD(:I * %2 + :J, %5), 1 + MOD(:J, 9), 1, 2.5 + MOD(:I, 11), "
                           "'L' || :J, DATE '2030-01-31', '1'); J = J + 1; END "
                           "INSERT INTO ENTRA_SERVICOS (SEQUENCIA, ENTRADA, DESCRICAO, QUANTIDADE, UNITARIO) VALUES "
                           "(0, :N, 'FRETE EXPRESSO', 1, 15); "
                           "INSERT INTO ENTRA3 (SEQUENCIA, NUMERO, VENCIMENTO, VALOR) VALUES (0, :N, DATE '2025-12-01', 500); "
                           "INSERT INTO ENTRA3 (SEQUENCIA, NUMERO, VENCIMENTO, VALOR) VALUES (0, :N, DATE '2026-01-01', 500); "
                           "I = I + 1; END END")
                           .arg(entradas)
                           .arg(linhasPorEntrada)
                           .arg(fornecedor)
                           .arg(p0)
                           .arg(np)
                           .arg(custo));
        zelva.commit();
        gatilhosDeSaldo(zelva, true);
        std::printf("entries: %d with %d lines, %.0f s\n", entradas, entradas * linhasPorEntrada, fase.restart() / 1000.0);

        // the dialog's filter for 2025 by entry date, stock 1, every cost centre, every type
        // but transfers
        TRelacaoEntrada rel(zelva, &programa.dados());
        rel.Filtro.adiciona(QStringLiteral("( Entra1.stok=:STOK )"), {{QStringLiteral("STOK"), QStringLiteral("1")}});
        // The upper bound is exclusive and lies on the next day's midnight, so an entry at any
        // hour of 31 December is still taken. The test is on DATA, so the entries whose DATAENTR
        // falls in 2024 stay in.
        rel.Filtro.adiciona(QStringLiteral("( Entra1.DATA >= :DATA1 and Entra1.DATA < :DATA2 )"),
                            {{QStringLiteral("DATA1"), QDateTime(QDate(2025, 1, 1), QTime(0, 0))},
                             {QStringLiteral("DATA2"), QDateTime(QDate(2026, 1, 1), QTime(0, 0))}});
        // The range leaves out an entry with no cost centre, since a comparison with NULL is not
        // true; every generated entry has one.
        rel.Filtro.adiciona(QStringLiteral("( Entra1.CCUSTO>=:CCUSTO1 AND Entra1.CCUSTO<=:CCUSTO2)"),
                            {{QStringLiteral("CCUSTO1"), 0}, {QStringLiteral("CCUSTO2"), 999999}});
        rel.Filtro.adiciona(QStringLiteral("Entra1.TIPOENTRADA<>'3'"));
        // These texts are set apart from the dates bound in the filter, so a change of period has
        // to be made in both places.
        rel.w_DataInicial = QStringLiteral("01/01/2025");
        rel.w_DataFinal = QStringLiteral("31/12/2025");
        rel.QRLabel30 = QStringLiteral("por data de Entrada");

        // Taken once, after the filter is complete, because the texts must agree with the values
        // bound to them in each raw run. Building them stays outside the timed part.
        const QStringList consultas{rel.SqlEntradas(), rel.SqlProdutos(), rel.SqlServicos(), rel.SqlParcelas(),
                                    rel.SqlContabil()};
        const auto cru = [&](int &linhas) {
            QElapsedTimer t;
            t.start();
            linhas = 0;
            for (const QString &sql : consultas) {
                Query q(zelva);
                q.setSql(sql);
                // All five queries get the same values by name, so a condition added to the filter
                // needs no change here.
                for (auto it = rel.Filtro.valores().begin(); it != rel.Filtro.valores().end(); ++it)
                    q.setParam(it.key(), it.value());
                // The count adds up the rows of all five queries, so the printed figure is larger
                // than the number of product lines.
                linhas += leTodas(q);
            }
            return t.nsecsElapsed() / 1e6;
        };

        std::vector<double> relatorio, raw;
        int linhasCru = 0, paginas = 0;
        for (int i = 0; i < 3; ++i) {
            // The raw read goes first in each round, so it is the one that meets whatever the load
            // left uncached. The commits after each side are not timed.
            raw.push_back(cru(linhasCru));
            zelva.commit();
            QElapsedTimer t;
            t.start();
            const ReportDocument doc = rel.prepare();
            relatorio.push_back(t.nsecsElapsed() / 1e6);
            paginas = doc.pageCount();
            zelva.commit();
        }
        // The row count, page count and total are those of the last round. The temporary made by
        // toUtf8() lives until the printf call ends, so constData() stays valid while it prints.
        std::printf("report: %d rows read, %d pages, total R$ %s; raw %.0f ms, report %.0f ms\n", linhasCru, paginas,
                    rel.TotalRelatorio.toBrString(2).toUtf8().constData(), mediana(raw), mediana(relatorio));
        // A ratio of 3 means that laying out the pages, with its groups and totals, takes three
        // times as long as reading the same rows raw.
        std::printf("ratio: %.2f\n", mediana(relatorio) / mediana(raw));
        return 0;
    });
}

// The detailed entry list by supplier over a year of purchases: 20,000 entries with 200,000
// lines from a handful of suppliers, over the demo databases. Times the report laid out to
// pages (its entries' query, their lines read under the same filter, an unpriced line valued
// at the product's last purchase price, the supplier groups and totals) against the same two
// selects read raw plus one last-price look-up per product with an unpriced line, in the same
// run. Prints the median of 3 runs of each and the ratio. A first argument below 1 scales the
// entries and lines down.

#include "BancadaDemo.h"
#include "BancadaMovimentos.h"

#include "purchasing/TFiltroFornec.h"
#include "purchasing/TRelEntraFornec.h"
#include "report/ReportDocument.h"

#include <QGuiApplication>
#include <QSet>

#include <vector>

int main(int argc, char **argv)
{
    // laying the report out measures text: a GUI application, on no display
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int entradas = 20000, linhasPorEntrada = 10;
    if (argc > 1) {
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
        gatilhosDeSaldo(zelva, false);
        const qint64 f1 = valor(zelva, QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO"));
        const qint64 f2 = valor(zelva, QStringLiteral("SELECT MAX(FORNECEDOR) FROM CADASTRO"));
        const qint64 cc = valor(zelva, QStringLiteral("SELECT MIN(CCUSTO) FROM CCUSTO"));
        const qint64 p0 = valor(zelva, QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS"));
        const qint64 np = valor(zelva, QStringLiteral("SELECT COUNT(*) FROM PRODUTOS"));
        executa(zelva, QStringLiteral(
                           "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE J INTEGER; DECLARE N INTEGER; BEGIN "
                           "WHILE (I < %1) DO BEGIN "
                           "INSERT INTO ENTRA1 (NUMERO, NUMERONF, EMPENHO, CLIFOR, DATA, DATAENTR, HORA, STOK, CCUSTO, "
                           "TIPOENTRADA, TOTAL, VALORFRETE, CODIGO, A_CODIGO1) VALUES (0, 'NF' || :I, 'E' || MOD(:I, 97), "
                           "IIF(MOD(:I, 3) = 0, %3, %4), DATEADD(MOD(:I, 365) DAY TO DATE '2025-01-01'), "
                           "DATEADD(MOD(:I, 365) DAY TO DATE '2025-01-01'), CURRENT_TIMESTAMP, '1', %5, "
                           "IIF(MOD(:I, 13) = 0, '2', '1'), 1000, MOD(:I, 7) * 10, 1, 1) RETURNING NUMERO INTO :N; "
                           "J = 0; WHILE (J < %2) DO BEGIN "
                           "INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, DESCONTO, IPI, "
                           "LIQUIDO, LOTE, MOVSTOK) VALUES (0, :N, %6 + MOD(:I * %2 + :J, %7), 1 + MOD(:J, 9), 1, "
                           "IIF(MOD(:I + :J, 97) = 0, 0, 2.5 + MOD(:I, 11)), 0, 0, "
                           "IIF(MOD(:I + :J, 97) = 0, 0, (1 + MOD(:J, 9)) * (2.5 + MOD(:I, 11))), 'L1', '1'); "
                           "J = J + 1; END I = I + 1; END END")
                           .arg(entradas)
                           .arg(linhasPorEntrada)
                           .arg(f1)
                           .arg(f2)
                           .arg(cc)
                           .arg(p0)
                           .arg(np));
        zelva.commit();
        gatilhosDeSaldo(zelva, true);
        std::printf("entries: %d with %d lines, %.0f s\n", entradas, entradas * linhasPorEntrada, fase.restart() / 1000.0);

        TFiltroFornec::Escolha e;
        e.data1 = QDate(2025, 1, 1);
        e.data2 = QDate(2025, 12, 31);
        e.estoque = 1;
        const QStringList filtro = TFiltroFornec::FiltroEntraFornec(e);
        TRelEntraFornec rel(zelva, &programa.dados());
        for (int i = 0; i < filtro.size(); ++i)
            rel.DadosSQL[TRelEntraFornec::PrimeiraLinhaFiltro + i] = filtro.at(i);
        rel.Estoque = 1;
        rel.w_DataInicial = QStringLiteral("01/01/2025");
        rel.w_DataFinal = QStringLiteral("31/12/2025");

        // the entries' select and the lines' select, every column read, and the last price of
        // each product that has an unpriced line
        QStringList itens{QStringLiteral("SELECT Entra2.ENTRADA, Entra2.QUANTIDADE*Entra2.FATOR QUANTIDADE, "
                                         "Entra2.UNITARIO, Entra2.LIQUIDO, Produtos.NUMERO, Produtos.A_NOME"),
                          QStringLiteral("FROM ENTRA2 Entra2"),
                          QStringLiteral("INNER JOIN ENTRA1 Entra1 ON (Entra1.NUMERO = Entra2.ENTRADA)"),
                          rel.DadosSQL.at(3), rel.DadosSQL.at(4),
                          QStringLiteral("left JOIN PRODUTOS Produtos  ON  (Entra2.NUMERO = Produtos.NUMERO) ")};
        itens << filtro << QStringLiteral("ORDER BY Entra2.ENTRADA, ENTRA2.NUMERO");
        const auto cru = [&](int &linhas) {
            QElapsedTimer t;
            t.start();
            linhas = 0;
            QSet<qint64> semPreco;
            for (const QString &sql : {rel.DadosSQL.join(u'\n'), itens.join(u'\n')}) {
                Query q(zelva);
                q.setSql(sql);
                const bool sao_itens = sql.startsWith(QStringLiteral("SELECT Entra2"));
                for (q.open(); !q.eof(); q.next()) {
                    for (int i = 0; i < q.fieldCount(); ++i)
                        q.field(i).value();
                    if (sao_itens) {
                        ++linhas;
                        if (q.field(2).asDecimal() <= Decimal())
                            semPreco.insert(q.field(4).value().toLongLong());
                    }
                }
            }
            for (qint64 p : semPreco) {
                Query preco(zelva);
                preco.setSql(QStringLiteral("SELECT FIRST 1 Entra2.unitario as preco FROM entra2 inner join entra1 on "
                                            "(entra2.entrada = entra1.numero) where entra1.tipoentrada= '1' and "
                                            "entra2.numero = :NUMERO AND ENTRA2.UNITARIO>0 ORDER BY Entra1.dATAENTR DESC"));
                preco.setParam(QStringLiteral("NUMERO"), p);
                preco.open();
                if (!preco.eof())
                    preco.field(0).value();
            }
            return t.nsecsElapsed() / 1e6;
        };

        std::vector<double> relatorio, raw;
        int linhasCru = 0, paginas = 0;
        for (int i = 0; i < 3; ++i) {
            raw.push_back(cru(linhasCru));
            zelva.commit();
            QElapsedTimer t;
            t.start();
            const ReportDocument doc = rel.prepare();
            relatorio.push_back(t.nsecsElapsed() / 1e6);
            paginas = doc.pageCount();
            zelva.commit();
        }
        std::printf("report: %d lines, %d pages, total %s; raw %.0f ms, report %.0f ms\n", linhasCru, paginas,
                    rel.Total.toBrString(2).toUtf8().constData(), mediana(raw), mediana(relatorio));
        std::printf("ratio: %.2f\n", mediana(relatorio) / mediana(raw));
        return 0;
    });
}

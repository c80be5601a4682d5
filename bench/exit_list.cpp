// One month's exit list over a stock database of 1,000,000 exit lines (two lines per exit, a
// tenth of them in the listed month), 20,000 products and 20,000 attendances, over the demo
// databases: the report's data pass (the exits, their items, each product's cost, the patients'
// names, the totals) against the same exit and item selects run raw through the data layer with
// one PRODUTOCMU per distinct product, in the same run. Prints the median of 3 runs of each and
// the ratio. The first argument gives another number of exit lines.

#include "BancadaDemo.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "stockreports/TRelacaoSaidas.h"

#include "BancadaSql.h"

#include <QElapsedTimer>
#include <QSet>

#include <cstdlib>
#include <vector>

namespace {

// With 1,000,000 lines there are 500,000 exits, 50,000 in each of the ten months. Counting from
// January 2025, the tenth month is October, so MesListado must stay within that span to find any
// exits.
constexpr int Produtos = 20000, Atendimentos = 20000, Meses = 10;
constexpr int Rodadas = 3;
const QDate Inicio(2025, 1, 1), MesListado(2025, 10, 1);

// Makes one patient and one attendance per step, joined through the CODIGOPAC that RETURNING puts
// in P. The result is the first attendance number of the batch; criaSaidas adds offsets to it, so
// the numbers must be consecutive.
qint64 criaAtendimentos(Transaction &fatura)
{
    executa(fatura, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; BEGIN "
                                   "WHILE (I < %1) DO BEGIN "
                                   "INSERT INTO PACIENTE (CODIGOPAC, A_NOME, CONVENIO) VALUES (0, 'PACIENTE ' || :I, 1) "
                                   "RETURNING CODIGOPAC INTO :P; "
                                   "INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC) VALUES (0, :P); I = I + 1; END END")
                        .arg(Atendimentos));
    fatura.commit();
    return valor(fatura, QStringLiteral("SELECT MAX(CODIGOCPS) - %1 + 1 FROM CPS1").arg(Atendimentos));
}

// Products with a purchase each before the year, and the exits spread evenly over ten months
// (so a month holds a tenth), every other one for a patient.
qint64 criaSaidas(Transaction &zelva, int linhas, qint64 cps)
{
    // This one cost centre serves the entries and the exits, and is returned so that main can
    // filter the list by it.
    const qint64 cc = valor(zelva, QStringLiteral("SELECT MIN(CCUSTO) FROM CCUSTO"));
    // Each product gets its own entry of 1000 units in lot L1 of stock 1, dated before the first
    // exit. At the default size a product leaves 25 times in first lines and 25 times in second
    // lines of 2 units, 75 units in all, so the purchase covers it. Unit cost varies from 1 to 13.
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; DECLARE N INTEGER; BEGIN "
                                  "WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, ATIVO, CODPUBLICO) VALUES (0, "
                                  "'PRODUTO ' || :I, 1, 'S', IIF(MOD(:I, 3) = 0, 'XXXX' || :I, :I)) RETURNING NUMERO INTO :P; "
                                  "INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                                  "VALUES (0, TIMESTAMP '2024-12-01 08:00', TIMESTAMP '1899-12-30 08:00', '1', %2, '1', 1, 1) "
                                  "RETURNING NUMERO INTO :N; "
                                  "INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, MOVSTOK) "
                                  "VALUES (0, :N, :P, 1000, 1 + MOD(:I, 13), 'L1', '1'); I = I + 1; END END")
                       .arg(Produtos)
                       .arg(cc));
    zelva.commit();
    const qint64 primeiro = valor(zelva, QStringLiteral("SELECT MAX(NUMERO) - %1 + 1 FROM PRODUTOS").arg(Produtos));
    const int saidas = linhas / 2;
    // Exits per month, used as divisor in the block below. Any remainder wraps to January through
    // the MOD: with 500,005 exits, number 500,000 gives 500,000 / 50,000 = 10, and MOD 10 is 0.
    const int porMes = saidas / Meses;
    constexpr int Bloco = 20000;
    for (int de = 0; de < saidas; de += Bloco) {
        executa(zelva,
                QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INTEGER = %1; DECLARE N INTEGER; DECLARE D TIMESTAMP; BEGIN "
                    "WHILE (I < %2) DO BEGIN "
                    "D = DATEADD(MOD(:I / %3, %4) MONTH TO DATE '2025-01-01'); "
                    "D = DATEADD(MOD(:I, 28) DAY TO D); "
                    "INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA, CODIGOINT) "
                    "VALUES (0, %5, :D, DATEADD(MOD(:I, 1440) MINUTE TO TIMESTAMP '1899-12-30 00:00'), 1, 1, '1', '1', "
                    "IIF(MOD(:I, 2) = 0, %6 + MOD(:I, %7), NULL)) RETURNING CODSAIDA INTO :N; "
                    "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE, MOVSTOK) "
                    "VALUES (0, :N, %8 + MOD(:I, %9), 1, 'L1', '1'); "
                    "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE, MOVSTOK) "
                    "VALUES (0, :N, %8 + MOD(:I * 7 + 3, %9), 2, 'L1', '1'); I = I + 1; END END")
                    .arg(de)
                    .arg(std::min(de + Bloco, saidas))
                    .arg(porMes)
                    .arg(Meses)
                    .arg(cc)
                    .arg(cps)
                    .arg(Atendimentos)
                    .arg(primeiro)
                    .arg(Produtos));
        // Committing block by block keeps each transaction to 20,000 exits, 25 commits at the
        // default size.
        zelva.commit();
    }
    return cc;
}

double cronometra(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 1000000;
    return rodaBancada([linhas] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        TSGBD &sgbd = programa.sgbd();
        // Attendances come first because the exits store their numbers in CODIGOINT.
        const qint64 cps = criaAtendimentos(sgbd.TransFatura());
        const qint64 cc = criaSaidas(sgbd.TransZelva(), linhas, cps);

        TRelacaoSaidas rel(sgbd.TransZelva(), sgbd.TransFatura(), &programa.dados());
        rel.Parametro = [](const QString &) { return QString(); };
        // Stock 1 is where criaSaidas puts its entries and exits, and the raw cost call below
        // binds the same number.
        rel.EstoqueAtual = [] { return 1; };
        const QDate fim = MesListado.addMonths(1).addDays(-1);
        // The filter replaces the select's line at index 3, so it depends on the layout of that
        // SQL text. Firebird reads slashed dates month first, hence MM/dd/yyyy. The two-argument
        // arg fills %1 and %2 together, and the next fills both uses of %3, narrowing the range to
        // one cost centre. The 23:59 takes in the whole last day.
        rel.Saida1.selectSql()[3] = QStringLiteral("WHERE (Saida1.DATA>='%1' and Saida1.DATA<='%2 23:59') AND "
                                                   "Saida1.STOK=1 AND Saida1.CCUSTO>=%3 AND Saida1.CCUSTO<=%3")
                                        .arg(MesListado.toString(QStringLiteral("MM/dd/yyyy")),
                                             fim.toString(QStringLiteral("MM/dd/yyyy")))
                                        .arg(cc);
        rel.Saida2.selectSql()[6] = QStringLiteral(" and (saida2.codigomm is not null)");
        rel.w_DataInicial = MesListado.toString(QStringLiteral("dd/MM/yyyy"));
        rel.w_DataFinal = fim.toString(QStringLiteral("dd/MM/yyyy"));

        // the raw baseline: both selects read whole and each distinct product costed once
        QStringList itens = rel.Saida2.selectSql();
        // The copy gets the exits' WHERE line at index 5, so one raw select returns the items of
        // all listed exits while the report's own Saida2 stays as it was.
        itens[5] = rel.Saida1.selectSql()[3];
        int saidasCruas = 0, itensCrus = 0;
        const auto cru = [&] {
            Query s(sgbd.TransZelva());
            s.setSql(rel.Saida1.selectSql().join(u'\n'));
            saidasCruas = leTodas(s);
            Query q(sgbd.TransZelva());
            q.setSql(itens.join(u'\n'));
            QSet<qint64> produtos;
            // The lambda runs once per round, so the count restarts here; otherwise the check
            // after the loop would compare against three rounds added up.
            itensCrus = 0;
            for (q.open(); !q.eof(); q.next(), ++itensCrus) {
                // Reading each column makes the baseline pay for fetching the values as well as
                // for running the select.
                for (int c = 0; c < q.fieldCount(); ++c)
                    (void)q.field(c).value();
                // The set reduces the month's 100,000 items at the default size to at most 20,000
                // cost calls.
                produtos.insert(q.fieldByName("CODIGOMM").value().toLongLong());
            }
            Query cmu(sgbd.TransZelva());
            cmu.setSql(QStringLiteral("select * from produtocmu (:produto,:data1,:data2, :stok)"));
            for (qint64 p : produtos) {
                // One query object serves all the products, so the previous result is closed
                // before new values are bound.
                cmu.close();
                cmu.setParam(QStringLiteral("produto"), p);
                cmu.setParam(QStringLiteral("data1"), rel.w_DataInicial);
                cmu.setParam(QStringLiteral("data2"), rel.w_DataFinal + QStringLiteral(" 23:59"));
                cmu.setParam(QStringLiteral("stok"), 1);
                leTodas(cmu);
            }
        };
        // Calls the report's two print events in order with nothing printed between them, so only
        // the data pass is timed. Its exits and items are still read after the loop.
        const auto relatorio = [&] {
            rel.beforePrint(rel);
            rel.afterPrint(rel);
        };
        std::vector<double> tempoCru, tempoRel;
        // Raw and report alternate so that both series meet similar cache and load conditions.
        for (int i = 0; i < Rodadas; ++i) {
            tempoCru.push_back(cronometra(cru));
            tempoRel.push_back(cronometra(relatorio));
        }
        // Both counts must match the raw selects of the last round, or the two sides did different
        // work and no ratio is printed.
        if (rel.saidas().rowCount() != saidasCruas || rel.itens().rowCount() != itensCrus) {
            std::fprintf(stderr, "row counts differ: exits %d/%d, items %d/%d\n", rel.saidas().rowCount(),
                         saidasCruas, rel.itens().rowCount(), itensCrus);
            return 1;
        }
        std::printf("exit lines: %d, listed exits: %d, items: %d, products costed: %d, raw %.1f ms, report %.1f ms\n",
                    linhas, saidasCruas, itensCrus, rel.ChamadasCusto, mediana(tempoCru), mediana(tempoRel));
        // Above 1 the report is slower than the raw statements: 300 ms against 200 ms prints 1.50.
        std::printf("ratio: %.2f\n", mediana(tempoRel) / mediana(tempoCru));
        return 0;
    });
}

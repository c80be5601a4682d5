// Billing against consumption over a large year: 5,000 products with 1,000,000 exit lines
// (plus entries and returns) in stock 1 and 2,000,000 material lines on patient accounts of
// the main database (1,500,000 outpatient and emergency lines, 500,000 internment lines), over
// the demo databases. Times the screen's whole calculation (every attendance kind, all cost
// centres, the last purchase price of each product, RESUMO written from empty, a row committed
// at a time) against the per-product sums it needs, as plain grouped selects read raw in the
// same run. Prints the median of 3 runs of each and the ratio. A first argument below 1 scales
// the products and lines down.

#include "BancadaDemo.h"
#include "BancadaMovimentos.h"

#include "reportkit/FiltroRelatorio.h"
#include "stockreports/TCad_Consumo.h"

#include <vector>

namespace {

void criaContas(Transaction &fatura, int produtos, qint64 p0, int linhas)
{
    QElapsedTimer fase;
    fase.start();
    // About 200 lines per account: 2,000,000 lines give 10,000. At least three are needed, one of
    // each kind, because the line blocks use MOD(:I, contas / 3), which would divide by zero below
    // that.
    const int contas = std::max(3, linhas / 200);
    // All accounts belong to one patient, the first one found, so PACIENTE must not be empty.
    executa(fatura, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; BEGIN "
                                   "SELECT FIRST 1 CODIGOPAC FROM PACIENTE INTO :P; "
                                   "WHILE (I < %1) DO BEGIN "
                                   "INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CONVENIO, CODIGOPLA, A_DATAFAT) "
                                   "VALUES (0, :P, 1, 1 + MOD(:I, 3), DATEADD(MOD(:I, 365) DAY TO DATE '2025-01-01')); "
                                   "I = I + 1; END END")
                        .arg(contas));
    fatura.commit();
    // The accounts were inserted with number 0, so their real numbers are worked out from the
    // highest one. This relies on the database having numbered them without gaps.
    const qint64 c0 = valor(fatura, QStringLiteral("SELECT MAX(CODIGOCPS) - %1 + 1 FROM CPS1").arg(contas));
    // Multiplied before dividing to lose less in the rounding: 30 lines give 22 here, and the
    // INTER32 block takes the other 8 by subtraction, so the total stays exact.
    const int ambulatorio = linhas * 3 / 4;
    // lines of outpatient and emergency accounts (kinds 1 and 2) and of internments (kind 3)
    executa(fatura, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE C INTEGER; BEGIN "
                                   "WHILE (I < %1) DO BEGIN C = %2 + 3 * MOD(:I, %3 / 3) + MOD(:I, 2); "
                                   "INSERT INTO CPS3 (INDICE, CODIGOCPS, CODIGOMM, DATA, QUANTIDADE, TOTAL, COBRAR) "
                                   "VALUES (0, :C, %4 + MOD(:I, %5), DATEADD(MOD(:I, 365) DAY TO DATE '2025-01-01'), "
                                   "1 + MOD(:I, 3), 2.5 * (1 + MOD(:I, 3)), IIF(MOD(:I, 5) = 0, 'N', 'S')); "
                                   "I = I + 1; END END")
                        .arg(ambulatorio)
                        .arg(c0)
                        .arg(contas)
                        .arg(p0)
                        .arg(produtos));
    fatura.commit();
    // The + 2 selects the kind 3 account of each group of three. Dates cover the 365 days of 2025,
    // and every seventh line, starting with the first, has COBRAR 'N'.
    executa(fatura, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                                   "WHILE (I < %1) DO BEGIN "
                                   "INSERT INTO INTER32 (INTER3NO, CODIGOINT, CODIGOMM, A_DATA, QUANTIDADE, VALOR, COBRAR) "
                                   "VALUES (0, %2 + 3 * MOD(:I, %3 / 3) + 2, %4 + MOD(:I, %5), "
                                   "DATEADD(MOD(:I, 365) DAY TO DATE '2025-01-01'), 1 + MOD(:I, 2), 3, "
                                   "IIF(MOD(:I, 7) = 0, 'N', 'S')); I = I + 1; END END")
                        .arg(linhas - ambulatorio)
                        .arg(c0)
                        .arg(contas)
                        .arg(p0)
                        .arg(produtos));
    fatura.commit();
    std::printf("billing lines: %.0f s\n", fase.elapsed() / 1000.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    VolumeBancada volume{5000, 20000, 1000000, 100000, 200};
    int linhasConta = 2000000;
    volume.escala(argc, argv);
    // Only a value strictly between 0 and 1 scales: "0.01" gives 20,000 lines, while text that is
    // not a number reads as 0 and keeps the full size.
    if (argc > 1 && std::atof(argv[1]) > 0 && std::atof(argv[1]) < 1)
        linhasConta = std::max(30, int(linhasConta * std::atof(argv[1])));
    return rodaBancada([&] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        PrompterQueConfirma prompter;
        // Passed by address, so the prompter must outlive the calculations; it is declared before
        // consumo and is destroyed after it.
        Prompter::setCurrent(&prompter);
        Transaction &zelva = programa.sgbd().TransZelva();
        Transaction &fatura = programa.sgbd().TransFatura();
        // Must come before p0 is read, since p0 is derived from the highest product number.
        criaMovimentosMedindo(zelva, volume);
        // First of the last volume.produtos numbers: a maximum of 5,200 with 5,000 products gives
        // 201. The account lines in the other database carry these product numbers.
        const qint64 p0 = valor(zelva, QStringLiteral("SELECT MAX(NUMERO) - %1 + 1 FROM PRODUTOS").arg(volume.produtos));
        criaContas(fatura, volume.produtos, p0, linhasConta);

        TCad_Consumo consumo(programa.dados(), nullptr);
        consumo.Ambulatorio = consumo.Emergencia = consumo.Internamento = true;
        // The same year over which criaContas spreads its lines, so no line falls outside the
        // range.
        consumo.Filtro().w_Data1 = QDate(2025, 1, 1);
        consumo.Filtro().w_Data2 = QDate(2025, 12, 31);
        // no filter tables here: the range is given as the screen would pass its two codes
        FaixaFiltro &custos = consumo.Custos();
        // Custos() returns a reference, so these settings reach the calculation. The range is the
        // same 0 to 999999 used in the raw sums.
        custos.Todos = false;
        custos.chave1 = 0;
        custos.chave2 = 999999;

        const QString periodo = QStringLiteral("'2025-01-01' AND '2025-12-31'");
        const QStringList somas{
            QStringLiteral("SELECT S2.CODIGOMM, SUM(S2.QUANTIDADE) FROM SAIDA2 S2 JOIN SAIDA1 S1 ON S1.CODSAIDA = "
                           "S2.CODSAIDA WHERE S1.CCUSTO BETWEEN 0 AND 999999 AND S1.DATA >= '2025-01-01' AND S1.DATA < "
                           "'2026-01-01' AND S1.TIPOSAIDA = '1' GROUP BY 1"),
            QStringLiteral("SELECT D2.NUMERO, SUM(D2.QUANTIDADE) FROM DEV2 D2 JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV "
                           "WHERE D1.CCUSTO BETWEEN 0 AND 999999 AND D1.DATA >= '2025-01-01' AND D1.DATA < '2026-01-01' "
                           "GROUP BY 1"),
            QStringLiteral("SELECT C3.CODIGOMM, SUM(C3.QUANTIDADE), SUM(C3.TOTAL) FROM CPS3 C3 JOIN CPS1 C1 ON "
                           "C1.CODIGOCPS = C3.CODIGOCPS WHERE C3.DATA BETWEEN %1 AND C3.COBRAR = 'S' AND C1.CODIGOPLA < 3 "
                           "GROUP BY 1").arg(periodo),
            QStringLiteral("SELECT C3.CODIGOMM, SUM(C3.QUANTIDADE) FROM CPS3 C3 JOIN CPS1 C1 ON C1.CODIGOCPS = "
                           "C3.CODIGOCPS WHERE C3.DATA BETWEEN %1 AND C3.COBRAR = 'N' AND C1.CODIGOPLA = 2 GROUP BY 1")
                .arg(periodo),
            QStringLiteral("SELECT CODIGOMM, SUM(QUANTIDADE), SUM(TOTAL) FROM INTER32 WHERE A_DATA BETWEEN %1 AND "
                           "COBRAR = 'S' GROUP BY 1").arg(periodo),
            QStringLiteral("SELECT CODIGOMM, SUM(QUANTIDADE) FROM INTER32 WHERE A_DATA BETWEEN %1 AND COBRAR = 'N' "
                           "GROUP BY 1").arg(periodo),
        };

        std::vector<double> logica, raw;
        int linhasCru = 0;
        for (int i = 0; i < 3; ++i) {
            double cru = 0;
            // Reset in each round, so the figure printed is the rows of one run and not of three.
            linhasCru = 0;
            for (int s = 0; s < somas.size(); ++s) {
                int l = 0;
                // The index picks the transaction, so a new stock statement has to be placed among
                // the first ones and this limit raised.
                cru += le(s < 2 ? zelva : fatura, somas.at(s), l);
                linhasCru += l;
            }
            raw.push_back(cru);
            // Emptied and committed before the clock starts, so every round writes RESUMO from
            // nothing and the delete is not timed.
            executa(zelva, QStringLiteral("DELETE FROM RESUMO"));
            zelva.commit();
            QElapsedTimer t;
            t.start();
            consumo.CalculoConsumoClick();
            logica.push_back(t.nsecsElapsed() / 1e6);
            // After the time is taken, both transactions are ended so that the next round does not
            // continue in this one's.
            zelva.commit();
            fatura.commit();
        }
        // Above 1, the ratio shows what the calculation costs beyond the grouped sums, including
        // the rows it writes.
        const double r = mediana(logica) / mediana(raw);
        std::printf("calculation: %d products, %d rows written; raw sums %d rows %.0f ms, logic %.0f ms\n",
                    consumo.Maximo, consumo.Gravados, linhasCru, mediana(raw), mediana(logica));
        std::printf("ratio: %.2f\n", r);
        return 0;
    });
}

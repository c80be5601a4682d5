// The patient-account audit screen on a stock database of the demo grown to 1,000,000 exit
// lines of 20,000 attendances, one of which has 5,000 exit lines and 5,000 return lines in the
// period: loading that attendance and running "&Processar Consulta" (period, every cost centre,
// every product; the two stock grids and the two document lists) with every column of both
// grids read, against the exit and return selects run raw through the data layer with the same
// parameters in the same run. Prints the medians of 5 runs and "ratio:". The first argument
// scales the sizes ("0.1").

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "core/TSGBD.h"
#include "patientcare/TAuditConta.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Builds a stock database whose load centres on one attendance, then weighs the audit screen's
// logic against its own selects. The filler, the screen and the raw reads share one stock
// transaction, and the filling is committed before any timing starts. Each round runs the screen
// first, because the raw reads take their SQL and parameters from the screen's two datasets. The
// ratio is printed only when both sides read the same non-zero number of rows; otherwise the run
// ends with 1.
constexpr int Rodadas = 5;
// Turns wanted line counts into header counts and bounds the inner loop of the block. The product
// pick in the SQL repeats this 5 as a literal, so the two must change together.
constexpr int LinhasPorSaida = 5;

void preenche(Transaction &zelva, int linhas, int atendimentos, qint64 alvo, int linhasAlvo)
{
    // The balances are not what is measured: the movement triggers stay out of the filling.
    for (const char *t : {"SAIDA2_SALDO_AI", "DEV2_SALDO_AI"})
        executa(zelva, QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(QString::fromLatin1(t)));
    zelva.commit();
    const qint64 cc1 = valor(zelva, QStringLiteral("SELECT MIN(CCUSTO) FROM CCUSTO"));
    const qint64 cc2 = valor(zelva, QStringLiteral("SELECT MAX(CCUSTO) FROM CCUSTO"));
    const qint64 p1 = valor(zelva, QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS WHERE TIPO IN (SELECT CLASSE FROM CLASSES)"));
    const qint64 produtos = valor(zelva, QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE TIPO IN (SELECT CLASSE FROM CLASSES)"));
    // Writes `saidas` headers with their lines, handing out attendance codes from `primeiroCps`
    // round-robin over `nAtend` codes. With `nAtend` 1 the modulus is always 0, so every header
    // goes to that one code.
    const auto bloco = [&](qint64 primeiroCps, int nAtend, int saidas, bool devolucoes) {
        constexpr int Passo = 20000;
        for (int inicio = 0; inicio < saidas; inicio += Passo) {
            const QString tabela1 = devolucoes ? QStringLiteral("DEV1") : QStringLiteral("SAIDA1");
            const QString chave = devolucoes ? QStringLiteral("NUMERO") : QStringLiteral("CODSAIDA");
            const QString linha = devolucoes
                ? QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, LOTE, VALIDADE, MOVSTOK) VALUES "
                                 "(0, :N, (SELECT FIRST 1 SKIP (MOD(:I * 5 + :J, %1)) NUMERO FROM PRODUTOS WHERE TIPO IN "
                                 "(SELECT CLASSE FROM CLASSES) ORDER BY NUMERO), 1, 'L' || :J, DATE '2031-01-01', '1');")
                : QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE, VALIDADE, MOVSTOK, DATA, CCUSTO) "
                                 "VALUES (0, :N, (SELECT FIRST 1 SKIP (MOD(:I * 5 + :J, %1)) NUMERO FROM PRODUTOS WHERE TIPO IN "
                                 "(SELECT CLASSE FROM CLASSES) ORDER BY NUMERO), 2, 'L' || :J, DATE '2031-01-01', '1', :D, :C);");
            executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = %1; DECLARE J INTEGER; DECLARE N INTEGER; "
                                          "DECLARE D TIMESTAMP; DECLARE C INTEGER; "
                                          "BEGIN WHILE (I < %2) DO BEGIN "
                                          "D = DATEADD(MOD(:I, 60) DAY TO TIMESTAMP '2030-01-01 00:00'); "
                                          "C = %3 + MOD(:I, %4 - %3 + 1); "
                                          "INSERT INTO %5 (%6, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, STOK) VALUES "
                                          "(0, (SELECT MIN(CCUSTO) FROM CCUSTO WHERE CCUSTO >= :C), :D, "
                                          "TIMESTAMP '1899-12-30 10:00', 1, 0, %7 + MOD(:I, %8), '1') RETURNING %6 INTO :N; "
                                          "J = 0; WHILE (J < %9) DO BEGIN %10 J = J + 1; END "
                                          "I = I + 1; END END")
                                .arg(inicio)
                                .arg(std::min(inicio + Passo, saidas))
                                .arg(cc1)
                                .arg(cc2)
                                .arg(tabela1, chave)
                                .arg(primeiroCps)
                                .arg(nAtend)
                                .arg(LinhasPorSaida)
                                .arg(linha.arg(std::min<qint64>(produtos, 50))));
            // One commit per batch keeps a transaction to at most 20,000 headers and 100,000
            // lines.
            zelva.commit();
        }
    };
    Q_UNUSED(p1);
    // The background starts at alvo + 1, so none of it lands on the measured attendance. At full
    // size it is (1,000,000 - 5,000) / 5 = 199,000 headers, about ten for each attendance.
    bloco(alvo + 1, atendimentos, (linhas - linhasAlvo) / LinhasPorSaida, false);
    bloco(alvo, 1, linhasAlvo / LinhasPorSaida, false);
    bloco(alvo, 1, linhasAlvo / LinhasPorSaida, true);
    // Firebird does not refresh an index's selectivity as rows are inserted; without this the
    // optimizer would plan from figures taken before the load.
    executa(zelva, QStringLiteral("SET STATISTICS INDEX IX_SAIDA1_CODIGOINT"));
    zelva.commit();
}

// Needs Edit1 and the period set beforehand. The attendance is loaded before the query is run, and
// both steps count in the time, as does reading every field.
double tela(TAuditConta &t, int &linhas)
{
    QElapsedTimer c;
    c.start();
    t.Edit1Exit();
    t.w_ProcessaClick();
    linhas = 0;
    for (Dataset *ds : {&t.ConsultaSaida, &t.ConsultaDevolucao})
        for (ds->first(); !ds->eof(); ds->next()) {
            for (const Field *f : ds->fields())
                f->value();
            ++linhas;
        }
    return c.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double escala = argc > 1 ? std::atof(argv[1]) : 1.0;
    const int linhas = int(1000000 * escala);
    // The floor of 0.1 keeps at least 500 exit lines on the attendance, however small the scale.
    const int linhasAlvo = int(5000 * std::max(escala, 0.1));
    return rodaBancada([&] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        Transaction &zelva = programa.sgbd().TransZelva();
        const qint64 alvo = valor(programa.sgbd().TransFatura(), QStringLiteral("SELECT MIN(CODIGOCPS) FROM CPS1"));
        // The + 1 keeps the modulus over attendances from being zero at very small scales.
        preenche(zelva, linhas, int(20000 * escala) + 1, alvo, linhasAlvo);

        TAuditConta t(zelva, programa.sgbd().TransFatura(), &programa.dados());
        t.Edit1 = QString::number(alvo);
        std::vector<double> medidas, base;
        int linhasTela = 0, linhasCru = 0;
        for (int i = 0; i < Rodadas; ++i) {
            t.w_Inicio = QDate(2030, 1, 1);
            t.w_Fim = QDate(2030, 3, 31);
            medidas.push_back(tela(t, linhasTela));
            int s = 0, d = 0;
            base.push_back(cruDoDataset(t.ConsultaSaida, s) + cruDoDataset(t.ConsultaDevolucao, d));
            linhasCru = s + d;
        }
        // These counts come from the last round.
        if (linhasTela != linhasCru || linhasTela == 0) {
            std::fprintf(stderr, "row counts differ: screen %d, raw %d\n", linhasTela, linhasCru);
            return 1;
        }
        std::printf("exit lines: %d, attendance's exit and return lines: %d, raw %.1f ms, screen %.1f ms\n", linhas,
                    linhasTela, mediana(base), mediana(medidas));
        std::printf("ratio: %.2f\n", mediana(medidas) / mediana(base));
        return 0;
    });
}

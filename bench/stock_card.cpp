// The ledger and the stock card of one product with 50,000 movements in a year (10,000 entries,
// 35,000 exits to 10,000 patients, 5,000 returns; 50 users, a third of the exits signed for),
// over the demo databases: each report's data pass (the CARDEX rows read, the computed columns,
// the patient, user, invoice and collector names) against the same CARDEX select run raw
// through the data layer in the same run, reading every column of every row. Prints the median
// of 5 runs of each, the two ratios and last the larger one.

#include "BancadaDemo.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "stockreports/TRelCardex.h"
#include "stockreports/TRelRazao.h"

#include "BancadaSql.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

// Entries, exits and returns add up to the 50,000 rows of the year. With 35,000 exits over 10,000
// patients, the first 5,000 patients get four exits each and the rest three.
constexpr int Entradas = 10000, Saidas = 35000, Devolucoes = 5000, Pacientes = 10000, Usuarios = 50;
constexpr int Rodadas = 5;
// The period must hold every generated date: MOD(I, 365) gives 0 to 364 days after 1 January 2025,
// and 364 lands on 31 December.
const QDate Inicio(2025, 1, 1), Fim(2025, 12, 31);

// The people: users and patients with an attendance each, in the main database.
void criaPessoas(Transaction &fatura, qint64 &primeiroUsuario, qint64 &primeiroCps)
{
    // LPAD fills the number on the left with nines, so user 7 gets 99999999997 and user 12 gets
    // 99999999912. The values stay distinct for 50 users, but 9 and 99 would both give eleven
    // nines if the count went past 99.
    executa(fatura, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                   "INSERT INTO USUARIOS (CODIGO, A_CPF, A_NOME, APELIDO, DEPTO) VALUES (0, "
                                   "LPAD(:I, 11, '9'), 'USUARIO ' || :I, 'U' || :I, 1); I = I + 1; END END")
                        .arg(Usuarios));
    // The first code is worked back from the highest: with a maximum of 60 and 50 users, the block
    // is 11 to 60. This holds only while the new codes are consecutive and the highest in the
    // table, so nothing may insert users between the two statements.
    primeiroUsuario = valor(fatura, QStringLiteral("SELECT MAX(CODIGO) - %1 + 1 FROM USUARIOS").arg(Usuarios));
    // RETURNING hands each new patient's code to the CPS1 row of the same turn, which ties one
    // attendance to one patient.
    executa(fatura, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; BEGIN "
                                   "WHILE (I < %1) DO BEGIN "
                                   "INSERT INTO PACIENTE (CODIGOPAC, A_NOME, CONVENIO) VALUES (0, 'PACIENTE ' || :I, 1) "
                                   "RETURNING CODIGOPAC INTO :P; "
                                   "INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC) VALUES (0, :P); I = I + 1; END END")
                        .arg(Pacientes));
    // Same arithmetic as for the users. The exits and returns add MOD(I, 10000) to this code, so
    // they count on an unbroken run of attendances.
    primeiroCps = valor(fatura, QStringLiteral("SELECT MAX(CODIGOCPS) - %1 + 1 FROM CPS1").arg(Pacientes));
}

// The product's movements in stock 1, spread over the year, entries large enough to keep the
// balance positive.
qint64 criaMovimentos(Transaction &zelva, qint64 usuario, qint64 cps)
{
    const qint64 produto = valor(zelva, QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS"));
    const qint64 cc = valor(zelva, QStringLiteral("SELECT MIN(CCUSTO) FROM CCUSTO"));
    // Exits are stamped 08:00, between the entries at 07:00 and the returns at 12:00, so within a
    // day the goods come in before they go out.
    const QString dia = QStringLiteral("DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2025-01-01 08:00')");
    // Each arg() fills the lowest marker left, at all its places, so the calls must follow the
    // marker numbers; %2 sets both DATA and HORA. Each turn writes a header and one line of 100
    // units, priced 2 to 8. The first day alone brings in 28 entries, 2,800 units, against 96
    // units going out.
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER; BEGIN "
                                  "WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1, NUMERONF) "
                                  "VALUES (0, %2, %2, '1', %3, '1', %4 + MOD(:I, %5), 1, 'NF' || :I) RETURNING NUMERO INTO :N; "
                                  "INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, MOVSTOK) "
                                  "VALUES (0, :N, %6, 100, 2 + MOD(:I, 7), 'L1', '1'); I = I + 1; END END")
                       .arg(Entradas)
                       .arg(QStringLiteral("DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2025-01-01 07:00')"))
                       .arg(cc)
                       .arg(usuario)
                       .arg(Usuarios)
                       .arg(produto));
    // Every third exit carries a signature, taken seven users further on: exit 3 is made by user 3
    // and signed by user 10, counting from the first. As 7 is not a multiple of 50, the signer is
    // never the user who made the exit.
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER; BEGIN "
                                  "WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA, "
                                  "CODIGOINT, ASSINATURA1) VALUES (0, %2, %3, %3, %4 + MOD(:I, %5), 1, '1', '1', "
                                  "%6 + MOD(:I, %7), IIF(MOD(:I, 3) = 0, %4 + MOD(:I + 7, %5), NULL)) RETURNING CODSAIDA INTO :N; "
                                  "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE, MOVSTOK) "
                                  "VALUES (0, :N, %8, 1, 'L1', '1'); I = I + 1; END END")
                       .arg(Saidas)
                       .arg(cc)
                       .arg(dia)
                       .arg(usuario)
                       .arg(Usuarios)
                       .arg(cps)
                       .arg(Pacientes)
                       .arg(produto));
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER; BEGIN "
                                  "WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1, CODIGOINT, TIPODEV) "
                                  "VALUES (0, %2, %3, %3, 1, %4 + MOD(:I, %5), 1, %6 + MOD(:I, %7), '1') RETURNING NUMERO INTO :N; "
                                  "INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, LOTE, MOVSTOK) "
                                  "VALUES (0, :N, %8, 1, 'L1', '1'); I = I + 1; END END")
                       .arg(Devolucoes)
                       .arg(cc)
                       .arg(QStringLiteral("DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2025-01-01 12:00')"))
                       .arg(usuario)
                       .arg(Usuarios)
                       .arg(cps)
                       .arg(Pacientes)
                       .arg(produto));
    return produto;
}

// Calls the report's two print handlers directly, in the order a print would, and gives the time
// in milliseconds. The rows stay readable through linhas() afterwards, which the row check in main
// relies on.
double passada(Report &relatorio)
{
    QElapsedTimer t;
    t.start();
    relatorio.beforePrint(relatorio);
    relatorio.afterPrint(relatorio);
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return rodaBancada([] {
        // Declared before the reports, so it is destroyed after them; they work on its
        // transactions and data module.
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        TSGBD &sgbd = programa.sgbd();
        qint64 usuario = 0, cps = 0;
        // The people come first, since the movements are numbered from the two codes filled in
        // here.
        criaPessoas(sgbd.TransFatura(), usuario, cps);
        const qint64 produto = criaMovimentos(sgbd.TransZelva(), usuario, cps);

        TRelRazao razao(sgbd.TransZelva(), sgbd.TransFatura(), &programa.dados());
        TRelCardex cardex(sgbd.TransZelva(), &programa.dados());
        razao.casaDecimal = cardex.casaDecimal = [] { return QStringLiteral("2"); };
        // Both reports are opened once, outside the timing, on the same product, period and stock.
        // A refusal by either ends the run with code 1, and the card is not tried if the ledger
        // fails.
        if (!razao.Abre(QString::number(produto), Inicio, Fim, 1)
            || !cardex.Abre(QString::number(produto), QStringLiteral("PRODUTO"), Inicio, Fim, 1))
            return 1;

        std::vector<double> cruRazao, cruCardex, relRazao, relCardex;
        int linhasRazao = 0, linhasCardex = 0;
        // Raw read and report alternate within each round, so a slow spell of the machine tends to
        // touch both sides. The raw read goes first and meets the colder cache in round one; the
        // median of five keeps a single slow round from deciding the result.
        for (int i = 0; i < Rodadas; ++i) {
            // The raw read goes through the report's own Produtos dataset, so both sides share one
            // select and its parameters.
            cruRazao.push_back(cruDoDataset(razao.Produtos, linhasRazao));
            relRazao.push_back(passada(razao));
            cruCardex.push_back(cruDoDataset(cardex.Produtos, linhasCardex));
            relCardex.push_back(passada(cardex));
        }
        // The times compare only if both sides handled the same rows, so differing counts end the
        // run before any ratio is printed. The counts are those of the last round.
        if (razao.linhas().rowCount() != linhasRazao || cardex.linhas().rowCount() != linhasCardex) {
            std::fprintf(stderr, "row counts differ: ledger %d/%d, card %d/%d\n", razao.linhas().rowCount(),
                         linhasRazao, cardex.linhas().rowCount(), linhasCardex);
            return 1;
        }
        // A ratio of medians, not a median of ratios: a raw median of 200 ms and a report median
        // of 260 ms give 1.30.
        const double r1 = mediana(relRazao) / mediana(cruRazao);
        const double r2 = mediana(relCardex) / mediana(cruCardex);
        std::printf("ledger: %d rows, raw %.1f ms, report %.1f ms, ratio %.2f\n", linhasRazao, mediana(cruRazao),
                    mediana(relRazao), r1);
        std::printf("stock card: %d rows, raw %.1f ms, report %.1f ms, ratio %.2f\n", linhasCardex,
                    mediana(cruCardex), mediana(relCardex), r2);
        // The last line carries the worse result: ratios of 1.30 and 1.45 print 1.45.
        std::printf("ratio: %.2f\n", std::max(r1, r2));
        return 0;
    });
}

// The length-of-stay list for one year over a main database made from the project's schema
// with 20,000 internments and 60,000 bed movements (three beds each, one of them in intensive
// care), computed through the list's logic, against the same statements run raw through the
// data layer in the same run: the internments of the period, and for each its ward and bed,
// its movements and its earlier internments within 30 days.
// Prints the medians of both and "ratio:". An argument scales the sizes down ("0.1").

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "patientcare/SintesePermanencia.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

// Each EXECUTE BLOCK loops inside the server, so one statement makes all rows of a step. Values
// come from MOD of the counter, and only the internment dates depend on today. With 20,000
// internments, I = 1 is admitted 13 days ago and leaves 4 days later (D runs from 3 to 14), using
// beds 2, 20 and 5 under keys 3, 4 and 5. A stay that would end today or later gets a NULL
// discharge and a NULL end on its third movement.
void preenche(Database &db, int internamentos, int pacientes)
{
    db.executeImmediate("INSERT INTO CONVENIO (CONVENIO, A_NOME, FROMCONVENIO) VALUES (1, 'SUS', 1)");
    db.executeImmediate("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20) DO BEGIN "
                        "INSERT INTO MEDICOS (A_MEDICOS, A_NOME) VALUES (:I, 'MEDICO ' || :I); "
                        "INSERT INTO ALAS (A_ALA, A_NOME, ATIVO, TIPO) VALUES (:I, 'ALA ' || :I, 'S', 'N'); "
                        "I = I + 1; END END");
    // Every tenth bed gets A_TIPO '1'. The second movement of each internment relies on this: its
    // bed is MOD(I * 10, 300) + 10, a multiple of 10 from 10 to 300, so it falls on one of these
    // beds.
    db.executeImmediate("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 300) DO BEGIN "
                        "INSERT INTO LEITOS (LEITO, A_NOME, A_GRUPO, A_ATIVO, ESTADO, CODIGOINT, CONTAR, A_TIPO) "
                        "VALUES (:I, 'L' || :I, MOD(:I, 20) + 1, 'S', '1', 0, 'S', IIF(MOD(:I, 10) = 0, '1', '2')); "
                        "I = I + 1; END END");
    // Codes run from 1 to the patient count without gaps, because the internments pick their
    // patient as MOD(I * 7, count) + 1. Births go back at most 29,999 days from the fixed day,
    // about 82 years.
    db.executeImmediate(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                       "INSERT INTO PACIENTE (CODIGOPAC, A_NOME, CONVENIO, NASC, SEXO) VALUES (:I, "
                                       "'PACIENTE ' || :I, 1, DATEADD(-MOD(:I * 37, 30000) DAY TO DATE '2020-01-01'), 'F'); "
                                       "I = I + 1; END END")
                            .arg(pacientes));
    // Internments spread over the year before today, each of 1 to 12 days, in three beds.
    db.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE A DATE; DECLARE D INTEGER; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "A = DATEADD(-MOD(:I * 13, 380) DAY TO CURRENT_DATE); D = MOD(:I, 12) + 3; "
        "INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CONVENIO, MEDRESP, CODIGOPLA, A_DATAFAT, A_HORA, A_LEITO, TIPOATEND1, "
        "DATASAIDA, MOTIVO, CODIGO) VALUES (:I, MOD(:I * 7, %2) + 1, 1, MOD(:I, 20) + 1, IIF(MOD(:I, 5) = 0, 7, 3), :A, "
        "CAST('1899-12-30 10:00:00' AS TIMESTAMP), MOD(:I, 300) + 1, CAST(MOD(:I, 5) + 5 AS VARCHAR(2)), "
        "IIF(DATEADD(:D DAY TO :A) >= CURRENT_DATE, NULL, DATEADD(:D DAY TO :A)), 1, 1); "
        "INSERT INTO INTER4 (INTER4NO, CODIGOINT, A_ALA, LEITO, DATA, HORA, DATAFIM, HORAFIM) VALUES (:I * 3, :I, "
        "MOD(:I, 20) + 1, MOD(:I, 300) + 1, :A, CAST('1899-12-30 10:00:00' AS TIMESTAMP), DATEADD(1 DAY TO :A), "
        "CAST('1899-12-30 12:00:00' AS TIMESTAMP)); "
        "INSERT INTO INTER4 (INTER4NO, CODIGOINT, A_ALA, LEITO, DATA, HORA, DATAFIM, HORAFIM) VALUES (:I * 3 + 1, :I, "
        "MOD(:I * 10, 20) + 1, MOD(:I * 10, 300) + 10, DATEADD(1 DAY TO :A), CAST('1899-12-30 12:00:00' AS TIMESTAMP), "
        "DATEADD(2 DAY TO :A), CAST('1899-12-30 12:00:00' AS TIMESTAMP)); "
        "INSERT INTO INTER4 (INTER4NO, CODIGOINT, A_ALA, LEITO, DATA, HORA, DATAFIM, HORAFIM) VALUES (:I * 3 + 2, :I, "
        "MOD(:I + 3, 20) + 1, MOD(:I + 3, 300) + 1, DATEADD(2 DAY TO :A), CAST('1899-12-30 12:00:00' AS TIMESTAMP), "
        "IIF(DATEADD(:D DAY TO :A) >= CURRENT_DATE, NULL, DATEADD(:D DAY TO :A)), NULL); "
        "I = I + 1; END END")
                            .arg(internamentos)
                            .arg(pacientes));
}

// The list's statements by hand: the internments, then each one's three look-ups.
int cru(Transaction &tr, const QDate &d1, const QDate &d2)
{
    // The four statements are set once and reused for every internment; inside the loop only
    // parameters change.
    Query internamentos(tr), alaLeito(tr), movimentos(tr), readmissao(tr);
    internamentos.setSql(SintesePermanencia::SqlInternamentos);
    alaLeito.setSql(SintesePermanencia::SqlAlaLeito);
    movimentos.setSql(SintesePermanencia::SqlMovimentos);
    readmissao.setSql(SintesePermanencia::SqlReadmissao);
    internamentos.setParam(QStringLiteral("DATAINICIAL"), d1);
    internamentos.setParam(QStringLiteral("DATAFINAL"), d2);
    // The period is the same for all internments, so it is bound here once, and the loop adds only
    // CODIGOCPS.
    movimentos.setParam(QStringLiteral("DATAINICIAL"), d1);
    movimentos.setParam(QStringLiteral("DATAFINAL"), d2);
    int n = 0;
    for (internamentos.open(); !internamentos.eof(); internamentos.next()) {
        // The values are dropped. Reading them makes the raw side pay for fetching each column of
        // the row too.
        for (int i = 0; i < internamentos.fieldCount(); ++i)
            internamentos.field(i).value();
        alaLeito.setParam(QStringLiteral("A_LEITO"), internamentos.value(QStringLiteral("A_LEITO")));
        leTodas(alaLeito);
        movimentos.setParam(QStringLiteral("CODIGOCPS"), internamentos.value(QStringLiteral("CODIGOCPS")));
        leTodas(movimentos);
        const QDate a = internamentos.value(QStringLiteral("A_DATAFAT")).toDate();
        readmissao.setParam(QStringLiteral("CODIGOPAC"), internamentos.value(QStringLiteral("CODIGOPAC")));
        // The window for earlier internments starts 30 days before this admission: one on day 100
        // of the year looks back to day 70.
        readmissao.setParam(QStringLiteral("INICIO"), a.addDays(-30));
        readmissao.setParam(QStringLiteral("ADMISSAO"), a);
        leTodas(readmissao);
        ++n;
    }
    internamentos.close();
    return n;
}

} // namespace

// Fills the database while the demo program starts, then times both sides in turn over the same
// transaction and period, and prints the medians. Exits with 1 if the program doesn't start.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that isn't a number gives 0, which makes no internments. The + 1 on the patients keeps
    // at least one, so the MOD by their count in preenche never divides by zero.
    const double escala = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 1.0;
    const int internamentos = int(20000 * escala), pacientes = int(8000 * escala) + 1;

    ProgramaDeBancada programa;
    const bool pronto = programa.inicia(false, [&](const QString &pasta) {
        // The filling has a Database of its own, local to this callback; the measuring below goes
        // through the program's TransFatura.
        Database db(QStringLiteral("bench"));
        db.setPath(QDir(pasta).filePath(QStringLiteral("fatura.fdb")));
        QElapsedTimer t;
        t.start();
        preenche(db, internamentos, pacientes);
        std::printf("database: %d internments, %d bed movements, %d patients in %.1f s\n", internamentos,
                    internamentos * 3, pacientes, t.elapsed() / 1000.0);
    });
    if (!pronto)
        return 1;
    Transaction &tr = programa.sgbd().TransFatura();
    // Generated admissions reach back 379 days, so the oldest ones fall before the start of this
    // period.
    const QDate d2 = QDate::currentDate(), d1 = d2.addYears(-1);

    std::vector<double> tempoLista, tempoCru;
    int linhasLista = 0, linhasCru = 0;
    // With five rounds the median is the third smallest time, so one slow round, such as the first
    // on a cold cache, doesn't decide the result.
    for (int volta = 0; volta < 5; ++volta) {
        QElapsedTimer t;
        t.start();
        // A new object each round keeps results held in it from serving the next round, and its
        // construction counts in the list's time. The result r lives until the round ends, so
        // freeing it is in neither time.
        SintesePermanencia sintese;
        const SintesePermanencia::Resultado r = sintese.Calcula(tr, d1, d2);
        linhasLista = int(r.internamentos.size());
        tempoLista.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        linhasCru = cru(tr, d1, d2);
        tempoCru.push_back(t.nsecsElapsed() / 1e6);
    }
    tr.commit();
    const double l = mediana(tempoLista), c = mediana(tempoCru);
    // The counts come from the last round and should be equal; nothing compares them, so a
    // difference shows only in this line.
    std::printf("internments in the year: list %d, raw %d\n", linhasLista, linhasCru);
    std::printf("length-of-stay list: %.2f ms (median)\n", l);
    std::printf("same statements raw: %.2f ms (median)\n", c);
    // Above 1 the list's logic costs more than its bare statements: 30 ms against 20 ms prints
    // 1.50.
    std::printf("ratio: %.2f\n", l / c);
    return 0;
}

// The pharmacy's prescription list ("Relação de Prescrições Medicas") of one week over the demo
// databases grown to 50,000 prescriptions with 500,000 medication lines and 5,000 more
// attendances with their bed placements: each run
// processes the list through TPrescricaoMedica's logic and reads every row as the grid does,
// against the same statement with the same bound values run raw through the data layer in the
// same run. Prints the median of both, the rows listed and the ratio.
//
//   prescription_validation [prescriptions]   (default 50000)

#include "data/Database.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "patientcare/TPrescricaoMedica.h"

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int Atendimentos = 5000;
constexpr int LinhasPorPrescricao = 10;
constexpr int PrescricoesPorDia = 500;
constexpr int Rodadas = 7;

// Beside the demo hospital: Atendimentos patients with an attendance and a bed placement each,
// and `prescricoes` prescriptions, PrescricoesPorDia a day back from today, of the demo's six
// prescribers, one in four validated by one of its users.
void enche(Transaction &tr, int prescricoes)
{
    executa(tr, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "INSERT INTO PACIENTE (CODIGOPAC, A_NOME, CONVENIO) VALUES (100000 + :I, 'PACIENTE ' || :I, 1); "
        "INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, CONVENIO, A_DATAFAT) "
        "VALUES (0, 100000 + :I, MOD(:I, 3) + 1, 1, CURRENT_DATE - 100); "
        "I = I + 1; END END")
                    .arg(Atendimentos));
    executa(tr, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER; DECLARE J INTEGER; DECLARE B INTEGER; BEGIN "
        "SELECT MIN(CODIGOCPS) FROM CPS1 WHERE CODIGOPAC > 100000 INTO :B; "
        "INSERT INTO INTER4 (INTER4NO, CODIGOINT, A_ALA, LEITO, DATA, HORA) "
        "SELECT 0, CODIGOCPS, 1, MOD(CODIGOCPS, 14) + 1, CURRENT_DATE - 100, CAST('1899-12-30 10:00:00' AS TIMESTAMP) "
        "FROM CPS1 WHERE CODIGOPAC > 100000; "
        "WHILE (I < %1) DO BEGIN "
        "INSERT INTO NOTAMED (A_NOTAMED, CODIGOCPS, DATAHORA, IMPRESSO, A_MEDICOS, FARMACIA_OK, FARMACIAUSER_OK) "
        "VALUES (0, :B + MOD(:I, %2), CURRENT_DATE - :I / %3 + MOD(:I, 1440) / 1440.0, 'S', MOD(:I, 6) + 1, "
        "IIF(MOD(:I, 4) = 0, 'S', NULL), IIF(MOD(:I, 4) = 0, MOD(:I, 3) + 1, NULL)) RETURNING A_NOTAMED INTO :N; "
        "J = 0; WHILE (J < %4) DO BEGIN "
        "INSERT INTO NOTAMED2 (SEQUENCIA, A_NOTAMED, PARCELA, ORDEM, MEDICAMENT, QUANTIDADE, POSOLOGIA, VIA) "
        "VALUES (0, :N, 1, :J, 'MEDICAMENTO ' || :J, 1, '8/8 h', 'EV'); J = J + 1; END "
        "I = I + 1; END END")
                    .arg(prescricoes)
                    .arg(Atendimentos)
                    .arg(PrescricoesPorDia)
                    .arg(LinhasPorPrescricao));
    tr.commit();
}

// Every value of every row, as the grid shows them.
qint64 leTudo(Dataset &ds)
{
    while (ds.canFetchMore())
        ds.fetchMore(1000);
    qint64 soma = 0;
    for (int i = 0; i < ds.rowCount(); ++i)
        for (Field *f : ds.fields())
            soma += ds.valueAt(i, *f).toString().size();
    return soma;
}

qint64 cru(Query &q, Dataset &ds)
{
    q.sql() = ds.selectSql();
    for (int i = 0; i < ds.params().count(); ++i)
        q.setParam(ds.params().at(i).name(), ds.params().at(i).value());
    qint64 soma = 0;
    for (q.open(); !q.eof(); q.next())
        for (int i = 0; i < q.fieldCount(); ++i)
            soma += q.field(i).asString().size();
    q.close();
    return soma;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int prescricoes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;
    ProgramaDeBancada programa;
    if (!programa.inicia())
        return 1;
    return rodaBancada([&] {
        Transaction &tr = programa.sgbd().TransFatura();
        enche(tr, prescricoes);
        TPrescricaoMedica tela(tr, nullptr);
        tela.w_Data1 = QDate::currentDate().addDays(-6);
        tela.w_Data2 = QDate::currentDate();
        tela.Internamento = true;
        Query direta(tr);
        std::vector<double> pelaLogica, cruas;
        int linhas = 0;
        for (int rodada = 0; rodada <= Rodadas; ++rodada) {
            QElapsedTimer t;
            t.start();
            tela.w_ProcessaClick();
            leTudo(tela.NotaMed);
            const double msLogica = double(t.nsecsElapsed()) / 1e6;
            linhas = tela.NotaMed.rowCount();
            t.restart();
            cru(direta, tela.NotaMed);
            const double msCru = double(t.nsecsElapsed()) / 1e6;
            if (rodada > 0) { // the first round warms the page cache
                pelaLogica.push_back(msLogica);
                cruas.push_back(msCru);
            }
        }
        tela.NotaMed.close();
        const double logica = mediana(pelaLogica), semLogica = mediana(cruas);
        std::printf("prescriptions %d, one week listed: %d rows, raw %.1f ms, TPrescricaoMedica %.1f ms\n", prescricoes,
                    linhas, semLogica, logica);
        std::printf("ratio: %.2f\n", semLogica > 0 ? logica / semLogica : 0.0);
        return 0;
    });
}

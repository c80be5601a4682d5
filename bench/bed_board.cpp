// Opens the bed-occupancy board and searches a name on a main database made from the project's
// schema with 300,000 attendances of 200,000 patients and 600 beds (500 occupied), and measures
// it against the same statements run raw through the data layer in the same run: the census
// count, the census list of nine with its per-row look-ups (today's prescription, evolution and
// exams, the latest evaluation), then the name search and its nine rows' look-ups.
// Prints the medians of both and "ratio:". An argument scales the sizes down ("0.1").

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "patientcare/TOcupLeito.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void preenche(Database &db, int atendimentos, int pacientes, int leitos, int ocupados)
{
    db.executeImmediate("INSERT INTO CONVENIO (CONVENIO, A_NOME, FROMCONVENIO) VALUES (1, 'SUS', 1)");
    // Twenty doctors and twenty wards, because the later blocks pick them with MOD(..., 20) + 1,
    // which gives 1 to 20.
    db.executeImmediate("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20) DO BEGIN "
                        "INSERT INTO MEDICOS (A_MEDICOS, A_NOME) VALUES (:I, 'MEDICO ' || :I); "
                        "INSERT INTO ALAS (A_ALA, A_NOME, ATIVO, TIPO) VALUES (:I, 'ALA ' || :I, 'S', 'N'); "
                        "I = I + 1; END END");
    db.executeImmediate(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                       "INSERT INTO LEITOS (LEITO, A_NOME, A_GRUPO, A_ATIVO, ESTADO, CODIGOINT, CONTAR) "
                                       "VALUES (:I, 'L' || :I, MOD(:I, 20) + 1, 'S', '1', 0, 'S'); "
                                       "I = I + 1; END END")
                            .arg(leitos));
    // Names made of three parts, so that a prefix matches a few hundred patients.
    db.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE A VARCHAR(400); DECLARE B VARCHAR(400); BEGIN "
        "A = 'ANA     BRUNO   CARLOS  DANIELA EDUARDO FABIANA GILBERTOHELENA  IVO     JOANA   "
        "KATIA   LUIZ    MARIA   MARCOS  NADIA   OSVALDO PAULA   RAQUEL  SERGIO  TEREZA  '; "
        "B = 'ALVES   BARBOSA COSTA   DIAS    FERREIRAGOMES   LIMA    MARTINS NUNES   OLIVEIRAPEREIRA "
        "RIBEIRO SANTOS  SILVA   SOUZA   TEIXEIRAVIEIRA  XAVIER  ARAUJO  CARDOSO '; "
        "WHILE (I < %1) DO BEGIN "
        "INSERT INTO PACIENTE (CODIGOPAC, A_NOME, CONVENIO, NASC, SEXO, MAE) VALUES (:I + 1, "
        "TRIM(SUBSTRING(:A FROM MOD(:I, 20) * 8 + 1 FOR 8)) || ' ' || "
        "TRIM(SUBSTRING(:B FROM MOD(:I / 20, 20) * 8 + 1 FOR 8)) || ' ' || "
        "TRIM(SUBSTRING(:B FROM MOD(:I / 400, 20) * 8 + 1 FOR 8)) || ' ' || (:I / 8000 + 1), "
        "1, DATEADD(-MOD(:I, 30000) DAY TO DATE '2020-01-01'), IIF(MOD(:I, 2) = 0, 'F', 'M'), 'MAE ' || :I); "
        "I = I + 1; END END")
                            .arg(pacientes));
    // Every attendance an internment that stayed in a bed; the last `ocupados` are still there.
    db.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE ABERTO SMALLINT; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "ABERTO = IIF(I > %1 - %2, 1, 0); "
        "INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CONVENIO, MEDRESP, CODIGOPLA, A_DATAFAT, A_TIPO, DATASAIDA) "
        "VALUES (:I, MOD(:I * 7, %3) + 1, 1, MOD(:I, 20) + 1, 3, DATEADD(-MOD(:I, 2000) - 2 DAY TO CURRENT_DATE), '2', "
        "IIF(:ABERTO = 1, NULL, DATEADD(-MOD(:I, 2000) DAY TO CURRENT_DATE))); "
        "INSERT INTO INTER4 (INTER4NO, CODIGOINT, LEITO, DATA, HORA, DATAFIM) VALUES (:I, :I, "
        "IIF(:ABERTO = 1, :I - (%1 - %2), MOD(:I, %4) + 1), DATEADD(-MOD(:I, 2000) - 2 DAY TO CURRENT_DATE), "
        "CAST('1899-12-30 10:00:00' AS TIMESTAMP), IIF(:ABERTO = 1, NULL, DATEADD(-MOD(:I, 2000) DAY TO CURRENT_DATE))); "
        "IF (ABERTO = 1) THEN BEGIN "
        "UPDATE LEITOS SET CODIGOINT = :I WHERE LEITO = :I - (%1 - %2); "
        "INSERT INTO EVOLUCAOENF (EVOLUCAO, CODIGOCPS, DATAHORA, TIPO, TEMPERATURA, FC, FR) "
        "VALUES (:I, :I, CURRENT_TIMESTAMP, '7', '37,5', '95', '18'); "
        "INSERT INTO NOTAMED (A_NOTAMED, CODIGOCPS, DATAHORA, IMPRESSO) VALUES (:I, :I, CURRENT_TIMESTAMP, 'N'); "
        "END "
        "I = I + 1; END END")
                            .arg(atendimentos)
                            .arg(ocupados)
                            .arg(pacientes)
                            .arg(leitos));
    // Firebird does not refresh an index's selectivity as rows are inserted, so it is recomputed
    // after the load; otherwise the optimizer would plan both sides with figures from before the
    // rows existed.
    db.executeImmediate("SET STATISTICS INDEX IX_INTER4_ABERTOS");
}

// The board's statements run by hand: the count, the list and each row's look-ups.
struct Cru {
    // Takes the list's text from the board itself, so both sides run the same select. The look-ups
    // get their text once here; afterwards only their parameters change from row to row.
    explicit Cru(Transaction &tr, const TOcupLeito &board)
        : conta(tr), lista(tr), prescricao(tr), evolucao(tr), exames(tr), avaliacao(tr)
    {
        // A copy, taken before the board is first opened, so nothing done to the board's own text
        // later reaches the raw side. The cast only gives access to the dataset through the const
        // reference.
        const QStringList l = const_cast<TOcupLeito &>(board).LeitoPac.selectSql();
        m_linhas = l;
        // The cast to DATE drops the time of day, so a prescription written at any hour of today
        // matches.
        prescricao.setSql(QStringLiteral("SELECT FIRST 1 A_NOTAMED, IMPRESSO FROM NOTAMED WHERE CODIGOCPS = :C "
                                         "AND CAST(DATAHORA AS DATE) = :HOJE"));
        // preenche writes only TIPO '7' rows, so this look-up measures a search that finds
        // nothing.
        evolucao.setSql(QStringLiteral("SELECT FIRST 1 EVOLUCAO FROM EVOLUCAOENF WHERE CODIGOCPS = :C AND TIPO = '2' "
                                       "AND CAST(DATAHORA AS DATE) = :HOJE"));
        exames.setSql(QStringLiteral("SELECT FIRST 1 N.A_NOTAMED FROM NOTAMED3 N3 INNER JOIN NOTAMED N ON "
                                     "(N.A_NOTAMED = N3.PRESCRICAO) WHERE N.CODIGOCPS = :C AND CAST(N.DATAHORA AS DATE) = :HOJE"));
        // Not limited to today, so it takes no HOJE parameter. EVOLUCAO breaks the tie between two
        // evaluations with the same DATAHORA.
        avaliacao.setSql(QStringLiteral("SELECT FIRST 1 TEMPERATURA, FR, FC, PAS, SO2, DIURESE, SONOLENCIA, CONFUSAOMENTAL,"
                                        " AGITACAO, COMA, DISPNEIA, NECESSITAO2 FROM EVOLUCAOENF WHERE CODIGOCPS = :C "
                                        "AND TIPO = '7' ORDER BY DATAHORA DESC, EVOLUCAO DESC"));
    }

    // Runs the count, the list and four look-ups per row, and returns the count. filtro and valor
    // go together: a filter that names :BUSCA needs a value, and an empty value leaves that
    // parameter unset.
    int abre(const QString &filtro, const QString &valor)
    {
        QStringList l = m_linhas;
        // Index 7 is the select's filter line, so the text must have at least eight lines. The
        // change is made on a fresh copy, so a filter from an earlier call never remains.
        l[7] = filtro;
        conta.close();
        conta.setSql(QStringLiteral("SELECT COUNT(*)\n") + l.mid(2, 6).join(u'\n'));
        conta.setParam(QStringLiteral("HOJE"), QDate::currentDate());
        if (!valor.isEmpty())
            conta.setParam(QStringLiteral("BUSCA"), valor);
        int total = conta.singleValue().toInt();
        lista.close();
        lista.setSql(l.join(u'\n'));
        lista.setParam(QStringLiteral("HOJE"), QDate::currentDate());
        if (!valor.isEmpty())
            lista.setParam(QStringLiteral("BUSCA"), valor);
        for (lista.open(); !lista.eof(); lista.next()) {
            // The values are dropped; reading them makes the raw side pay for fetching and
            // converting every column, as leLista does for the board.
            for (int i = 0; i < lista.fieldCount(); ++i)
                lista.field(i).value();
            const QVariant c = lista.value(QStringLiteral("CODIGOCPS"));
            for (Query *q : {&prescricao, &evolucao, &exames, &avaliacao}) {
                // The same four queries serve every row, so each is closed before it gets the next
                // row's key.
                q->close();
                q->setParam(QStringLiteral("C"), c);
                // avaliacao is the one look-up without :HOJE in its text.
                if (q != &avaliacao)
                    q->setParam(QStringLiteral("HOJE"), QDate::currentDate());
                for (q->open(); !q->eof(); q->next())
                    for (int i = 0; i < q->fieldCount(); ++i)
                        q->field(i).value();
            }
        }
        return total;
    }

    Query conta, lista, prescricao, evolucao, exames, avaliacao;
    // The select as the board had it at construction; abre edits copies of it.
    QStringList m_linhas;
};

// Starts again from the first row wherever the cursor was, reads every field and returns the
// number of rows. The dataset is left at its end.
int leLista(Dataset &d)
{
    int n = 0;
    for (d.first(); !d.eof(); d.next()) {
        for (const Field *f : d.fields())
            f->value();
        ++n;
    }
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // "0.1" gives 30,000 attendances and 20,000 patients.
    const double escala = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 1.0;
    const int atendimentos = int(300000 * escala), pacientes = int(200000 * escala);
    // Not scaled, so the census keeps its size while the tables behind it shrink or grow.
    const int leitos = 600, ocupados = 500;

    ProgramaDeBancada programa;
    // The callback receives the folder of the databases and fills fatura.fdb through a Database of
    // its own, which is gone before main goes on.
    const bool pronto = programa.inicia(false, [&](const QString &pasta) {
        Database db(QStringLiteral("bench"));
        db.setPath(QDir(pasta).filePath(QStringLiteral("fatura.fdb")));
        QElapsedTimer t;
        t.start();
        preenche(db, atendimentos, pacientes, leitos, ocupados);
        std::printf("database: %d attendances, %d patients, %d beds (%d occupied) in %.1f s\n", atendimentos, pacientes,
                    leitos, ocupados, t.elapsed() / 1000.0);
    });
    if (!pronto)
        return 1;
    TDados &dados = programa.dados();
    // The board and the raw statements share this transaction, so neither side pays for one of its
    // own.
    Transaction &tr = programa.sgbd().TransFatura();

    TOcupLeito board(tr, nullptr, &dados);
    Cru cru(tr, board);
    const QStringList buscas = {QStringLiteral("MARIA"), QStringLiteral("JOANA S"), QStringLiteral("PAULA"),
                                QStringLiteral("CARLOS D"), QStringLiteral("TEREZA")};
    std::vector<double> tempoBoard, tempoCru;
    int totalBoard = 0, totalCru = 0, linhasBoard = 0;
    // Fifteen rounds: volta % 5 picks the name, so each name is timed three times, spread over the
    // run.
    for (int volta = 0; volta < 3 * int(buscas.size()); ++volta) {
        const QString &nome = buscas.at(volta % buscas.size());
        QElapsedTimer t;
        t.start();
        // The board is reused, so the previous round's search is cleared before it is opened
        // again.
        board.LimparConsultaClick();
        board.FormActivate();
        board.FormShow();
        linhasBoard = leLista(board.LeitoPac);
        board.w_BuscaChange(nome);
        board.w_BuscaEnter();
        // Called directly because no event loop runs here; the measured time therefore holds no
        // timer delay.
        board.TimerTick();
        linhasBoard += leLista(board.LeitoPac);
        totalBoard = board.w_TotalPac;
        tempoBoard.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        // A blank in the filter line means no filter, which matches the board's first opening.
        // Only this call's total is kept; the count of the search below is run for its cost.
        totalCru = cru.abre(QStringLiteral(" "), {});
        cru.abre(QStringLiteral("WHERE P.A_NOME >= :BUSCA "), nome);
        tempoCru.push_back(t.nsecsElapsed() / 1e6);
    }
    tr.commit();
    // Both are in milliseconds, so a ratio of 2.00 means the board takes twice as long as its
    // statements alone.
    const double b = mediana(tempoBoard), r = mediana(tempoCru);
    std::printf("inpatients: board %d, raw %d; rows read by the board per run: %d\n", totalBoard, totalCru, linhasBoard);
    std::printf("open + search through the board: %.2f ms (median)\n", b);
    std::printf("same statements raw:             %.2f ms (median)\n", r);
    std::printf("ratio: %.2f\n", b / r);
    return 0;
}

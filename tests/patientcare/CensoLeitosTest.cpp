// The bed census procedures and the emergency views of the main database, on a small hospital
// whose stays started, ended and moved on known days around today.

#include "AmbienteOcupacao.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Offsets in days are counted from the current date, so the same stays keep their place in the
// census whichever day the tests run. The members hold the database keys that the expected rows
// are built from.
class CensoLeitos : public ::testing::Test {
protected:
    // Wards come before beds and beds before stays, because each step needs the key the previous
    // one returned.
    void SetUp() override
    {
        a.basicos();
        const int clinica = a.ala(QStringLiteral("CLÍNICA"));
        const int cirurgia = a.ala(QStringLiteral("CIRURGIA"));
        // The 'S' makes this the emergency ward, whose bed E1 is left out of OCUPLEITO2020 and
        // counted by OCUPLEITO4.
        const int emergencia = a.ala(QStringLiteral("OBSERVAÇÃO"), QStringLiteral("S"));
        a1 = a.leito(clinica, QStringLiteral("A1"));
        a2 = a.leito(clinica, QStringLiteral("A2"));
        a.leito(clinica, QStringLiteral("A3"), QStringLiteral("S"), QStringLiteral("N"));
        b1 = a.leito(cirurgia, QStringLiteral("B1"), QStringLiteral("N"));
        e1 = a.leito(emergencia, QStringLiteral("E1"));

        ana = a.interna(a.paciente(QStringLiteral("ANA")), a1, 5);
        // BRUNO moved from A2 to B1 three days ago.
        bruno = a.atendimento(a.paciente(QStringLiteral("BRUNO")), 3, 10);
        // The stay in A2 ends on the day the one in B1 starts, so both touch day -3. That shared
        // day is what the census must settle in favour of one bed.
        a.estadia(bruno, a2, -10, -3);
        a.estadia(bruno, b1, -3);
        // CARLA took A2 two days ago and was discharged today.
        carla = a.atendimento(a.paciente(QStringLiteral("CARLA")), 3, 2);
        a.estadia(carla, a2, -2, 0);
        // Ending the stay is not enough for a discharge: the attendance gets its own leaving date
        // as well, so bed and attendance agree that she left today.
        a.sql(QStringLiteral("UPDATE CPS1 SET DATASAIDA = CURRENT_DATE WHERE CODIGOCPS = :C"), {{QStringLiteral("C"), carla}});
        diego = a.interna(a.paciente(QStringLiteral("DIEGO")), e1, 1);
        // EVA stayed in A1 long ago.
        eva = a.atendimento(a.paciente(QStringLiteral("EVA")), 3, 30);
        // Day -25 falls inside this stay and day -40 before it, which gives one past census with a
        // single patient and one with nobody.
        a.estadia(eva, a1, -30, -20);
    }

    using Ocupacao = QSet<QPair<int, int>>; // (bed, attendance)

    // Runs a census procedure and collects its rows as (bed, attendance) pairs. The call is pasted
    // into the FROM clause as text, so its arguments must already be SQL literals. A set is
    // returned because the procedures are compared without regard to row order.
    Ocupacao censo(const QString &chamada)
    {
        Transaction tr(a.ambiente.dbs.fatura());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT CODLEITO, CODIGOCPS FROM ") + chamada);
        Ocupacao o;
        for (q.open(); !q.eof(); q.next())
            o.insert({q.value(0).toInt(), q.value(1).toInt()});
        tr.commit();
        return o;
    }

    // Month first, as a date with slashes is read by the database; day first would be refused or
    // taken for another day.
    static QString dia(int deslocamento)
    {
        return QDate::currentDate().addDays(deslocamento).toString(QStringLiteral("MM/dd/yyyy"));
    }

    AmbienteOcupacao a;
    int a1 = 0, a2 = 0, b1 = 0, e1 = 0;
    int ana = 0, bruno = 0, carla = 0, diego = 0, eva = 0;
};

} // namespace

TEST_F(CensoLeitos, RowsPerDateAndFlag)
{
    // CARLA left today and DIEGO lies in the emergency ward, so of the four patients still recent
    // only two remain here.
    const Ocupacao agora{{a1, ana}, {b1, bruno}};
    // The first four spell the same day in different ways and must agree. The others move the date
    // or the flag: 'S' leaves out a stay that ended on the day asked for, 'N' keeps it.
    const struct {
        QString chamada;
        Ocupacao esperada;
    } casos[] = {
        {QStringLiteral("OCUPLEITO2020('today', 'S')"), agora},
        {QStringLiteral("OCUPLEITO2020(CURRENT_DATE, 'S')"), agora},
        {QStringLiteral("OCUPLEITO2020('now', 'S')"), agora},
        {QStringLiteral("OCUPLEITO2020('%1', 'S')").arg(dia(0)), agora},
        // The day's census also counts the stay that ended today.
        {QStringLiteral("OCUPLEITO2020('today', 'N')"), agora + Ocupacao{{a2, carla}}},
        // On the day of BRUNO's move only his new bed counts, with either flag.
        {QStringLiteral("OCUPLEITO2020('%1', 'S')").arg(dia(-3)), {{a1, ana}, {b1, bruno}}},
        {QStringLiteral("OCUPLEITO2020('%1', 'N')").arg(dia(-3)), {{a1, ana}, {b1, bruno}}},
        {QStringLiteral("OCUPLEITO2020('%1', 'S')").arg(dia(-4)), {{a1, ana}, {a2, bruno}}},
        {QStringLiteral("OCUPLEITO2020('%1', 'S')").arg(dia(-25)), {{a1, eva}}},
        {QStringLiteral("OCUPLEITO2020('%1', 'S')").arg(dia(-40)), {}},
        {QStringLiteral("OCUPLEITO2021('today', 'S')"), agora},
        // The emergency ward's beds are counted by the variant only.
        {QStringLiteral("OCUPLEITO4('today', 'S')"), agora + Ocupacao{{e1, diego}}},
        {QStringLiteral("OCUPLEITO4('today', 'N')"), agora + Ocupacao{{e1, diego}, {a2, carla}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.chamada.toStdString());
        Ocupacao o;
        // The assignment goes inside the macro so that a database error is reported under the call
        // named by the trace; the set is declared outside it so that the comparison can read it.
        ASSERT_DB(o = censo(c.chamada));
        EXPECT_EQ(o, c.esperada);
    }
}

TEST_F(CensoLeitos, ColumnsTheCallersJoinOn)
{
    // GRUPOSUS is reached through the attendance's main procedure: PRINCIPAL matches A_CODAMB of
    // this service, and '03' comes from here.
    a.sql(QStringLiteral("INSERT INTO SERVICOS (CODIGOSERV, A_CODAMB, A_NOME, GRUPOSUS) VALUES (7, '10101039', 'CONSULTA', '03')"));
    a.sql(QStringLiteral("UPDATE CPS1 SET PRINCIPAL = '10101039', CORONAVIRUS = 'S' WHERE CODIGOCPS = :C"),
          {{QStringLiteral("C"), ana}});
    Transaction tr(a.ambiente.dbs.fatura());
    Query q(tr);
    // Joining the two procedures on the attendance puts the columns of both in one row; HORA,
    // DIARIA and CODPLANO are taken from OCUPLEITO2021.
    q.setSql(QStringLiteral("SELECT O.LEITO, O.A_ALA, O.CODIGOPAC, O.CODCONVENIO, O.CODMEDICO, O.DATA, O.A_TIPO,"
                            " O.GRUPOSUS, O.PRINCIPAL, O.CORONAVIRUS, C.HORA, C.DIARIA, C.CODPLANO"
                            " FROM OCUPLEITO2020('today', 'S') O"
                            " JOIN OCUPLEITO2021('today', 'S') C ON (C.CODIGOCPS = O.CODIGOCPS)"
                            " WHERE O.CODIGOCPS = :C"));
    q.setParam(QStringLiteral("C"), ana);
    ASSERT_DB(q.open());
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value(QStringLiteral("LEITO")).toString(), QStringLiteral("A1"));
    EXPECT_EQ(q.value(QStringLiteral("CODCONVENIO")).toInt(), 1);
    EXPECT_EQ(q.value(QStringLiteral("CODMEDICO")).toInt(), 1);
    EXPECT_EQ(q.value(QStringLiteral("DATA")).toDate(), QDate::currentDate().addDays(-5));
    // The attendance's accommodation kind, not the bed's.
    EXPECT_EQ(q.value(QStringLiteral("A_TIPO")).toString(), QStringLiteral("2"));
    EXPECT_EQ(q.value(QStringLiteral("GRUPOSUS")).toString(), QStringLiteral("03"));
    EXPECT_EQ(q.value(QStringLiteral("CORONAVIRUS")).toString(), QStringLiteral("S"));
    // The hour is a timestamp on 30 December 1899, day zero of the date count, so the day part has
    // to match too.
    EXPECT_EQ(q.value(QStringLiteral("HORA")).toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(10, 15)));
    EXPECT_EQ(q.value(QStringLiteral("CODPLANO")).toInt(), 3);
    tr.commit();
}

TEST_F(CensoLeitos, PreAdmittedAreRequestsWithoutABedYet)
{
    const int espera = a.atendimento(a.paciente(QStringLiteral("FABIO")), 3, 0);
    const int cancelado = a.atendimento(a.paciente(QStringLiteral("GIL")), 3, 0);
    // All requests name bed A2, so status and present occupation are what tell them apart. None of
    // them creates a stay.
    const auto pedido = [&](int cps, const char *status) {
        a.sql(QStringLiteral("INSERT INTO INTERNAMENTO (INDICE, CODIGOCPS, DATA, LEITO, STATUS) "
                             "VALUES (0, :C, CURRENT_DATE, :L, :S)"),
              {{QStringLiteral("C"), cps}, {QStringLiteral("L"), a2}, {QStringLiteral("S"), QString::fromLatin1(status)}});
    };
    // Status 'P' is listed and 'C' is not; ANA's 'P' drops out because she already has a stay.
    pedido(espera, "P");
    pedido(cancelado, "C");
    pedido(ana, "P"); // already in a bed
    Transaction tr(a.ambiente.dbs.fatura());
    Query q(tr);
    q.setSql(QStringLiteral("SELECT CODIGOCPS, LEITO, CODCONVENIO FROM OCUPLEITOPREINTER('today')"));
    // A list and not a set, so a request returned twice would fail the comparison.
    QList<int> lista;
    ASSERT_DB(q.open());
    for (; !q.eof(); q.next()) {
        lista << q.value(0).toInt();
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("A2"));
        EXPECT_EQ(q.value(2).toInt(), 1);
    }
    EXPECT_EQ(lista, QList<int>{espera});
    tr.commit();
}

// HUGO has no discharge, IARA has the physician's but has not left, and JOSE has a leaving date.
// The first view shows HUGO alone, the second adds IARA, and JOSE is in neither.
TEST_F(CensoLeitos, EmergencyViewsKeepPhysicianDischargesOnlyInTheSecond)
{
    const int aguarda = a.atendimento(a.paciente(QStringLiteral("HUGO")), 2, 0);
    const int alta = a.atendimento(a.paciente(QStringLiteral("IARA")), 2, 0);
    const int saiu = a.atendimento(a.paciente(QStringLiteral("JOSE")), 2, 0);
    a.sql(QStringLiteral("INSERT INTO ALTA (INDICE, CODIGOCPS, DATA) VALUES (0, :C, CURRENT_TIMESTAMP)"),
          {{QStringLiteral("C"), alta}});
    a.sql(QStringLiteral("UPDATE CPS1 SET DATASAIDA = CURRENT_DATE WHERE CODIGOCPS = :C"), {{QStringLiteral("C"), saiu}});
    // Two temperatures on record for HUGO: 36,0 from the assessment and 39,1 from a nursing note.
    // Adding 1 to a timestamp moves it one day on, so the note is clearly the later and its value
    // must be the one shown.
    a.avaliacao(aguarda, {{QStringLiteral("TEMPERATURA"), QStringLiteral("36,0")}});
    a.sql(QStringLiteral("INSERT INTO EVOLUCAOENF (EVOLUCAO, CODIGOCPS, DATAHORA, TIPO, TEMPERATURA) "
                         "VALUES (0, :C, CURRENT_TIMESTAMP + 1, '7', '39,1')"),
          {{QStringLiteral("C"), aguarda}});
    // Reads one view in attendance order, so the result can be compared as a list, and checks
    // HUGO's temperature and name on the way, for both views.
    const auto lista = [&](const char *visao) {
        Transaction tr(a.ambiente.dbs.fatura());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT CODIGOCPS, TEMPERATURA, NOMEPACIENTE FROM %1 ORDER BY CODIGOCPS")
                     .arg(QString::fromLatin1(visao)));
        QList<int> r;
        for (q.open(); !q.eof(); q.next()) {
            r << q.value(0).toInt();
            if (q.value(0).toInt() == aguarda) {
                EXPECT_EQ(q.value(1).toString(), QStringLiteral("39,1"));
                EXPECT_EQ(q.value(2).toString(), QStringLiteral("HUGO"));
            }
        }
        tr.commit();
        return r;
    };
    EXPECT_EQ(lista("PACIENTE_EMERGENCIA"), QList<int>{aguarda});
    EXPECT_EQ(lista("PACIENTE_EMERGENCIA2"), (QList<int>{aguarda, alta}));
}

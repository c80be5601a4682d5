#include "patientcare/LeitoPrescricao.h"

#include "data/Query.h"

QString LeitoPrescricao(Transaction &fatura, int codigocps, const QDateTime &dataHora)
{
    const QDate dia = dataHora.date();
    Query q(fatura);
    q.setSql(QStringLiteral("SELECT FIRST 1 I.DATA, Alas.A_NOME AS ALA, Leitos.A_NOME AS LEITO\n"
                            "FROM INTER4 I INNER JOIN ALAS Alas ON (Alas.A_ALA = I.A_ALA)\n"
                            "INNER JOIN LEITOS Leitos ON (Leitos.LEITO = I.LEITO)\n"
                            "WHERE (I.CODIGOINT = :CODIGOINT) AND I.DATA <= :DATA\n"
                            "AND (1 = 1)\n"
                            "ORDER BY I.DATA DESC, I.HORA DESC"));
    q.setParam(QStringLiteral("CODIGOINT"), codigocps);
    q.setParam(QStringLiteral("DATA"), dia);
    q.open();
    if (!q.eof() && q.fieldByName("DATA").asDate() == dia) {
        // The latest placement of that day up to the prescription's minute.
        q.close();
        q.sql()[4] = QStringLiteral("AND I.DATA = :DIA AND I.HORA <= :HORA");
        q.setParam(QStringLiteral("CODIGOINT"), codigocps);
        q.setParam(QStringLiteral("DATA"), dia);
        q.setParam(QStringLiteral("DIA"), dia);
        q.setParam(QStringLiteral("HORA"),
                   QDateTime(QDate(1899, 12, 30), QTime(dataHora.time().hour(), dataHora.time().minute(), 59)));
        q.open();
    }
    // Placements that all begin after the prescription's minute leave the patient where no
    // placement applies yet: under observation, not a bare separator.
    if (q.eof())
        return QStringLiteral("Leito de Observação");
    return q.fieldByName("ALA").asString() + u',' + q.fieldByName("LEITO").asString();
}

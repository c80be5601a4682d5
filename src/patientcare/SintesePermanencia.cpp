/*
 * Computes the length-of-stay summary of a period: the internments that overlap it, their bed
 * movements, and totals by type, ward and UTI use. Calcula() runs one outer query and, for each
 * internment, three inner ones for the bed, the movements and earlier admissions. The day counts
 * of internments and movements come from the same rule, which clips a stay to the period and
 * counts both end days. Resultado gathers the totals as the rows are read, and its text methods
 * only format them.
 */
#include "patientcare/SintesePermanencia.h"

#include "core/FuncoesData.h"
#include "data/Field.h"
#include "data/Query.h"

#include <cmath>

// The three date conditions select stays that touch the period. For 1 to 31 March they take an
// admission on 10 March, one on 20 February still open, and one on 20 February that left on 1
// March, but not one that left on 28 February. The INNER JOINs drop accounts whose insurer, doctor
// or patient row does not exist; a missing user only leaves the name null.
const QString SintesePermanencia::SqlInternamentos = QStringLiteral(
    "SELECT DISTINCT C.CONVENIO, C.A_DATAFAT, C.A_HORA, C.MATRICULA, C.A_TIPO, C.CODIGO, C.DATASAIDA, C.A_CID,\n"
    " C.CODIGOPAC, C.CODIGOCPS, C.MEDRESP, C.TIPOATEND1, C.A_LEITO, C.AUTORIZA, C.HORASAIDA, C.MOTIVO, C.CODIGOPLA,\n"
    " V.A_NOME, M.A_NOME AS A_NOME1, U.A_NOME AS A_NOME2, P.A_NOME AS A_NOME3, P.NASC\n"
    "FROM CPS1 C\n"
    "INNER JOIN CONVENIO V ON (V.CONVENIO = C.CONVENIO)\n"
    "INNER JOIN MEDICOS M ON (M.A_MEDICOS = C.MEDRESP)\n"
    "INNER JOIN PACIENTE P ON (P.CODIGOPAC = C.CODIGOPAC)\n"
    "LEFT JOIN USUARIOS U ON (U.CODIGO = C.CODIGO)\n"
    "WHERE C.CODIGOPLA IN (3, 7)\n"
    " AND ((C.A_DATAFAT BETWEEN :DATAINICIAL AND :DATAFINAL)\n"
    "  OR (C.A_DATAFAT < :DATAINICIAL AND C.DATASAIDA IS NULL)\n"
    "  OR (C.A_DATAFAT < :DATAINICIAL AND C.DATASAIDA >= :DATAINICIAL))\n"
    "ORDER BY C.A_DATAFAT, C.A_HORA, C.CODIGOCPS");
// The ward comes from the bed's own A_GRUPO. In SQL, joining text with a null gives null, so a bed
// without a ward yields no text at all, not just the bed name.
const QString SintesePermanencia::SqlAlaLeito = QStringLiteral(
    "SELECT FIRST 1 ALAS.A_NOME || ' ' || LEITOS.A_NOME ALALEITO\n"
    "FROM LEITOS LEFT JOIN ALAS ON (ALAS.A_ALA = LEITOS.A_GRUPO)\n"
    "WHERE LEITOS.LEITO = :A_LEITO");
// The period test is the one used for internments, applied to each movement. The descending order
// is relied on by Calcula(), which takes the first movement as the latest.
const QString SintesePermanencia::SqlMovimentos = QStringLiteral(
    "SELECT CAST(I.DATA AS DATE) AS DATA, CAST(I.HORA AS TIME) AS HORA, CAST(I.DATAFIM AS DATE) AS DATAFIM,\n"
    " CAST(I.HORAFIM AS TIME) AS HORAFIM, L.A_TIPO, A.A_NOME, L.A_NOME AS A_NOME1\n"
    "FROM INTER4 I\n"
    "INNER JOIN ALAS A ON (A.A_ALA = I.A_ALA)\n"
    "INNER JOIN LEITOS L ON (L.LEITO = I.LEITO)\n"
    "LEFT JOIN MEDICOS M ON (M.A_MEDICOS = I.A_MEDICOS)\n"
    "WHERE I.CODIGOINT = :CODIGOCPS\n"
    " AND ((I.DATA BETWEEN :DATAINICIAL AND :DATAFINAL)\n"
    "  OR (I.DATA < :DATAINICIAL AND I.DATAFIM IS NULL)\n"
    "  OR (I.DATA < :DATAINICIAL AND I.DATAFIM >= :DATAINICIAL))\n"
    "ORDER BY I.DATA DESC, I.HORA DESC");
// The end of the range is exclusive, so the account being examined, and others admitted on the
// same day, are not counted as earlier admissions.
const QString SintesePermanencia::SqlReadmissao = QStringLiteral(
    "SELECT CODIGOPAC FROM CPS1 WHERE CODIGOPLA > 2 AND CODIGOPAC = :CODIGOPAC\n"
    " AND A_DATAFAT >= :INICIO AND A_DATAFAT < :ADMISSAO");

// Whole days of 86400 seconds with the remainder dropped and the sign ignored: 36 hours gives 1 in
// either direction.
int SintesePermanencia::Dias(const QDateTime &x, const QDateTime &y)
{
    return int(std::llabs(x.secsTo(y)) / 86400);
}

namespace {

QDateTime dia(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// The rule both tables share: `inicio` the start, `fim` the end (null while open), `base` the
// date an open entry compares now with.
int diasNoPeriodo(const QDate &I, const QDate &F, const QDate &inicio, const QDate &fim, const QDate &base,
                  const QDateTime &agora)
{
    // A stay that began before the period counts from its first day. For 1 to 31 March, a stay
    // from 25 February to 5 March runs from the 1st to the 5th: a difference of 4, plus 1 for the
    // first day, gives 5.
    const QDate de = inicio < I ? I : inicio;
    if (fim.isValid())
        return SintesePermanencia::Dias(dia(fim > F ? F : fim), dia(de)) + 1;
    // An open entry whose base date has passed, or that has no base date, counts up to the last
    // day of the period: open since 10 March in a period ending on the 31st gives 21 + 1 = 22
    // days.
    if (!base.isValid() || agora > dia(base))
        return SintesePermanencia::Dias(dia(F), dia(de)) + 1;
    return SintesePermanencia::Dias(agora, dia(de)) + 1;
}

} // namespace

// For an open stay the base date is the admission when that lies before the period, otherwise `D`,
// for which Calcula() passes the latest movement's date. `D` may be null, and an open stay then
// runs to the end of the period.
int SintesePermanencia::DiasInternamento(const QDate &I, const QDate &F, const QDate &A, const QDate &S,
                                         const QDate &D, const QDateTime &agora)
{
    return diasNoPeriodo(I, F, A, S, A < I ? A : D, agora);
}

// A movement is its own base: an open one compares the current time with its own start date.
int SintesePermanencia::DiasMovimento(const QDate &I, const QDate &F, const QDate &D, const QDate &E,
                                      const QDateTime &agora)
{
    return diasNoPeriodo(I, F, D, E, D, agora);
}

QString SintesePermanencia::Motivo(const QVariant &motivo)
{
    static const QStringList textos{QStringLiteral("Alta"),      QStringLiteral("Obito"),    QStringLiteral("Transferência"),
                                    QStringLiteral("Evasão"),    QStringLiteral("Suspensas"), QStringLiteral("A pedido"),
                                    QStringLiteral("Internação")};
    bool ok = false;
    const int m = motivo.toString().trimmed().toInt(&ok);
    // Codes start at 1 and the list at 0, so 3 gives "Transferência". A null, non-numeric or
    // out-of-range code gives an empty text.
    return ok && m >= 1 && m <= 7 ? textos.at(m - 1) : QString();
}

// The divisor is the sum of the five type counters, which equals the number of internments because
// Calcula() adds each one to exactly one counter. Multiplying by 100 before rounding keeps two
// decimals: 100 days over 7 stays is 14.2857, rounded to 14.29. The test for 0 avoids a division
// by zero in an empty period.
QString SintesePermanencia::Resultado::MediaPermanencia() const
{
    const int n = neonatal + clinicos + cirurgicos + obstetricos + pediatricos;
    if (n == 0)
        return QStringLiteral("0");
    return Field::formatValue(std::round(double(diasTotais) / n * 100) / 100, FieldType::Float, QStringLiteral("0.00"));
}

// Resumo holds ward names and Resumo1 their days at the same index, so both lists must grow
// together.
QStringList SintesePermanencia::Resultado::LinhasAlas() const
{
    QStringList l;
    for (int i = 0; i < Resumo.size(); ++i)
        l << Resumo.at(i) + QStringLiteral(" - ") + Resumo1.at(i);
    return l;
}

QStringList SintesePermanencia::Resultado::LinhasUti() const
{
    return {QStringLiteral("Pacientes que transitaram na UTI Adulto: %1").arg(uti),
            QStringLiteral("Pacientes que transitaram na UTI Pediatrico: %1").arg(xuti),
            QStringLiteral("Pacientes que transitaram na UTI: %1").arg(uti + xuti),
            QStringLiteral("Pacientes que transitaram na Enfer/Apto Adulto: %1").arg(naouti),
            QStringLiteral("Pacientes que transitaram na Enfer/Apto Pediatrico: %1").arg(xnaouti),
            QStringLiteral("Pacientes que transitaram na Enfer/Apto: %1").arg(naouti + xnaouti)};
}

// `agora` is passed in rather than read from the clock, so one run uses a single moment for all
// its open stays. The order within each row matters: the movements must be loaded before the
// stay's days are counted, since an open stay may depend on the latest one.
SintesePermanencia::Resultado SintesePermanencia::Calcula(Transaction &fatura, const QDate &data1, const QDate &data2,
                                                          const QDateTime &agora)
{
    Resultado r;
    Query internamentos(fatura), alaLeito(fatura), movimentos(fatura), readmissao(fatura);
    internamentos.setSql(SqlInternamentos);
    alaLeito.setSql(SqlAlaLeito);
    movimentos.setSql(SqlMovimentos);
    readmissao.setSql(SqlReadmissao);
    internamentos.setParam(QStringLiteral("DATAINICIAL"), data1);
    internamentos.setParam(QStringLiteral("DATAFINAL"), data2);
    // The period stays fixed for the whole run, so it is set once; inside the loop only CODIGOCPS
    // changes before each opening of the movements.
    movimentos.setParam(QStringLiteral("DATAINICIAL"), data1);
    movimentos.setParam(QStringLiteral("DATAFINAL"), data2);
    QString ultimapas;
    const auto texto = [](Query &q, const char *campo) { return q.fieldByName(QLatin1String(campo)).asString(); };
    for (internamentos.open(); !internamentos.eof(); internamentos.next()) {
        Internamento i;
        // The sequence number is taken before the internment is appended, so it starts at 1.
        i.ordem = int(r.internamentos.size()) + 1;
        i.atendimento = internamentos.fieldByName("CODIGOCPS").asLargeInt();
        i.paciente = internamentos.fieldByName("CODIGOPAC").asLargeInt();
        i.admissao = internamentos.fieldByName("A_DATAFAT").asDate();
        i.saida = internamentos.fieldByName("DATASAIDA").asDate();
        i.hora = internamentos.fieldByName("A_HORA").value();
        i.horaSaida = internamentos.fieldByName("HORASAIDA").value();
        i.convenio = texto(internamentos, "A_NOME");
        i.profissional = texto(internamentos, "A_NOME1");
        i.usuario = texto(internamentos, "A_NOME2");
        i.nomePaciente = texto(internamentos, "A_NOME3");
        i.matricula = texto(internamentos, "MATRICULA");
        i.cid = texto(internamentos, "A_CID");
        i.autoriza = texto(internamentos, "AUTORIZA");
        i.tipoAtendimento = texto(internamentos, "TIPOATEND1").trimmed();
        i.plano = internamentos.fieldByName("CODIGOPLA").asInteger();
        i.motivo = Motivo(internamentos.fieldByName("MOTIVO").value());
        i.idade = CalculaIdade(internamentos.fieldByName("NASC").asDate(), i.admissao);

        alaLeito.setParam(QStringLiteral("A_LEITO"), internamentos.fieldByName("A_LEITO").value());
        alaLeito.open();
        if (!alaLeito.eof())
            i.alaLeito = alaLeito.value(0).toString();
        alaLeito.close();

        movimentos.setParam(QStringLiteral("CODIGOCPS"), i.atendimento);
        for (movimentos.open(); !movimentos.eof(); movimentos.next()) {
            Movimento m;
            m.data = movimentos.fieldByName("DATA").asDate();
            m.dataFim = movimentos.fieldByName("DATAFIM").asDate();
            m.hora = movimentos.fieldByName("HORA").value();
            m.horaFim = movimentos.fieldByName("HORAFIM").value();
            m.ala = texto(movimentos, "A_NOME");
            m.leito = texto(movimentos, "A_NOME1");
            m.uti = texto(movimentos, "A_TIPO").trimmed() == u"1";
            m.permanencia = DiasMovimento(data1, data2, m.data, m.dataFim, agora);
            i.movimentos.push_back(std::move(m));
        }
        movimentos.close();

        // The movements arrive newest first, so front() is the latest one.
        const QDate ultimoMovimento = i.movimentos.empty() ? QDate() : i.movimentos.front().data;
        i.dias = DiasInternamento(data1, data2, i.admissao, i.saida, ultimoMovimento, agora);
        r.diasTotais += i.dias;
        // Types 5 to 8 have counters of their own and everything else, including an empty type,
        // goes to pediatricos. No internment is left out, which MediaPermanencia() needs for its
        // divisor.
        if (i.tipoAtendimento == u"5")
            ++r.neonatal;
        else if (i.tipoAtendimento == u"6")
            ++r.clinicos;
        else if (i.tipoAtendimento == u"7")
            ++r.cirurgicos;
        else if (i.tipoAtendimento == u"8")
            ++r.obstetricos;
        else
            ++r.pediatricos;

        readmissao.setParam(QStringLiteral("CODIGOPAC"), i.paciente);
        // The window covers the 30 days before the admission: for 31 March it runs from 1 to 30
        // March.
        readmissao.setParam(QStringLiteral("INICIO"), i.admissao.addDays(-30));
        readmissao.setParam(QStringLiteral("ADMISSAO"), i.admissao);
        for (readmissao.open(); !readmissao.eof(); readmissao.next()) {
            // Counts earlier accounts, not patients: two of them within the window add 2 here but
            // set the flag on the internment once.
            ++r.readmissoes;
            i.readmissao = true;
        }
        readmissao.close();

        bool temUti = false, naoTemUti = false;
        for (Movimento &m : i.movimentos) {
            // Accepts movements that start from the day before the period up to its last day. Only
            // these can set the UTI and ward flags, and only UTI movements among them are
            // highlighted.
            if (m.data >= data1.addDays(-1) && m.data <= data2) {
                (m.uti ? temUti : naoTemUti) = true;
                m.destaque = m.uti;
                ultimapas = m.uti ? QStringLiteral("U") : QStringLiteral("E");
            } else if (m.uti) {
                if (temUti && ultimapas == u"U")
                    temUti = false;
            } else if (naoTemUti && ultimapas == u"E") {
                naoTemUti = false;
            }
            const int pos = r.Resumo.indexOf(m.ala);
            // Ward totals are kept as text, so they are converted, added and stored again: "12"
            // plus a stay of 3 days becomes "15". Every movement counts here, whatever the flags
            // above say.
            if (pos >= 0)
                r.Resumo1[pos] = QString::number(r.Resumo1.at(pos).toLongLong() + m.permanencia);
            else {
                r.Resumo << m.ala;
                r.Resumo1 << QString::number(m.permanencia);
            }
        }
        // A patient aged 15 at admission still counts as pediatric; adults start at 16. The flags
        // add 1 or 0, so an internment counts at most once in each group, however many movements
        // it had.
        if (i.idade > 15) {
            r.uti += temUti;
            r.naouti += naoTemUti;
        } else {
            r.xuti += temUti;
            r.xnaouti += naoTemUti;
        }
        // Moves the internment with its movement list into the result, so `i` must not be read
        // after this.
        r.internamentos.push_back(std::move(i));
    }
    internamentos.close();
    return r;
}

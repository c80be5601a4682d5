// The per-row look-ups of the inpatient and bed lists (age, latest evaluation and sepsis score,
// today's prescription, evolution and exams, the main procedure's name) and the patient's photo.

#include "patientcare/TOcupLeito.h"

#include "base/Prompter.h"
#include "core/FuncoesData.h"
#include "imagens/ImageStore.h"

#include <exception>

namespace {

// The nursing records keep vital signs as typed text ("38,5", "38.5", " 100").
std::optional<double> sinal(const QVariant &v)
{
    // Trimming makes a value of blanks count as not measured.
    QString t = v.toString().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t.replace(u',', u'.');
    bool ok = false;
    const double d = t.toDouble(&ok);
    // Text that is not a number, such as "12x8", counts as not measured. Returning 0 instead would
    // make an unreadable PAS or SO2 look like a value under the limit of 90.
    return ok ? std::optional<double>(d) : std::nullopt;
}

bool sim(const QVariant &v)
{
    return v.toString().trimmed() == u"S";
}

} // namespace

// Counts one point for each of four signs out of range, then lets low PAS or any ticked symptom
// set the result to 2, the value IconeSepse takes as the alert. Temperature 38.5 with FC 100 gives
// 2; temperature 38.5 alone gives 1. A sign that was not measured adds nothing.
int TOcupLeito::Sepse(const Avaliacao &a)
{
    if (!a.existe)
        return 0;
    int score = 0;
    // Both limits are themselves normal: 35.0 and 37.8 add no point. FC and FR below also need to
    // exceed their limits, while SO2 and PAS already count at exactly 90.
    if (a.temperatura && (*a.temperatura < 35.0 || *a.temperatura > 37.8))
        ++score;
    if (a.fc && *a.fc > 90)
        ++score;
    if (a.fr && *a.fr > 20)
        ++score;
    if (a.so2 && *a.so2 <= 90)
        ++score;
    // An assignment, not an addition: PAS 85 gives 2 even when nothing else is out of range.
    if (a.pas && *a.pas <= 90)
        score = 2;
    if (a.sonolencia || a.confusaomental || a.agitacao || a.coma || a.dispneia || a.necessitao2)
        score = 2;
    return score;
}

// The sepsis alert wins over fever: score 2 with 39.0 shows 5, score 1 with 39.0 shows 15. The 0
// stored for a missing temperature shows no picture.
int TOcupLeito::IconeSepse(int sepse, double temperatura)
{
    if (sepse >= 2)
        return 5;
    return temperatura >= 37.9 ? 15 : 0;
}

TOcupLeito::Avaliacao TOcupLeito::LeAvaliacao(qint64 atendimento)
{
    // consulta() creates the query on first use and afterwards only closes it, ignoring the text
    // passed. Each query member therefore needs one fixed SQL text, with whatever varies bound as
    // parameters. EVOLUCAO decides between two evaluations with the same DATAHORA.
    Query &q = consulta(m_qAvaliacao,
                        QStringLiteral("SELECT FIRST 1 TEMPERATURA, FR, FC, PAS, SO2, DIURESE, SONOLENCIA, CONFUSAOMENTAL,"
                                       " AGITACAO, COMA, DISPNEIA, NECESSITAO2 FROM EVOLUCAOENF\n"
                                       "WHERE CODIGOCPS = :CODIGOCPS AND TIPO = '7'\n"
                                       "ORDER BY DATAHORA DESC, EVOLUCAO DESC"));
    q.setParam(QStringLiteral("CODIGOCPS"), atendimento);
    q.open();
    Avaliacao a;
    // existe stays false, which Sepse turns into 0. The query left open here is closed by
    // consulta() at its next use.
    if (q.eof())
        return a;
    a.existe = true;
    a.temperatura = sinal(q.value(QStringLiteral("TEMPERATURA")));
    a.fr = sinal(q.value(QStringLiteral("FR")));
    a.fc = sinal(q.value(QStringLiteral("FC")));
    a.pas = sinal(q.value(QStringLiteral("PAS")));
    a.so2 = sinal(q.value(QStringLiteral("SO2")));
    a.sonolencia = sim(q.value(QStringLiteral("SONOLENCIA")));
    a.confusaomental = sim(q.value(QStringLiteral("CONFUSAOMENTAL")));
    a.agitacao = sim(q.value(QStringLiteral("AGITACAO")));
    a.coma = sim(q.value(QStringLiteral("COMA")));
    a.dispneia = sim(q.value(QStringLiteral("DISPNEIA")));
    a.necessitao2 = sim(q.value(QStringLiteral("NECESSITAO2")));
    q.close();
    return a;
}

void TOcupLeito::instalaCalculos()
{
    // Only text fields get a size; the others pass 0.
    const auto calculados = [](Dataset &d, std::initializer_list<std::pair<const char *, FieldType>> campos) {
        for (const auto &[nome, tipo] : campos)
            d.addCalculatedField(QString::fromLatin1(nome), tipo, tipo == FieldType::String ? 250 : 0);
    };
    const std::initializer_list<std::pair<const char *, FieldType>> clinicos = {
        {"IDADE", FieldType::Integer},     {"TEMPERATURA", FieldType::Float}, {"SEPSE", FieldType::Integer},
        {"EVOLUCAO", FieldType::Integer},  {"EXAMES", FieldType::Integer},     {"PRESCRICAO", FieldType::Integer},
        {"PRESCRICAOTRAVADA", FieldType::String},
    };
    calculados(LeitoPac, clinicos);
    calculados(LeitoPac, {{"PROCEDIMENTO", FieldType::String}});
    // The bed lists take name and sex from PACIENTE row by row, so these are calculated fields
    // here. LeitoPac gets no NASC in this method, yet sinaisClinicos reads it there, so that
    // list's own select must supply it. LeitosOcupLeito4 has neither NASC nor the clinical fields,
    // so its handler must not write them.
    calculados(Leitos, {{"NOMEPAC", FieldType::String}, {"NASC", FieldType::Date}, {"SEXO", FieldType::String}});
    calculados(Leitos, clinicos);
    calculados(LeitosOcupLeito4, {{"NOMEPAC", FieldType::String}, {"SEXO", FieldType::String}});
    LeitoPac.onCalcFields.add(this, [this](Dataset &d) { calculaPaciente(d); });
    Leitos.onCalcFields.add(this, [this](Dataset &d) { calculaLeito(d); });
    LeitosOcupLeito4.onCalcFields.add(this, [this](Dataset &d) { calculaLeito4(d); });
}

// Fills today's indicators with the number of a matching record. The CAST drops the time of day,
// so an entry at 23:50 still counts for its date. comEvolucao is false for the bed list, which
// saves one query per row.
void TOcupLeito::indicadoresDoDia(Dataset &d, qint64 atendimento, bool comEvolucao)
{
    const QDate hoje = QDate::currentDate();
    Query &p = consulta(m_qPrescricao, QStringLiteral("SELECT FIRST 1 A_NOTAMED, IMPRESSO FROM NOTAMED\n"
                                                      "WHERE CODIGOCPS = :CODIGOCPS AND CAST(DATAHORA AS DATE) = :HOJE"));
    p.setParam(QStringLiteral("CODIGOCPS"), atendimento);
    p.setParam(QStringLiteral("HOJE"), hoje);
    p.open();
    // With no prescription today both fields are left untouched.
    if (!p.eof()) {
        d.fieldByName("PRESCRICAO").setValue(p.value(0));
        d.fieldByName("PRESCRICAOTRAVADA").setValue(p.value(1).toString().trimmed());
    }
    p.close();
    if (comEvolucao) {
        Query &e = consulta(m_qEvolucao, QStringLiteral("SELECT FIRST 1 EVOLUCAO FROM EVOLUCAOENF\n"
                                                        "WHERE CODIGOCPS = :CODIGOCPS AND TIPO = '2'"
                                                        " AND CAST(DATAHORA AS DATE) = :HOJE"));
        e.setParam(QStringLiteral("CODIGOCPS"), atendimento);
        e.setParam(QStringLiteral("HOJE"), hoje);
        d.fieldByName("EVOLUCAO").setValue(e.singleValue());
    }
    // Joining NOTAMED3 keeps only prescriptions that have at least one row there, so EXAMES can
    // stay without a number while PRESCRICAO has one.
    Query &x = consulta(m_qExames, QStringLiteral("SELECT FIRST 1 N.A_NOTAMED FROM NOTAMED3 N3\n"
                                                  "INNER JOIN NOTAMED N ON (N.A_NOTAMED = N3.PRESCRICAO)\n"
                                                  "WHERE N.CODIGOCPS = :CODIGOCPS AND CAST(N.DATAHORA AS DATE) = :HOJE"));
    x.setParam(QStringLiteral("CODIGOCPS"), atendimento);
    x.setParam(QStringLiteral("HOJE"), hoje);
    d.fieldByName("EXAMES").setValue(x.singleValue());
}

// Without a temperature, semAvaliacaoZero decides between writing 0 (inpatient list) and leaving
// the field unset (bed list). SEPSE is written either way and is 0 when there is no evaluation.
void TOcupLeito::sinaisClinicos(Dataset &d, qint64 atendimento, bool semAvaliacaoZero)
{
    const Field &nasc = d.fieldByName("NASC");
    if (!nasc.isNull())
        d.fieldByName("IDADE").setValue(CalculaIdade(nasc.asDate(), QDate::currentDate()));
    const Avaliacao a = LeAvaliacao(atendimento);
    if (a.temperatura || semAvaliacaoZero)
        d.fieldByName("TEMPERATURA").setValue(a.temperatura.value_or(0));
    d.fieldByName("SEPSE").setValue(Sepse(a));
}

// comNascimento must be false for a dataset without a NASC field. An unknown patient code leaves
// the fields as they were.
void TOcupLeito::pacienteDoLeito(Dataset &d, qint64 paciente, bool comNascimento)
{
    Query &p = consulta(m_qPaciente, QStringLiteral("SELECT A_NOME, SEXO, NASC FROM PACIENTE WHERE CODIGOPAC = :CODIGOPAC"));
    p.setParam(QStringLiteral("CODIGOPAC"), paciente);
    p.open();
    if (!p.eof()) {
        d.fieldByName("NOMEPAC").setValue(p.value(0));
        d.fieldByName("SEXO").setValue(p.value(1));
        if (comNascimento && !p.value(2).isNull())
            d.fieldByName("NASC").setValue(p.value(2));
    }
    p.close();
}

// Runs for each calculated row, so its cost grows with the list: four queries per row on the
// inpatient page, two on any other page, where the procedure's name replaces the day's indicators.
void TOcupLeito::calculaPaciente(Dataset &d)
{
    const qint64 atendimento = d.fieldByName("CODIGOCPS").asLargeInt();
    if (atendimento <= 0)
        return;
    try {
        if (m_pagina == Internados) {
            indicadoresDoDia(d, atendimento, true);
        } else {
            // The code is looked up together with its GRUPOSUS, so both columns must be present in
            // the inpatient select.
            Query &s = consulta(m_qProcedimento, QStringLiteral("SELECT FIRST 1 A_NOME FROM SERVICOS\n"
                                                                "WHERE GRUPOSUS = :GRUPOSUS AND A_CODAMB = :PRINCIPAL"));
            s.setParam(QStringLiteral("GRUPOSUS"), d.fieldByName("GRUPOSUS").asString());
            s.setParam(QStringLiteral("PRINCIPAL"), d.fieldByName("PRINCIPAL").asString());
            d.fieldByName("PROCEDIMENTO").setValue(s.singleValue());
        }
        sinaisClinicos(d, atendimento, true);
    } catch (const std::exception &) {
        // A row whose look-ups fail is shown with what it has; the list stays usable.
    }
}

// A row without an attendance, such as a vacant bed, gets no calculated values.
void TOcupLeito::calculaLeito(Dataset &d)
{
    const qint64 atendimento = d.fieldByName("CODIGOCPS").asLargeInt();
    if (atendimento <= 0)
        return;
    try {
        // The patient comes first because sinaisClinicos works out IDADE from the NASC written
        // here.
        const qint64 paciente = d.fieldByName("CODIGOPAC").asLargeInt();
        if (paciente > 0)
            pacienteDoLeito(d, paciente, true);
        // The clinical indicators only while the ward page shows them.
        if (m_pagina != BuscaUnidades)
            return;
        indicadoresDoDia(d, atendimento, false);
        sinaisClinicos(d, atendimento, false);
    } catch (const std::exception &) {
        // Values set before the failure remain in the row. The message is raised per row, so a
        // fault common to the whole list can show it repeatedly.
        Prompter::current().error(QStringLiteral("Erro aqui"));
    }
}

// Needs both codes, unlike calculaLeito, because the patient's name and sex are all it fills in.
void TOcupLeito::calculaLeito4(Dataset &d)
{
    const qint64 atendimento = d.fieldByName("CODIGOCPS").asLargeInt();
    const qint64 paciente = d.fieldByName("CODIGOPAC").asLargeInt();
    if (atendimento <= 0 || paciente <= 0)
        return;
    try {
        pacienteDoLeito(d, paciente, false);
    } catch (const std::exception &) {
        Prompter::current().error(QStringLiteral("Erro aqui - X"));
    }
}

QByteArray TOcupLeito::Foto(qint64 paciente)
{
    // m_imagens is null on an installation without an images database, so it must be tested before
    // it is dereferenced below.
    if (!m_imagens || paciente <= 0)
        return {};
    return ImageStore::figura(*m_imagens, QStringLiteral("paciente") + QString::number(paciente), QStringLiteral("FOTO"));
}

/*
 * Builds a hospital of wards and beds on top of `AmbienteOcupacao` and fills it with inpatients
 * whose details a test can vary one by one. The constructor writes just the fixed rows; `cria`
 * then starts the program's modules and makes `tab`, which is null until that call. `interna`
 * writes the patient, the attendance and the open bed stay in that order, since each needs the key
 * of the one before.
 */
#pragma once

#include "AmbienteOcupacao.h"

#include "core/TTabFiltro.h"
#include "support/SaidaGravada.h"

#include <functional>
#include <memory>
#include <optional>

// A small hospital for the inpatient lists: a clinical ward with an ICU bed, a paediatric
// ward, a surgical ward with a bed in cleaning and one under reform, an emergency ward and an
// inactive ward; two insurers and two physicians. `interna` places a patient with the
// details the lists print.
//
//   AmbienteInternados h;
//   const int cps = h.interna("ANA", h.c1, 8, [](auto &p) { p.diaria = 5; });
struct AmbienteInternados {
    // The defaults describe an ordinary inpatient, so a test states just what it is about. `leito`
    // has no usable default and must be set to a bed's key. An empty `coronavirus` or
    // `dayHospital`, or a `nascimento` without a value, is stored as NULL.
    struct Paciente {
        QString nome;
        int leito = 0;
        int dias = 2;
        int convenio = 1;
        QString tipo = QStringLiteral("6");
        int diaria = 0;
        int prorroga = 0;
        QString hora = QStringLiteral("10:15");
        std::optional<QDate> nascimento = QDate(1970, 5, 20);
        QString sexo = QStringLiteral("F");
        QString coronavirus;
        QString dayHospital;
    };

    AmbienteInternados()
    {
        // Adds insurer 1 and physician 1, which the attendances refer to; the rows below therefore
        // take key 2.
        a.basicos();
        a.sql(QStringLiteral("INSERT INTO CONVENIO (CONVENIO, A_NOME, FROMCONVENIO) VALUES (2, 'SUS', 10)"));
        a.sql(QStringLiteral("INSERT INTO MEDICOS (A_MEDICOS, A_NOME) VALUES (2, 'DRA. LUCIA MATOS')"));
        clinica = a.ala(QStringLiteral("CLÍNICA MÉDICA"));
        pediatria = a.ala(QStringLiteral("PEDIATRIA"));
        cirurgia = a.ala(QStringLiteral("CIRURGIA"));
        // The second argument is the ward's TIPO and the third its ATIVO, so this ward differs by
        // type and the next one by being inactive.
        emergencia = a.ala(QStringLiteral("OBSERVAÇÃO"), QStringLiteral("S"));
        inativa = a.ala(QStringLiteral("ALA ANTIGA"), QStringLiteral("N"), QStringLiteral("N"));
        c1 = a.leito(clinica, QStringLiteral("C1"));
        c2 = a.leito(clinica, QStringLiteral("C2"));
        c3 = a.leito(clinica, QStringLiteral("C3"));
        uti = a.leito(clinica, QStringLiteral("UTI1"));
        a.sql(QStringLiteral("UPDATE LEITOS SET A_TIPO = '1' WHERE LEITO = :L"), {{QStringLiteral("L"), uti}});
        p1 = a.leito(pediatria, QStringLiteral("P1"));
        p2 = a.leito(pediatria, QStringLiteral("P2"));
        s1 = a.leito(cirurgia, QStringLiteral("S1"));
        // The trailing arguments are CONTAR, ATIVO and ESTADO: this bed and the next are counted
        // and active, and differ from the others in state alone. Their keys are not kept.
        a.leito(cirurgia, QStringLiteral("S2"), QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("3"));
        a.leito(cirurgia, QStringLiteral("S3"), QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("4"));
        e1 = a.leito(emergencia, QStringLiteral("E1"));
    }

    void cria()
    {
        // Must come first: `tab` is built on the `sgbd` of the started environment.
        a.cria();
        tab = std::make_unique<TTabFiltro>(*a.ambiente.sgbd);
    }

    // A patient `dias` days in `leito`; `ajusta` changes the other details.
    int interna(const QString &nome, int leito, int dias, const std::function<void(Paciente &)> &ajusta = {})
    {
        Paciente p;
        p.nome = nome;
        p.leito = leito;
        p.dias = dias;
        // Runs after the three arguments are copied, so it can override them too.
        if (ajusta)
            ajusta(p);
        return interna(p);
    }

    int interna(const Paciente &p)
    {
        // The patient's own insurer stays 1; `p.convenio` goes to the attendance alone.
        const int paciente = a.sql(QStringLiteral("INSERT INTO PACIENTE (CODIGOPAC, A_NOME, CONVENIO, NASC, SEXO) "
                                                  "VALUES (0, :N, 1, :D, :S) RETURNING CODIGOPAC"),
                                   {{QStringLiteral("N"), p.nome},
                                    {QStringLiteral("D"), p.nascimento ? QVariant(*p.nascimento) : QVariant()},
                                    {QStringLiteral("S"), p.sexo}})
                                 .toInt();
        const int cps = a.atendimento(paciente, 3, p.dias);
        // `atendimento` has already written insurer 1 and 10:15; this replaces them with the
        // patient's details.
        a.sql(QStringLiteral("UPDATE CPS1 SET CONVENIO = :CONV, TIPOATEND1 = :T, DIARIA = :D, PRORROGA = :P, "
                             "A_HORA = :H, CORONAVIRUS = :COV, DAYHOSPITAL = :DH "
                             "WHERE CODIGOCPS = :C"),
              {{QStringLiteral("CONV"), p.convenio},
               {QStringLiteral("T"), p.tipo},
               {QStringLiteral("D"), p.diaria},
               {QStringLiteral("P"), p.prorroga},
               {QStringLiteral("H"), QDateTime(QDate(1899, 12, 30), QTime::fromString(p.hora, QStringLiteral("HH:mm")))},
               {QStringLiteral("COV"), p.coronavirus.isEmpty() ? QVariant() : QVariant(p.coronavirus)},
               {QStringLiteral("DH"), p.dayHospital.isEmpty() ? QVariant() : QVariant(p.dayHospital)},
               {QStringLiteral("C"), cps}});
        // The sign flips because `atendimento` counts days back and `estadia` counts days from
        // today: with `dias` 8 both dates fall 8 days ago. The stay starts at 10:30 whatever
        // `p.hora` says.
        a.estadia(cps, p.leito, -p.dias);
        return cps;
    }

    AmbienteOcupacao a;
    // Declared after `a`, so it is destroyed before the environment it was built on.
    std::unique_ptr<TTabFiltro> tab;
    int clinica = 0, pediatria = 0, cirurgia = 0, emergencia = 0, inativa = 0;
    int c1 = 0, c2 = 0, c3 = 0, uti = 0, p1 = 0, p2 = 0, s1 = 0, e1 = 0;
};

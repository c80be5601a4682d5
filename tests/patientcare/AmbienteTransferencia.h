#pragma once

#include "AmbienteOcupacao.h"

#include "patientcare/TInsTransLeito.h"
#include "patientcare/TSinteseTransf.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <memory>
#include <vector>

// A main database with two wards of beds and internments whose bed movements carry their ward,
// the transfer synthesis screen over it, and readers of what another workstation sees of the
// chains and the beds (each through a fresh transaction).
//
//   AmbienteTransferencia t;
//   const int cps = t.internado("ANA", t.leitos[0]);       // in bed 0 since 3 days ago
//   TSinteseTransf &s = t.abre();
//   s.w_Paciente = QString::number(cps);
//   s.w_PacienteExit();
struct AmbienteTransferencia {
    AmbienteTransferencia()
    {
        a.basicos();
        a.sql(QStringLiteral("INSERT INTO MEDICOS (A_MEDICOS, A_NOME, INTER, ATIVO) VALUES (2, 'DRA. LUCIA', 'S', 'S')"));
        a.sql(QStringLiteral("INSERT INTO MEDICOS (A_MEDICOS, A_NOME, INTER, ATIVO) VALUES (3, 'DR. INATIVO', 'S', 'N')"));
        ala = a.ala(QStringLiteral("CLÍNICA"));
        ala2 = a.ala(QStringLiteral("CIRURGIA"));
        for (const char *n : {"101", "102", "103"})
            leitos.push_back(a.leito(ala, QString::fromLatin1(n)));
        leitos.push_back(a.leito(ala2, QStringLiteral("201")));
    }

    // Starts the program as `usuario`, with company parameters, and the screen.
    TSinteseTransf &abre(const QVariantMap &parametros = {}, int usuario = 1)
    {
        a.cria();
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            a.ambiente.parametroEmpresa(it.key(), it.value().toString());
        a.ambiente.ctx.UsuarioEmUso = QString::number(usuario);
        a.ambiente.dados->Acesso().open();
        tela = std::make_unique<TSinteseTransf>(a.ambiente.sgbd->TransFatura(), a.ambiente.dados.get());
        return *tela;
    }

    int alaDo(int leito) { return a.sql(QStringLiteral("SELECT A_GRUPO FROM LEITOS WHERE LEITO = :L"), {{QStringLiteral("L"), leito}}).toInt(); }

    // A movement of `cps` in `leito` from `inicio` days from today at `hora`, with an exit when given.
    int movimento(int cps, int leito, int inicio, const QTime &hora = QTime(10, 0),
                  std::optional<int> fim = std::nullopt, std::optional<int> foipara = std::nullopt)
    {
        const QDate hoje = QDate::currentDate();
        return a.sql(QStringLiteral("INSERT INTO INTER4 (INTER4NO, CODIGOINT, A_ALA, LEITO, DATA, HORA, DATAFIM, HORAFIM, "
                                    "FOIPARA, CODIGO) VALUES (0, :C, :A, :L, :D, :H, :F, :HF, :FP, 1) RETURNING INTER4NO"),
                     {{QStringLiteral("C"), cps},
                      {QStringLiteral("A"), alaDo(leito)},
                      {QStringLiteral("L"), leito},
                      {QStringLiteral("D"), hoje.addDays(inicio)},
                      {QStringLiteral("H"), QDateTime(QDate(1899, 12, 30), hora)},
                      {QStringLiteral("F"), fim ? QVariant(hoje.addDays(*fim)) : QVariant()},
                      {QStringLiteral("HF"), fim ? QVariant(QDateTime(QDate(1899, 12, 30), QTime(8, 0))) : QVariant()},
                      {QStringLiteral("FP"), foipara ? QVariant(*foipara) : QVariant()}})
            .toInt();
    }

    void marca(int leito, int cps)
    {
        a.sql(QStringLiteral("UPDATE LEITOS SET CODIGOINT = :C WHERE LEITO = :L"),
              {{QStringLiteral("C"), cps}, {QStringLiteral("L"), leito}});
    }

    // An internment (kind `plano`) admitted `dias` ago into `leito`, with its first movement and
    // the bed marked.
    int internado(const QString &nome, int leito, int dias = 3, int plano = 3)
    {
        const int cps = a.atendimento(a.paciente(nome), plano, dias);
        a.sql(QStringLiteral("UPDATE CPS1 SET A_ALA = :A, A_LEITO = :L WHERE CODIGOCPS = :C"),
              {{QStringLiteral("A"), alaDo(leito)}, {QStringLiteral("L"), leito}, {QStringLiteral("C"), cps}});
        movimento(cps, leito, -dias);
        marca(leito, cps);
        return cps;
    }

    struct Mov {
        int leito;
        QDate data, fim;
        QTime hora, horaFim;
        QVariant foipara;
    };
    // The chain of `cps` oldest first, as another workstation reads it.
    std::vector<Mov> cadeia(int cps)
    {
        Transaction tr(a.ambiente.dbs.fatura());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT LEITO, DATA, HORA, DATAFIM, HORAFIM, FOIPARA FROM INTER4 WHERE CODIGOINT = :C "
                                "ORDER BY DATA, HORA, INTER4NO"));
        q.setParam(QStringLiteral("C"), cps);
        std::vector<Mov> r;
        for (q.open(); !q.eof(); q.next())
            r.push_back({q.value(0).toInt(), q.value(1).toDate(), q.value(3).toDate(), q.value(2).toDateTime().time(),
                         q.value(4).toDateTime().time(), q.value(5)});
        return r;
    }

    int ocupante(int leito)
    {
        Transaction tr(a.ambiente.dbs.fatura());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT CODIGOINT FROM LEITOS WHERE LEITO = :L"));
        q.setParam(QStringLiteral("L"), leito);
        q.open();
        return q.value(0).toInt();
    }

    void carrega(int cps)
    {
        tela->w_Paciente = QString::number(cps);
        tela->w_PacienteExit();
    }

    AmbienteOcupacao a;
    int ala = 0, ala2 = 0;
    std::vector<int> leitos;
    std::unique_ptr<TSinteseTransf> tela;
};

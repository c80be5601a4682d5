#pragma once

#include "core/TDadosAmbiente.h"
#include "report/Report.h"
#include "report/ReportDocument.h"

#include <QDate>
#include <QVariantMap>

// An empty main database with what the bed census and the occupancy board read: one insurer,
// one physician, the wards and beds a test adds, and inpatients placed in beds through bed
// movements (INTER4) dated relative to today. Every helper commits at once, as the billing
// system that writes these tables does.
//
//   AmbienteOcupacao a;
//   const int ala = a.ala("CLÍNICA");
//   const int leito = a.leito(ala, "101");
//   const int cps = a.interna(a.paciente("ANA"), leito, -3);   // in bed 101 since 3 days ago
struct AmbienteOcupacao {
    explicit AmbienteOcupacao(const QStringList &bancos = {QStringLiteral("fatura"), QStringLiteral("zelva")})
        : ambiente(TestDatabases::Content::Empty, bancos)
    {
    }

    // Starts the program's modules (after the company parameters a test sets).
    void cria() { ambiente.cria(QStringLiteral("1")); }

    QVariant sql(const QString &texto, const QVariantMap &valores = {})
    {
        Transaction tr(ambiente.dbs.fatura());
        Query q(tr);
        q.setSql(texto);
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.exec();
        const QVariant v = q.fieldCount() ? q.field(0).value() : QVariant();
        tr.commit();
        return v;
    }

    void basicos()
    {
        sql(QStringLiteral("INSERT INTO CONVENIO (CONVENIO, A_NOME, FROMCONVENIO) VALUES (1, 'UNIMED', 1)"));
        sql(QStringLiteral("INSERT INTO MEDICOS (A_MEDICOS, A_NOME) VALUES (1, 'DR. PAULO ROCHA')"));
    }

    int ala(const QString &nome, const QString &tipo = QStringLiteral("N"), const QString &ativo = QStringLiteral("S"))
    {
        return sql(QStringLiteral("INSERT INTO ALAS (A_ALA, A_NOME, ATIVO, TIPO) VALUES (0, :N, :A, :T) RETURNING A_ALA"),
                   {{QStringLiteral("N"), nome}, {QStringLiteral("A"), ativo}, {QStringLiteral("T"), tipo}})
            .toInt();
    }

    int leito(int ala, const QString &nome, const QString &contar = QStringLiteral("S"),
              const QString &ativo = QStringLiteral("S"), const QString &estado = QStringLiteral("1"))
    {
        return sql(QStringLiteral("INSERT INTO LEITOS (LEITO, A_NOME, A_GRUPO, A_ATIVO, ESTADO, CODIGOINT, CONTAR, ANDAR) "
                                  "VALUES (0, :N, :G, :A, :E, 0, :C, '2º ANDAR') RETURNING LEITO"),
                   {{QStringLiteral("N"), nome},
                    {QStringLiteral("G"), ala},
                    {QStringLiteral("A"), ativo},
                    {QStringLiteral("E"), estado},
                    {QStringLiteral("C"), contar}})
            .toInt();
    }

    int paciente(const QString &nome, const QDate &nasc = QDate(1970, 5, 20))
    {
        return sql(QStringLiteral("INSERT INTO PACIENTE (CODIGOPAC, A_NOME, CONVENIO, NASC, SEXO, MAE) "
                                  "VALUES (0, :N, 1, :D, 'F', 'MARIA') RETURNING CODIGOPAC"),
                   {{QStringLiteral("N"), nome}, {QStringLiteral("D"), nasc}})
            .toInt();
    }

    int atendimento(int paciente, int plano = 3, int diasAtras = 0)
    {
        return sql(QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CONVENIO, MEDRESP, CODIGOPLA, A_DATAFAT, "
                                  "A_HORA, A_TIPO, ESPECIALIDADE) VALUES (0, :P, 1, 1, :PLA, :D, "
                                  "CAST('1899-12-30 10:15:00' AS TIMESTAMP), '2', '1') RETURNING CODIGOCPS"),
                   {{QStringLiteral("P"), paciente},
                    {QStringLiteral("PLA"), plano},
                    {QStringLiteral("D"), QDate::currentDate().addDays(-diasAtras)}})
            .toInt();
    }

    // A stay of `cps` in `leito` from `inicio` days from today, ended `fim` days from today
    // when given; the bed's CODIGOINT follows an open stay.
    void estadia(int cps, int leito, int inicio, std::optional<int> fim = std::nullopt)
    {
        const QDate hoje = QDate::currentDate();
        sql(QStringLiteral("INSERT INTO INTER4 (INTER4NO, CODIGOINT, LEITO, DATA, HORA, DATAFIM) "
                           "VALUES (0, :C, :L, :D, CAST('1899-12-30 10:30:00' AS TIMESTAMP), :F)"),
            {{QStringLiteral("C"), cps},
             {QStringLiteral("L"), leito},
             {QStringLiteral("D"), hoje.addDays(inicio)},
             {QStringLiteral("F"), fim ? QVariant(hoje.addDays(*fim)) : QVariant()}});
        if (!fim)
            sql(QStringLiteral("UPDATE LEITOS SET CODIGOINT = :C WHERE LEITO = :L"),
                {{QStringLiteral("C"), cps}, {QStringLiteral("L"), leito}});
    }

    // A patient admitted `dias` days ago into `leito`, still there; the attendance.
    int interna(int paciente, int leito, int dias = 2)
    {
        const int cps = atendimento(paciente, 3, dias);
        estadia(cps, leito, -dias);
        return cps;
    }

    // The latest nursing evaluation (TIPO "7") of an attendance.
    void avaliacao(int cps, const QVariantMap &sinais)
    {
        QStringList nomes{QStringLiteral("EVOLUCAO"), QStringLiteral("CODIGOCPS"), QStringLiteral("DATAHORA"),
                          QStringLiteral("TIPO")};
        QStringList marcas{QStringLiteral("0"), QStringLiteral(":CPS"), QStringLiteral("CURRENT_TIMESTAMP"),
                           QStringLiteral("'7'")};
        QVariantMap valores = sinais;
        valores.insert(QStringLiteral("CPS"), cps);
        for (auto it = sinais.cbegin(); it != sinais.cend(); ++it) {
            nomes << it.key();
            marcas << u':' + it.key();
        }
        sql(QStringLiteral("INSERT INTO EVOLUCAOENF (%1) VALUES (%2)").arg(nomes.join(u','), marcas.join(u',')), valores);
    }

    AmbienteDados ambiente;
};

// Every text a report lays out, page after page.
inline QStringList textosDoRelatorio(Report &r)
{
    QStringList t;
    for (const ReportPage &p : r.prepare().pages)
        t << p.texts();
    return t;
}

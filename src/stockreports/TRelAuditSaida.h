#pragma once

#include "data/Dataset.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QTime>

#include <functional>
#include <optional>

class TDados;
class Transaction;

// The exit audit: for the patient requests of a period in this copy's stock (AUDITASAIDA), the
// prescription, the request and the exit that served it, with who did each step and how long
// each step took. Patient, bed and user names come from the main database; when it is not
// configured they stay empty. Landscape, zebra rows starting coloured, no totals.
//
// The caller sets DATAINICIO, DATAFIM and STOK of AuditaSaida and the period labels, then lays
// it out; an empty result gives no pages.
class TRelAuditSaida : public Report {
public:
    TRelAuditSaida(Transaction &TransZelva, Transaction &TransFatura, TDados *dados = nullptr);
    ~TRelAuditSaida() override;

    // The time between two clock times of a day, as a time of day: the dates never enter, so a
    // request at 23:00 issued at 01:00 the next day counts 22:00 (the difference of the two
    // clock readings, taken as absolute).
    static QTime Duracao(const QTime &de, const QTime &ate);
    // The three durations of a row: prescription to request (none without a prescription
    // time), request to exit (to `agora` while not issued) and their sum, below 24 hours.
    struct Duracoes {
        std::optional<QTime> duracao1;
        QTime duracao2, total;
    };
    static Duracoes Calcula(const QTime &prehora, const QTime &solhora, const QTime &saihora, const QTime &agora);

    Dataset AuditaSaida;
    QString w_Titulo = QStringLiteral("Relatório Auditoria Saída de Produtos");
    QString w_DataInicial, w_DataFinal;
    // The clock time a request not yet issued is measured to; tests fix it.
    std::function<QTime()> Agora;

    const MemoryRowSource &linhas() const { return m_linhas; }

private:
    struct Paciente {
        QString nome, leito;
    };
    Paciente paciente(const QVariant &cps, const QVariant &soldata);
    QString usuario(const QVariant &codigo);
    bool temFatura() const;

    Transaction &m_fatura;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};

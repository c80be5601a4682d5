#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class Transaction;

// The figures of the length-of-stay list: the internments (plans 3 and 7) that were in the
// hospital during a period, each with its bed movements and the days of both counted inside
// the period, and the period's totals: internments by kind, readmissions within 30 days, days
// per ward in order of first appearance, and the adults and children who passed through
// intensive-care beds or through other beds. Reads the main database; writes nothing.
//
//   SintesePermanencia s;
//   const SintesePermanencia::Resultado r = s.Calcula(fatura, primeiroDia, ultimoDia, agora);
class SintesePermanencia {
public:
    struct Movimento {
        QString ala, leito;
        QDate data, dataFim;
        QVariant hora, horaFim;
        bool uti = false;
        // The ward name prints in red: an intensive-care bed entered during the period.
        bool destaque = false;
        int permanencia = 0;
    };
    struct Internamento {
        int ordem = 0;
        qint64 atendimento = 0, paciente = 0;
        QDate admissao, saida;
        QVariant hora, horaSaida;
        QString convenio, profissional, usuario, nomePaciente, matricula, cid, autoriza, tipoAtendimento, alaLeito,
            motivo;
        int plano = 0;
        int idade = 0;
        int dias = 0;
        bool readmissao = false;
        std::vector<Movimento> movimentos;
    };
    struct Resultado {
        std::vector<Internamento> internamentos;
        int neonatal = 0, clinicos = 0, cirurgicos = 0, obstetricos = 0, pediatricos = 0;
        int readmissoes = 0;
        long long diasTotais = 0;
        // Parallel lists: ward name and its days as text.
        QStringList Resumo, Resumo1;
        int uti = 0, naouti = 0, xuti = 0, xnaouti = 0;
        // Total days ÷ internments, two decimals; "0" without internments.
        QString MediaPermanencia() const;
        // "ward - days" per ward, and the six lines of the intensive-care counts.
        QStringList LinhasAlas() const;
        QStringList LinhasUti() const;
    };

    // Whole days between two moments, whatever their order.
    static int Dias(const QDateTime &x, const QDateTime &y);
    // Days of an internment inside the period [I, F]: admitted A, discharged S (null while in
    // hospital), D the start of its newest movement (null without one).
    static int DiasInternamento(const QDate &I, const QDate &F, const QDate &A, const QDate &S, const QDate &D,
                                const QDateTime &agora);
    // Days of a bed movement inside the period: started D, ended E (null while open).
    static int DiasMovimento(const QDate &I, const QDate &F, const QDate &D, const QDate &E, const QDateTime &agora);
    // "Alta", "Obito", "Transferência", "Evasão", "Suspensas", "A pedido", "Internação" for 1 to 7.
    static QString Motivo(const QVariant &motivo);

    Resultado Calcula(Transaction &fatura, const QDate &data1, const QDate &data2,
                      const QDateTime &agora = QDateTime::currentDateTime());

    // The statements the calculation runs (the benchmark runs them bare).
    static const QString SqlInternamentos, SqlAlaLeito, SqlMovimentos, SqlReadmissao;
};

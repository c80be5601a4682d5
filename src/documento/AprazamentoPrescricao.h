#pragma once

#include "data/Dataset.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class ContextoSistema;
class Transaction;

// The dose schedule of the prescriptions ("Aprazamento") as the exit and the request screens
// read it: a day, its two-hour windows and the wards pick the scheduled doses of the clinical
// system's ITENS_PRESCRICAO_FARMACIA; each dose shows the document already made for it. The
// screen that owns it turns the selected doses into its own document.
//
// Each screen has one; it holds the windows' and wards' state while the screen lives.
//
//   AprazamentoPrescricao a(AprazamentoPrescricao::Destino::Saida, fatura, zelva, estoque);
//   a.Dia = hoje; a.Janelas[4] = true;              // window "08"
//   a.BotaoConsultaAprazaClick();
//   a.Selecionadas = {1, 2};                        // rows of IPD, from 1
//   if (auto recusa = a.RecusaGeracao()) ... else for (const auto &d : a.DosesSelecionadas()) ...
class AprazamentoPrescricao {
public:
    // Exits (SAIDA1/SAIDA3 of the running stock) or requests (PV1/PV3) count as made.
    enum class Destino { Saida, Pedido };
    AprazamentoPrescricao(Destino destino, Transaction &fatura, Transaction &estoque, int stok);

    // The day on the calendar, the twelve windows (index 0 is "00", 5 is "10") and the wards.
    QDate Dia = QDate::currentDate();
    std::array<bool, 12> Janelas{};
    bool TodasAlas = true;
    std::vector<int> Alas;
    // "Todos" of the windows: ticks all, then clears all on the next click.
    int HorarioTodosTag = 0;
    void HorarioTodosClick();
    // A day picked on the calendar, and the windows' "Todos": the query runs again at once on
    // the new choice. Both return the row count.
    int ConsultaDia(const QDate &dia);
    int HorarioTodosEConsulta();

    // The list of doses, with ALA, CCUSTO, A_NOME, DATASAIDA, HORASAIDA and the calculated
    // SAIDA (the document made for the dose) and IMPRESSO (its printed mark).
    Dataset IPD;
    // "&Processar Consulta": the doses of the ticked windows of Dia; the procedure is asked for
    // yesterday to tomorrow of `hoje`. Returns the row count.
    int BotaoConsultaAprazaClick(const QDate &hoje = QDate::currentDate());
    // The SQL condition of the windows and wards and its parameters (for the benchmark).
    QString Condicao(QVariantMap &params) const;

    struct Dose {
        qint64 indice = 0;      // the prescription line (NOTAMED2.SEQUENCIA)
        qint64 atendimento = 0;
        qint64 prescricao = 0;
        qint64 pacote = 0;
        int quantidade = 0;
        QDateTime dataHora;
        QString suspenso, seNecessario;
        bool alta = false;
        QVariant ccusto;
        QVariant numeroRef;
        int hora() const { return dataHora.time().hour(); }
    };
    Dose DoseDaLinha(int recNo);
    Dose DoseAtual();
    // Rows of IPD selected in the grid (from 1), in the grid's order.
    std::vector<int> Selecionadas;
    std::vector<Dose> DosesSelecionadas();

    // The document made for a dose, read now from the stock database; 0 for none. Besides the
    // document the schedule made for the dose's hour, the exit or request made from the whole
    // prescription that marked the dose's line (NUMEROREF) served every dose of that line.
    qint64 DocumentoDaDose(const Dose &d);
    // Why the focused dose and the selected ones cannot be turned into a document: a suspended
    // or discharged dose, one already made, or doses of more than one attendance. Nothing when
    // they can (and nothing is focused: the caller does nothing).
    std::optional<QString> RecusaGeracao();
    // The doses the generate button turns into one document: the focused one and the selected
    // ones. Nothing when there is no focused dose or RecusaGeracao refuses (its reason told).
    struct Geracao {
        Dose foco;
        std::vector<Dose> doses;
    };
    std::optional<Geracao> DosesParaGerar();

    // The header of the document made from `foco`: the cost centre (CentroCustoDoDocumento),
    // the attendance, the prescription, the dose's hour in PEDIDO (it tells the schedule which
    // document served the dose) and the prescription's treatment when it names one.
    void PreencheCabecalho(Dataset &cabecalho, const Dose &foco, const ContextoSistema &ctx);
    // One kit row (KIT, QUANTIDADE) per dose. A row the kit rules refuse has told why and is
    // left out, the others still go in; `feita` hears of every dose and whether its row went in.
    // `marca` writes a dose's mark in one unit of work with its row, on the kits' transaction
    // and on `outras` (committed in that order): a refused mark is told like a refused row and
    // leaves the dose without one, a refused row takes its mark back. The mark goes first, so
    // a refused one leaves no row in the kits to take out.
    static void IncluiKits(Dataset &kits, const std::vector<Dose> &doses,
                           const std::function<void(const Dose &, bool incluida)> &feita,
                           const std::function<void(const Dose &)> &marca = {},
                           std::initializer_list<Transaction *> outras = {});
    // Solutions go with the document unless the prescription list shows a later part than the
    // first (`campoParte` names the part's column of that list).
    static bool LevaSolucoes(const Dataset &prescricoes, QAnyStringView campoParte);

    // The cost centre of the document made from a dose: the dose's own, else the company
    // parameter "CentroCustroSaidaApraz"; null when neither names one.
    static QVariant CentroCustoDoDocumento(const Dose &d, const ContextoSistema &ctx);

    // The treatment the prescription names; null when none.
    QVariant TratamentoDaPrescricao(qint64 prescricao);
    // The active wards of the ward box: code and name.
    std::vector<std::pair<int, QString>> Alas1();

    // The "OK" column: 0 for a printed document, 1 otherwise.
    static int IconeImpresso(const QString &impresso);
    // Footer of the exit's tab, as the installation's technicians know it.
    static QString Rodape() { return QStringLiteral("Parametros associados: CentroCustroSidaApraz, Venoclise1 a Venoclise10"); }

private:
    struct Feito {
        qint64 documento = 0;
        QString impresso;
    };
    // The documents of one prescription in the stock database: the schedule's, by kit and
    // hour; and, by number, every exit with the kits of its kit rows (a line marked by an exit
    // with a row of its kit was marked by a dose) and the requests made from the whole
    // prescription.
    struct Feitos {
        QHash<QPair<qint64, int>, Feito> porDose;
        bool inteirosLidos = false; // the whole ones are read for the first marked line
        QHash<qint64, Feito> saidas;
        QHash<qint64, QSet<qint64>> kitsDaSaida;
        QHash<qint64, Feito> pedidos;
    };
    // The document of the dose of kit `pacote` at `hora` whose prescription line bears `marca`.
    Feito feito(qint64 prescricao, qint64 pacote, int hora, const QVariant &marca);
    Feitos &feitos(qint64 prescricao);
    void leInteiros(qint64 prescricao, Feitos &f);
    Destino m_destino;
    Transaction &m_fatura;
    Transaction &m_estoque;
    int m_stok;
    // The documents of each prescription already read.
    QHash<qint64, Feitos> m_feitos;
};

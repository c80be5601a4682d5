#pragma once

#include "data/Dataset.h"
#include "documento/SessaoDocumento.h"
#include "issuing/ConversaoPrescricaoSaida.h"
#include "reportkit/RelatoriosPrescricao.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class AprazamentoDaTela;
class QTimer;

// The exit screen's prescriptions tab and the dose schedule tab beside it: the list of the
// period's prescription parts with its filters, the items of the selected part, the refresh and
// automatic-printing timers, the prescription sheets, the conversion of a listed part into an
// exit (ConversaoPrescricaoSaida) and the exit made from the selected doses of the schedule.
//
// It belongs to the exit screen (TCad_Saida), which hands it the exit it writes (the document,
// its datasets and lines, the patient query, the settings it reads) and the schedule it owns
// (AprazamentoDaTela). The window sets the hooks below.
//
//   PrescricoesSaida p(dados, saida);
//   p.FiltroPrescricao.de = QDate::currentDate();
//   p.w_ProcessaClick();                // the list
//   p.DBGridPDblClick();                // the row under the cursor becomes an exit
class PrescricoesSaida : public QObject, private SessaoDocumento {
    Q_OBJECT
public:
    // The exit as the conversion writes it, the exit's kits, the screen's schedule and the
    // settings the tab reads (at each use: the screen may change them meanwhile).
    struct Saida : ConversaoPrescricaoSaida::Saida {
        Dataset &kits;                                 // SAIDA3
        AprazamentoDaTela &aprazamento;                // the dose schedule tab's list
        const QString &inicioPrescricao;               // company parameter inicioprescricao
        const QString &intervaloPrescricao;            // company parameter intervaloprescricao
        const std::function<QDateTime()> &relogio;     // the server's clock
    };
    PrescricoesSaida(TDados &dados, const Saida &saida, QObject *parent = nullptr);
    ~PrescricoesSaida() override;

    struct FiltroPrescricoes {
        QDate de = QDate::currentDate().addDays(-3), ate = QDate::currentDate(); // w_Inicio, w_Fim
        bool eletivo = true, emergencia = true, internamento = false;          // w_CB1 to w_CB3
        bool todasAlas = true;                                                  // TodasAlas2
        std::vector<int> alas;                                                  // ticked rows of clbTipo2
        bool dispensadas = false;                                               // CheckBox2
        bool altas = false;                                                     // w_Altas
    };
    FiltroPrescricoes FiltroPrescricao;
    // The list (one row per prescription and part), the items of the row's part, the patient's
    // allergies and the active wards of the ward list.
    Dataset NotaMed{transFatura(), this};
    Dataset ListaPrescricaoItem{transFatura(), this};
    Dataset Alergias{transFatura(), this};
    Dataset Ala1{transFatura(), this};
    QString LabelTempo = QStringLiteral("Processado em:");
    // The list's refresh (90 s) and the automatic printing (15 s); off at start.
    QTimer *TimerPrescricao = nullptr;
    QTimer *TimerPrescricaoImp = nullptr;
    // "&Processar Consulta"; returns the row count.
    int w_ProcessaClick();
    void TimerPrescricaoTimer();
    // One tick of the automatic printing; the prescriptions printed and marked.
    std::vector<qint64> TimerPrescricaoImpTimer();
    // "Imprimir as prescrição diretamente na impressora assim que disponiveis".
    void ImprimePrescricacaoClick(bool ligado);
    // The period group took or lost the focus.
    void PeriodoPrescricaoFoco(bool entrou);
    // The tab was left: its timer stops and the list closes.
    void SaiAbaPrescricao();
    // "&Imprimir Prescrição" (to the printer with `direto`, else the preview) and "&Imprimir
    // Itens da Prescrição" (preview) of the list's row.
    void w_ImprimeClick(bool direto);
    void BitBtn2Click();
    // The sheets, through the program's one instance of each; tests record them.
    std::function<bool(const RelatoriosPrescricao::PedidoPrescricao &)> ImprimeFicha;
    // The list's controls are disabled while a sheet prints.
    std::function<void(bool)> HabilitaListaPrescricao;
    // Told after each processing (the window shows LabelTempo and beeps).
    std::function<void()> AposProcessarPrescricoes;
    // Leaving "Prescrição": the list moves to that prescription when listed.
    void w_Prescricao2Exit(const QString &texto);
    // Titles of the twelve dose columns from the first hour and `intervaloprescricao`.
    static QStringList TitulosHorarios(int primeiraHora, const QString &intervalo);
    // The first hour of the list row's day, and the titles of its dose columns.
    int PrimeiraHoraPrescricao();
    QStringList TitulosPrescricao();
    // The high-alert ("V") or allergy ("A") mark of an item of kit `kit` for patient `paciente`.
    QString EstadoItemPrescricao(qint64 kit, qint64 paciente);
    // The active wards (A_ALA, A_NOME) of the ward list.
    void AbreAlas();

    // While it lives, both timers are stopped; at its end those that ran start again.
    class PausaTimers {
    public:
        explicit PausaTimers(PrescricoesSaida &p);
        ~PausaTimers();
        PausaTimers(const PausaTimers &) = delete;
        PausaTimers &operator=(const PausaTimers &) = delete;

    private:
        PrescricoesSaida &m_p;
        bool m_refresh, m_impressao;
    };

    // The exit page comes to the front (an exit made here), and the focus goes to the header's
    // date once a conversion ended.
    std::function<void()> MostraPaginaSaida;
    std::function<void()> FocaData;

    // The conversion (double-click on the list): the row becomes an exit of this stock.
    void DBGridPDblClick();
    // The intravenous solutions of the header's prescription, as lines.
    void IncluiSolucoesPrescricao();
    // Every line takes the header's date and cost centre; a line left negative where the
    // stock forbids it is removed with a warning. An error is shown and ends the pass.
    void AlinhaItensPrescricao();

    // The dose schedule tab. "&Itens da Prescrição": the item sheet of the focused dose's
    // prescription.
    void BitBtn9Click();
    // "&Gerar Saida": one exit for the focused patient with a kit row per selected dose. The new
    // exit's number; 0 when none was made.
    qint64 BitBtn10Click();

private:
    // The item marks' statements, prepared once, and the allergies of the patient last asked.
    struct ConsultasEstado;
    std::shared_ptr<ConsultasEstado> m_consultasEstado;
    Saida m_saida;
    std::unique_ptr<ConversaoPrescricaoSaida> m_conversao;
};

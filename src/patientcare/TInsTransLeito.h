#pragma once

#include "data/Dataset.h"

#include <QObject>
#include <QString>

class TDados;
class Transaction;

// "Colocação de Paciente em Leito": records one new bed placement of the attendance the
// central account row (TDados::CPS1) stands on: one INTER4 movement (its key given by the
// database's trigger and read back), the bed the patient leaves freed and the new bed marked.
// The transfer synthesis screen owns the one instance of the run, sets w_Ultimoleito and
// NomePaciente before every showing, and reloads and reorganises the chain afterwards.
//
// The new bed is taken by a conditional update (free, or already this attendance's) in the same
// unit of work as the movement, before it, so two workstations placing patients in one bed at once
// cannot both succeed; any refusal or database error writes nothing and leaves the movement
// row in insert with what was typed (ConfirmarClick() answers false: the dialog stays open).
//
//   TInsTransLeito d(sgbd.TransFatura(), &dados);
//   d.w_Ultimoleito = 12;
//   d.FormActivate();                 // appends the movement, or refuses a discharged account
//   d.EscolheAla(3); d.EscolheLeito(14);
//   if (d.ConfirmarClick()) close();
class TInsTransLeito : public QObject {
    Q_OBJECT
public:
    TInsTransLeito(Transaction &fatura, TDados *dados, QObject *parent = nullptr);
    ~TInsTransLeito() override;

    // The new movement (never shows rows of its own), the wards, the chosen ward's active
    // beds and the professionals that may be responsible.
    Dataset Inter4;
    Dataset Alas;
    Dataset Leitos;
    Dataset Medicos;

    // The bed the patient is leaving (0: none).
    qint64 w_Ultimoleito = 0;
    // The bed last picked in the bed grid; kept between showings.
    qint64 LeitoSelecionado = 0;
    // The patient's name shown on top.
    QString NomePaciente;
    // Name of the professional of the new movement, after its code was accepted.
    QString NomeMedico;
    // Whether this showing placed the patient (a movement written); false when it was cancelled.
    bool Colocou = false;

    // Every showing: a fresh movement row, refused (no row) for an audited or discharged account.
    void FormActivate();
    // The ward chosen in either ward box: the bed list shows its active beds.
    void EscolheAla(qint64 ala);
    // A click on a bed row, or leaving the grid.
    void EscolheLeito(qint64 leito);
    // Puts the bed list back on LeitoSelecionado.
    void VoltaAoLeitoSelecionado();
    // The ward boxes and the bed grid are enabled only while the row is being inserted.
    bool escolhaHabilitada() const { return Inter4.state() == Dataset::State::Insert; }

    // Saves the placement; true when the dialog may close (saved, or there was no row to save).
    bool ConfirmarClick();
    // Drops the pending row and closes the lists.
    void NaoConfirmarClick();
    // Any other close: drops the pending row.
    void FormClose();

    // "Leito Ocupado c/ Paciente..." for an attendance and its patient's name.
    static QString MensagemOcupado(qint64 atendimento, const QString &nome);

private:
    void guardaInclusao();
    void novaLinha(Dataset &d);
    void validaMedico(Field &f);
    void validaData(Field &f);
    void ocupacao(qint64 leito);
    void trocaLeito(qint64 atendimento, qint64 leito);
    qint64 atendimento() const;

    Transaction &m_fatura;
    TDados *m_dados;
};

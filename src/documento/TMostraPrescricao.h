#pragma once

#include "data/Dataset.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

class ContextoSistema;
class Transaction;

// "Dados da Prescrição Médica": one clinical prescription shown before it is dispensed (the
// attendance and patient, the prescribed kits with their items, the intravenous solutions), where
// the user chooses the cost centre and the treatment of the stock document to be made.
//
// There is one for the whole program: Instancia() makes it for the first screen that asks and
// that screen owns it; later screens share it while the owner lives. It keeps its state between
// uses, the chosen cost centre in particular: an outpatient's prescription opened after an
// inpatient's keeps the inpatient's bed cost centre selected.
//
//   TMostraPrescricao &v = TMostraPrescricao::Instancia(ctx, fatura, zelva, this);
//   v.Prepara(numero, parte);     // the kit lines of that part (none: every part)
//   if (v.Mostra()) { ... v.CCusto, v.Tratamento, v.NotaMed2, v.Pacote2 ... }
class TMostraPrescricao : public QObject {
    Q_OBJECT
public:
    TMostraPrescricao(ContextoSistema &ctx, Transaction &fatura, Transaction &zelva, QObject *dono = nullptr);

    static TMostraPrescricao &Instancia(ContextoSistema &ctx, Transaction &fatura, Transaction &zelva, QObject *dono);
    // The instance when one was made and its owner still lives.
    static TMostraPrescricao *Existente();

    Dataset Prescricao, CPS1, Paciente, NotaMed2, Pacote2, NotaMed12, Inter2;
    // The cost centres offered (stock database): CCUSTO and A_NOME.
    Dataset CCustos;

    // The selection of the kit lines and solutions: the prescription, and the part (none: all).
    void Prepara(qint64 prescricao, std::optional<int> parte);
    qint64 NumeroPrescricao() const { return m_prescricao; }

    // Shown modally by the window the program sets; true when closed with "&Continuar
    // Dispensando". Unset (a screen's own tests), the dialog activates and confirms at once.
    static inline std::function<bool(TMostraPrescricao &)> MostraJanela;
    bool Mostra();

    // The choices: the cost centre (w_CCusto's key) and the treatment (w_tratamento1's key);
    // null when none.
    QVariant CCusto;
    QVariant Tratamento;
    bool TratamentoVisivel = false;
    bool PainelBotoes = false;
    QString NomePaciente;

    // Activation: reopens the lists, the attendance and patient, the treatments and, for an
    // inpatient, the cost centre of the current bed.
    void FormActivate();
    // "&Continuar Dispensando": false (after the warning) while no cost centre is chosen.
    bool BitBtn1Click();
    // The prescription's attendance and treatment (header).
    qint64 Atendimento() const;
    QVariant TratamentoPrescricao() const;
    // Closes the kit lines, their items and the solutions.
    void FechaItens();

private:
    ContextoSistema &m_ctx;
    qint64 m_prescricao = 0;
    std::optional<int> m_parte;
    QString m_saidaComTratamento;
};

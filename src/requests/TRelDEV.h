#pragma once

#include "requests/ImpressoDevolucao.h"

#include <QDate>

class TDados;
class Transaction;

// The attendance as the return documents print it (patient, admission, main code, insurer,
// physician); empty for none or an attendance not found.
struct AtendimentoImpresso {
    QString paciente, principal, convenio, medico;
    QDate admissao;
    QString horaAdmissao;
};
AtendimentoImpresso LeAtendimentoImpresso(Transaction &fatura, qint64 atendimento);

// The printed return note: the company's block, the title, the note's number (also as a
// barcode) and stock on every page; the note's data (cost centre, attendance and patient,
// physician, insurer, reason); its lines numbered from 1; the notes and the signature lines.
// Made once by the return screen and kept; each print names the note again.
//
//   TRelDEV rel(dados.sgbd().TransZelva(), dados.sgbd().TransFatura());
//   rel.Abre(numero);
//   ReportDocument doc = rel.prepare();
class TRelDEV : public ImpressoDevolucao::Relatorio {
public:
    TRelDEV(Transaction &zelva, Transaction &fatura, TDados *dados = nullptr);

    // What the note prints, read when the report is laid out.
    struct Nota {
        qint64 numero = 0;
        QString ccusto, nomeCCusto, stok, nomeEstoque, motivo, observacao;
        QDate data;
        qint64 atendimento = 0;
        AtendimentoImpresso a;
        bool rastroManual = false;
    };
    const Nota &nota() const { return m_nota; }

private:
    void le();

    Nota m_nota;
};

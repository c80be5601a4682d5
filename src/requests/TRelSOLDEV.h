#pragma once

#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"
#include "requests/TRelDEV.h"

#include <QDate>

// The printed return request: the company's block, the title, the request's number (also as a
// barcode) and stock; the request's data (cost centre, date, reason and, for a patient, the
// attendance, admission, physician, insurer, treatment, ward and bed); its products and its
// kits under one running number; the signature boxes and notes.
//
//   TRelSOLDEV rel(dados.sgbd().TransZelva(), dados.sgbd().TransFatura());
//   rel.Abre(numero);
//   ReportDocument doc = rel.prepare();
class TRelSOLDEV : public Report {
public:
    TRelSOLDEV(Transaction &zelva, Transaction &fatura, TDados *dados = nullptr);

    void Abre(qint64 numero);

    struct Pedido {
        qint64 numero = 0;
        QString ccusto, nomeCCusto, estoque, nomeEstoque, motivo;
        QDate data;
        qint64 atendimento = 0;
        AtendimentoImpresso a;
        QString tratamento, leito;
    };
    const Pedido &pedido() const { return m_pedido; }

private:
    void le();

    Transaction &m_zelva;
    Transaction &m_fatura;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
    qint64 m_numero = 0;
    Pedido m_pedido;
};

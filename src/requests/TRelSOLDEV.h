#pragma once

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
class TRelSOLDEV : public ImpressoDevolucao::Relatorio {
public:
    TRelSOLDEV(Transaction &zelva, Transaction &fatura, TDados *dados = nullptr);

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

    Pedido m_pedido;
};

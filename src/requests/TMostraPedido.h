#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"

#include <QObject>
#include <QString>

class TDados;
class ContextoSistema;

// The request viewer "Dados do Pedido": a request's header (display only), its attendance, its
// item lines with the running stock's balance and, where the installation asks for them, the
// cost centre's averages of the last 60 days, and its kits. Item lines may be edited in place
// (the authorised quantity above all); each change is committed at once.
//
// Made once by each screen that shows requests and kept:
//
//   TMostraPedido v(dados);
//   v.Numero = 57;
//   v.AutorizaSolicitacao();            // optional: authorisation mode
//   v.FormActivate();                   // what the window does when shown
class TMostraPedido : public QObject {
    Q_OBJECT
public:
    explicit TMostraPedido(TDados &dados, QObject *parent = nullptr);

    static QString Caption() { return QStringLiteral("Dados do Pedido"); }

    Dataset Cabecalho;
    Dataset Itens;
    Dataset Kits;

    // The request shown; 0: the newest.
    qint64 Numero = 0;
    // The running stock, whose balances the lines show.
    QString Estoque;

    // Authorisation mode: no attendance box, no treatment, no continue button, and the sixth
    // column shows the requested average.
    void AutorizaSolicitacao();
    bool ModoAutorizacao = false;
    // The quantity columns may not be typed (the exit's SaidaComPedidoAutorizado "T" or "S").
    bool QuantidadesSomenteLeitura = false;

    // The company profile (upper-cased) of the installations that see the 60-day averages.
    QString PerfilMedias = QStringLiteral("MEDIASPEDIDO");
    bool MostraMedias() const;

    struct Atendimento {
        bool encontrado = false;
        QString atendimento, paciente, admissao, hora, cid, medico, principal, convenio, tratamento;
    };
    Atendimento DadosAtendimento;
    void FormActivate();

    // Half of what the cost centre requested (Media) or was issued (MediaConsumo) of a product
    // in the last 60 days.
    Decimal MediaSolicitada(qint64 ccusto, qint64 produto);
    Decimal MediaConsumo(qint64 ccusto, qint64 produto);

private:
    void calculaItem(Dataset &d);
    TDados &m_dados;
    ContextoSistema &m_ctx;
};

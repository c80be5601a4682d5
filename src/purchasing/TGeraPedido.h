#pragma once

#include "estoque/FiltroEstoqueMinimo.h"

class TCad_Pedido;

// The minimum-stock filter of the quotation screen ("Gerar Lista (Estoque Mínimo)"): the
// ticked rows of the tab shown become lines of the quotation open there, appended through the
// quotation's own line dataset so its defaults and save checks apply. A line the checks refuse
// is dropped without a message; a product the quotation already has is not added again.
//
//   TGeraPedido g(dados, cotacao);
//   g.Abre();
//   g.MarcarTodos();
//   g.GerarPedido();
class TGeraPedido : public FiltroEstoqueMinimo {
    Q_OBJECT
public:
    TGeraPedido(TDados &dados, TCad_Pedido &cotacao, QObject *parent = nullptr);
    // The dialog lives for the run; the quotation screen it serves may be built again.
    void setCotacao(TCad_Pedido &cotacao) { m_cotacao = &cotacao; }

    void GerarPedido() override;

private:
    bool jaNaCotacao(qint64 cotacao, qint64 produto) const;
    bool inclui(qint64 produto, const QVariant &comprar);

    TCad_Pedido *m_cotacao;
};

#pragma once

#include "reportkit/RelatoriosProduto.h"

#include <QDate>
#include <QString>

class TDados;

// "Grafico de Saldos": a product and a period for the balance chart of the running stock.
// The chart itself is the one balance-chart report of the program, reached through its hook.
class TGraficodeSaldos {
public:
    explicit TGraficodeSaldos(TDados &dados);
    // On the running program's central data module (the screen opened from the menu).
    TGraficodeSaldos();

    QString Codigo = QStringLiteral("0");
    QString Nome;
    QDate DataInicial = QDate::currentDate().addDays(-30);
    QDate DataFinal = QDate::currentDate();

    // Leaving "Codigo": the product's name, or "Produto não Cadastrado!" and false.
    bool ChecaProduto();
    // "Intervalo": sets both dates from the preset list's index.
    void Intervalo(int indice);
    // "&Tela" (false) or "&Impressora" (true): the chart's request for the running stock.
    RelatoriosProduto::PedidoGraficoSaldos Pedido(bool imprime) const;

private:
    TDados &m_dados;
};

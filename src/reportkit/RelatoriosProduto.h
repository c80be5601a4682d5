#pragma once

#include <QDate>
#include <QString>

#include <functional>

class QWidget;

// How the screens that print a product's movements (the product lookup, the product register,
// the product evaluation) reach the ledger and the stock card, which live in a library of their
// own above them: the program sets these hooks at start-up, so every caller shares the one
// instance of each report. A hook that is not set does nothing (a screen's own tests).
//
//   RelatoriosProduto::PedidoRazao p{produto, data1, data2, estoque};
//   RelatoriosProduto::Razao(p, this);
namespace RelatoriosProduto {

struct PedidoRazao {
    // The product's code as the screen holds it; a text that is not a number is refused.
    QString produto;
    QDate data1, data2;
    int estoque = 0;
    // Print on the printer instead of previewing.
    bool imprime = false;
};

struct PedidoCardex {
    QString produto;
    QString nome;
    QDate data1, data2;
    // 0: every stock.
    int estoque = 0;
    // "S": the card moves the entries and returns that follow a negative balance.
    bool corrigeSaldo = false;
    bool imprime = false;
};

using GanchoRazao = std::function<void(const PedidoRazao &, QWidget *pai)>;
using GanchoCardex = std::function<void(const PedidoCardex &, QWidget *pai)>;
// The batch repair: the stock card in repeat mode for each product of the stock whose balance
// went negative before or within the period, in product-number order.
using GanchoCorrecaoLote = std::function<void(const QDate &data1, const QDate &data2, int estoque, QWidget *pai)>;
// The repair of one product: its stock card in repeat mode, pass after pass while the card finds
// something left to move.
using GanchoCorrecaoProduto = std::function<void(const PedidoCardex &, QWidget *pai)>;

// The product's history windows and the balance chart: the consumption chart and the last
// purchases show the product (its code as the screen holds it, and its name) modally; the
// balance chart previews, or prints, the product in a stock for a period, the returns series
// reading the movements of `tipoDevolucao` ("D" returns; callers that chart exits there say "S").
struct PedidoGraficoSaldos {
    QString produto;
    QString nome;
    QDate data1, data2;
    int estoque = 0;
    QString tipoDevolucao = QStringLiteral("D");
    bool imprime = false;
};
using GanchoProduto = std::function<void(const QString &produto, const QString &nome, QWidget *pai)>;
using GanchoGraficoSaldos = std::function<void(const PedidoGraficoSaldos &, QWidget *pai)>;

void DefineRazao(GanchoRazao gancho);
void DefineCardex(GanchoCardex gancho);
void DefineCorrecaoLote(GanchoCorrecaoLote gancho);
void DefineCorrecaoProduto(GanchoCorrecaoProduto gancho);
void DefineGraficoConsumo(GanchoProduto gancho);
void DefineUltimasCompras(GanchoProduto gancho);
void DefineGraficoSaldos(GanchoGraficoSaldos gancho);

// The product lookup's "Imprimir Movimentação" and the product register's "Imprimir".
void Razao(const PedidoRazao &pedido, QWidget *pai);
// The product register's "Ficha de Movimentação CMU" and the evaluation's "Ficha de Custo Médio".
void Cardex(const PedidoCardex &pedido, QWidget *pai);
void CorrecaoLote(const QDate &data1, const QDate &data2, int estoque, QWidget *pai);
// The product register's repair run, product by product.
void CorrecaoProduto(const PedidoCardex &pedido, QWidget *pai);
// "Mostrar Grafico de Consumo", "Ultimas Compras" and "Acompanhamento de Saldo".
void GraficoConsumo(const QString &produto, const QString &nome, QWidget *pai);
void UltimasCompras(const QString &produto, const QString &nome, QWidget *pai);
void GraficoSaldos(const PedidoGraficoSaldos &pedido, QWidget *pai);

} // namespace RelatoriosProduto

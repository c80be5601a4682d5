#pragma once

#include "stockreports/HistoricoProdutoWindow.h"
#include "stockreports/TGraficoConsumo.h"

class QButtonGroup;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTabWidget;
class QToolButton;

// "Consumo de Produtos": the product's consumption month by month ("Mês a Mês", with its
// totals) and year by year ("Ano a Ano"), in the chart kind chosen under " Tipo de Grafico ".
// Only that kind's series is on the chart. The right button on a chart gives the bar shapes;
// Qt Charts draws bars as rectangles only, so "Cilindro" shades them as a cylinder and
// "Piramede", "Piramide Invertida", "Elipse" and "Setas" keep plain rectangles.
//
// Created once and kept: the caller fills w_Codigo and w_Nome, calls AtualGrafico() and
// shows it modally.
class TGraficoConsumoWindow : public HistoricoProdutoWindow {
    Q_OBJECT
public:
    explicit TGraficoConsumoWindow(TGraficoConsumo &logica, QWidget *parent = nullptr);

    TGraficoConsumo &logica() const { return m_logica; }

    // "Atualizar Grafico": the boxes into the logic, the data read, the chart drawn.
    void AtualGrafico();
    // Switches the chart kind ("Colunas" to "Horizontal") without reading data.
    void MudaTipo(TGraficoConsumo::Tipo tipo);
    // A bar-shape item (tags 0 to 5: "Retangulo" to "Setas").
    void FormaBarra(int tag);

    // One kind of chart over the points, in `cor` (the pie colours each slice itself).
    static void MontaGrafico(QChart &grafico, TGraficoConsumo::Tipo tipo, const QList<TGraficoConsumo::Ponto> &pontos,
                             const QColor &cor, int formaBarra = 0);

    QSpinBox *w_Ano;
    QToolButton *Shape1;
    QTabWidget *Paginas;
    QChartView *GraficoMes, *GraficoAno;
    QLabel *w_Total, *w_Total1S, *w_Total2S, *w_Trimestre[4], *w_Media, *w_PorMes;

private:
    void paraLogica();
    void desenha();
    void mostraTotais();
    void escolheCor();
    int paginaAtual() const;

    TGraficoConsumo &m_logica;
    QColor m_cor[2];
    int m_forma[2] = {0, 0};
    QMenu *m_formas;
};

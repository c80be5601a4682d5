#pragma once

#include "stockreports/HistoricoProdutoWindow.h"
#include "stockreports/TUltimasCompras.h"

class DBGrid;
class QButtonGroup;
class QChartView;
class QComboBox;
class QLineEdit;
class QSpinBox;

// "Ultimas Compras": the product's last purchases in a grid (newest first, odd rows light
// green) beside three charts: the unit cost of those purchases over their dates, the exits
// per month and the purchases per month of the chosen year, the last in the kind chosen under
// " Tipo de Grafico ". A double click on a chart gives it the whole column; another brings
// the three back.
//
// Created once and kept, on the running copy's stock; the caller fills w_Codigo and w_Nome,
// calls AtualizaRelatorio() and shows it modally.
class TUltimasComprasWindow : public HistoricoProdutoWindow {
    Q_OBJECT
public:
    explicit TUltimasComprasWindow(TUltimasCompras &logica, int estoqueAtual = 0, QWidget *parent = nullptr);

    TUltimasCompras &logica() const { return m_logica; }

    // "Atualizar Relatório".
    void AtualizaRelatorio();
    // The double click on a chart: that chart alone, or the three again.
    void AlternaGrafico(QChartView *grafico);

    QLineEdit *w_Quantidade;
    QSpinBox *w_Ano;
    DBGrid *Grade;
    QChartView *GraficoCusto, *GraficoConsumo, *GraficoCompras;

    // The odd record numbers' background (15138790 as the system stores colours: blue, green,
    // red from the high byte down).
    static QColor CorLinhaImpar();

private:
    void paraLogica();
    void desenha();

    TUltimasCompras &m_logica;
    QChartView *m_sozinho = nullptr;
};

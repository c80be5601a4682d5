#pragma once

#include "registers/TAvaliaProdutos.h"
#include "registers/TListaAvaliaProduto.h"

#include <QWidget>

#include <memory>

class DBGrid;
class QChartView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
struct ReportDocument;

// The product evaluation's window: the period, stocks, classes, row limit and cost centre;
// " Gerar Relatório " with the ranking, its printed list and the four analyses of the current
// product; the tabs "Geral" (grid, pie and total) and "SQL". The printed list is created on
// first use and kept.
class TAvaliaProdutosWindow : public QWidget {
    Q_OBJECT
public:
    explicit TAvaliaProdutosWindow(QWidget *parent = nullptr);
    ~TAvaliaProdutosWindow() override;

    TAvaliaProdutos &logica() { return *m_logica; }

    void AtualizaRelatorio();
    void Imprimir();
    // The list as "Imprimir" previews it (the ranking run again, the filter box filled).
    ReportDocument PreparaLista();

    QComboBox *w_Mes1, *w_Ano1, *w_Mes2, *w_Ano2, *w_Classe, *w_CCusto;
    QLineEdit *w_Stok1, *w_Stok2, *w_Qtd, *w_Total;
    QCheckBox *TudoClasse, *TudoCCusto;
    QTabWidget *Paginas;
    DBGrid *Grade;
    QChartView *GraficoPizza;
    QPlainTextEdit *w_SQL;

private:
    void paraLogica();
    void desenhaPizza();
    void carregaListas();

    std::unique_ptr<TAvaliaProdutos> m_logica;
    std::unique_ptr<TListaAvaliaProduto> m_lista;
};

#pragma once

#include "registers/TAvaliaFornecedor.h"
#include "registers/TListaAvaliaFornecedor.h"

#include <QWidget>

#include <memory>

class DBGrid;
class QButtonGroup;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;
class QWidget;

// The supplier evaluation's window: the choices on the top panel, the tabs "Todos" (ranking
// grid, its pie and the total), "Mês a Mês" (the current supplier's year in the chosen chart
// kind) and "Por Fornecedor" (the year tables). The printed list is created on first use and
// kept.
class TAvaliaFornecedorWindow : public QWidget {
    Q_OBJECT
public:
    explicit TAvaliaFornecedorWindow(QWidget *parent = nullptr);
    ~TAvaliaFornecedorWindow() override;

    TAvaliaFornecedor &logica() { return *m_logica; }

    // "Atualizar Relatório", "&Arquivo", "&Imprimir" (previews), a tab change.
    void AtualizaRelatorio();
    void Arquivo();
    void Imprimir();
    void MudaPagina(int pagina);
    // The list as "&Imprimir" previews it (the ranking run again, the filter box filled).
    ReportDocument PreparaLista();

    QComboBox *w_Estoque, *w_Tipo;
    QCheckBox *TodosEstoques;
    QDateEdit *w_Data1, *w_Data2;
    QLineEdit *w_Qtd, *w_Total, *w_Ano;
    QWidget *PainelTopo, *TipoGrafico;
    QButtonGroup *w_TipoGrafico;
    QTabWidget *Paginas;
    DBGrid *Grade, *GradeFornec, *GradeGrupo;
    QChartView *GraficoPizza, *GraficoMes;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void paraLogica();
    void desenhaPizza();
    void desenhaMeses();

    std::unique_ptr<TAvaliaFornecedor> m_logica;
    std::unique_ptr<TListaAvaliaFornecedor> m_lista;
};

#pragma once

#include <QWidget>

class DBGrid;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QTabWidget;
class TCad_Produtos;

// The product register's page "Movimento do Estoque - F10": the period, stock, cost-centre and
// type filters, the entry, exit and return lists as inner tabs and the monthly charts of the
// year. Ctrl+Delete on the exit and return lists deletes the line (the register asks for the
// password). The rules live in TCad_Produtos.
class TCad_ProdutosMovimentoWindow : public QWidget {
    Q_OBJECT
public:
    TCad_ProdutosMovimentoWindow(TCad_Produtos &logica, QWidget *parent);

    // The page became visible or hidden.
    void mostra(bool visivel);
    QTabWidget *abas() const { return m_abas; }
    DBGrid *grade(int aba) const { return m_grades[aba]; }
    QChartView *grafico() const { return m_grafico; }
    QComboBox *intervalo() const { return m_intervalo; }
    QComboBox *tipo() const { return m_tipo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leFiltros();
    void mostraFiltros();
    void abaMudou(int aba);
    void atualizaGrafico();

    TCad_Produtos &m_logica;
    QComboBox *m_intervalo;
    QDateEdit *m_de;
    QDateEdit *m_ate;
    QComboBox *m_estoque1;
    QComboBox *m_estoque2;
    QComboBox *m_custo1;
    QComboBox *m_custo2;
    QCheckBox *m_todos;
    QComboBox *m_tipo;
    QCheckBox *m_exibirGrafico;
    QCheckBox *m_semEmprestimos;
    QTabWidget *m_abas;
    DBGrid *m_grades[3];
    QChartView *m_grafico;
    bool m_mostrando = false;
    // The boxes are being filled: their changes are not the user's.
    bool m_enchendo = false;
};

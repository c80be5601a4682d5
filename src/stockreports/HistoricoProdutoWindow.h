#pragma once

#include "stockreports/HistoricoProduto.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// What the consumption chart and the last-purchases windows share: the product line, the
// " Unidades do Estoque " box with its update button and the " Tipo de Grafico " choice, bound
// to the logic's fields.
class HistoricoProdutoWindow : public QDialog {
    Q_OBJECT
public:
    QLineEdit *w_Codigo, *w_Nome;
    QComboBox *w_Estoque1, *w_Estoque2;
    QButtonGroup *w_Tipo;

protected:
    HistoricoProdutoWindow(HistoricoProduto &logica, QWidget *parent);

    // "Código" and "Nome", read only: the caller fills them.
    QHBoxLayout *linhaProduto();
    // "Incial" and "Final" with `atualiza` beside them; more may go into `grade`.
    QGroupBox *grupoEstoques(QPushButton *atualiza, QGridLayout *&grade);
    // "Colunas" (chosen) to "Horizontal", ids after HistoricoProduto::Tipo.
    QGroupBox *grupoTipos();
    // The stock names into the boxes, on the logic's positions.
    void mostraEstoques();
    // The product, the stock boxes and the chart kind into the logic.
    void paraLogica();

private:
    HistoricoProduto &m_historico;
};

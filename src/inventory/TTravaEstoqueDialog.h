#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;
class TTravaEstoque;

// "Travar Estoques": the stock chooser with "Todos" and "Estoque Geral", the processor limit,
// the optional product and its list file, the closings of the stock shown, the closing date
// with "Fechar na Data", "Abrir ultima data" and the progress frame. Created once by the menu
// and shown modally at each use; its logic lives as long as it does.
class TTravaEstoqueDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTravaEstoqueDialog(QWidget *parent = nullptr);

    TTravaEstoque &logica() const { return *m_logica; }

protected:
    bool event(QEvent *e) override;

private:
    void atualiza();

    TTravaEstoque *m_logica;
    QComboBox *m_estoque;
    QCheckBox *m_todos, *m_geral;
    QComboBox *m_processo;
    QLineEdit *m_produto;
    QToolButton *m_lista;
    QTableWidget *m_fechados;
    QDateEdit *m_data;
    QPushButton *m_fechar, *m_abrir;
    QGroupBox *m_progresso;
    QProgressBar *m_barra;
    bool m_atualizando = false;
};

#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TAnaliseOrcamento;
class TEmpenhoWindow;

// The budget analysis dialog ("Análise de Orçamento"): the order's captions, its accounts'
// figures, the history and "Negar Empenho" / "Confirmar Empenho"; the second tab lists the
// year's budget. Rules live in TAnaliseOrcamento, which the purchase order screen owns; the
// screen creates this dialog once and shows it modally for each order. Confirming opens the
// commitment screen, a child window of the main window owned by this dialog, until the
// commitment's note has been shown.
class TAnaliseOrcamentoWindow : public QDialog {
    Q_OBJECT
public:
    TAnaliseOrcamentoWindow(TAnaliseOrcamento &logica, QWidget *parent);

    // Reads the order's rows and shows the dialog; true when the commitment was made.
    bool analisa();

private:
    void mostraLinhas(bool doAno);

    TAnaliseOrcamento &m_logica;
    QTabWidget *m_abas = nullptr;
    QLabel *m_pedido = nullptr, *m_fornecedor = nullptr, *m_valor = nullptr, *m_exercicio = nullptr;
    QTableWidget *m_analise = nullptr, *m_orcamento = nullptr;
    QPlainTextEdit *m_historico = nullptr;
    QPushButton *m_confirmar = nullptr;
    QPointer<TEmpenhoWindow> m_telaEmpenho;
};

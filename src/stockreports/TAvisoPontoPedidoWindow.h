#pragma once

#include <QDialog>

#include <memory>

class QTableWidget;
class TAvisoPontoPedido;

// The reorder-point notice ("Aviso Sobre Produtos em Ponto de Pedido"): under the heading
// "Saldo crítico", the grid of the stock rows at or below their reorder point, and "Fechar".
// A product short in several stocks has a row for each, told apart by the stock column.
// Each activation reads the rows again. Mostra() is what the program runs after login: the
// notice is made once, owned by the main window, and shown modally only when it has rows.
class TAvisoPontoPedidoWindow : public QDialog {
    Q_OBJECT
public:
    TAvisoPontoPedidoWindow(std::unique_ptr<TAvisoPontoPedido> logica, QWidget *parent);
    ~TAvisoPontoPedidoWindow() override;

    TAvisoPontoPedido &logica() const { return *m_logica; }
    QTableWidget *grade() const { return m_grade; }
    // Reads the rows into the grid; true when there are any.
    bool atualiza();

    static void Mostra(QWidget *dono);

protected:
    bool event(QEvent *e) override;

private:
    std::unique_ptr<TAvisoPontoPedido> m_logica;
    QTableWidget *m_grade = nullptr;
};

#pragma once

#include <QDialog>

#include <functional>

class DBGrid;
class QLabel;
class QGroupBox;
class QPushButton;
class TDados;
class TMostraPedido;

// The request viewer "Dados do Pedido": the request's header and attendance over its item and
// kit lists, with "&Continuar Dispensando" (OK), "Fechar" (Cancel) and the print button. Rules
// live in TMostraPedido. Screens keep one and show it modally:
//
//   TMostraPedidoWindow &v = TMostraPedidoWindow::instancia(dados, this);
//   v.prepara(numero, /*autoriza*/ false, /*somenteLeitura*/ true, /*botoes*/ true);
//   if (v.exec() == QDialog::Accepted) ...
class TMostraPedidoWindow : public QDialog {
    Q_OBJECT
public:
    explicit TMostraPedidoWindow(TDados &dados, QWidget *parent = nullptr);
    ~TMostraPedidoWindow() override;
    TMostraPedido &logica() { return *m_logica; }

    // The one viewer of the program, made on first use.
    static TMostraPedidoWindow &instancia(TDados &dados, QWidget *dono);
    // Shows `numero` (modal, on exec()): for authorisation, with quantities locked, with or
    // without the button panel. True when closed with "Continuar Dispensando".
    static bool mostra(TDados &dados, QWidget *dono, qint64 numero, bool autoriza, bool somenteLeitura,
                       bool botoes = true);
    // Previews the printed request, always condensed; set by the program.
    static inline std::function<void(QWidget *dono, qint64 numero)> imprime;

    void prepara(qint64 numero, bool autoriza, bool somenteLeitura, bool botoes);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void mostraCabecalho();

    TMostraPedido *m_logica;
    QLabel *m_cabecalho;
    QGroupBox *m_atendimento;
    QLabel *m_dadosAtendimento;
    DBGrid *m_itens;
    DBGrid *m_kits;
    QWidget *m_botoes;
    QPushButton *m_continuar;
};

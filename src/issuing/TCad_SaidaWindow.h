#pragma once

#include <QPointer>
#include "documento/DocumentoWindow.h"

#include <functional>

class BarraCadastro;
class CabecalhoDocumentoWindow;
class FieldBinder;
class QGridLayout;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TCodigoBarras1Window;
class TCodigoBarrasWindow;
class TLeitorCodigoBarras2Window;
class QPushButton;
class QTabWidget;
class QWidget;
class TCad_Saida;
class TDados;

// The exit screen: the header of one exit (attendance, cost centre, treatment, business unit,
// date, type, partner) over its lines, with the register toolbar. Rules live in TCad_Saida.
class TCad_SaidaWindow : public DocumentoWindow {
    Q_OBJECT
public:
    // `dados`: the central data module the screen's exits are written through.
    explicit TCad_SaidaWindow(TDados &dados, QWidget *parent = nullptr);
    TCad_Saida &logica() { return *m_logica; }

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void mostraEstado() override;
    void mostraDados() override;
    void aoIncluir() override;
    // The header's boxes show the record again.
    void refresh();
    void escolhe(QLineEdit *caixa, const QString &tipo, const QString &campo);

    TCad_Saida *m_logica = nullptr;
    QPointer<TCodigoBarrasWindow> m_codigoBarras;
    QPointer<TCodigoBarras1Window> m_preencheLote;
    QPointer<TLeitorCodigoBarras2Window> m_confirmacao;
    FieldBinder *m_binder = nullptr;
    BarraCadastro *m_barra = nullptr;
    QWidget *m_cabecalho = nullptr;
    QGroupBox *m_paciente = nullptr;
    CabecalhoDocumentoWindow *m_ficha = nullptr;
    CabecalhoDocumentoWindow *m_fichaPaciente = nullptr;
    QLineEdit *m_atendimento = nullptr;
    QLineEdit *m_ccusto = nullptr;
    QLineEdit *m_tratamento = nullptr;
    QLineEdit *m_unidade = nullptr;
    QLineEdit *m_parceiro = nullptr;
    QComboBox *m_tratamentos = nullptr;
    QComboBox *m_tipo = nullptr;
    QLabel *m_nomeCCusto = nullptr;
    QLabel *m_nomePaciente = nullptr;
    QPushButton *m_buscaPaciente = nullptr;
    QPushButton *m_buscaMapa = nullptr;
    bool m_mostrando = false;

    // ==== navigation and document buttons, go-to keys, exit list tab (TCad_SaidaNavegacaoWindow.cpp)
    void instalaNavegacao(QTabWidget *paginas, QWidget *ficha);

    // ==== item and kit tabs, direct-barcode box, barcode buttons of the header panel and the
    // barcode hand-off timer (TCad_SaidaWindow.cpp)
    void instalaCodigoBarras(TDados &dados, QTabWidget *itens, QGridLayout *cabecalho);

    // ==== the request box, the request viewer, the request list and pending items tabs
    // (TCad_SaidaPedidosWindow.cpp)
public:
    // Set by the program: the request viewer (true when closed with "Continuar Dispensando")
    // and the printed request's preview.
    static inline std::function<bool(QWidget *dono, qint64 numero, bool autoriza, bool somenteLeitura, bool botoes)>
        mostraPedido;
    static inline std::function<void(QWidget *dono, qint64 numero)> imprimePedido;

private:
    void instalaPedidos(QTabWidget *paginas, QWidget *ficha);
    QWidget *montaListaPedidos(QTabWidget *paginas, QWidget *ficha);
    QWidget *montaPendentes(QTabWidget *paginas, QWidget *ficha);
    // The exit's request in the viewer, with or without the viewer's buttons.
    void mostraPedidoDaSaida(bool botoes);
    QLineEdit *m_pedido = nullptr;
    QLineEdit *m_itemPendente = nullptr;
    QPushButton *m_mostraPedido = nullptr;

    // ==== the prescriptions tab (TCad_SaidaPrescricaoWindow.cpp)
    void instalaPrescricao(QTabWidget *paginas, QWidget *ficha);
    // ==== the dose schedule tab beside it (TCad_SaidaAprazamentoWindow.cpp)
    void instalaAprazamento(QTabWidget *paginas, QWidget *prescricao);
};

#pragma once

#include "documento/DocumentoWindow.h"

#include <QString>
#include <QStringList>

#include <functional>

class BarraCadastro;
class CabecalhoDocumentoWindow;
class EditorRtf;
class GradeDocumentoWindow;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TAnaliseOrcamentoWindow;
class TCad_PC;
class TCheckDBGrid;
class TDados;

// The purchase order screen ("Pedido/Orçamento de Compras"): the order with its header, line
// tabs, notes editor and totals, the order list with its filters and ticks, and the documents
// page. Rules live in TCad_PC.
class TCad_PCWindow : public DocumentoWindow {
    Q_OBJECT
public:
    explicit TCad_PCWindow(QWidget *parent = nullptr);
    ~TCad_PCWindow() override;
    TCad_PC *logica() const { return m_logica; }
    EditorRtf *editorObservacao() const { return m_observacao; }

    // Set by the program at start-up: the image bank's frame on the "Documentos" page, shown
    // on the documents of the given types and let go when another page is chosen.
    static inline std::function<void(QWidget *pagina, const QStringList &tipos)> mostraDocumentos;
    static inline std::function<void(QWidget *pagina)> fechaDocumentos;
    // Set by the program at start-up: the clients and suppliers register, brought up to include
    // a supplier, which takes the user back to `dono` once the new supplier is saved.
    static inline std::function<void(QWidget *dono)> abreCadastroFornecedor;

    // The purchase order printout of order `numero` in the preview, as the screens that show
    // an order's number print it (the entry screen's order list).
    static void imprimePedido(TDados &dados, QWidget *dono, qint64 numero);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QWidget *montaPedido(QWidget *pai);
    QWidget *montaLinhas(QWidget *pai);
    QWidget *montaParcelas(QWidget *pai);
    QWidget *montaObservacao(QWidget *pai);
    QWidget *montaTotais(QWidget *pai);
    QWidget *montaLista(QWidget *pai);
    void mostraEstado() override;
    void mostraDados() override;
    void aoIncluir() override;
    void aoAlterar() override;
    void focaFornecedor();
    void mostraObservacao();
    void mostraFormatoDoTexto();
    void consultaProduto(const QString &inicio);
    void consultaRateio(bool natureza);
    void consultaFornecedor(QLineEdit *destino);
    // Signatures and the commitment link (TCad_PCAssinaturasWindow.cpp).
    QLayout *montaAssinaturas(QWidget *pai);
    void mostraModeloAssinatura();
    QLayout *montaEmpenho(QWidget *pai);
    void ligaAssinaturas();
    void mostraSituacaoEmpenho();

    TCad_PC *m_logica = nullptr;
    CabecalhoDocumentoWindow *m_cabecalho = nullptr;
    BarraCadastro *m_barra = nullptr;
    GradeDocumentoWindow *m_itens = nullptr;
    GradeDocumentoWindow *m_servicos = nullptr;
    GradeDocumentoWindow *m_parcelas = nullptr;
    GradeDocumentoWindow *m_rateio = nullptr;
    EditorRtf *m_observacao = nullptr;
    QWidget *m_ferramentasTexto = nullptr;
    QSpinBox *m_tamanho = nullptr;
    QToolButton *m_negrito = nullptr, *m_italico = nullptr, *m_sublinhado = nullptr, *m_marcador = nullptr;
    QToolButton *m_esquerda = nullptr, *m_centro = nullptr, *m_direita = nullptr;
    bool m_atualizandoTexto = false;
    QLabel *m_liquido = nullptr;
    QLabel *m_valorTitulo = nullptr;
    QLabel *m_totalParcelas = nullptr;
    QLabel *m_totalLista = nullptr;
    QWidget *m_botaoIrPara = nullptr;
    QList<QWidget *> m_soEditando;
    QTabWidget *m_abas = nullptr;
    QTabWidget *m_abasLinhas = nullptr;
    QDateEdit *m_de = nullptr, *m_ate = nullptr;
    QCheckBox *m_filtraFornecedor = nullptr, *m_filtraCotacao = nullptr;
    QLineEdit *m_fornecedorFiltro = nullptr, *m_cotacoesFiltro = nullptr;
    QComboBox *m_fornecedorLista = nullptr;
    QComboBox *m_status = nullptr;
    TCheckDBGrid *m_lista = nullptr;
    QPushButton *m_assina[3] = {};
    QPushButton *m_gerarEmpenho = nullptr;
    QLabel *m_empenhado = nullptr, *m_devolvido = nullptr;
    TAnaliseOrcamentoWindow *m_analise = nullptr;
};

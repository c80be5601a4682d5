/*
 * Holds the widgets of the product register and keeps them apart from the object that logica()
 * returns. The private monta methods build widgets or layouts, and the Qt event overrides are
 * where the window reacts to its user. Widgets and embedded windows are kept as plain pointers,
 * many of them null until something assigns them, so code that uses one must run after that.
 * Public accessors hand out these same pointers, so a caller works on the live window and not on a
 * copy.
 */
#pragma once

#include <QWidget>

// Only pointers and references to these classes appear below, so forward declarations suffice.
// Code that calls through an accessor must include the header of the class it gets.
class BarraCadastro;
class DBGrid;
class FieldBinder;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class TCad_Produtos;
class TCad_ProdutosListagensWindow;
class TCad_ProdutosGradeWindow;
class TCad_ProdutosGuiaWindow;
class TCad_ProdutosLotesWindow;
class TCad_ProdutosMovimentoWindow;
class QLayout;
class QPushButton;

// The product register window ("Cadastro de Produtos"): nine pages with the tabs at the bottom,
// the register toolbar below them. The rules live in TCad_Produtos.
class TCad_ProdutosWindow : public QWidget {
    Q_OBJECT
public:
    // Throws SilentAbort when the logged user may not open the screen.
    explicit TCad_ProdutosWindow(QWidget *parent = nullptr);
    ~TCad_ProdutosWindow() override;

    // Dereferences m_logica without a check, so the pointer must be set before the first call. The
    // method is const but returns a modifiable object.
    TCad_Produtos &logica() const { return *m_logica; }
    QTabWidget *paginas() const { return m_paginas; }
    TCad_ProdutosGradeWindow *substancias() const { return m_substancias; }
    TCad_ProdutosListagensWindow *listagens() const { return m_listagens; }
    TCad_ProdutosGuiaWindow *guia() const { return m_guia; }
    TCad_ProdutosLotesWindow *lotes() const { return m_lotes; }
    QPushButton *botaoKit() const { return m_botaoKit; }
    DBGrid *pendentes() const { return m_pendentes; }
    TCad_ProdutosMovimentoWindow *movimento() const { return m_movimento; }
    DBGrid *log() const { return m_log; }

protected:
    // Qt calls this only for objects on which this window was installed as event filter. Returning
    // true keeps the event from the watched object.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Qt may deliver this more than once in the life of a window, so work that must happen once
    // needs its own guard.
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *montaDados(QWidget *pagina);
    QWidget *montaOutras(QWidget *pagina);
    QWidget *montaSaldos(QWidget *pagina);
    QWidget *montaPendentes(QWidget *pagina);
    QLayout *montaBotoesTitulo();
    QWidget *montaImpressao();
    void paginaMudou(int pagina);
    void preencheListas();
    void mostraListas();
    void mostraAtivo();
    void atualiza();
    void buscaNome();
    void buscaCusto();
    void vinculaSede();

    // This pointer and the next three have no initializer, unlike the ones that follow, so the
    // constructor must set them before any method reads them.
    TCad_Produtos *m_logica;
    FieldBinder *m_binder;
    BarraCadastro *m_barra;
    QTabWidget *m_paginas;
    QLineEdit *m_nome = nullptr;
    QLineEdit *m_nomeFaturamento = nullptr;
    QLineEdit *m_simpro = nullptr;
    QLineEdit *m_custos = nullptr;
    QComboBox *m_classe = nullptr;
    QComboBox *m_grupo = nullptr;
    QComboBox *m_embalagem = nullptr;
    QComboBox *m_fatorEntrada = nullptr;
    QComboBox *m_subgrupo = nullptr;
    QComboBox *m_substancia = nullptr;
    QComboBox *m_tipoMC = nullptr;
    QCheckBox *m_emergencia = nullptr;
    QWidget *m_limpaSubstancia = nullptr;
    int m_grupoListado = -1;
    QRadioButton *m_ativoSim = nullptr;
    QRadioButton *m_ativoNao = nullptr;
    QLabel *m_codPublico = nullptr;
    QLabel *m_precoCalculado = nullptr;
    QLabel *m_precoFaturamento = nullptr;
    QLabel *m_tituloPrecoFaturamento = nullptr;
    QLabel *m_margem = nullptr;
    QLabel *m_tituloSaldos = nullptr;
    QWidget *m_botoesPublico = nullptr;
    DBGrid *m_prodStok = nullptr;
    DBGrid *m_memoria = nullptr;
    QCheckBox *m_exibirMemoria = nullptr;
    TCad_ProdutosGradeWindow *m_substancias = nullptr;
    TCad_ProdutosListagensWindow *m_listagens = nullptr;
    TCad_ProdutosGuiaWindow *m_guia = nullptr;
    TCad_ProdutosLotesWindow *m_lotes = nullptr;
    QPushButton *m_botaoKit = nullptr;
    // The buttons "Recalculo de Estoque" of the footer and of the page "Saldos".
    QList<QPushButton *> m_recalculos;
    DBGrid *m_pendentes = nullptr;
    TCad_ProdutosMovimentoWindow *m_movimento = nullptr;
    DBGrid *m_log = nullptr;
    QLabel *m_captionDe = nullptr;
    QLabel *m_captionAte = nullptr;
    QCheckBox *m_estoqueGeral = nullptr;
    QCheckBox *m_corrigirSaldo = nullptr;
    bool m_mostrando = false;
};

#pragma once

#include "reportkit/FiltroRelatorio.h"
#include "ui/MenuPrincipal.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

// The program's report output: the preview window, the default printer, PDF files and a
// spreadsheet opened with the desktop's program for it. Dialogs and message boxes it shows
// belong to `dono`.
class SaidaRelatorioQt : public SaidaRelatorio {
public:
    explicit SaidaRelatorioQt(QWidget *dono) : m_dono(dono) {}

    void tela(const ReportDocument &documento) override;
    ExportResult impressora(const ReportDocument &documento) override;
    ExportResult pdf(const ReportDocument &documento, const QString &arquivo) override;
    ExportResult planilha(const ReportDocument &documento) override;

private:
    QPointer<QWidget> m_dono;
};

// The window base of the report filter dialogs: lays out the common groups of its
// FiltroRelatorio (period, stock, one group per range picker the logic has, product, options),
// shows the logic's state and forwards the user's actions to it. A dialog derives from it,
// adds its own controls to areaFiltro() and its output buttons with adicionaBotaoSaida().
// The groups scroll above the button bar when they are taller than the screen allows.
//
// Controls carry the object names the dialogs are known by (`w_Data1`, `edClasse1`,
// `CheckBox4`, ...). The dialog previews keys: Enter moves to the next control in tab order;
// F1 in the product code calls the product lookup installed with setConsultaProduto(). Each
// activation runs FormActivate(). Errors of the handlers go to the program's error handler.
// Installs a SaidaRelatorioQt on the logic when it has no output yet.
//
//   TFiltroClasseDialog::TFiltroClasseDialog(TFiltroClasse &logica, QWidget *parent)
//       : FiltroRelatorioDialog(logica, parent)
//   {
//       adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
//       adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
//   }
class FiltroRelatorioDialog : public QDialog {
    Q_OBJECT
public:
    // The product lookup: the chosen product's code, or nothing when cancelled.
    using ConsultaProduto = std::function<std::optional<int>(QWidget *dono)>;
    static void setConsultaProduto(ConsultaProduto consulta);
    // The installed product lookup (empty until the lookups register it), for a dialog whose
    // code box is its own.
    static const ConsultaProduto &consultaProdutoInstalada();

    FiltroRelatorioDialog(FiltroRelatorio &logica, QWidget *parent);
    ~FiltroRelatorioDialog() override;

    // The menu's hand-over, the same for every filter dialog: the item's title (the dialog's
    // own caption when the item sets none) becomes the logic's Caption and the window title,
    // then `mostra` runs the dialog's show rules through executa().
    //
    //   MenuPrincipal::registraTela("TFiltroX", {cria, [](QWidget *t, const MenuPrincipal::Item &i) {
    //       FiltroRelatorioDialog::prepara(t, i, [](FiltroRelatorioDialog &d) { ... FormShow(); });
    //   }, {}});
    static void prepara(QWidget *tela, const MenuPrincipal::Item &item,
                        const std::function<void(FiltroRelatorioDialog &)> &mostra = {});

    FiltroRelatorio &logica() const { return m_logica; }

    // The column of groups; a dialog adds or inserts its own.
    QVBoxLayout *areaFiltro() const { return m_area; }
    // A page of its own beside the filter: the first call puts the filter on a page "Filtro"
    // of a page control whose tabs sit on the right, and each call adds a page after it.
    QWidget *adicionaAba(const QString &titulo);
    // A button of the bottom bar, left of "&Fechar", that outputs with `Tag`.
    QPushButton *adicionaBotaoSaida(const QString &nome, const QString &caption, int Tag);
    // A group of radio buttons `nome` titled `titulo`, one per item, in the filter column at
    // `posicao` (-1: after the groups already there); a click hands its index to `escolhe`
    // through executa(). Buttons are numbered by the items' indexes.
    QButtonGroup *adicionaOpcoes(const QString &nome, const QString &titulo, const QStringList &itens,
                                 std::function<void(int)> escolhe, int posicao = -1);
    // A group `nome` holding the caption `rotulo` and a drop-down list `nomeLista`, in the filter
    // column at `posicao` (-1: after the groups already there); picking an item hands its index
    // to `escolhe`. The dialog fills the list (MostraItens).
    QComboBox *adicionaLista(const QString &nome, const QString &rotulo, const QString &nomeLista,
                             std::function<void(int)> escolhe, int posicao = -1);
    // A button of the bar with a handler of its own (not an output), run through executa().
    QPushButton *adicionaBotao(const QString &nome, const QString &caption, std::function<void()> acao);

    // Shows the logic's state in the controls.
    void atualiza();
    // Runs a handler of the logic through protege(), then shows the state.
    void executa(const std::function<void()> &acao);

    // Enter moves to the next control (the default); a dialog without that key preview
    // turns it off.
    void setEnterComoTab(bool enterComoTab) { m_enterComoTab = enterComoTab; }

    // Fits the dialog, window frame included, into a screen area `alturaDisponivel` pixels
    // tall: the filter column scrolls when it is taller than what the buttons and the frame
    // leave it. Each showing fits the dialog to its screen's available area.
    void cabeEmAltura(int alturaDisponivel);
    void setVisible(bool visible) override;

protected:
    // A box of one code, its pick list and a "Todos" check (a supplier, a group, a
    // sub-group), added to the filter column. The derived dialog connects the three controls
    // to its logic and shows the state with mostraEscolha() from atualizaProprios().
    struct EscolhaCodigo {
        QGroupBox *grupo;
        QLineEdit *codigo;
        QComboBox *lista;
        QCheckBox *todos;
        std::vector<ItemLookup> itens;
    };
    EscolhaCodigo &adicionaEscolhaCodigo(const QString &titulo, const QString &nomeCodigo, const QString &nomeLista,
                                         const QString &nomeTodos, const QString &captionTodos);
    // The pick shows `itens` with the row whose key is `codigo` chosen; the code and the pick
    // are enabled while "Todos" is unticked.
    static void mostraEscolha(EscolhaCodigo &e, const std::vector<ItemLookup> &itens, const QString &codigo,
                              bool todos);

    // The controls a derived dialog adds itself, shown from the logic after the common ones.
    virtual void atualizaProprios() {}
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class Rolagem;
    struct ControlesFaixa {
        FaixaFiltro *faixa;
        QGroupBox *grupo;
        QLineEdit *edit1, *edit2;
        QComboBox *combo1, *combo2;
        QCheckBox *todos;
        std::vector<ItemLookup> itens1, itens2;
    };

    void constroiPeriodo();
    void constroiEstoque();
    void constroiFaixa(FaixaFiltro &faixa);
    void constroiProduto();
    void constroiOpcoes();
    void constroiCaixas();
    // Scrolls the filter column to the control that has the focus.
    void mostraFoco();
    static void preencheCombo(QComboBox *combo, std::vector<ItemLookup> &cache, const std::vector<ItemLookup> &itens,
                              int indice);

    FiltroRelatorio &m_logica;
    std::unique_ptr<SaidaRelatorioQt> m_saida;
    // The filter column (or the pages that hold it) scrolls inside m_rolagem.
    Rolagem *m_rolagem = nullptr;
    QVBoxLayout *m_area = nullptr;
    QTabWidget *m_abas = nullptr;
    QWidget *m_botoes = nullptr;
    QPushButton *m_fechar = nullptr;
    int m_quantosBotoes = 0;

    QGroupBox *m_periodo = nullptr;
    QComboBox *m_intervalo = nullptr;
    QDateEdit *m_data1 = nullptr, *m_data2 = nullptr;
    QWidget *m_rotuloDe = nullptr, *m_rotuloAte = nullptr;
    QGroupBox *m_estoque = nullptr;
    QComboBox *m_comboEstoque = nullptr;
    QCheckBox *m_todosEstoques = nullptr;
    std::vector<ItemLookup> m_itensEstoque;
    std::vector<ControlesFaixa> m_faixas;
    QGroupBox *m_produto = nullptr;
    QLineEdit *m_codigo = nullptr;
    QComboBox *m_comboProduto = nullptr;
    QCheckBox *m_todosProdutos = nullptr;
    std::vector<ItemLookup> m_itensProduto;
    QGroupBox *m_opcoes = nullptr;
    QCheckBox *m_zebra = nullptr, *m_resumo = nullptr;
    std::vector<QCheckBox *> m_caixas;
    std::vector<std::unique_ptr<EscolhaCodigo>> m_escolhas;
    bool m_enterComoTab = true;

    bool m_atualizando = false;
    bool m_destruindo = false;
    bool m_ativando = false;
    // An activation that failed shows an error box; the activation that follows its closing
    // is not run again, or the same error would return at once.
    bool m_pulaAtivacao = false;
};

#pragma once

#include "shell/TPrincipal.h"

#include <QIcon>
#include <QMainWindow>

#include <functional>
#include <map>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QStackedWidget;
class QToolButton;
class TAboutBoxWindow;
class MenuPrincipalWindow;

// The main window: a multi-document frame with the toolbar strip `PanelAtalho` (the title
// `LabelTopo` and the shortcut buttons), the start panel `PanelPrincipal` over the area of the
// child windows, the menu bar `MenuPrincipal` and the status bar `w_URL`. The rules live in
// TPrincipal, which the window creates (running its creation) and shows.
//
// Screens open as child windows through mostraTela() (adicionaTelaFilha): they are kept, and
// closing one minimises it. A toolbar button runs the action set with setAcaoBotao(); until the screen it opens
// exists, it opens the "not available" child window for that screen.
//
//   TPrincipalWindow principal(ctx, app.arguments().mid(1), versao);
//   if (ctx.encerramentoPedido) return 1;
//   ...
//   principal.show();
class TPrincipalWindow : public QMainWindow {
    Q_OBJECT
public:
    TPrincipalWindow(ContextoSistema &ctx, const QStringList &argumentos, const RecursoVersao &versao,
                     QWidget *parent = nullptr);
    ~TPrincipalWindow() override;

    TPrincipal &logica() { return *m_logica; }
    QMdiArea *areaTelas() const { return m_mdi; }
    QMenuBar *MenuPrincipal() const;
    // The standard edit actions and "Informações sobre Campos", for the menu.
    QList<QAction *> AcaoPadrao() const { return m_acoes; }

    // Shows `tela` as a child window, maximised, with the start panel hidden and its title in
    // LabelTopo. The frame takes ownership.
    QMdiSubWindow *mostraTela(QWidget *tela);
    // The child window that says the screen `titulo` is not available (one per title).
    void abreTelaIndisponivel(const QString &titulo);

    // What a toolbar button (by its name, e.g. "SpeedButton7") does from now on.
    void setAcaoBotao(const QString &nome, std::function<void()> acao);
    QToolButton *botao(const QString &nome) const;

    // "&Sobre...": the About box, created once, shown modally.
    void Sobre1Click();
    // "&Entrada de Produtos": the exit screen brings the entry screen forward through it.
    void Opcao11Click();
    MenuPrincipalWindow *menu() const { return m_menu; }
    TAboutBoxWindow *sobre() const { return m_sobre; }

    // The data-aware control with the focus in the front child window, described for
    // "Informações sobre Campos"; none when there is no such control.
    std::optional<TPrincipal::InformacaoCampo> informacaoCampoEmFoco() const;

    // Child windows in the order the toolbar rules see them: the front one first.
    QList<QMdiSubWindow *> filhas() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void criaPanelAtalho();
    void criaPanelPrincipal();
    void criaBarraDeStatus();
    void criaAcoes();
    void aplicaTela();
    void maximiza();
    void SpeedButton13Click();
    void CasaClick();
    void Action1Execute();
    void executaBotao(const QString &nome);

    ContextoSistema &m_ctx;
    TPrincipal *m_logica = nullptr;
    QFrame *m_panelAtalho = nullptr;
    MenuPrincipalWindow *m_menu = nullptr;
    QLabel *m_labelTopo = nullptr;
    QLabel *m_label1 = nullptr;
    QStackedWidget *m_cliente = nullptr;
    QWidget *m_panelPrincipal = nullptr;
    QLabel *m_panelTopo1 = nullptr;
    QLabel *m_labelSite = nullptr;
    QMdiArea *m_mdi = nullptr;
    QLabel *m_labelCopyRight = nullptr;
    QLabel *m_usuario = nullptr;
    QLabel *m_usuarioNome = nullptr;
    QLabel *m_arquivos = nullptr;
    QList<QAction *> m_acoes;
    std::map<QString, QToolButton *> m_botoes;
    // Each band button's own picture, before it is drawn for the band's colour.
    std::map<QString, QIcon> m_figuras;
    std::map<QString, std::function<void()>> m_acoesBotoes;
    TAboutBoxWindow *m_sobre = nullptr;
    bool m_mostrada = false;
    bool m_ativacaoPendente = false;
};

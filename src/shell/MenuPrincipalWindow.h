#pragma once

#include "ui/MenuPrincipal.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class ContextoSistema;
class QAction;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QUrl;
class QWidget;
class TDados;

// The main window's menu `MenuPrincipal`: builds the menu bar from the rows of MenuPrincipal
// (items disabled, enabled or hidden as they start), and runs an item's handler when it is
// clicked: it registers the item's program and opens its screen by the item's rule, keeping
// one instance per screen class for the rest of the run.
//
// Child windows are created in the main window's MDI area through adicionaTelaFilha(),
// maximised; closing one minimises it and keeps it (except the windows whose row says they free themselves). Dialogs are
// created with the main window as owner. A screen class without a registered factory opens
// the "not available" child window (TelaIndisponivelWindow), kept like a real screen.
//
// Created by the main window, which owns it (as a QObject child) and hands over what the
// handlers change on it:
//
//   m_menu = new MenuPrincipalWindow(this, menuBar(), {
//       m_mdi,
//       [this] { m_logica->setPanelPrincipalVisivel(false); },
//       [this](const QString &t) { m_logica->setLabelTopo(t); },
//       [this] { return m_panelAtalho->isVisibleTo(this); },
//       [this](bool v) { m_panelAtalho->setVisible(v); },
//       [this] { Sobre1Click(); },
//       &m_ctx,
//   });
class MenuPrincipalWindow : public QObject {
    Q_OBJECT
public:
    // What the menu's handlers need of the main window.
    struct Principal {
        QMdiArea *area = nullptr;
        // Hides the start panel `PanelPrincipal`.
        std::function<void()> escondePanelPrincipal;
        // Writes the title bar text `LabelTopo`.
        std::function<void(const QString &)> setLabelTopo;
        // The toolbar `PanelAtalho`.
        std::function<bool()> barraAtalhoVisivel;
        std::function<void(bool)> setBarraAtalhoVisivel;
        // "&Sobre...".
        std::function<void()> Sobre1Click;
        // The session the handlers read the central data module and the settings from; none
        // (or none with a data module yet): no access is registered and no setting is read.
        ContextoSistema *contexto = nullptr;
    };

    // Fills `barra` (the main window's menu bar; a new one is set on the window when null).
    MenuPrincipalWindow(QMainWindow *janela, QMenuBar *barra, Principal principal);
    ~MenuPrincipalWindow() override;

    QMenuBar *MenuPrincipal() const { return m_barra; }

    // The action at a menu position (vertical -1 for a top-level menu); null when the menu
    // has no such position.
    QAction *acao(int horizontal, int vertical = -1, int submenu = -1) const;
    // The action of the row with this caption as the table writes it ("&Kits").
    QAction *acao(const QString &caption) const;
    // The row an action was built from; null for others.
    const MenuPrincipal::Item *item(const QAction *acao) const;
    // The one name of an item's program: the menu registers and checks it, the rights tree
    // grants it, and the screen the item opens checks it again. It comes from the table, never
    // from the caption the item shows now (the login and the rights editor rename some items),
    // so a right granted under it holds whatever the menu reads.
    static QString nomePrograma(const MenuPrincipal::Item &item) { return item.nomePrograma(item.caption); }
    // Kind of an item's program in the program table: the registered kind, or "T" for a report
    // (rules B and C) and "F" for anything else the menu opens.
    static QChar tipoPrograma(const MenuPrincipal::Item &item);
    // Every item of the three levels enabled (the administrator's menu).
    void habilitaTudo();

    // Runs an item's handler whether its action is enabled or not (the toolbar twins).
    // Errors go to the program's error path (ControleDeErroException); nothing is thrown.
    void executa(int horizontal, int vertical, int submenu = -1);
    void executa(const MenuPrincipal::Item &item);
    // "&Produtos" and "&Entrada de Produtos" (the exit screen brings up the entry screen).
    void Opcao00Click() { executa(0, 0); }
    void Opcao11Click() { executa(1, 1); }

    // The instance kept for a screen class (null before the first use and after a window that
    // frees itself closed).
    QWidget *referencia(const QString &classe) const;
    // The child window that holds a screen created by the menu; null for dialogs.
    QMdiSubWindow *janelaFilha(const QWidget *tela) const;

    // How "&Ajuda sobre Zelvaro" opens the manual page; true when it was opened. The desktop's
    // browser unless replaced: the program replaces it by its on-line help window.
    std::function<bool(const QUrl &)> AbreEndereco;
    // How an item registers its program; VerificaAcesso on the running program's tables when
    // the central data module exists, unless replaced.
    std::function<void(const QString &Programa, int MenuHorizontal, int MenuVertical, int SubMenu,
                       const QString &Tipo)>
        RegistraPrograma;

private:
    struct Referencia {
        QPointer<QWidget> tela;
        QPointer<QMdiSubWindow> filha;
    };

    void constroi();
    void despacha(const MenuPrincipal::Item &item);
    QString captionAtual(const MenuPrincipal::Item &item) const;
    void registra(const MenuPrincipal::Item &item);
    // Whether the logged user's rights open the item's program, without telling him.
    bool podeAbrirSemAviso(const MenuPrincipal::Item &item) const;
    void titulo(const MenuPrincipal::Item &item);
    void escondePanel();
    void setLabelTopo(const QString &texto);

    void regraA(const MenuPrincipal::Item &item, const QString &classe);
    void regraB(const MenuPrincipal::Item &item, const QString &classe);
    void regraC(const MenuPrincipal::Item &item);
    void regraD(const MenuPrincipal::Item &item);
    void etiqueta(const MenuPrincipal::Item &item);
    void solicitacaoInterna(const MenuPrincipal::Item &item);
    void solicitacaoExterna(const MenuPrincipal::Item &item);
    void controleAcesso(const MenuPrincipal::Item &item);
    void mapearMenu();
    void barraAtalho(const MenuPrincipal::Item &item);
    void ajuda();
    void avaliacaoProdutos(const MenuPrincipal::Item &item);
    QString classeLoteValidade() const;

    TDados *dados() const;
    QString parametro(const QString &nome) const;

    // The kept instance of `classe`, created (with its settings of creation) when absent.
    Referencia obtem(const QString &classe, const MenuPrincipal::Item &item, bool *criada = nullptr);
    Referencia cria(const QString &classe, const MenuPrincipal::Item &item);
    QMdiSubWindow *comoFilha(QWidget *tela, const QString &classe, bool liberaAoFechar);
    void prepara(const Referencia &ref, const QString &classe, const MenuPrincipal::Item &item);
    void mostraMaximizada(const Referencia &ref);
    void aplica(QWidget *tela, const MenuPrincipal::Item &item, MenuPrincipal::Quando quando);
    // Puts back on the shared screen of `classe` what the last item's settings replaced.
    void desfazAjustes(const QString &classe);

    QMainWindow *m_janela;
    QMenuBar *m_barra;
    Principal m_principal;
    std::map<int, QAction *> m_acoes;
    QHash<const QAction *, const MenuPrincipal::Item *> m_itens;
    QHash<QString, Referencia> m_referencias;
    // Per class of a screen several items share: the values its boxes had before the last
    // item's settings of each showing, to be put back before another item shows it.
    struct Desfazer {
        QPointer<QObject> alvo;
        QByteArray propriedade;
        QVariant valor;
    };
    QHash<QString, std::vector<Desfazer>> m_desfazer;
};

#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class QWidget;
struct ItemMapeavel;

// The main menu as data: every item of the six top-level menus with its caption (with its
// "&"), shortcut, position, tag, start state, the screen it opens and by which rule, how it
// registers its program, the titles it sets and the adjustments it makes to a shared report
// dialog. MenuPrincipalWindow builds the menu bar from these rows and dispatches by them.
//
// Positions are those of the program table: (top-level index, second-level index,
// third-level index or -1). A top-level menu has vertical -1. Separators count in the
// positions, so they are rows too (caption "-").
//
// It also holds the screen registry: the factory of each screen class an item opens. A later
// subsystem registers its screens once at start-up; an item whose screen has no factory opens
// the placeholder window instead.
//
//   MenuPrincipal::registraTela("TCad_Produtos", {
//       [](QWidget *dono) { return new TCad_ProdutosWindow(dono); },
//       [](QWidget *tela, const MenuPrincipal::Item &) { ... },   // optional
//   });
class MenuPrincipal {
public:
    // How an item opens what it names:
    //  A  register or movement screen: one kept child window, created on first use, maximised;
    //  B  report dialog: one kept instance per class, caption set from the row, shown modally;
    //  C  report: created once, kept, its preview shown;
    //  D  screen found among the open child windows by class, created when absent;
    //  Especial  a handler of its own (see Especial).
    enum class Regra { Nenhuma, A, B, C, D, Especial };
    enum class Inicio { Desligado, Ligado, Oculto };
    // Items whose handler does more than (or other than) their rule.
    enum class Especial {
        Nenhum,
        Etiqueta,           // labels grid: titles and rows reset, shown modeless
        SolicitacaoInterna, // rule A, then the request window back on this stock (Tag 0)
        SolicitacaoExterna, // a new request window per click (Tag 1)
        ControleAcesso,     // rights editor
        MapearMenu,         // program table rebuilt from the menu
        BarraAtalho,        // toolbar shown or hidden, kept in the user's row
        Ajuda,              // manual page in the browser
        Sobre,              // About box (the main window's hook)
        AjusteEstoque,      // rule A after making sure the product register exists
        AvaliacaoProdutos,  // created once, shown not maximised
        TravarEstoque,      // start panel hidden, then rule B
        LoteValidade,       // rule B on the dialog the running stock's RASTROMANUAL picks
    };
    enum class Quando { Criacao, Antes, Depois };

    // A property of the opened window (objeto empty) or of one of its children, set on
    // creation, before each show or after the modal show. "height" resizes the widget.
    struct Ajuste {
        QString objeto;
        QByteArray propriedade;
        QVariant valor;
        Quando quando = Quando::Antes;
    };

    struct Item {
        QString caption;
        QString atalho;
        int horizontal = 0;
        int vertical = -1;
        int submenu = -1;
        int tag = 0;
        Inicio inicio = Inicio::Desligado;
        // Class of the screen, dialog or report it opens; empty for none.
        QString tela;
        Regra regra = Regra::Nenhuma;
        Especial especial = Especial::Nenhum;
        // Kind it registers its program with ('F', 'T'); null: no registration.
        QChar tipo;
        // Registered under this name instead of the caption.
        QString nomeRegistro;
        // Rule B: the dialog's caption set before each show; empty leaves it.
        QString tituloDialogo;
        // Rule A: shown in the title bar instead of the caption.
        QString tituloFixo;
        // Rule B: puts the caption into the title bar although it registers a fixed name, or
        // leaves it although it registers the caption.
        bool tituloNoTopo = false;
        bool semTituloNoTopo = false;
        // The window frees itself when closed, and the next click creates it again.
        bool liberaAoFechar = false;
        bool marcavel = false;
        // Object name of the action (the handlers other code calls by name).
        QString nome;
        std::vector<Ajuste> ajustes;

        bool separador() const { return caption == u"-"; }
        bool principal() const { return vertical < 0; }
        bool registra() const { return !tipo.isNull(); }
        // The program name the item registers when its caption reads `captionAtual`.
        QString nomePrograma(const QString &captionAtual) const;
        // Rule B: whether the caption goes into the title bar.
        bool poeTituloNoTopo() const;
    };

    // Every row in menu order (a menu before its items, a submenu header before its items).
    static const std::vector<Item> &itens();
    static const Item *item(int horizontal, int vertical, int submenu = -1);
    // The first row with this caption as the table writes it ("&Produtos").
    static const Item *itemPorCaption(const QString &caption);
    // Whether a second-level row heads a submenu.
    static bool temSubitens(const Item &item);

    // The rows the program-table rebuild walks (second and third level), with the captions
    // the menu shows now.
    static std::vector<ItemMapeavel> mapeaveis(const std::function<QString(const Item &)> &captionAtual);

    // --- screen registry
    struct Fabrica {
        // Creates the screen, dialog or report window with the main window as owner.
        std::function<QWidget *(QWidget *dono)> cria;
        // Optional: what the screen takes from the item that opened it (its caption, Tag, the
        // settings of its creation). Called after the menu's own settings: once, right after
        // creation, for screens kept as child windows; before every show for dialogs, reports,
        // the labels window and the request windows, which the menu sets up at every click.
        std::function<void(QWidget *tela, const Item &item)> prepara;
        // Optional: shows it in place of the rule's way (a report's preview).
        std::function<void(QWidget *tela)> mostra;
    };
    static void registraTela(const QString &classe, Fabrica fabrica);
    static void removeTela(const QString &classe);
    // Null when the class has no factory.
    static const Fabrica *fabrica(const QString &classe);
};

/*
 * Builds the menu bar from the MenuPrincipal catalogue and opens the screen behind a clicked item.
 * constroi() connects the leaf items to executa(), which reports errors and calls despacha(); that
 * picks a special handler or one of the rules A to D. A handler that opens a screen takes it from
 * obtem(), which keeps one per class in m_referencias, or makes a new one with cria(), then
 * prepares and shows it. Screens carry their class name as a property, by which regraD() finds
 * open windows and aplica() files the values that desfazAjustes() puts back.
 */
#include "shell/MenuPrincipalWindow.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "shell/TelaIndisponivelWindow.h"
#include "ui/AcessoTela.h"
#include "ui/EnderecoAjuda.h"
#include "ui/FuncoesTela.h"
#include "ui/TelaFilha.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QUrl>

#include <algorithm>

using Item = MenuPrincipal::Item;
using Quando = MenuPrincipal::Quando;

namespace {

const char *const PropriedadeClasse = "classeTela";
const QString ClassePedido = QStringLiteral("TCad_PV");
const QString ClasseProdutos = QStringLiteral("TCad_Produtos");

// Packs a menu position into one number; -1 stands for "no such level" and becomes 0. The menu (2,
// -1, -1) gives 20000, its item (2, 3, -1) gives 20400 and the subitem (2, 3, 1) gives 20402. Keys
// stay distinct while vertical and submenu are at most 98.
int chave(int horizontal, int vertical, int submenu)
{
    return horizontal * 10000 + (vertical + 1) * 100 + (submenu + 1);
}

// A dataset that is already open is not touched, so the screens using it keep their rows and
// position.
void abreSeFechado(Dataset &ds)
{
    if (!ds.active())
        ds.open();
}

// Drawing of the main window frozen while a screen is built, whatever happens.
class Congela {
public:
    explicit Congela(QWidget *w) : m_w(w) { m_w->setUpdatesEnabled(false); }
    ~Congela() { m_w->setUpdatesEnabled(true); }
    // A copy would turn the updates back on as soon as the first of the two was destroyed.
    Congela(const Congela &) = delete;
    Congela &operator=(const Congela &) = delete;

private:
    QWidget *m_w;
};

} // namespace

MenuPrincipalWindow::MenuPrincipalWindow(QMainWindow *janela, QMenuBar *barra, Principal principal)
    : QObject(janela), m_janela(janela), m_barra(barra), m_principal(std::move(principal))
{
    if (!m_barra) {
        m_barra = new QMenuBar(janela);
        m_barra->setObjectName(QStringLiteral("MenuPrincipal"));
        janela->setMenuBar(m_barra);
    }
    AbreEndereco = [](const QUrl &endereco) { return QDesktopServices::openUrl(endereco); };
    // The access check is called here for registering the program; its answer is dropped. The
    // contexto pointer needs no test inside, since dados() is null without one.
    RegistraPrograma = [this](const QString &Programa, int MenuHorizontal, int MenuVertical, int SubMenu,
                              const QString &Tipo) {
        if (TDados *d = dados())
            VerificaAcesso(TabelasAcesso{d->Programa(), d->Acesso(), m_principal.contexto->UsuarioEmUso}, Programa,
                           MenuHorizontal, MenuVertical, SubMenu, Tipo);
    };
    constroi();
}

MenuPrincipalWindow::~MenuPrincipalWindow() = default;

TDados *MenuPrincipalWindow::dados() const
{
    return m_principal.contexto ? m_principal.contexto->dados : nullptr;
}

// Empty when there is no context. The request handlers below read an empty "bdpedido" as having no
// other installation to reach.
QString MenuPrincipalWindow::parametro(const QString &nome) const
{
    QString valor;
    if (m_principal.contexto)
        LeParametroEmpresa(*m_principal.contexto, nome, valor);
    return valor;
}

// Creates the actions in catalogue order. A menu must come before its items and a submenu before
// its subitems, because the parent is looked up with at(), which throws when it has not been
// created yet.
void MenuPrincipalWindow::constroi()
{
    std::map<int, QMenu *> menus;
    for (const Item &i : MenuPrincipal::itens()) {
        QAction *a = nullptr;
        if (i.principal()) {
            QMenu *m = m_barra->addMenu(i.caption);
            menus[chave(i.horizontal, -1, -1)] = m;
            a = m->menuAction();
        } else {
            // The key of the parent: a subitem (1, 4, 2) hangs from chave(1, 4, -1) = 10500, and
            // an item (1, 4, -1) from chave(1, -1, -1) = 10000.
            QMenu *pai = menus.at(chave(i.horizontal, i.submenu < 0 ? -1 : i.vertical, -1));
            if (i.separador()) {
                a = pai->addSeparator();
            } else if (MenuPrincipal::temSubitens(i)) {
                QMenu *sub = pai->addMenu(i.caption);
                menus[chave(i.horizontal, i.vertical, -1)] = sub;
                a = sub->menuAction();
            } else {
                a = pai->addAction(i.caption);
                // The lambda and m_itens both hold the address of the catalogue's item, not a
                // copy, so the list that itens() returns must stay in place for as long as this
                // window lives.
                connect(a, &QAction::triggered, this, [this, &i] { executa(i); });
            }
        }
        // PortableText reads the shortcut the same way whatever the language of the workstation.
        if (!i.atalho.isEmpty())
            a->setShortcut(QKeySequence(i.atalho, QKeySequence::PortableText));
        if (!i.nome.isEmpty())
            a->setObjectName(i.nome);
        if (i.marcavel) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        switch (i.inicio) {
        case MenuPrincipal::Inicio::Desligado:
            a->setEnabled(false);
            break;
        case MenuPrincipal::Inicio::Oculto:
            a->setEnabled(false);
            a->setVisible(false);
            break;
        case MenuPrincipal::Inicio::Ligado:
            break;
        }
        m_acoes[chave(i.horizontal, i.vertical, i.submenu)] = a;
        m_itens.insert(a, &i);
    }
}

// Null for a position that is not in the catalogue, so callers with a fixed position test the
// result.
QAction *MenuPrincipalWindow::acao(int horizontal, int vertical, int submenu) const
{
    const auto it = m_acoes.find(chave(horizontal, vertical, submenu));
    return it == m_acoes.end() ? nullptr : it->second;
}

// The search is by the catalogue's caption, not the action's present text, so an action whose text
// was changed is still found by its first one.
QAction *MenuPrincipalWindow::acao(const QString &caption) const
{
    const Item *i = MenuPrincipal::itemPorCaption(caption);
    return i ? acao(i->horizontal, i->vertical, i->submenu) : nullptr;
}

const MenuPrincipal::Item *MenuPrincipalWindow::item(const QAction *acao) const
{
    return m_itens.value(acao, nullptr);
}

void MenuPrincipalWindow::habilitaTudo()
{
    // Only the enabled state changes: an item that started as Oculto stays invisible.
    for (auto &[k, a] : m_acoes)
        a->setEnabled(true);
}

QWidget *MenuPrincipalWindow::referencia(const QString &classe) const
{
    return m_referencias.value(classe).tela.data();
}

// Looks first among the kept references, then among all windows of the area. The second search is
// what finds the windows regraD() creates without keeping, and the earlier external requests whose
// entry a newer one replaced.
QMdiSubWindow *MenuPrincipalWindow::janelaFilha(const QWidget *tela) const
{
    for (const Referencia &r : m_referencias) {
        if (r.tela == tela)
            return r.filha.data();
    }
    if (tela && m_principal.area) {
        for (QMdiSubWindow *sub : m_principal.area->subWindowList()) {
            if (sub == tela || sub->widget() == tela)
                return sub;
        }
    }
    return nullptr;
}

void MenuPrincipalWindow::executa(int horizontal, int vertical, int submenu)
{
    if (const Item *i = MenuPrincipal::item(horizontal, vertical, submenu))
        executa(*i);
}

// Runs an item and reports any exception here, so none passes up into Qt's event loop. The window
// in front is remembered beforehand in a QPointer, since the item may destroy it, and its title is
// restored if it is still in front afterwards.
void MenuPrincipalWindow::executa(const MenuPrincipal::Item &item)
{
    QMdiSubWindow *naFrente = m_principal.area ? m_principal.area->currentSubWindow() : nullptr;
    const QPointer<QMdiSubWindow> antes(naFrente);
    try {
        despacha(item);
    } catch (...) {
        ControleDeErroException(std::current_exception());
    }
    // The band names the window in front. An item that brought no other window there (a
    // dialog shown over it and closed, a screen that refused to open) leaves it that window's
    // title, not the caption of the item clicked.
    if (antes && m_principal.area && m_principal.area->currentSubWindow() == antes && antes->widget()
        && !antes->widget()->windowTitle().isEmpty() && antes->isVisible())
        setLabelTopo(antes->widget()->windowTitle());
}

// The special kinds are tried first and nearly all return from their case; only Nenhum reaches the
// second switch, on the rule. An item whose rule is Especial or Nenhuma but which has no special
// kind does nothing.
void MenuPrincipalWindow::despacha(const Item &item)
{
    using E = MenuPrincipal::Especial;
    using R = MenuPrincipal::Regra;
    switch (item.especial) {
    case E::Etiqueta:
        return etiqueta(item);
    case E::SolicitacaoInterna:
        return solicitacaoInterna(item);
    case E::SolicitacaoExterna:
        return solicitacaoExterna(item);
    case E::ControleAcesso:
        return controleAcesso(item);
    case E::MapearMenu:
        return mapearMenu();
    case E::BarraAtalho:
        return barraAtalho(item);
    case E::Ajuda:
        return ajuda();
    case E::Sobre:
        if (m_principal.Sobre1Click)
            return m_principal.Sobre1Click();
        return regraB(item, item.tela);
    case E::AjusteEstoque:
        // The adjustment screen works on the product register, so that one exists first, for
        // a user whose rights open it from its own item; the others get the adjustment alone.
        if (!referencia(ClasseProdutos) && podeAbrirSemAviso(*MenuPrincipal::item(0, 0))) {
            const Item &produtos = *MenuPrincipal::item(0, 0);
            bool criada = false;
            const Referencia ref = obtem(ClasseProdutos, produtos, &criada);
            if (criada)
                prepara(ref, ClasseProdutos, produtos);
            // Shown without being maximized or activated, as regraA() brings the adjustment screen
            // up right after.
            if (ref.filha)
                ref.filha->show();
        }
        return regraA(item, item.tela);
    case E::AvaliacaoProdutos:
        return avaliacaoProdutos(item);
    case E::TravarEstoque:
        // regraB() hides the start panel only when it shows a child window, so here it is hidden
        // beforehand for a dialog as well.
        escondePanel();
        return regraB(item, item.tela);
    case E::LoteValidade:
        return regraB(item, classeLoteValidade());
    case E::Nenhum:
        break;
    }
    switch (item.regra) {
    case R::A:
        return regraA(item, item.tela);
    case R::B:
        return regraB(item, item.tela);
    case R::C:
        return regraC(item);
    case R::D:
        return regraD(item);
    case R::Especial:
    case R::Nenhuma:
        return;
    }
}

// ---------------------------------------------------------------- pieces of the rules

QString MenuPrincipalWindow::captionAtual(const Item &item) const
{
    // The action's present text comes before the catalogue's, because it can change while the
    // program runs, as controleAcesso() does with item (0, 8).
    const QAction *a = acao(item.horizontal, item.vertical, item.submenu);
    return a ? a->text() : item.caption;
}

void MenuPrincipalWindow::registra(const Item &item)
{
    if (!item.registra() || !RegistraPrograma)
        return;
    try {
        RegistraPrograma(nomePrograma(item), item.horizontal, item.vertical, item.submenu,
                         QString(item.tipo));
    } catch (const SilentAbort &) {
        // A SilentAbort goes on to executa(), so the rest of the handler is skipped and the screen
        // does not open.
        throw;
    } catch (...) {
        // A failed registration is reported but never keeps the screen closed.
        ControleDeErroException(std::current_exception());
    }
}

QChar MenuPrincipalWindow::tipoPrograma(const Item &item)
{
    // The item's own type wins. Without one, rules B and C give 'T' and any other rule gives 'F'.
    if (!item.tipo.isNull())
        return item.tipo;
    return item.regra == MenuPrincipal::Regra::B || item.regra == MenuPrincipal::Regra::C ? QLatin1Char('T')
                                                                                        : QLatin1Char('F');
}

// Puts the rights question to VerificaAcesso() and hands its answer back, for a caller that has
// another way to go on when it is no. Without TDados there are no access tables to ask and the
// answer is true.
bool MenuPrincipalWindow::podeAbrirSemAviso(const Item &item) const
{
    TDados *d = dados();
    if (!d)
        return true;
    return VerificaAcesso(TabelasAcesso{d->Programa(), d->Acesso(), m_principal.contexto->UsuarioEmUso},
                          nomePrograma(item), item.horizontal, item.vertical, item.submenu, QString(tipoPrograma(item)));
}

void MenuPrincipalWindow::titulo(const Item &item)
{
    // A fixed title is used exactly as written; only a caption goes through TiraEComercial().
    setLabelTopo(item.tituloFixo.isEmpty() ? TiraEComercial(captionAtual(item)) : item.tituloFixo);
}

void MenuPrincipalWindow::escondePanel()
{
    if (m_principal.escondePanelPrincipal)
        m_principal.escondePanelPrincipal();
}

void MenuPrincipalWindow::setLabelTopo(const QString &texto)
{
    if (m_principal.setLabelTopo)
        m_principal.setLabelTopo(texto);
}

// Returns the kept screen of a class, creating it when there is no entry or the entry's screen is
// gone. `criada` may be null; it is set to true only after cria() has returned, and callers use it
// to prepare a screen just once.
MenuPrincipalWindow::Referencia MenuPrincipalWindow::obtem(const QString &classe, const Item &item, bool *criada)
{
    if (criada)
        *criada = false;
    const auto it = m_referencias.constFind(classe);
    if (it != m_referencias.constEnd() && it->tela)
        return *it;
    // A creation that fails leaves the reference empty, so the next click tries again.
    const Referencia ref = cria(classe, item);
    m_referencias.insert(classe, ref);
    if (criada)
        *criada = true;
    return ref;
}

// Creates a screen and its child window where it needs one, without touching m_referencias:
// keeping the result is up to the caller. A class without a factory gets a TelaIndisponivelWindow,
// titled with the dialog title, else the fixed title, else the menu caption.
MenuPrincipalWindow::Referencia MenuPrincipalWindow::cria(const QString &classe, const Item &item)
{
    const MenuPrincipal::Fabrica *f = MenuPrincipal::fabrica(classe);
    Referencia ref;
    if (!f) {
        QString titulo = item.tituloDialogo;
        if (titulo.isEmpty())
            titulo = item.tituloFixo;
        if (titulo.isEmpty())
            titulo = TiraEComercial(captionAtual(item));
        auto *tela = new TelaIndisponivelWindow(titulo);
        tela->setProperty(PropriedadeClasse, classe);
        ref.tela = tela;
        ref.filha = comoFilha(tela, classe, item.liberaAoFechar);
        return ref;
    }

    QWidget *tela = f->cria(m_janela);
    tela->setProperty(PropriedadeClasse, classe);
    // The Criacao adjustments are made once, here, before the screen is put in a window or shown.
    aplica(tela, item, Quando::Criacao);
    ref.tela = tela;
    const bool dialogo = qobject_cast<QDialog *>(tela) != nullptr;
    if (dialogo || item.especial == MenuPrincipal::Especial::Etiqueta) {
        // Dialogs and the labels window are windows of their own, owned by the main window.
        if (tela->parentWidget() != m_janela)
            tela->setParent(m_janela, tela->windowFlags() | (dialogo ? Qt::Dialog : Qt::Window));
    } else if (!(item.regra == MenuPrincipal::Regra::C && f->mostra)) {
        // A rule C screen whose factory has its own `mostra` is left without a child window, as
        // regraC() shows it through that function.
        ref.filha = comoFilha(tela, classe, item.liberaAoFechar);
    }
    return ref;
}

QMdiSubWindow *MenuPrincipalWindow::comoFilha(QWidget *tela, const QString &classe, bool liberaAoFechar)
{
    QMdiSubWindow *sub = adicionaTelaFilha(*m_principal.area, tela, liberaAoFechar);
    // The child window carries the class name as well as the screen, since regraD() searches the
    // area's child windows and not their contents.
    sub->setProperty(PropriedadeClasse, classe);
    return sub;
}

void MenuPrincipalWindow::prepara(const Referencia &ref, const QString &classe, const Item &item)
{
    const MenuPrincipal::Fabrica *f = MenuPrincipal::fabrica(classe);
    if (f && f->prepara && ref.tela)
        f->prepara(ref.tela, item);
}

void MenuPrincipalWindow::mostraMaximizada(const Referencia &ref)
{
    if (ref.filha) {
        // A child window is only seen with the start panel out of the way.
        escondePanel();
        mostraTelaFilha(ref.filha);
    } else if (ref.tela) {
        ref.tela->showMaximized();
        ref.tela->raise();
        ref.tela->activateWindow();
    }
}

// Applies the item's adjustments for one moment: Criacao, Antes or Depois. An empty object name
// means the screen itself, and a name that is not found is passed over. Values replaced by Antes
// on named objects are saved first, under the screen's class, for desfazAjustes().
void MenuPrincipalWindow::aplica(QWidget *tela, const Item &item, Quando quando)
{
    if (!tela)
        return;
    for (const MenuPrincipal::Ajuste &a : item.ajustes) {
        if (a.quando != quando)
            continue;
        QObject *alvo = a.objeto.isEmpty() ? tela : tela->findChild<QObject *>(a.objeto);
        if (!alvo)
            continue;
        if (quando == Quando::Antes && !a.objeto.isEmpty() && a.propriedade != "height") {
            std::vector<Desfazer> &desfazer = m_desfazer[tela->property(PropriedadeClasse).toString()];
            // Only the first value of each property is saved. If two adjustments take a box from
            // false to true and then to another value, the saved one is still false, the state
            // before the item.
            const bool guardado = std::any_of(desfazer.begin(), desfazer.end(), [&](const Desfazer &d) {
                return d.alvo == alvo && d.propriedade == a.propriedade;
            });
            if (!guardado)
                desfazer.push_back({alvo, a.propriedade, alvo->property(a.propriedade.constData())});
        }
        // QWidget's height property is read-only, so setProperty() would have no effect; the
        // widget is resized with its width kept.
        if (a.propriedade == "height") {
            if (auto *w = qobject_cast<QWidget *>(alvo))
                w->resize(w->width(), a.valor.toInt());
        } else {
            alvo->setProperty(a.propriedade.constData(), a.valor);
        }
    }
}

void MenuPrincipalWindow::desfazAjustes(const QString &classe)
{
    const auto it = m_desfazer.find(classe);
    if (it == m_desfazer.end())
        return;
    // in reverse, so a box set twice gets its first value
    for (auto d = it->rbegin(); d != it->rend(); ++d)
        if (d->alvo)
            d->alvo->setProperty(d->propriedade.constData(), d->valor);
    // The entry is dropped so the next Antes adjustments save the values afresh.
    m_desfazer.erase(it);
}

// ---------------------------------------------------------------- rules

void MenuPrincipalWindow::regraA(const Item &item, const QString &classe)
{
    // The title goes up before the rights are tested. When they refuse the screen, executa() puts
    // back the title of the window that was in front, if there was one.
    titulo(item);
    registra(item);
    // The screen applies its own rights whichever way it is reached (the toolbar twins too).
    if (item.registra() && !PermiteAbrirTela(nomePrograma(item)))
        return;
    bool criada = false;
    const Referencia ref = obtem(classe, item, &criada);
    // Only once the screen exists: a refused one leaves the start panel, not an empty area.
    escondePanel();
    // Prepared only on creation: a later click brings the screen back as the user left it, whereas
    // regraB() and regraC() prepare at every click.
    if (criada)
        prepara(ref, classe, item);
    mostraMaximizada(ref);
}

// Shows a screen that several items may share, set up anew at every click: undo the previous
// item's adjustments, apply this item's, prepare, then show. The undo must come before aplica(),
// or the values saved as original would be those the previous item had set.
void MenuPrincipalWindow::regraB(const Item &item, const QString &classe)
{
    registra(item);
    if (item.poeTituloNoTopo())
        setLabelTopo(TiraEComercial(captionAtual(item)));
    const Referencia ref = obtem(classe, item);
    // Several items share one dialog: its caption tells it which report to build.
    if (!item.tituloDialogo.isEmpty()) {
        ref.tela->setWindowTitle(item.tituloDialogo);
        if (ref.filha)
            ref.filha->setWindowTitle(item.tituloDialogo);
    }
    // Items sharing one dialog: a box another report's item ticked or coloured goes back as it
    // was, so each report opens with its own choices ("Consumo de CPS" stays with its item).
    desfazAjustes(classe);
    aplica(ref.tela, item, Quando::Antes);
    prepara(ref, classe, item);
    auto *dialogo = qobject_cast<QDialog *>(ref.tela.data());
    // A dialog inside a child window is not run modally; it is shown like any other screen.
    if (dialogo && !ref.filha) {
        const MenuPrincipal::Fabrica *f = MenuPrincipal::fabrica(classe);
        if (f && f->mostra)
            f->mostra(dialogo);
        else
            dialogo->exec();
    } else {
        mostraMaximizada(ref);
    }
    // After a dialog's exec() this runs once it has closed; for a child window it runs right after
    // showing. aplica() returns at once if the screen is gone.
    aplica(ref.tela, item, Quando::Depois);
}

void MenuPrincipalWindow::regraC(const Item &item)
{
    registra(item);
    const Referencia ref = obtem(item.tela, item);
    prepara(ref, item.tela, item);
    const MenuPrincipal::Fabrica *f = MenuPrincipal::fabrica(item.tela);
    if (f && f->mostra)
        f->mostra(ref.tela);
    else
        mostraMaximizada(ref);
}

void MenuPrincipalWindow::regraD(const Item &item)
{
    registra(item);
    // The screen applies its own rights whichever way it is reached (the toolbar twins too).
    if (item.registra() && !PermiteAbrirTela(nomePrograma(item)))
        return;
    // Creation order walked backwards, so with several windows of the class open the newest one is
    // brought up.
    const QList<QMdiSubWindow *> filhas = m_principal.area->subWindowList(QMdiArea::CreationOrder);
    for (auto it = filhas.crbegin(); it != filhas.crend(); ++it) {
        QMdiSubWindow *sub = *it;
        if (sub->property(PropriedadeClasse).toString() != item.tela)
            continue;
        const Qt::WindowFlags icones =
            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
        // The flags are set only when one is missing, because setWindowFlags() hides the window;
        // mostraTelaFilha() follows to show it again.
        if ((sub->windowFlags() & icones) != icones)
            sub->setWindowFlags(sub->windowFlags() | icones);
        escondePanel();
        mostraTelaFilha(sub);
        return;
    }
    Congela congela(m_janela);
    // Not kept: the next click finds it among the child windows again.
    const Referencia ref = cria(item.tela, item);
    escondePanel();
    prepara(ref, item.tela, item);
    mostraMaximizada(ref);
}

// ---------------------------------------------------------------- special items

void MenuPrincipalWindow::etiqueta(const Item &item)
{
    setLabelTopo(TiraEComercial(captionAtual(item)));
    registra(item);
    const Referencia ref = obtem(item.tela, item);
    ref.tela->setWindowTitle(QStringLiteral("Impressão de Etiqueta não Rastreável"));
    if (auto *grade = ref.tela->findChild<QTableWidget *>(QStringLiteral("StringGrid1"))) {
        static const char *const titulos[] = {"Codigo", "Descrição", "Lote", "Validade", "Quantidade", "", ""};
        // Column 0 holds the row number and columns 1 to 7 take titulos[0] to titulos[6], the last
        // two blank, hence at least 8 columns.
        if (grade->columnCount() < 8)
            grade->setColumnCount(8);
        for (int c = 1; c <= 7; ++c)
            grade->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(titulos[c - 1])));
        // Runs at every click: setItem() deletes the item it replaces, so a grid filled in earlier
        // opens empty again. prepara() comes afterwards and so works on the emptied grid.
        for (int r = 0; r < grade->rowCount(); ++r) {
            grade->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
            for (int c = 1; c <= 7; ++c)
                grade->setItem(r, c, new QTableWidgetItem());
        }
    }
    prepara(ref, item.tela, item);
    if (ref.filha) {
        escondePanel();
        ref.filha->showNormal();
        m_principal.area->setActiveSubWindow(ref.filha);
    } else {
        ref.tela->showNormal();
        ref.tela->raise();
        ref.tela->activateWindow();
    }
}

void MenuPrincipalWindow::solicitacaoInterna(const Item &item)
{
    const bool pedidoExterno = !parametro(QStringLiteral("bdpedido")).isEmpty();
    escondePanel();
    titulo(item);
    registra(item);
    // The class is shared with solicitacaoExterna(), so this may return the window that one stored
    // last. That is why the tags are set back to 0 below, before prepara() runs.
    const Referencia ref = obtem(ClassePedido, item);
    // Tag 0: a request to this stock. The window binds its datasets back to this stock's
    // database when it last served the other installation.
    if (pedidoExterno) {
        ref.tela->setProperty("numeroTag", 0);
        ref.tela->setProperty("Tag", 0);
    }
    prepara(ref, ClassePedido, item);
    mostraMaximizada(ref);
    if (pedidoExterno) {
        if (TDados *d = dados()) {
            abreSeFechado(d->Medidas());
            abreSeFechado(d->Custo());
        }
    }
}

void MenuPrincipalWindow::solicitacaoExterna(const Item &item)
{
    escondePanel();
    titulo(item);
    registra(item);
    // A new window at every click; the earlier ones stay open. Tag 1: a request to the other
    // installation, which the window reaches through a connection of its own (the shared stock
    // connection stays as it is, with every screen's data on it).
    const Referencia ref = cria(ClassePedido, item);
    // Replaces the entry of any earlier request window, so the next internal request takes this
    // newest one.
    m_referencias.insert(ClassePedido, ref);
    // Set between creation and prepara(), so the preparation already finds the tag in place.
    ref.tela->setProperty("Tag", 1);
    prepara(ref, ClassePedido, item);
    mostraMaximizada(ref);
    if (parametro(QStringLiteral("bdpedido")).isEmpty())
        return;
    if (TDados *d = dados()) {
        abreSeFechado(d->Medidas());
        abreSeFechado(d->Classe());
        abreSeFechado(d->Fornec());
        abreSeFechado(d->Grupo1());
        abreSeFechado(d->Grupo2());
        abreSeFechado(d->Custo());
        abreSeFechado(d->Estoque());
    }
}

void MenuPrincipalWindow::controleAcesso(const Item &item)
{
    escondePanel();
    setLabelTopo(QStringLiteral("Controle de Acesso"));
    // Changes the action itself, so captionAtual() gives this text from then on.
    if (QAction *kits = acao(0, 8))
        kits->setText(QStringLiteral("Kits"));
    bool criada = false;
    const Referencia ref = obtem(item.tela, item, &criada);
    if (criada)
        prepara(ref, item.tela, item);
    mostraMaximizada(ref);
}

void MenuPrincipalWindow::mapearMenu()
{
    if (Prompter::current().message(Prompter::Kind::Confirmation,
                                    QStringLiteral("Você gostaria realmente de Refazer o Menu?"),
                                    Prompter::Yes | Prompter::No)
        == Prompter::mrNo)
        return;
    // The program names come from the same nomePrograma() that registra() and the rights tests
    // use, so the rebuilt map and later lookups agree on them.
    const QString resposta = MapeiaMenu(MenuPrincipal::mapeaveis([](const Item &i) { return nomePrograma(i); }));
    for (const Item &i : MenuPrincipal::itens()) {
        // Enables the top menus and the items directly below them that are not separators and have
        // tag 0; subitems keep their state. The result of acao() needs no null test, since
        // constroi() stored an action for every catalogue item.
        if (i.principal() || (i.submenu < 0 && !i.separador() && i.tag == 0))
            acao(i.horizontal, i.vertical, i.submenu)->setEnabled(true);
    }
    Prompter::current().information(resposta);
}

// Toggles the shortcut bar and stores the new state in the user's BARRAPROG: a visible bar is
// hidden and "N" is written, a hidden one is shown and "S" is written. Without an open user
// dataset only the bar and the check mark change. edit() comes first, so if it throws the bar is
// not touched.
void MenuPrincipalWindow::barraAtalho(const Item &item)
{
    TDados *d = dados();
    Dataset *usuario = d && d->Vendedor().active() ? &d->Vendedor() : nullptr;
    if (usuario)
        usuario->edit();
    const bool visivel = m_principal.barraAtalhoVisivel ? m_principal.barraAtalhoVisivel() : true;
    if (usuario)
        usuario->fieldByName("BARRAPROG")
            .setAsString(visivel ? QStringLiteral("N") : QStringLiteral("S"));
    if (m_principal.setBarraAtalhoVisivel)
        m_principal.setBarraAtalhoVisivel(!visivel);
    // The check mark is set from the bar's new state rather than left to the click's own toggle,
    // so the two cannot drift apart.
    if (QAction *a = acao(item.horizontal, item.vertical, item.submenu))
        a->setChecked(!visivel);
    if (usuario)
        usuario->post();
}

// The manual lives beside the help pages, on the maker's help server, and opens in the on-line
// help window (AbreEndereco, which src/app points there).
void MenuPrincipalWindow::ajuda()
{
    if (!ContextoSistema::existe())
        return;
    const QUrl ajuda(EnderecoAjuda());
    QUrl manual;
    // Only the scheme, host and port come from the help address; its path and query are left
    // behind. When it names no port, port() is -1 and setPort(-1) leaves the manual's address
    // without one too.
    if (ajuda.isValid() && !ajuda.host().isEmpty()) {
        manual.setScheme(ajuda.scheme());
        manual.setHost(ajuda.host());
        manual.setPort(ajuda.port());
        manual.setPath(QStringLiteral("/manual/manual_estoque.asp"));
    }
    // A desktop without a browser, or no help address, must not look like a dead menu item.
    if (manual.isEmpty() || !AbreEndereco || !AbreEndereco(manual))
        AvisaAjudaIndisponivel();
}

void MenuPrincipalWindow::avaliacaoProdutos(const Item &item)
{
    escondePanel();
    titulo(item);
    registra(item);
    bool criada = false;
    const Referencia ref = obtem(item.tela, item, &criada);
    // Prepared once, then shown at normal size instead of maximized as regraA() would.
    if (criada)
        prepara(ref, item.tela, item);
    if (ref.filha) {
        mostraTelaFilhaNormal(ref.filha);
    } else {
        ref.tela->showNormal();
    }
}

// Stocks that trace lots by hand list them through the generic report filter; the others
// through the exit-audit filter.
QString MenuPrincipalWindow::classeLoteValidade() const
{
    TDados *d = dados();
    if (!d)
        return QStringLiteral("TFiltroAuditaSaida");
    Dataset &estoque = d->Estoque();
    // Reopened to read the stock's row afresh, so a change to RASTROMANUAL counts at the next
    // click. The reopening leaves the shared dataset on the located row. A stock that is not found
    // falls to the exit-audit filter.
    estoque.close();
    estoque.open();
    if (estoque.locate(QStringLiteral("ESTOQUE"), d->w_NumFarmacia)
        && estoque.fieldByName("RASTROMANUAL").asString() == u"S")
        return QStringLiteral("TFiltroData");
    return QStringLiteral("TFiltroAuditaSaida");
}

/*
 * Builds the rights screen and connects it to a TControleAcesso, which holds the datasets, the
 * chosen user and the current pages. Handlers pass each action to that object through protege;
 * atualizaUsuario and atualizaPaginas then copy its state back into the widgets, with signals
 * blocked so that the copy does not count as a new choice. The menu tree is drawn from the
 * object's Arvore, and colocarAcesso turns the selected node back into a path of indexes in it.
 * Showing the window activates the logic and closing it calls FormClose.
 */
#include "shell/TControleAcessoWindow.h"

#include "base/ControleDeErro.h"
#include "core/Auditoria.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "shell/ListaUsuariosWindow.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/TListaAcesso.h"
#include "shell/TListaAcesso2.h"
#include "shell/TListaPerfil.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"
#include "ui/TCheckDBGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The text doubles as tooltip when no hint is given. The object name lets a button be found from
// outside through findChild.
QPushButton *botao(QWidget *dono, const QString &nome, const QString &texto, const QString &dica = {})
{
    auto *b = new QPushButton(texto, dono);
    b->setObjectName(nome);
    b->setToolTip(dica.isEmpty() ? texto : dica);
    return b;
}

// Shows the columns and turns those holding a right into check boxes. The contains test is needed
// because the grids differ: the profile grid has no IMPRIMIR column. Appending is switched off, so
// a new right comes from the buttons and not from an extra line in the grid.
void direitos(TCheckDBGrid *grade, const QStringList &colunas)
{
    grade->setColumns(colunas);
    for (const char *c : {"INCLUIR", "ALTERAR", "EXCLUIR", "IMPRIMIR"})
        if (colunas.contains(QString::fromLatin1(c)))
            grade->Columns(QString::fromLatin1(c)).setCheck(true);
    grade->setAllowAppend(false);
}

} // namespace

// Creates the logic first, since the grids take the addresses of its datasets while they are
// built. The logic is a child of the window and is deleted with it. Signals are connected only
// after all tabs exist, so the page changes that addTab causes do not reach the handlers.
TControleAcessoWindow::TControleAcessoWindow(QWidget *parent)
    : QWidget(parent), m_logica(new TControleAcesso(this))
{
    setObjectName(QStringLiteral("TControleAcesso"));
    setWindowTitle(QStringLiteral("Controle de Acesso dos Usuários"));

    // ---- left: the user or the profile with the rights
    m_esquerda = new QTabWidget(this);
    m_esquerda->setObjectName(QStringLiteral("PageControl1"));
    auto *usuarios = new QWidget;
    m_nomes = new QComboBox(usuarios);
    m_nomes->setObjectName(QStringLiteral("w_Nome"));
    m_codigo = new QLineEdit(usuarios);
    m_codigo->setObjectName(QStringLiteral("w_Codigo"));
    m_codigo->setToolTip(QStringLiteral("F1 - Consulta de usuários"));
    // Needed for F1, which eventFilter turns into the user lookup.
    m_codigo->installEventFilter(this);
    m_depto = new QLabel(usuarios);
    m_codigoLabel = new QLabel(usuarios);
    m_email = new QLabel(usuarios);
    m_acessos = new TCheckDBGrid(usuarios);
    m_acessos->setObjectName(QStringLiteral("DBGrid1"));
    m_acessos->setDataset(&m_logica->Acesso_Operador);
    direitos(m_acessos, {QStringLiteral("PROGRAMA"), QStringLiteral("INCLUIR"), QStringLiteral("ALTERAR"),
                         QStringLiteral("EXCLUIR"), QStringLiteral("IMPRIMIR")});
    m_buscaAcessos = new QLineEdit(usuarios);
    m_buscaAcessos->setObjectName(QStringLiteral("w_BuscaAcesso"));
    auto *formUsuario = new QFormLayout;
    formUsuario->addRow(QStringLiteral("Usuário"), m_nomes);
    formUsuario->addRow(QStringLiteral("Código"), m_codigo);
    formUsuario->addRow(QStringLiteral("Departamento"), m_depto);
    formUsuario->addRow(QStringLiteral("Cód."), m_codigoLabel);
    formUsuario->addRow(QStringLiteral("E-mail"), m_email);
    auto *layUsuarios = new QVBoxLayout(usuarios);
    layUsuarios->addLayout(formUsuario);
    layUsuarios->addWidget(m_acessos, 1);
    auto *linhaBusca = new QHBoxLayout;
    linhaBusca->addWidget(new QLabel(QStringLiteral("Buscar"), usuarios));
    linhaBusca->addWidget(m_buscaAcessos);
    layUsuarios->addLayout(linhaBusca);
    m_esquerda->addTab(usuarios, QStringLiteral("Usuários"));

    auto *perfil = new QWidget;
    m_perfis = new DBGrid(perfil);
    m_perfis->setObjectName(QStringLiteral("DBGrid4"));
    // The same dataset feeds the read-only list on the right page, so both grids share one current
    // profile: moving in either changes the profile that the logic works with.
    m_perfis->setDataset(&m_logica->Perfil);
    m_perfis->setColumns({QStringLiteral("NOME")});
    m_perfis->setToolTip(QStringLiteral("Insert: novo perfil; Ctrl+Delete: excluir o perfil"));
    m_perfis->installEventFilter(this);
    m_perfil2 = new TCheckDBGrid(perfil);
    m_perfil2->setObjectName(QStringLiteral("DBGrid5"));
    m_perfil2->setDataset(&m_logica->Perfil2);
    // The lines shown are the rights belonging to a profile; a double click, connected below, puts
    // the current one into edit mode.
    direitos(m_perfil2, {QStringLiteral("PROGRAMA"), QStringLiteral("INCLUIR"), QStringLiteral("ALTERAR"),
                         QStringLiteral("EXCLUIR")});
    auto *layPerfil = new QVBoxLayout(perfil);
    layPerfil->addWidget(m_perfis, 1);
    layPerfil->addWidget(m_perfil2, 2);
    m_esquerda->addTab(perfil, QStringLiteral("Perfil"));

    // ---- middle: the tool buttons
    auto *ferramentas = new QWidget(this);
    auto *layFerr = new QVBoxLayout(ferramentas);
    auto *colocar =
        botao(ferramentas, QStringLiteral("BitBtn1"), QStringLiteral("<< Colocar"), QStringLiteral("Colocar Acesso"));
    auto *retirar =
        botao(ferramentas, QStringLiteral("BitBtn2"), QStringLiteral("Retirar >>"), QStringLiteral("Retirar Acesso"));
    auto *apagar = botao(ferramentas, QStringLiteral("BitBtn3"), QStringLiteral("Apagar todos"),
                         QStringLiteral("Apagar todos os acessos do usuário"));
    auto *copiar = botao(ferramentas, QStringLiteral("BitBtn4"), QStringLiteral("Copiar..."),
                         QStringLiteral("Copiar os Controles de Acesso para o usuário..."));
    auto *semExclusao = botao(ferramentas, QStringLiteral("BitBtn5"), QStringLiteral("Sem exclusão"),
                              QStringLiteral("Retirar os acessos de exclusão do usuario"));
    auto *email = botao(ferramentas, QStringLiteral("BitBtn6"), QStringLiteral("E-mail"),
                        QStringLiteral("Enviar mail com a Relação de Acessos ao Usuário"));
    auto *auditoria1 = botao(ferramentas, QStringLiteral("BitBtn7"), QStringLiteral("Auditória <"),
                             QStringLiteral("Auditória do Acesso (Lado Esquerdo da tela)"));
    auto *auditoria2 = botao(ferramentas, QStringLiteral("BitBtn8"), QStringLiteral("Auditória >"),
                             QStringLiteral("Auditória Rotinas (Lado Direito)"));
    for (QWidget *w :
         {static_cast<QWidget *>(colocar), static_cast<QWidget *>(retirar), static_cast<QWidget *>(apagar),
          static_cast<QWidget *>(copiar), static_cast<QWidget *>(semExclusao), static_cast<QWidget *>(email),
          static_cast<QWidget *>(auditoria1), static_cast<QWidget *>(auditoria2)})
        layFerr->addWidget(w);
    layFerr->addStretch();
    auto *ajuda = botao(ferramentas, QStringLiteral("BitBtnAjuda"), QStringLiteral("Ajuda"), QStringLiteral("Ajuda"));
    layFerr->addWidget(ajuda);

    // ---- right: programs, tree, profiles
    m_direita = new QTabWidget(this);
    m_direita->setObjectName(QStringLiteral("PageControl2"));
    auto *rotinas = new QWidget;
    m_programas = new DBGrid(rotinas);
    m_programas->setObjectName(QStringLiteral("DBGrid2"));
    m_programas->setDataset(&m_logica->Programa);
    m_programas->setColumns({QStringLiteral("PROGRAMA"), QStringLiteral("MENUHORIZONTAL"),
                             QStringLiteral("MENUVERTICAL"), QStringLiteral("SUBMENU"), QStringLiteral("RELATORIO"),
                             QStringLiteral("ESTATISTICA")});
    // Several programs can be marked at once; colocarAcesso collects every selected row and grants
    // them in one go.
    m_programas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_userRotina = new TCheckDBGrid(rotinas);
    m_userRotina->setObjectName(QStringLiteral("DBGrid3"));
    m_userRotina->setDataset(&m_logica->UserRotina);
    direitos(m_userRotina, {QStringLiteral("A_NOME"), QStringLiteral("INCLUIR"), QStringLiteral("ALTERAR"),
                            QStringLiteral("EXCLUIR"), QStringLiteral("IMPRIMIR")});
    m_buscaProgramas = new QLineEdit(rotinas);
    m_buscaProgramas->setObjectName(QStringLiteral("w_BuscaRotina"));
    auto *layRotinas = new QVBoxLayout(rotinas);
    layRotinas->addWidget(m_programas, 3);
    layRotinas->addWidget(new QLabel(QStringLiteral("Relação de Usuário com Acessos a rotina acima"), rotinas));
    layRotinas->addWidget(m_userRotina, 2);
    auto *buscaRotina = new QHBoxLayout;
    buscaRotina->addWidget(new QLabel(QStringLiteral("Buscar"), rotinas));
    buscaRotina->addWidget(m_buscaProgramas);
    layRotinas->addLayout(buscaRotina);
    m_direita->addTab(rotinas, QStringLiteral("Rotinas"));

    auto *paginaArvore = new QWidget;
    m_arvore = new QTreeWidget(paginaArvore);
    m_arvore->setObjectName(QStringLiteral("TreeView1"));
    m_arvore->setHeaderLabel(QStringLiteral("Menu de Opções do Sistema"));
    (new QVBoxLayout(paginaArvore))->addWidget(m_arvore);
    m_direita->addTab(paginaArvore, QStringLiteral("Árvore"));

    auto *paginaPerfil = new QWidget;
    m_perfisDireita = new DBGrid(paginaPerfil);
    m_perfisDireita->setObjectName(QStringLiteral("DBGrid6"));
    m_perfisDireita->setDataset(&m_logica->Perfil);
    m_perfisDireita->setColumns({QStringLiteral("NOME")});
    m_perfisDireita->setReadOnly(true);
    auto *layPerfilDireita = new QVBoxLayout(paginaPerfil);
    layPerfilDireita->addWidget(new QLabel(QStringLiteral("Perfil de Usuários"), paginaPerfil));
    layPerfilDireita->addWidget(m_perfisDireita);
    // The order of the addTab calls fixes the page numbers 0 Rotinas, 1 Árvore and 2 Perfil, which
    // the currentChanged handler and atualizaPaginas both use. A page added or moved must be
    // changed in all three places.
    m_direita->addTab(paginaPerfil, QStringLiteral("Perfil"));

    for (QAbstractItemView *g :
         {static_cast<QAbstractItemView *>(m_acessos), static_cast<QAbstractItemView *>(m_programas),
          static_cast<QAbstractItemView *>(m_userRotina), static_cast<QAbstractItemView *>(m_perfisDireita)})
        PintaGradeZebrada(*g);
    // The two profile grids get their own stripe colour, which sets them apart from the grids that
    // show users' rights.
    for (QAbstractItemView *g :
         {static_cast<QAbstractItemView *>(m_perfis), static_cast<QAbstractItemView *>(m_perfil2)})
        PintaGradeZebrada(*g, QColor(254, 218, 207), palette().highlight().color());

    // ---- below the left side: printouts and bulk rights
    auto *baixo = new QWidget(this);
    auto *layBaixo = new QGridLayout(baixo);
    auto *relatorio = botao(baixo, QStringLiteral("BitBtn9"), QStringLiteral("Relatório"),
                            QStringLiteral("Relatório de Acesso do Usuário"));
    m_botaoRelatorio = relatorio;
    m_impressora1 = new QCheckBox(QStringLiteral("Direto p/ Impressora"), baixo);
    m_impressora1->setObjectName(QStringLiteral("CheckBox1"));
    m_todos = new QCheckBox(QStringLiteral("Todos os Usuários."), baixo);
    m_todos->setObjectName(QStringLiteral("CheckBox3"));
    auto *porTela = botao(baixo, QStringLiteral("BitBtn10"), QStringLiteral("Relatório por Tela"),
                          QStringLiteral("Relatório de Acesso do Usuário por Tela"));
    m_impressora2 = new QCheckBox(QStringLiteral("Direto p/ Impressora"), baixo);
    m_impressora2->setObjectName(QStringLiteral("CheckBox2"));
    auto *concede =
        botao(baixo, QStringLiteral("BitBtn11"), QStringLiteral("Conceder Acesso Total(Incluir/Alterar/Excluir)"));
    auto *retira =
        botao(baixo, QStringLiteral("BitBtn12"), QStringLiteral("Retirar Acesso Total(Incluir/Alterar/Excluir)"));
    layBaixo->addWidget(relatorio, 0, 0);
    layBaixo->addWidget(m_impressora1, 0, 1);
    layBaixo->addWidget(m_todos, 0, 2);
    layBaixo->addWidget(porTela, 1, 0);
    layBaixo->addWidget(m_impressora2, 1, 1);
    layBaixo->addWidget(concede, 2, 0, 1, 2);
    layBaixo->addWidget(retira, 3, 0, 1, 2);

    auto *colunaEsquerda = new QVBoxLayout;
    colunaEsquerda->addWidget(m_esquerda, 1);
    colunaEsquerda->addWidget(baixo);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(colunaEsquerda, 5);
    layout->addWidget(ferramentas);
    layout->addWidget(m_direita, 5);

    // Delays the program search until typing pauses; m_ticks counts its intervals of 75 ms.
    m_timer = new QTimer(this);
    m_timer->setInterval(75);

    // ---- handlers
    const auto faz = [this](std::function<void()> f) {
        // Wraps an action for the handlers that may change the chosen user or his data: it runs
        // under protege, then the name, code, department and e-mail are read again from the logic.
        // The action is captured by value because the connection outlives the constructor.
        return [this, f] {
            protege(f);
            atualizaUsuario();
        };
    };
    // activated fires only when the user picks an entry, not when atualizaUsuario sets the index.
    // The code travels as item data, so two users with the same name are still told apart.
    connect(m_nomes, &QComboBox::activated, this,
            faz([this] { m_logica->EscolheUsuario(m_nomes->currentData().toInt()); }));
    // editingFinished comes on Enter and on leaving the box. The refresh afterwards replaces what
    // was typed with the code of the user really chosen, or empties the box when there is none.
    connect(m_codigo, &QLineEdit::editingFinished, this, faz([this] { m_logica->SaiCodigo(m_codigo->text()); }));
    // Searches at every change, with no delay. textChanged also fires when the program sets the
    // text, which is why colocarAcesso blocks signals before clearing the box.
    connect(m_buscaAcessos, &QLineEdit::textChanged, this,
            [this](const QString &t) { protege([this, t] { m_logica->BuscaAcessos(t); }); });
    // The header reports the logical column, so the field is the right one even if columns have
    // been dragged. A grid without a model, or a column without a field, is ignored.
    connect(m_acessos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        protege([this, coluna] {
            if (const Field *f = m_acessos->datasetModel() ? m_acessos->datasetModel()->fieldAt(coluna) : nullptr)
                m_logica->OrdenaAcessos(f->fieldName());
        });
    });
    // textEdited reacts to typing only, so neither the setText below nor the clear in closeEvent
    // starts another search.
    connect(m_buscaProgramas, &QLineEdit::textEdited, this, [this](const QString &t) {
        const QString maiusculas = t.toUpper();
        // The text is replaced only when it differs, because setText moves the cursor to the end:
        // typing "K" in the middle of a word keeps the cursor there, while "k" sends it to the
        // end.
        if (maiusculas != t)
            m_buscaProgramas->setText(maiusculas);
        // Each keystroke restarts both the count and the timer, so the delay runs from the last
        // key.
        m_ticks = 0;
        // An emptied box brings back the full list at once and stops a search that is still
        // waiting.
        if (maiusculas.isEmpty()) {
            m_timer->stop();
            protege([this] { m_logica->BuscaProgramas(QString()); });
        } else {
            m_timer->start();
        }
    });
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Ten ticks pass without effect and the eleventh searches, about 11 x 75 = 825 ms after
        // the last key. The timer is stopped first so that one pause gives one search.
        if (++m_ticks <= 10)
            return;
        m_timer->stop();
        protege([this] { m_logica->BuscaProgramas(m_buscaProgramas->text()); });
    });
    connect(m_perfil2, &QAbstractItemView::doubleClicked, this,
            [this] { protege([this] { m_logica->Perfil2.edit(); }); });
    // Choosing the left profile page can also move the right page, so both sides are brought in
    // line with the logic afterwards.
    connect(m_esquerda, &QTabWidget::currentChanged, this, [this](int i) {
        m_logica->setPaginaEsquerda(i == 1 ? TControleAcesso::Esquerda::Perfil : TControleAcesso::Esquerda::Usuarios);
        atualizaPaginas();
    });
    // The logic decides whether the page may be shown. atualizaPaginas runs after protege and sets
    // the tab to the page the logic holds, so a refused choice jumps back.
    connect(m_direita, &QTabWidget::currentChanged, this, [this](int i) {
        protege([this, i] {
            m_logica->setPaginaDireita(i == 0   ? TControleAcesso::Direita::Rotinas
                                       : i == 1 ? TControleAcesso::Direita::Arvore
                                                : TControleAcesso::Direita::Perfil);
        });
        atualizaPaginas();
    });
    connect(colocar, &QPushButton::clicked, this, faz([this] { colocarAcesso(); }));
    connect(retirar, &QPushButton::clicked, this, faz([this] { m_logica->RetirarAcesso(); }));
    connect(apagar, &QPushButton::clicked, this, faz([this] { m_logica->ApagarTodosAcessos(); }));
    connect(copiar, &QPushButton::clicked, this, faz([this] { m_logica->CopiarAcessos(); }));
    connect(semExclusao, &QPushButton::clicked, this, faz([this] { m_logica->RetirarExclusao(); }));
    connect(concede, &QPushButton::clicked, this, faz([this] { m_logica->AcessoTotal(QStringLiteral("S")); }));
    connect(retira, &QPushButton::clicked, this, faz([this] { m_logica->AcessoTotal(QStringLiteral("N")); }));
    connect(email, &QPushButton::clicked, this, faz([this] { m_logica->EnviarEmail(); }));
    // Shows who wrote the current row and when, from its USER and DATA fields. A closed or empty
    // dataset has no current row to read, so nothing opens.
    const auto audita = [](Dataset &ds) {
        if (!ds.active() || ds.isEmpty())
            return;
        MostraAuditoria(ds.fieldByName("USER1").asString(),
                        ds.fieldByName("USER2").asString(),
                        ds.fieldByName("DATA1").asString(),
                        ds.fieldByName("DATA2").asString(), {}, {}, {}, {});
    };
    connect(auditoria1, &QPushButton::clicked, this,
            [this, audita] { protege([&] { audita(m_logica->Acesso_Operador); }); });
    // Takes the user's right in the lower grid, not the program above it: the stamps belong to the
    // row that gives that user access.
    connect(auditoria2, &QPushButton::clicked, this,
            [this, audita] { protege([&] { audita(m_logica->UserRotina); }); });
    connect(ajuda, &QPushButton::clicked, this, [] { protege([] { AjudaOnline(QStringLiteral("195")); }); });
    connect(relatorio, &QPushButton::clicked, this, [this] { protege([this] { relatorioUsuario(); }); });
    connect(porTela, &QPushButton::clicked, this, [this] { protege([this] { relatorioPorTela(); }); });

    // Under a main window the menu is looked up among its descendants; when none is found, setMenu
    // gets null and the tree is built empty. With any other parent the tree stays unbuilt until
    // setMenu is called.
    if (auto *principal = qobject_cast<QMainWindow *>(parent))
        setMenu(principal->findChild<MenuPrincipalWindow *>());
    // Needed at the start too: the tab widget opens on page 0, while the logic begins on the tree,
    // page 1.
    atualizaPaginas();
}

// Defined in the source file, where the listing classes are complete types, as unique_ptr needs to
// destroy them. The listings go before the QWidget base deletes its children, so the logic whose
// transaction they were given is still there.
TControleAcessoWindow::~TControleAcessoWindow() = default;

// Accepts null, which leaves an empty tree. The caption is changed in the real menu and before
// montaArvore runs, so menu and tree show the same text. Menus without an action at that position
// are left as they are.
void TControleAcessoWindow::setMenu(MenuPrincipalWindow *menu)
{
    m_menu = menu;
    if (m_menu) {
        if (QAction *prescricao = m_menu->acao(1, 8))
            prescricao->setText(QStringLiteral("Pedido da &Farmácia"));
    }
    montaArvore();
}

// Copies the menu into ItemMenu records, lets the logic turn them into Arvore and draws that
// result. The widget must keep exactly the order and nesting of Arvore, because colocarAcesso
// identifies a node only by its position; sorting the widget or leaving out a node would make it
// grant a different program.
void TControleAcessoWindow::montaArvore()
{
    std::vector<TControleAcesso::ItemMenu> menus;
    if (m_menu && m_menu->MenuPrincipal()) {
        // The menu as built, whether its items are visible or not.
        const auto le = [this](const QAction *a, auto &&self) -> TControleAcesso::ItemMenu {
            // A separator is handed over as "-". Fields not listed keep their defaults: an empty
            // program name and -1 for the positions. The lambda receives itself as a parameter
            // because it must call itself for submenus.
            TControleAcesso::ItemMenu item{a->isSeparator() ? QStringLiteral("-") : a->text(), 0, {}};
            if (a->property("Tag").isValid())
                item.tag = a->property("Tag").toInt();
            // The node shows the caption the item has now and grants the program it opens.
            if (const MenuPrincipal::Item *linha = m_menu->item(a); linha && !linha->principal()) {
                // Taken from the menu's own row, not from the caption, so renaming an item leaves
                // existing rights valid. Items that are principal, or that have no row, keep an
                // empty name, and their nodes then fall back on the text.
                item.programa = MenuPrincipalWindow::nomePrograma(*linha);
                item.horizontal = linha->horizontal;
                item.vertical = linha->vertical;
                item.submenu = linha->submenu;
                item.tipo = MenuPrincipalWindow::tipoPrograma(*linha);
            }
            if (const QMenu *sub = a->menu())
                for (const QAction *filho : sub->actions())
                    item.itens.push_back(self(filho, self));
            return item;
        };
        for (const QAction *a : m_menu->MenuPrincipal()->actions())
            menus.push_back(le(a, le));
        // Gives the top entries the tag of their menu row, found by caption, in place of the one
        // read from the action's property. An entry whose action has no row keeps its earlier tag;
        // with equal captions the last matching row wins.
        for (auto &top : menus)
            for (const QAction *a : m_menu->MenuPrincipal()->actions())
                if (a->text() == top.caption)
                    if (const MenuPrincipal::Item *i = m_menu->item(a))
                        top.tag = i->tag;
    }
    m_logica->MontaArvore(menus);
    m_arvore->clear();
    const auto adiciona = [](QTreeWidgetItem *pai, const TControleAcesso::No &no, auto &&self) -> void {
        auto *item = new QTreeWidgetItem(pai, QStringList{no.texto});
        for (const auto &f : no.filhos)
            self(item, f, self);
    };
    // The roots hang on the tree widget itself and the rest on a parent item, hence the separate
    // loop. Clearing beforehand makes a second setMenu replace the nodes instead of adding to
    // them.
    for (const auto &raiz : m_logica->Arvore) {
        auto *item = new QTreeWidgetItem(m_arvore, QStringList{raiz.texto});
        for (const auto &f : raiz.filhos)
            adiciona(item, f, adiciona);
    }
}

// Hands the logic both selections, the marked programs and the current tree node, whichever page
// is open; the logic picks the one it needs. The search box is emptied with its signals blocked,
// otherwise its textChanged handler would start BuscaAcessos in the middle of the grant.
void TControleAcessoWindow::colocarAcesso()
{
    m_buscaAcessos->blockSignals(true);
    m_buscaAcessos->clear();
    m_buscaAcessos->blockSignals(false);
    QStringList nomes;
    // Reads the names by row number, so the current program does not move while they are
    // collected. With nothing marked the list is empty, which also replaces the selection left
    // from an earlier click.
    if (m_programas->selectionModel())
        for (const QModelIndex &i : m_programas->selectionModel()->selectedRows())
            nomes << m_logica->Programa.valueAt(i.row(), m_logica->Programa.fieldByName("PROGRAMA"))
                         .toString();
    m_logica->ProgramasSelecionados = nomes;
    std::vector<int> caminho;
    // Climbs from the current node to its root, putting each index in front. For the third child
    // of the second root it finds 2, then 1, and the path becomes {1, 2}. No current node gives an
    // empty path.
    for (QTreeWidgetItem *i = m_arvore->currentItem(); i; i = i->parent()) {
        QTreeWidgetItem *pai = i->parent();
        caminho.insert(caminho.begin(), pai ? pai->indexOfChild(i) : m_arvore->indexOfTopLevelItem(i));
    }
    m_logica->NoSelecionado = caminho;
    m_logica->ColocarAcesso();
}

// Prints the profile list or the users' rights, depending on the left page. Each listing is
// created on first use and kept, so the user and the "all users" choice must be set again before
// every run. With nobody chosen the code passed is -1.
void TControleAcessoWindow::relatorioUsuario()
{
    Transaction &tr = m_logica->transacao();
    if (m_logica->paginaEsquerda() == TControleAcesso::Esquerda::Perfil) {
        if (!m_listaPerfil)
            m_listaPerfil = std::make_unique<TListaPerfil>(tr);
        MostraListaUsuarios(*m_listaPerfil, m_impressora1->isChecked(), this);
        return;
    }
    if (!m_listaAcesso)
        m_listaAcesso = std::make_unique<TListaAcesso>(tr);
    m_listaAcesso->setUsuario(m_todos->isChecked(), m_logica->usuarioEscolhido());
    MostraListaUsuarios(*m_listaAcesso, m_impressora1->isChecked(), this);
}

// Lists the users of the current program, the row under the cursor and not the marked ones. A
// closed or empty program list ends it without a message. The listing object is reused, so
// setPrograma has to come before it is shown.
void TControleAcessoWindow::relatorioPorTela()
{
    Dataset &programa = m_logica->Programa;
    if (!programa.active() || programa.isEmpty())
        return;
    if (!m_listaAcesso2)
        m_listaAcesso2 = std::make_unique<TListaAcesso2>(m_logica->transacao());
    m_listaAcesso2->setPrograma(programa.fieldByName("PROGRAMA").asString());
    MostraListaUsuarios(*m_listaAcesso2, m_impressora2->isChecked(), this);
}

// Copies the chosen user from the logic into the widgets. The e-mail comes from the current row of
// Usuarios, so that dataset must still stand on the chosen user when this runs.
void TControleAcessoWindow::atualizaUsuario()
{
    Dataset &u = m_logica->Usuarios;
    const QSignalBlocker b(m_nomes);
    // The names are loaded again only when their number differs from the dataset's, which covers
    // the first opening. valueAt reads by row and leaves the cursor on the chosen user.
    if (u.active() && m_nomes->count() != u.recordCount()) {
        m_nomes->clear();
        const Field &codigo = u.fieldByName("CODIGO"), &nome = u.fieldByName("A_NOME");
        for (int i = 0; i < u.recordCount(); ++i)
            m_nomes->addItem(u.valueAt(i, nome).toString(), u.valueAt(i, codigo));
    }
    const int codigo = m_logica->usuarioEscolhido();
    // Both a negative code and one missing from the list give index -1, which shows no name. Zero
    // counts as a real code.
    m_nomes->setCurrentIndex(codigo < 0 ? -1 : m_nomes->findData(codigo));
    const bool tem = codigo >= 0;
    m_codigo->setText(tem ? QString::number(codigo) : QString());
    m_codigoLabel->setText(tem ? QString::number(codigo) : QString());
    m_depto->setText(m_logica->NomeDepartamento());
    m_email->setText(tem ? u.fieldByName("EMAIL").asString() : QString());
}

// Makes tabs follow the pages held by the logic, never the other way round. It is called after
// every page change, so it must cause no further change itself: the blockers keep setCurrentIndex
// from calling the handlers again.
void TControleAcessoWindow::atualizaPaginas()
{
    const bool perfil = m_logica->paginaEsquerda() == TControleAcesso::Esquerda::Perfil;
    m_botaoRelatorio->setToolTip(perfil ? QStringLiteral("Listagem de Perfis")
                                        : QStringLiteral("Relatório de Acesso do Usuário"));
    m_direita->setTabVisible(2, m_logica->perfilDireitoDisponivel());
    m_direita->setTabEnabled(2, m_logica->perfilDireitoDisponivel());
    // Read after the tab has been hidden, because hiding the current tab makes the widget move to
    // another one, and that runs the page handler.
    const int direita = m_logica->paginaDireita() == TControleAcesso::Direita::Rotinas  ? 0
                        : m_logica->paginaDireita() == TControleAcesso::Direita::Arvore ? 1
                                                                                        : 2;
    if (m_direita->currentIndex() != direita) {
        const QSignalBlocker b(m_direita);
        m_direita->setCurrentIndex(direita);
    }
    const int esquerda = perfil ? 1 : 0;
    if (m_esquerda->currentIndex() != esquerda) {
        const QSignalBlocker b(m_esquerda);
        m_esquerda->setCurrentIndex(esquerda);
    }
}

// Activates the logic each time the window is shown, so a window closed and opened again gets
// fresh data. The base class handles the event first; the widgets are filled last, since they read
// what FormActivate has loaded.
bool TControleAcessoWindow::event(QEvent *e)
{
    const bool r = QWidget::event(e);
    if (e->type() == QEvent::Show) {
        protege([this] { m_logica->FormActivate(); });
        atualizaUsuario();
        atualizaPaginas();
    }
    return r;
}

// Lets the logic finish before the window goes. The program search is emptied so that the next
// opening does not show a text that no longer filters anything.
void TControleAcessoWindow::closeEvent(QCloseEvent *event)
{
    protege([this] { m_logica->FormClose(); });
    m_buscaProgramas->clear();
    QWidget::closeEvent(event);
}

// Handles F1 in the code box and the two profile keys in the left grid. A handled key returns true
// and goes no further, so the widget does not act on it as well; everything else takes the normal
// way.
bool TControleAcessoWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_codigo && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        protege([this] {
            const LookupRequest pedido{QStringLiteral("Usuário"), {}, {}, {}, QStringLiteral("CODIGO")};
            // A lookup that returns no key leaves the chosen user alone. Otherwise the returned
            // CODIGO selects him, and the refresh below rewrites the box from the logic, emptying
            // it if that code is unknown.
            if (auto chave = LookupProvider::current().choose(this, pedido)) {
                m_codigo->setText(chave->toString());
                m_logica->EscolheUsuario(chave->toInt());
            }
        });
        atualizaUsuario();
        return true;
    }
    if (watched == m_perfis && event->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(event);
        // The modifiers must match exactly: Shift+Insert does nothing here, nor does Insert on the
        // numeric keypad, which Qt reports with a modifier of its own.
        if (tecla->key() == Qt::Key_Insert && tecla->modifiers() == Qt::NoModifier) {
            protege([this] { m_logica->IncluirPerfil(); });
            return true;
        }
        // Delete needs Ctrl and no other modifier, so Delete alone stays with the grid and cannot
        // remove a profile from here.
        if (tecla->key() == Qt::Key_Delete && tecla->modifiers() == Qt::ControlModifier) {
            protege([this] { m_logica->ExcluirPerfil(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

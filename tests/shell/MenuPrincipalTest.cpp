// The main menu: its table, the menu bar built from it and the dispatch of every item,
// offscreen, in a small main window (MDI area, title label, toolbar strip).

#include "core/TDadosAmbiente.h"

#include "core/VerificaAcesso.h"
#include "ui/MenuPrincipal.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/TelaIndisponivelWindow.h"
#include "requests/TCad_PV.h"
#include "requests/TCad_PVWindow.h"
#include "requests/TelasPedido.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QUrl>

#include <map>
#include <set>

namespace {

using Content = TestDatabases::Content;
using Item = MenuPrincipal::Item;
using Regra = MenuPrincipal::Regra;
using Especial = MenuPrincipal::Especial;

// The parts of the main window the menu works on.
struct Principal {
    // `ctx`: the session the menu reads its data module and settings from; none without data.
    explicit Principal(ContextoSistema *ctx = nullptr)
    {
        area = new QMdiArea(&janela);
        janela.setCentralWidget(area);
        labelTopo = new QLabel(&janela);
        panelAtalho = new QWidget(&janela);
        // The menu reaches the rest of the main window through these callbacks: leave the start
        // panel, set the title, ask whether the toolbar strip is shown, show or hide it, open the
        // About box. isHidden() is asked instead of isVisible(), which would also be false while
        // the window itself is not shown.
        menu = new MenuPrincipalWindow(
            &janela, nullptr,
            {area, [this] { panelPrincipal = false; }, [this](const QString &t) { labelTopo->setText(t); },
             [this] { return !panelAtalho->isHidden(); }, [this](bool v) { panelAtalho->setVisible(v); },
             [this] { ++sobre; }, ctx});
        // Addresses are recorded instead of opened; true reports that a browser took them.
        menu->AbreEndereco = [this](const QUrl &u) {
            enderecos << u.toString();
            return true;
        };
        janela.resize(1000, 700);
        janela.show();
    }

    QMdiSubWindow *filha(const QString &classe) const
    {
        // Goes through the reference the menu keeps, so it finds one window per class, and not the
        // screens the menu keeps no reference to.
        return menu->janelaFilha(menu->referencia(classe));
    }
    QList<QMdiSubWindow *> filhasDa(const QString &classe) const
    {
        // Searches by the classeTela property, so it also finds windows without a kept reference
        // and several of one class, oldest first.
        QList<QMdiSubWindow *> out;
        for (QMdiSubWindow *s : area->subWindowList(QMdiArea::CreationOrder)) {
            if (s->property("classeTela").toString() == classe)
                out << s;
        }
        return out;
    }

    QMainWindow janela;
    QMdiArea *area;
    QLabel *labelTopo;
    QWidget *panelAtalho;
    MenuPrincipalWindow *menu;
    bool panelPrincipal = true;
    int sobre = 0;
    QStringList enderecos;
};

// h, v and s are the item's place: menu, position in it, position in the submenu, with s = -1 for
// an item that is not in a submenu.
struct Registrado {
    QString nome;
    int h, v, s;
    QString tipo;
};

// A menu whose registrations are recorded instead of written.
struct MenuSemBanco : Principal {
    // The recorder replaces the step that would write the program's row, so clicks work without a
    // session: Principal is built with a null ctx.
    MenuSemBanco()
    {
        menu->RegistraPrograma = [this](const QString &p, int h, int v, int s, const QString &t) {
            registros.push_back({p, h, v, s, t});
        };
    }
    ScriptedPrompter prompter;
    std::vector<Registrado> registros;
};

// A screen factory registered for one test.
struct TelaRegistrada {
    // The registry of factories outlives a test, so the destructor takes the class out again.
    // Declare this after the locals its callbacks capture by reference: it is then destroyed, and
    // the class unregistered, before they are.
    TelaRegistrada(const QString &classe, MenuPrincipal::Fabrica f) : m_classe(classe)
    {
        MenuPrincipal::registraTela(classe, std::move(f));
    }
    ~TelaRegistrada() { MenuPrincipal::removeTela(m_classe); }
    QString m_classe;
};

TEST(MenuPrincipalTabela, PositionsAreUniqueAndEveryItemSitsUnderItsMenu)
{
    std::set<std::tuple<int, int, int>> posicoes;
    for (const Item &i : MenuPrincipal::itens()) {
        const std::string c = i.caption.toStdString();
        EXPECT_TRUE(posicoes.insert({i.horizontal, i.vertical, i.submenu}).second) << c;
        // Vertical -1 is the heading of a menu, so each other item needs one in its column.
        if (!i.principal()) {
            EXPECT_NE(MenuPrincipal::item(i.horizontal, -1), nullptr) << c;
        }
        // A subitem such as (2, 7, 16) needs an item at (2, 7) that opens the submenu; the lookup
        // is fatal because its result is dereferenced.
        if (i.submenu >= 0) {
            const Item *cabecalho = MenuPrincipal::item(i.horizontal, i.vertical);
            ASSERT_NE(cabecalho, nullptr) << c;
            EXPECT_TRUE(MenuPrincipal::temSubitens(*cabecalho)) << c;
        }
        if (!i.tela.isEmpty()) {
            EXPECT_NE(i.regra, Regra::Nenhuma) << c;
        }
        if (!i.atalho.isEmpty()) {
            EXPECT_FALSE(QKeySequence(i.atalho, QKeySequence::PortableText).isEmpty()) << c;
        }
    }
    // Positions within each menu run without gaps: separators hold their places.
    for (const Item &i : MenuPrincipal::itens()) {
        // Checking the one before is enough: (2, 20) needs (2, 19), which is checked in its own
        // turn, and so on down to 0.
        if (i.vertical > 0 && i.submenu < 0) {
            EXPECT_NE(MenuPrincipal::item(i.horizontal, i.vertical - 1), nullptr) << i.caption.toStdString();
        }
        if (i.submenu > 0) {
            EXPECT_NE(MenuPrincipal::item(i.horizontal, i.vertical, i.submenu - 1), nullptr) << i.caption.toStdString();
        }
    }
    EXPECT_EQ(MenuPrincipal::item(0, 0)->tela, "TCad_Produtos");
    EXPECT_EQ(MenuPrincipal::item(1, 1)->regra, Regra::D);
    EXPECT_EQ(MenuPrincipal::item(3, 5)->caption, "Controle de Acesso");
    // The table can fix a program name that differs from the caption; here the short caption gives
    // way to the longer name.
    EXPECT_EQ(MenuPrincipal::item(2, 20)->nomePrograma("Mapa de Ocupação"), "Mapa de Ocupação por Dependência");
}

TEST(MenuPrincipalTabela, RegisteredNamesAreDistinctAndFitTheProgramTable)
{
    std::map<QString, std::string> nomes;
    for (const Item &i : MenuPrincipal::itens()) {
        if (!i.registra())
            continue;
        // The name is what identifies a program's row, so two items with one name would share a
        // row; its length is held to TamanhoNomePrograma.
        const QString nome = i.nomePrograma(i.caption);
        EXPECT_LE(nome.size(), TamanhoNomePrograma) << i.caption.toStdString();
        EXPECT_TRUE(i.tipo == u'F' || i.tipo == u'T') << i.caption.toStdString();
        // emplace keeps the earlier entry, so nomes[nome] in the message is the caption that took
        // the name first.
        EXPECT_TRUE(nomes.emplace(nome, i.caption.toStdString()).second)
            << i.caption.toStdString() << " and " << nomes[nome] << " register the same name";
    }
}

TEST(MenuPrincipalJanela, BuildsTheBarWithItemsDisabledEnabledOrHiddenAsTheyStart)
{
    MenuSemBanco m;
    QMenuBar *barra = m.menu->MenuPrincipal();
    ASSERT_EQ(barra, m.janela.menuBar());
    const QList<QAction *> topo = barra->actions();
    ASSERT_EQ(topo.size(), 6);
    EXPECT_EQ(topo.at(0)->text(), "&Cadastros");
    EXPECT_FALSE(topo.at(5)->isVisible()) << "Controles is never shown";

    struct Caso {
        int h, v, s;
        bool habilitado, visivel;
    } casos[] = {
        {0, 0, -1, false, true},  {0, 5, -1, true, true},  {2, 8, 4, false, false},  {3, 17, -1, false, false},
        {3, 0, -1, true, true},   {4, 1, -1, true, true},  {3, 22, -1, false, false}, {1, 13, -1, true, true},
        // Items with a right of their own wait for the user's rights, whatever the table says.
        {0, 11, 0, false, true},  {1, 15, -1, false, true}, {2, 20, -1, false, true},
    };
    for (const Caso &c : casos) {
        QAction *a = m.menu->acao(c.h, c.v, c.s);
        ASSERT_NE(a, nullptr) << c.h << "," << c.v << "," << c.s;
        EXPECT_EQ(a->isEnabled(), c.habilitado) << a->text().toStdString();
        EXPECT_EQ(a->isVisible(), c.visivel) << a->text().toStdString();
    }
    // A separator has an action of its own, so places in the table and actions stay in step.
    EXPECT_TRUE(m.menu->acao(1, 13)->isSeparator());
    EXPECT_EQ(m.menu->acao(0, 0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // The object name is made of the place: menu 1, item 1 gives Opcao11.
    EXPECT_EQ(m.menu->acao(1, 1)->objectName(), "Opcao11");
    EXPECT_EQ(m.menu->acao(0, 5)->menu()->actions().size(), 8);
    EXPECT_EQ(m.menu->acao("&Kits"), m.menu->acao(0, 8));
    EXPECT_EQ(m.menu->acao(9, 0), nullptr);

    m.menu->habilitaTudo();
    EXPECT_TRUE(m.menu->acao(0, 0)->isEnabled());
    EXPECT_TRUE(m.menu->acao(2, 7, 16)->isEnabled());
}

TEST(MenuPrincipalJanela, ARegisterOpensOnceAndComesBackMaximisedAfterClosing)
{
    MenuSemBanco m;
    // The item starts disabled, and QAction::trigger() does nothing on a disabled action.
    m.menu->acao(0, 0)->setEnabled(true);
    m.menu->acao(0, 0)->trigger();
    QWidget *tela = m.menu->referencia("TCad_Produtos");
    ASSERT_NE(tela, nullptr);
    // No factory is registered for the class, so the menu puts a placeholder window in its place.
    EXPECT_NE(qobject_cast<TelaIndisponivelWindow *>(tela), nullptr) << "the screen is not built yet";
    QMdiSubWindow *sub = m.filha("TCad_Produtos");
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_FALSE(m.panelPrincipal);
    EXPECT_EQ(m.labelTopo->text(), "Produtos");

    m.menu->Opcao00Click();
    EXPECT_EQ(m.menu->referencia("TCad_Produtos"), tela);
    EXPECT_EQ(m.area->subWindowList().size(), 1);

    // Closing minimises the register instead of freeing it, so the next run must find the same
    // window, maximise it and activate it.
    sub->close();
    EXPECT_TRUE(sub->isMinimized()) << "closing keeps the window";
    EXPECT_EQ(m.menu->referencia("TCad_Produtos"), tela);
    m.menu->executa(0, 0);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(m.area->activeSubWindow(), sub);
    EXPECT_EQ(m.area->subWindowList().size(), 1);

    // Trigger, Opcao00Click and executa: each run registers the program, even when the window is
    // already there.
    ASSERT_EQ(m.registros.size(), 3u);
    EXPECT_EQ(m.registros.at(0).nome, "Produtos");
    EXPECT_EQ(m.registros.at(0).tipo, "F");
    EXPECT_EQ(std::tie(m.registros.at(0).h, m.registros.at(0).v, m.registros.at(0).s), std::make_tuple(0, 0, -1));
    EXPECT_TRUE(m.prompter.shown.empty());
}

TEST(MenuPrincipalJanela, DefIsFreedWhenClosedAndMadeAgainAtTheNextClick)
{
    MenuSemBanco m;
    m.menu->executa(3, 16);
    // QPointer turns null when the widget is destroyed, so it tells freed from merely closed.
    QPointer<QWidget> primeira = m.menu->referencia("TConsultaDef");
    ASSERT_FALSE(primeira.isNull());
    m.filha("TConsultaDef")->close();
    // Deletion is put off to the event loop, which does not run here, so the pending deletes are
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primeira.isNull());
    // The reference must be emptied too, or the next run would use a deleted window.
    EXPECT_EQ(m.menu->referencia("TConsultaDef"), nullptr);
    m.menu->executa(3, 16);
    ASSERT_NE(m.menu->referencia("TConsultaDef"), nullptr);
    EXPECT_TRUE(m.filha("TConsultaDef")->isMaximized());
    EXPECT_TRUE(m.registros.empty()) << "D.E.F. registers nothing";
}

TEST(MenuPrincipalJanela, TheEntryScreenIsFoundAmongTheChildWindowsByClass)
{
    MenuSemBanco m;
    m.menu->Opcao11Click();
    const QList<QMdiSubWindow *> entradas = m.filhasDa("TCad_Entrada");
    ASSERT_EQ(entradas.size(), 1);
    EXPECT_EQ(m.menu->referencia("TCad_Entrada"), nullptr) << "not kept in a reference";
    QMdiSubWindow *entrada = entradas.first();
    // Strips the title-bar buttons, so that their return after the next run is the menu's doing.
    entrada->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    entrada->close();
    // Another screen takes the front, so the entry window has to be brought back and not just left
    // active.
    m.menu->executa(0, 0);
    m.menu->Opcao11Click();
    // The same pointer alone in the list: the closed window was reused and no second one made.
    EXPECT_EQ(m.filhasDa("TCad_Entrada"), QList<QMdiSubWindow *>{entrada});
    EXPECT_EQ(m.area->activeSubWindow(), entrada);
    EXPECT_TRUE(entrada->isMaximized());
    const Qt::WindowFlags icones =
        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    EXPECT_EQ(entrada->windowFlags() & icones, icones) << "its border icons are restored";
}

// A report dialog shared by several items: the window is shown through the factory's `mostra`,
// which records what the dialog looked like while shown.
TEST(MenuPrincipalJanela, ItemsSharingADialogOpenOneInstanceWithTheirOwnCaptionsAndSettings)
{
    MenuSemBanco m;
    // A copy taken at each showing, as the items share one dialog and later ones change it.
    struct Mostra {
        QString titulo;
        int altura;
        bool todosEstoques;
    };
    std::vector<Mostra> mostras;
    int criadas = 0;
    // The first callback builds the dialog and the last replaces showing it, so nothing waits for
    // a user; the middle one is left empty.
    TelaRegistrada filtro("TFiltroClasse",
                          {[&](QWidget *dono) {
                               ++criadas;
                               auto *d = new QDialog(dono);
                               d->resize(400, 300);
                               (new QCheckBox(d))->setObjectName("cbTodosEstoques");
                               // The box starts hidden, so it can be recorded as shown only if the
                               // item's settings reveal it.
                               d->findChild<QCheckBox *>("cbTodosEstoques")->hide();
                               (new QObject(d))->setObjectName("w_Tipo");
                               return d;
                           },
                           {},
                           [&](QWidget *tela) {
                               mostras.push_back({tela->windowTitle(), tela->height(),
                                                  !tela->findChild<QCheckBox *>("cbTodosEstoques")->isHidden()});
                           }});
    // A known title, to show below that none of the three items writes over it.
    m.labelTopo->setText("antes");
    m.menu->executa(2, 3);
    m.menu->executa(2, 7, 4);
    m.menu->executa(2, 7, 7);
    EXPECT_EQ(criadas, 1);
    ASSERT_EQ(mostras.size(), 3u);
    EXPECT_EQ(mostras.at(0).titulo, "Relatório de Ponto de Pedido");
    // Built 300 high, the dialog is 326 by the time the first item shows it.
    EXPECT_EQ(mostras.at(0).altura, 326);
    EXPECT_TRUE(mostras.at(0).todosEstoques);
    EXPECT_EQ(mostras.at(1).titulo, "Listagem de Produtos por Classificação");
    EXPECT_EQ(mostras.at(1).altura, 350) << "the height set after the first show";
    // What the first item revealed is hidden again for the second: this setting does not carry
    // over in the shared dialog.
    EXPECT_FALSE(mostras.at(1).todosEstoques);
    QWidget *dialogo = m.menu->referencia("TFiltroClasse");
    ASSERT_NE(dialogo, nullptr);
    EXPECT_EQ(dialogo->parentWidget(), &m.janela);
    EXPECT_EQ(dialogo->findChild<QObject *>("w_Tipo")->property("itemIndex").toInt(), 3);
    EXPECT_EQ(m.menu->janelaFilha(dialogo), nullptr) << "a dialog is not a child window";
    EXPECT_TRUE(m.panelPrincipal) << "report dialogs leave the start panel";
    EXPECT_EQ(m.labelTopo->text(), "antes") << "a fixed registration name leaves the title";

    // Three runs but one registration: the two items of the submenu add none.
    ASSERT_EQ(m.registros.size(), 1u);
    EXPECT_EQ(m.registros.at(0).nome, "Relatório de Ponto de Pedido");
    EXPECT_EQ(m.registros.at(0).tipo, "T");
    EXPECT_EQ(std::tie(m.registros.at(0).h, m.registros.at(0).v), std::make_tuple(2, 3));
}

TEST(MenuPrincipalJanela, AFactoryThatFailsLeavesTheReferenceEmptyAndTheNextClickTriesAgain)
{
    MenuSemBanco m;
    int tentativas = 0;
    TelaRegistrada medidas("TCad_Medidas", {[&](QWidget *) -> QWidget * {
                                                // The first call fails and the second succeeds,
                                                // which imitates a table that is unavailable for a
                                                // moment.
                                                if (++tentativas == 1)
                                                    throw DataError("Tabela MEDIDAS indisponível");
                                                return new QWidget;
                                            },
                                            {},
                                            {}});
    m.menu->executa(0, 3);
    EXPECT_EQ(m.prompter.texts(), QStringList{"Tabela MEDIDAS indisponível"});
    // Left empty, so the next run calls the factory again instead of looking for a screen that was
    // not made.
    EXPECT_EQ(m.menu->referencia("TCad_Medidas"), nullptr);
    m.menu->executa(0, 3);
    EXPECT_NE(m.menu->referencia("TCad_Medidas"), nullptr);
    EXPECT_EQ(tentativas, 2);
}

TEST(MenuPrincipalJanela, TheAdjustmentScreenMakesTheProductRegisterFirst)
{
    MenuSemBanco m;
    // One run makes two screens, and the adjustment screen ends up in front.
    m.menu->executa(1, 9);
    ASSERT_NE(m.menu->referencia("TCad_Produtos"), nullptr);
    ASSERT_NE(m.menu->referencia("TCad_Ajuste"), nullptr);
    EXPECT_EQ(m.area->activeSubWindow(), m.filha("TCad_Ajuste"));
    QWidget *produtos = m.menu->referencia("TCad_Produtos");
    m.menu->executa(1, 9);
    EXPECT_EQ(m.menu->referencia("TCad_Produtos"), produtos);
}

TEST(MenuPrincipalJanela, TheRightsEditorRenamesKitsAndMapearMenuAsksFirst)
{
    MenuSemBanco m;
    m.menu->executa(3, 5);
    EXPECT_EQ(m.labelTopo->text(), "Controle de Acesso");
    // The caption started as "&Kits"; opening the rights editor drops the mnemonic mark.
    EXPECT_EQ(m.menu->acao(0, 8)->text(), "Kits");
    EXPECT_NE(m.menu->referencia("TControleAcesso"), nullptr);
    EXPECT_TRUE(m.registros.empty());

    // Answering No leaves it at the question: a second box would announce that the menu was
    // generated.
    m.prompter.answers = {Prompter::mrNo};
    m.menu->executa(3, 9);
    ASSERT_EQ(m.prompter.shown.size(), 1u);
    EXPECT_EQ(m.prompter.shown.at(0).text, "Você gostaria realmente de Refazer o Menu?");
    EXPECT_EQ(m.prompter.shown.at(0).buttons, Prompter::Yes | Prompter::No);
}

TEST(MenuPrincipalJanela, HelpOpensTheManualBesideTheHelpPagesAndAboutCallsTheMainWindow)
{
    MenuSemBanco m;
    // The menu was built without a session, so the help address is reached through the current
    // context installed here.
    ContextoSistema ctx;
    ctx.EnderecoAjuda = "http://ajuda.exemplo.com.br:8080/index.asp?SISTEMA=ESTOQUE&INDICE=";
    ContextoSistema::definirAtual(&ctx);
    m.menu->executa(4, 0);
    m.menu->executa(4, 1);
    // ctx is a local, so the global pointer is cleared before it goes out of scope.
    ContextoSistema::definirAtual(nullptr);
    // Host and port are kept, while index.asp and its query give way to manual/manual_estoque.asp.
    EXPECT_EQ(m.enderecos, QStringList{"http://ajuda.exemplo.com.br:8080/manual/manual_estoque.asp"});
    EXPECT_EQ(m.sobre, 1);
    EXPECT_TRUE(m.prompter.shown.empty());
}

// Where no browser opens the manual, or no help address is set, the user is told.
TEST(MenuPrincipalJanela, HelpTellsTheUserWhenNoBrowserOpens)
{
    MenuSemBanco m;
    ContextoSistema ctx;
    ContextoSistema::definirAtual(&ctx);
    // One round with an address the browser refuses and one with no address; both end in the same
    // warning.
    for (const char *endereco : {"http://ajuda.exemplo.com.br/index.asp?INDICE=", ""}) {
        ctx.EnderecoAjuda = QString::fromLatin1(endereco);
        m.menu->AbreEndereco = [](const QUrl &) { return false; };
        m.prompter.shown.clear();
        m.menu->executa(4, 0);
        ASSERT_EQ(m.prompter.shown.size(), 1u) << endereco;
        EXPECT_TRUE(m.prompter.shown.at(0).text.startsWith("O aplicativo de Ajuda não pode ser encontrado."));
    }
    ContextoSistema::definirAtual(nullptr);
}

// With the program's data: registrations written to PROGRAMAC, the user's toolbar choice,
// and the request windows of the other installation.
class MenuComBanco : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every registration checked here must come from the menu, not from the demo rights.
        ASSERT_DB(a.dbs.fatura().executeImmediate("DELETE FROM ACESSOSC"));
        ASSERT_DB(a.dbs.fatura().executeImmediate("DELETE FROM PROGRAMAC"));
        ASSERT_DB(a.cria());
        a.ctx.UsuarioEmUso = "1";
        // The help item opens the manual (in the stand-in browser) instead of warning.
        a.ctx.EnderecoAjuda = "http://ajuda.exemplo.com.br/index.asp?INDICE=";
        ASSERT_DB(a.dados->Acesso().open());
    }

    // a comes before p because p takes the address of a.ctx: a is built first and destroyed last.
    AmbienteDados a{Content::Demo};
    Principal p{&a.ctx};
};

TEST_F(MenuComBanco, EveryItemRegistersTheProgramItNamesAtItsPosition)
{
    for (const Item &i : MenuPrincipal::itens()) {
        // MapearMenu is left out because it asks for confirmation, while this walk expects no box
        // at all.
        if (i.especial != Especial::MapearMenu && !i.principal() && !i.separador())
            p.menu->executa(i);
    }
    EXPECT_EQ(a.prompter.texts(), QStringList());

    std::map<QString, std::tuple<QString, int, int, int>> linhas;
    Transaction tr(a.dbs.fatura());
    Query q(tr);
    q.setSql("SELECT PROGRAMA, RELATORIO, MENUHORIZONTAL, MENUVERTICAL, SUBMENU FROM PROGRAMAC");
    for (q.open(); !q.eof(); q.next())
        linhas[q.value("PROGRAMA").toString()] = {q.value("RELATORIO").toString(), q.value("MENUHORIZONTAL").toInt(),
                                                  q.value("MENUVERTICAL").toInt(), q.value("SUBMENU").toInt()};
    size_t registrados = 0;
    for (const Item &i : MenuPrincipal::itens()) {
        if (!i.registra())
            continue;
        ++registrados;
        const QString nome = MenuPrincipalWindow::nomePrograma(i);
        ASSERT_EQ(linhas.count(nome), 1u) << nome.toStdString();
        EXPECT_EQ(linhas.at(nome), std::make_tuple(QString(i.tipo), i.horizontal, i.vertical, i.submenu))
            << nome.toStdString();
    }
    // Each registering item was found above under its own name, so equal sizes leave no room for a
    // row written by another item.
    EXPECT_EQ(linhas.size(), registrados) << "items without registration write nothing";
    EXPECT_EQ(linhas.count("Kits"), 1u) << "registered under its program name, whatever the caption reads";
    EXPECT_EQ(linhas.count("Autoriza"), 1u);
}

TEST_F(MenuComBanco, TheToolbarChoiceIsKeptInTheUsersRow)
{
    Dataset &vendedor = a.dados->Vendedor();
    vendedor.setParam("CODIGO", 1);
    ASSERT_DB(vendedor.open());
    ASSERT_FALSE(vendedor.isEmpty());
    QAction *barra = p.menu->acao(3, 0);
    ASSERT_TRUE(barra->isChecked());

    barra->trigger();
    EXPECT_TRUE(p.panelAtalho->isHidden());
    EXPECT_FALSE(barra->isChecked());
    // Back in Browse, so the edit of the user's row was finished and not left pending.
    EXPECT_EQ(vendedor.state(), Dataset::State::Browse);
    // Asked of the database and not of the dataset, so the choice is shown to be stored: N for a
    // hidden strip, S for a shown one.
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM USUARIOS WHERE CODIGO = 1 AND BARRAPROG = 'N'"),
              1);

    barra->trigger();
    EXPECT_FALSE(p.panelAtalho->isHidden());
    EXPECT_TRUE(barra->isChecked());
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM USUARIOS WHERE CODIGO = 1 AND BARRAPROG = 'S'"),
              1);
}

TEST_F(MenuComBanco, ExternalRequestsGetANewWindowEachAndLeaveTheSharedStockConnectionAlone)
{
    // The two lists go in pairs: the value at an index belongs to the name at the same index of
    // VetorConfig.
    a.ctx.VetorConfig << "bdpedido";
    a.ctx.VetorConfigVal << "outrohospital:/dados/zelva.fdb";
    // Opened beforehand as a witness: it reads through the shared stock connection and would be
    // closed if an external request reconnected it.
    Dataset &classe = a.dados->Classe();
    ASSERT_DB(classe.open());
    ASSERT_TRUE(a.sgbd->Zelva().connected());

    p.menu->executa(3, 17);
    QWidget *primeira = p.menu->referencia("TCad_PV");
    p.menu->executa(3, 17);
    QWidget *segunda = p.menu->referencia("TCad_PV");
    ASSERT_NE(primeira, nullptr);
    ASSERT_NE(segunda, nullptr);
    EXPECT_NE(primeira, segunda);
    // Tag 1 marks a request to the other installation, 0 one to this stock.
    EXPECT_EQ(primeira->property("Tag").toInt(), 1);
    EXPECT_EQ(segunda->property("Tag").toInt(), 1);
    EXPECT_EQ(p.filhasDa("TCad_PV").size(), 2) << "the earlier request window stays open";
    EXPECT_TRUE(a.sgbd->Zelva().connected());
    EXPECT_TRUE(classe.active()) << "the screens' data on the stock database stays open";
    for (Dataset *ds : {&a.dados->Medidas(), &a.dados->Fornec(), &a.dados->Custo(), &a.dados->Estoque()})
        EXPECT_TRUE(ds->active()) << ds->objectName().toStdString();

    // The local item takes over the window last kept, the second one, and sets its Tag back; the
    // count stays at 2.
    p.menu->executa(1, 2);
    EXPECT_EQ(p.menu->referencia("TCad_PV"), segunda);
    EXPECT_EQ(segunda->property("Tag").toInt(), 0) << "back to a request to this stock";
    EXPECT_EQ(p.filhasDa("TCad_PV").size(), 2);
    EXPECT_EQ(a.prompter.texts(), QStringList());
}

// The request screens, registered for one test: the tests of a suite share their process, and
// the walk of the whole menu expects no screen registered.
struct TelasPedidoRegistradas {
    TelasPedidoRegistradas() { RegistraTelasPedido(); }
    ~TelasPedidoRegistradas()
    {
        for (const char *classe : {"TCad_PV", "TCad_Devolve", "TCad_Transferencia", "TCad_SolDev"})
            MenuPrincipal::removeTela(QString::fromLatin1(classe));
    }
};

TEST_F(MenuComBanco, BothRequestItemsOpenTheRequestScreenOnTheirOwnStockDatabase)
{
    const TelasPedidoRegistradas telas;
    // A second set of demo databases plays the other installation, so the two requests work on
    // separate stock files.
    TestDatabases outra(Content::Demo);
    a.ctx.VetorConfig << "bdpedido";
    a.ctx.VetorConfigVal << outra.path("zelva");
    a.dados->ZelvaExterno().setUser(a.dbs.zelva().user());
    a.dados->ZelvaExterno().setPassword(a.dbs.zelva().password());

    p.menu->executa(1, 2);
    auto *local = qobject_cast<TCad_PVWindow *>(p.menu->referencia("TCad_PV"));
    ASSERT_NE(local, nullptr);
    ASSERT_NE(local->logica(), nullptr);
    EXPECT_EQ(local->logica()->numeroTag(), 0);
    // Addresses are compared: the screen must use this very transaction object, not just one on
    // the same database.
    EXPECT_EQ(&local->logica()->transPedido(), &a.sgbd->TransZelva());

    p.menu->executa(3, 17);
    auto *externa = qobject_cast<TCad_PVWindow *>(p.menu->referencia("TCad_PV"));
    ASSERT_NE(externa, nullptr);
    EXPECT_NE(externa, local);
    ASSERT_NE(externa->logica(), nullptr);
    EXPECT_EQ(externa->logica()->numeroTag(), 1);
    EXPECT_EQ(&externa->logica()->transPedido(), &a.dados->TransZelvaExterno());
    EXPECT_EQ(a.prompter.texts(), QStringList());
    // The windows go first, as they work on the transactions; then the external connection is
    // closed while outra's databases still exist.
    delete externa;
    delete local;
    a.dados->ZelvaExterno().disconnect();
}

TEST_F(MenuComBanco, WalkingTheWholeMenuOpensEveryScreenWithoutAnUnexpectedBox)
{
    p.menu->habilitaTudo();
    // The rebuild item asks before it acts, and this Yes lets it run to its success message.
    a.prompter.answers = {Prompter::mrYes};
    QSet<QString> classes;
    for (const Item &i : MenuPrincipal::itens()) {
        if (i.principal() || i.separador() || MenuPrincipal::temSubitens(i))
            continue;
        if (!i.tela.isEmpty())
            classes.insert(i.tela);
        QAction *acao = p.menu->acao(i.horizontal, i.vertical, i.submenu);
        if (acao->isVisible())
            acao->trigger();
        else
            p.menu->executa(i);
    }
    EXPECT_EQ(a.prompter.texts(),
              QStringList({"Você gostaria realmente de Refazer o Menu?", "Menu Gerado com Sucesso!"}));
    EXPECT_EQ(p.sobre, 1);
    // About goes to the main window's callback, counted in sobre, and leaves no screen to find.
    classes.remove("TAboutBox");
    for (const QString &classe : std::as_const(classes)) {
        // Either way counts: some screens have a kept reference, while the entry screen is found
        // by its class among the child windows.
        const bool encontrada = p.menu->referencia(classe) || !p.filhasDa(classe).isEmpty();
        EXPECT_TRUE(encontrada) << classe.toStdString();
    }
    // No factories are registered during this walk, so each child window holds the placeholder.
    for (QMdiSubWindow *s : p.area->subWindowList())
        EXPECT_NE(qobject_cast<TelaIndisponivelWindow *>(s->widget()), nullptr);
    EXPECT_FALSE(p.panelPrincipal);
}

} // namespace

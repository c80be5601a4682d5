// The screens as the program wires them at start-up: every menu item and toolbar button that
// names a screen finds it registered, and opening each one, in the main window over the demo
// databases, fails nowhere and never falls back to the "not available" window.

#include "ProgramaCompleto.h"
#include "support/QtPrinters.h"

#include "purchasing/TCad_PC.h"
#include "purchasing/TCad_PCWindow.h"
#include "registers/TCadastro_CliFor.h"
#include "registers/TCadastro_CliForWindow.h"
#include "receiving/TCad_EntradaWindow.h"
#include "shell/MenuPrincipalWindow.h"
#include "ui/AcoesCadastro.h"
#include "ui/FuncoesTela.h"
#include "ui/NavegadorWindow.h"
#include "ui/TAjudaOnlineWindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// Screens the menu names that this version does not have: their items open the "not
// available" window on purpose. A class built later must leave this list, and the test says so.
const std::map<QString, const char *> &ForaDestaVersao()
{
    static const std::map<QString, const char *> lista{};
    return lista;
}

// The classes an item may open: the lot and expiry list picks its filter by the running
// stock's manual tracing, so both must exist.
QStringList classesDoItem(const MenuPrincipal::Item &item)
{
    if (item.especial == MenuPrincipal::Especial::LoteValidade)
        return {QStringLiteral("TFiltroAuditaSaida"), QStringLiteral("TFiltroData")};
    if (item.tela.isEmpty())
        return {};
    return {item.tela};
}

// "&Sobre..." shows the main window's own About box, never a registered one.
bool abertoPelaJanelaPrincipal(const MenuPrincipal::Item &item)
{
    return item.especial == MenuPrincipal::Especial::Sobre;
}

std::string nomes(const std::set<QString> &classes)
{
    QStringList l(classes.begin(), classes.end());
    return l.join(u' ').toStdString();
}

TEST(TelasDoPrograma, EveryScreenTheMenuNamesIsRegisteredOrKnownToBeMissing)
{
    RegistraTodasAsTelas();
    std::set<QString> semFabrica;
    std::set<QString> nomeadas;
    for (const MenuPrincipal::Item &item : MenuPrincipal::itens()) {
        if (abertoPelaJanelaPrincipal(item))
            continue;
        for (const QString &classe : classesDoItem(item)) {
            nomeadas.insert(classe);
            if (!MenuPrincipal::fabrica(classe))
                semFabrica.insert(classe);
        }
    }
    std::set<QString> esperadas;
    for (const auto &[classe, motivo] : ForaDestaVersao()) {
        esperadas.insert(classe);
        EXPECT_TRUE(nomeadas.count(classe)) << classe.toStdString() << " is not a screen of the menu";
    }
    std::set<QString> faltando, construidas;
    std::set_difference(semFabrica.begin(), semFabrica.end(), esperadas.begin(), esperadas.end(),
                        std::inserter(faltando, faltando.end()));
    std::set_difference(esperadas.begin(), esperadas.end(), semFabrica.begin(), semFabrica.end(),
                        std::inserter(construidas, construidas.end()));
    EXPECT_TRUE(faltando.empty()) << "menu screens without a factory: " << nomes(faltando);
    EXPECT_TRUE(construidas.empty()) << "registered now, take them off the missing list: " << nomes(construidas);
    EXPECT_GT(nomeadas.size(), 60u);
}

// Screens call the hooks into other subsystems without a fallback message, so the registration
// must set every one of them, and says which one it missed.
TEST(TelasDoPrograma, RegistrationSetsEveryHookTheScreensCallUnguarded)
{
    EXPECT_NO_THROW(RegistraTodasAsTelas());
    const auto guardado = TCad_EntradaWindow::imprimePedidoCompra;
    TCad_EntradaWindow::imprimePedidoCompra = {};
    try {
        ConfereGanchos();
        ADD_FAILURE() << "an unset hook passed the start-up check";
    } catch (const std::logic_error &) {
    }
    TCad_EntradaWindow::imprimePedidoCompra = guardado;
}

// Clicks every menu item that opens a screen, dialog or report, one after another in one run,
// as a user who clicks through the whole menu would; with `soLiberados`, only the items the
// user's rights leave enabled and visible, down from their top menu. There a screen the user's
// program rights close may say so, and nothing else. Returns the captions that opened and those
// refused by rights.
struct Percurso {
    QStringList abertos;
    QStringList semAcesso;
};

Percurso percorreMenu(ProgramaCompleto &p, bool soLiberados)
{
    Percurso percurso;
    for (const MenuPrincipal::Item &item : MenuPrincipal::itens()) {
        if (classesDoItem(item).isEmpty() && !abertoPelaJanelaPrincipal(item))
            continue;
        if (soLiberados) {
            bool liberado = true;
            for (QAction *a : {p.janela->menu()->acao(item.horizontal),
                               p.janela->menu()->acao(item.horizontal, item.vertical),
                               item.submenu < 0 ? nullptr
                                                : p.janela->menu()->acao(item.horizontal, item.vertical, item.submenu)}) {
                if (a && (!a->isEnabled() || !a->isVisible()))
                    liberado = false;
            }
            if (!liberado)
                continue;
        }
        SCOPED_TRACE(item.caption.toStdString());
        p.erros.clear();
        p.prompter.shown.clear();
        const std::set<QString> antes = p.indisponiveis();
        p.janela->menu()->executa(item);
        QApplication::processEvents();
        EXPECT_EQ(p.erros, QStringList());
        // A report may ask how to build itself ("Somente Ativos?"); nothing may warn or fail.
        QStringList avisos;
        bool semAcesso = false;
        for (const ScriptedPrompter::Box &b : p.prompter.shown) {
            if (soLiberados && b.text == u"Seu usuário nao tem acesso a esse módulo")
                semAcesso = true;
            else if (b.kind != Prompter::Kind::Confirmation)
                avisos << b.text;
        }
        EXPECT_EQ(avisos, QStringList());
        for (const QString &classe : p.indisponiveis()) {
            if (!antes.count(classe)) {
                EXPECT_TRUE(ForaDestaVersao().count(classe)) << classe.toStdString() << " opened as not available";
            }
        }
        (semAcesso ? percurso.semAcesso : percurso.abertos) << QString(item.caption).remove(u'&');
    }
    return percurso;
}

TEST(TelasDoPrograma, EveryMenuItemOpensItsScreenOnTheDemoDatabases)
{
    ProgramaCompleto p;
    ASSERT_TRUE(p.pronto);
    EXPECT_GT(percorreMenu(p, false).abertos.size(), 80);
}

// The demo's other sessions: the administrator on the pharmacy's stock, the pharmacist and the
// nurse on theirs. Every item their rights open works; the others say the user has no access
// and nothing else; and each opens what their day needs.
TEST(TelasDoPrograma, EveryItemAUserMayOpenOpensOnTheirStock)
{
    struct Sessao {
        const char *estoque;
        int usuario;
        std::vector<const char *> precisa; // captions their work needs, without the '&'
    };
    const std::vector<Sessao> sessoes{
        {"2", 1, {"Produtos", "Entrada de Produtos", "Saidas de Produtos", "Ajuste de Estoque"}},
        {"2", 2, {"Entrada de Produtos", "Saidas de Produtos", "Registro de Devolução"}},
        {"2", 3, {"Solicitação de Produtos", "Solicitação de Devolução", "Ajuste de Estoque"}},
    };
    for (const Sessao &s : sessoes) {
        SCOPED_TRACE("usuário " + std::to_string(s.usuario) + ", estoque " + s.estoque);
        ProgramaCompleto p(QString::fromLatin1(s.estoque), s.usuario);
        ASSERT_TRUE(p.pronto);
        const Percurso percurso = percorreMenu(p, true);
        for (const char *caption : s.precisa)
            EXPECT_TRUE(percurso.abertos.contains(QString::fromUtf8(caption)))
                << caption << " did not open; opened: " << percurso.abertos.join(u", ").toStdString();
        if (s.usuario == 1)
            EXPECT_EQ(percurso.semAcesso, QStringList()) << "the administrator may open everything";
    }
}

// Every toolbar button that opens a screen finds it: the buttons that repeat a menu item and
// those with a screen of their own (occupancy map, product summary, letters, SMS).
TEST(TelasDoPrograma, EveryToolbarButtonOpensItsScreen)
{
    ProgramaCompleto p;
    ASSERT_TRUE(p.pronto);
    QWidget *barra = p.janela->findChild<QWidget *>(QStringLiteral("PanelAtalho"));
    ASSERT_NE(barra, nullptr);
    int clicados = 0;
    for (QToolButton *botao : barra->findChildren<QToolButton *>()) {
        // These two move among the open windows; they open none.
        if (botao->objectName() == u"SpeedButton13" || botao->objectName() == u"Casa")
            continue;
        SCOPED_TRACE(botao->objectName().toStdString());
        p.erros.clear();
        const std::set<QString> antes = p.indisponiveis();
        botao->click();
        QApplication::processEvents();
        EXPECT_EQ(p.erros, QStringList());
        std::set<QString> novas;
        for (const QString &t : p.indisponiveis()) {
            if (!antes.count(t))
                novas.insert(t);
        }
        EXPECT_EQ(nomes(novas), "") << "the button opened the \"not available\" window";
        ++clicados;
    }
    EXPECT_EQ(clicados, 8);
}

// The purchase order's new-supplier button brings the clients and suppliers register forward,
// on its include button, and the register hands the user back to the order once the new
// supplier is saved.
TEST(TelasDoPrograma, NewSupplierFromTheOrderGoesToTheRegisterAndBack)
{
    ProgramaCompleto p;
    ASSERT_TRUE(p.pronto);
    const MenuPrincipal::Item *item = nullptr;
    for (const MenuPrincipal::Item &i : MenuPrincipal::itens())
        if (i.tela == u"TCad_PC")
            item = &i;
    ASSERT_NE(item, nullptr);
    p.janela->menu()->executa(*item);
    QApplication::processEvents();
    auto *pedido = p.janela->findChild<TCad_PCWindow *>();
    ASSERT_NE(pedido, nullptr);
    auto *novo = pedido->findChild<QPushButton *>(QStringLiteral("BtnNovoFornecedor"));
    ASSERT_NE(novo, nullptr);
    EXPECT_FALSE(novo->isEnabled()) << "only while an order is being written";
    pedido->logica()->Acoes->executa(AcoesCadastro::Incluir);
    QApplication::processEvents();
    ASSERT_TRUE(novo->isEnabled());
    novo->click();
    QApplication::processEvents();
    EXPECT_EQ(p.erros, QStringList());
    QMdiSubWindow *frente = p.janela->areaTelas()->activeSubWindow();
    ASSERT_NE(frente, nullptr);
    auto *cadastro = qobject_cast<TCadastro_CliForWindow *>(frente->widget());
    ASSERT_NE(cadastro, nullptr);
    EXPECT_TRUE(frente->isMaximized());
    ASSERT_TRUE(bool(cadastro->logica().w_Voltar));
    cadastro->logica().w_Voltar();
    QApplication::processEvents();
    ASSERT_NE(p.janela->areaTelas()->activeSubWindow(), nullptr);
    EXPECT_EQ(p.janela->areaTelas()->activeSubWindow()->widget(), pedido);
    pedido->logica()->Acoes->executa(AcoesCadastro::Cancelar);
}

} // namespace

// The manual of the menu and the help buttons of the screens open inside the program, in one
// "Ajuda On-line" child window.
TEST(TelasDoPrograma, HelpOpensInTheOneHelpWindowOfTheMainArea)
{
    ProgramaCompleto p;
    ASSERT_TRUE(p.pronto);
    const MenuPrincipal::Item *item = MenuPrincipal::itemPorCaption(QStringLiteral("&Ajuda sobre Zelvaro"));
    ASSERT_NE(item, nullptr);
    p.janela->menu()->executa(*item);
    auto ajudas = [&p] {
        QList<TAjudaOnlineWindow *> r;
        for (QMdiSubWindow *s : p.janela->areaTelas()->subWindowList())
            if (auto *a = qobject_cast<TAjudaOnlineWindow *>(s->widget()))
                r << a;
        return r;
    };
    ASSERT_EQ(ajudas().size(), 1);
    TAjudaOnlineWindow *ajuda = ajudas().first();
    EXPECT_EQ(ajuda->WebBrowser1()->endereco().path(), "/manual/manual_estoque.asp");
    EXPECT_EQ(ajuda->WebBrowser1()->endereco().port(), p.servidorAjuda.porta());
    EXPECT_EQ(p.janela->areaTelas()->activeSubWindow()->widget(), ajuda);

    AjudaOnline(QStringLiteral("19"));
    ASSERT_EQ(ajudas().size(), 1);
    EXPECT_EQ(ajuda->WebBrowser1()->endereco().toString(), p.ctx.EnderecoAjuda + QStringLiteral("19"));
    EXPECT_TRUE(p.prompter.shown.empty()) << p.prompter.texts().join(u'\n').toStdString();
}

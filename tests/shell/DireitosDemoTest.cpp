// The demo users as the README presents them: each logs in, opens every screen of the menu items
// the README gives him and finds it open with its include, edit and delete actions enabled; an
// item he was not given stays closed without leaving an empty window behind.

#include "JanelaPrincipalTeste.h"

#include "base/ControleDeErro.h"
#include "issuing/TelasSaida.h"
#include "receiving/TelasEntrada.h"
#include "registers/TelasCadastrosSimples.h"
#include "registers/TelasCliFor.h"
#include "registers/TelasProdutos.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/PerfilUsuarioWindow.h"
#include "shell/TPrincipalWindow.h"
#include "shell/TelasAcesso.h"
#include "shell/TelasEmpresa.h"
#include "shell/TelasUsuarios.h"
#include "core/VerificaAcesso.h"
#include "ui/BarraCadastro.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The program as main() starts it, on stock `estoque`, logged in as `usuario`.
struct ProgramaDemo : AmbientePrincipal {
    // Screens are registered before the menu can open one. criaDados() dereferences sgbd, so it
    // follows the call that builds the window, and the window is shown only when the data module
    // is in ctx for the login.
    ProgramaDemo(int usuario, const QString &estoque)
    {
        RegistraTelasCadastrosSimples();
        RegistraTelasProdutos();
        RegistraTelasCliFor();
        RegistraTelasEntrada();
        RegistraTelasEmpresa();
        RegistraTelasAcesso();
        RegistraTelasUsuarios();
        RegistraTelasSaida();
        janela = criaJanelaPrincipal(*this, estoque, usuario);
        janela->logica().IniciaPerfil = [this] { PerfilUsuarioWindow::inicia(*janela, QString()); };
        criaDados();
        janela->show();
        janela->activateWindow();
        const QString codigo = QString::number(usuario);
        // Set when the login has put this user in ctx and the first activation is over. It is kept
        // as a flag because a Google Test ASSERT cannot be used in a constructor; each test
        // asserts it first.
        pronto = espera([&] { return ctx.UsuarioEmUso == codigo && !ctx.PrimeiraAtivacao; });
        // The condition never holds, so this waits out its limit and lets late start-up events
        // finish before the messages are cleared.
        espera([] { return false; }, 100);
        prompter.shown.clear();
        // The handler keeps a pointer to this object, so the destructor must take it out.
        // SilentAbort adds nothing to erros; a refusal is seen through the prompter instead.
        DefineTradutorDeErros([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const SilentAbort &) {
            } catch (const std::exception &x) {
                erros << QString::fromUtf8(x.what());
            }
            return true;
        });
    }
    ~ProgramaDemo()
    {
        DefineTradutorDeErros(nullptr);
        // Runs before the base destructor frees dados and sgbd: the window must be gone while they
        // still exist.
        janela.reset();
    }

    bool pronto = false;
    QStringList erros;
    std::unique_ptr<TPrincipalWindow> janela;
};

// True for an item that opens a screen by itself: it names one, is no separator, has no items
// below it and carries rule A or D.
bool ehItemDeTela(const MenuPrincipal::Item &item)
{
    return !item.tela.isEmpty() && item.caption != u"-" && !MenuPrincipal::temSubitens(item)
           && (item.regra == MenuPrincipal::Regra::A || item.regra == MenuPrincipal::Regra::D);
}

struct UsuarioDemo {
    int codigo;
    const char *estoque;
    // The README's account of what the user may do: whole top-level menus, or named items.
    std::vector<int> menus;
    // Compared with the caption after TiraTodosEComercial, so the text must match that result
    // exactly, accents included.
    QStringList itens;
};

class DireitosDemo : public ::testing::TestWithParam<UsuarioDemo> {};

TEST_P(DireitosDemo, EveryScreenTheReadmePromisesOpensWithItsActions)
{
    const UsuarioDemo &u = GetParam();
    ProgramaDemo p(u.codigo, QString::fromLatin1(u.estoque));
    ASSERT_TRUE(p.pronto);
    ASSERT_TRUE(p.prompter.shown.empty()) << p.prompter.texts().join(u'|').toStdString();
    int abertas = 0;
    for (const MenuPrincipal::Item &item : MenuPrincipal::itens()) {
        // User 2 is promised the screens under menus 0 and 1; user 3 has no whole menu and gets
        // just the two captions listed.
        const bool prometido = std::find(u.menus.begin(), u.menus.end(), item.horizontal) != u.menus.end()
                               || u.itens.contains(TiraTodosEComercial(item.caption));
        if (!prometido || !ehItemDeTela(item))
            continue;
        SCOPED_TRACE(item.caption.toStdString());
        QAction *acao = p.janela->menu()->acao(item.horizontal, item.vertical, item.submenu);
        ASSERT_NE(acao, nullptr);
        EXPECT_TRUE(acao->isEnabled()) << "the menu item is enabled";
        // Emptied for each item, so that an error or message is reported against the item in the
        // trace.
        p.erros.clear();
        p.prompter.shown.clear();
        p.janela->menu()->executa(item);
        QApplication::processEvents();
        EXPECT_EQ(p.erros, QStringList());
        EXPECT_EQ(p.prompter.texts().join(u'|').toStdString(), "") << "no refusal";
        QMdiSubWindow *sub = p.janela->areaTelas()->activeSubWindow();
        ASSERT_TRUE(sub && sub->widget()) << "the screen is open";
        EXPECT_TRUE(sub->isVisible());
        ++abertas;
        // A screen without a BarraCadastro has only to open; it counts in abertas but has no
        // rights to compare.
        const auto barras = sub->widget()->findChildren<BarraCadastro *>();
        if (barras.isEmpty())
            continue;
        BarraCadastro *barra = barras.first();
        ASSERT_NE(barra->acoes(), nullptr);
        EXPECT_EQ(barra->acoes()->direitos(), AcoesCadastro::Direitos::todos());
        EXPECT_TRUE(barra->acao(AcoesCadastro::Incluir)->isEnabled());
    }
    // Without this, captions that no longer match the menu would be skipped and the test would
    // pass with nothing opened.
    EXPECT_GT(abertas, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Readme, DireitosDemo,
    ::testing::Values(UsuarioDemo{2, "2", {0, 1}, {}},
                      UsuarioDemo{3, "2", {}, {"Solicitação de Produtos", "Solicitação de Devolução"}}),
    [](const ::testing::TestParamInfo<UsuarioDemo> &i) { return "Usuario" + std::to_string(i.param.codigo); });

// A screen refused at its opening closes whole: no empty child window, and the start panel is
// not hidden behind nothing.
TEST(DireitosDemo, RefusedScreenLeavesNoEmptyWindow)
{
    ProgramaDemo p(3, QStringLiteral("2"));
    ASSERT_TRUE(p.pronto);
    // User 3 gets all four flags for 'Produtos' and loses any row for 'Cadastro de Produtos', so
    // the refusal expected below comes in spite of the first row.
    p.executa(QStringLiteral("fatura"), QStringLiteral("INSERT INTO ACESSOSC (OPERADOR, PROGRAMA, INCLUIR, ALTERAR, "
                                                       "EXCLUIR, IMPRIMIR) VALUES (3, 'Produtos', 'S', 'S', 'S', 'S')"));
    p.executa(QStringLiteral("fatura"), QStringLiteral("DELETE FROM ACESSOSC WHERE OPERADOR = 3 AND PROGRAMA = "
                                                       "'Cadastro de Produtos'"));
    const MenuPrincipal::Item *produtos = MenuPrincipal::item(0, 0);
    ASSERT_NE(produtos, nullptr);
    p.janela->menu()->executa(*produtos);
    QApplication::processEvents();
    EXPECT_EQ(p.prompter.texts(), QStringList{"Seu usuário nao tem acesso a esse módulo"});
    EXPECT_TRUE(p.janela->areaTelas()->subWindowList().isEmpty());
    EXPECT_TRUE(p.janela->logica().tela().PanelPrincipalVisivel) << "the start panel stays";
}

} // namespace

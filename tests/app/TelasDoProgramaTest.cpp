// The screens as the program wires them at start-up: every menu item and toolbar button that
// names a screen finds it registered, and opening each one, in the main window over the demo
// databases, fails nowhere and never falls back to the "not available" window.

#include "app/RegistroTelas.h"
#include "shell/JanelaPrincipalTeste.h"
#include "shell/ErrosGravados.h"
#include "support/QtPrinters.h"

#include "core/TTabFiltro.h"
#include "core/TTabFiltroFin.h"
#include "core/TTabFiltroZelva.h"
#include "lookups/TConsultaFinWindow.h"
#include "lookups/TConsultaWindow.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/PerfilUsuarioWindow.h"
#include "shell/TelaIndisponivelWindow.h"
#include "support/HttpStub.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"
#include "ui/NavegadorWindow.h"
#include "ui/TAjudaOnlineWindow.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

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

// The program over the test's copies of every demo database, wired as main() wires it, with
// the administrator logged in. Errors that reach the program's error path are recorded, and
// every modal window that opens is closed at once, so that the walk goes on.
struct ProgramaCompleto : AmbientePrincipal {
    ProgramaCompleto()
    {
        RegistraTodasAsTelas();
        LookupProvider::setCurrent(&consultas);
        QStringList bancos;
        for (const char *banco : {"fatura", "zelva", "financeiro", "patrim", "imagens", "cep", "contabil", "suporte"})
            bancos << QLatin1String(banco);
        janela = criaJanelaPrincipal(*this, QStringLiteral("1"), 1, bancos,
                                     QStringLiteral("[SQLDialect]\nzelva=3\n[main]\ncnpj=15473628000181\nseminternet=SIM\n"));
        janela->logica().IniciaPerfil = [this] { PerfilUsuarioWindow::inicia(*janela, QString()); };
        // The help pages (the menu's manual, the screens' help buttons) from a stand-in of the
        // maker's help server.
        servidorAjuda.responde(200, "<html><head><title>Ajuda</title></head><body>ajuda</body></html>", "text/html");
        ctx.EnderecoAjuda = servidorAjuda.url() + QStringLiteral("/index.asp?INDICE=");
        InstalaNaJanelaPrincipal(*janela);
        criaDados();
        tabFiltro = std::make_unique<TTabFiltro>(*sgbd);
        ctx.tabFiltro = tabFiltro.get();
        tabFiltroZelva = std::make_unique<TTabFiltroZelva>(*sgbd);
        ctx.tabFiltroZelva = tabFiltroZelva.get();
        tabFiltroFin = std::make_unique<TTabFiltroFin>(*sgbd);
        ctx.tabFiltroFin = tabFiltroFin.get();
        TConsultaFinWindow::instancia(janela.get());
        QObject::connect(&fechaModais, &QTimer::timeout, [] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m)
                return;
            if (auto *d = qobject_cast<QDialog *>(m))
                d->reject();
            else
                m->close();
        });
        fechaModais.start(20);
        janela->show();
        janela->activateWindow();
        pronto = espera([&] { return ctx.UsuarioEmUso == u"1" && !ctx.PrimeiraAtivacao; });
        espera([] { return false; }, 100);
        gravaErrosEm(erros);
        prompter.shown.clear();
    }

    // As main() ends; the filter tables go with the members, the data module and connections
    // after them with the base.
    ~ProgramaCompleto()
    {
        fechaModais.stop();
        DefineTradutorDeErros(nullptr);
        DescartaTelasAntesDaPrincipal();
        janela.reset();
        DescartaTelasDepoisDaPrincipal();
    }

    // The classes of the "not available" windows open now.
    std::set<QString> indisponiveis() const
    {
        std::set<QString> classes;
        for (TelaIndisponivelWindow *t : janela->findChildren<TelaIndisponivelWindow *>())
            classes.insert(t->property("classeTela").toString().isEmpty() ? t->titulo()
                                                                          : t->property("classeTela").toString());
        return classes;
    }

    HttpStub servidorAjuda;
    TConsultaWindow::Provedor consultas;
    std::unique_ptr<TPrincipalWindow> janela;
    std::unique_ptr<TTabFiltro> tabFiltro;
    std::unique_ptr<TTabFiltroZelva> tabFiltroZelva;
    std::unique_ptr<TTabFiltroFin> tabFiltroFin;
    QTimer fechaModais;
    bool pronto = false;
    QStringList erros;
};

// Every menu item that opens a screen, dialog or report, one after another in one run, as a
// user who clicks through the whole menu would.
TEST(TelasDoPrograma, EveryMenuItemOpensItsScreenOnTheDemoDatabases)
{
    ProgramaCompleto p;
    ASSERT_TRUE(p.pronto);
    int abertos = 0;
    for (const MenuPrincipal::Item &item : MenuPrincipal::itens()) {
        if (classesDoItem(item).isEmpty() && !abertoPelaJanelaPrincipal(item))
            continue;
        SCOPED_TRACE(item.caption.toStdString());
        p.erros.clear();
        p.prompter.shown.clear();
        const std::set<QString> antes = p.indisponiveis();
        p.janela->menu()->executa(item);
        QApplication::processEvents();
        EXPECT_EQ(p.erros, QStringList());
        // A report may ask how to build itself ("Somente Ativos?"); nothing may warn or fail.
        QStringList avisos;
        for (const ScriptedPrompter::Box &b : p.prompter.shown) {
            if (b.kind != Prompter::Kind::Confirmation)
                avisos << b.text;
        }
        EXPECT_EQ(avisos, QStringList());
        for (const QString &classe : p.indisponiveis()) {
            if (!antes.count(classe)) {
                EXPECT_TRUE(ForaDestaVersao().count(classe)) << classe.toStdString() << " opened as not available";
            }
        }
        ++abertos;
    }
    EXPECT_GT(abertos, 80);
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

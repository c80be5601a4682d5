// Screens opened offscreen in the main window: the rights every screen applies when it opens
// (whatever button opened it), the generic register window, and the smoke test that opens
// every screen of the menu and fails on any error at open (a binding to a missing field).

#include "patientcare/TelasRouparia.h"
#include "JanelaPrincipalTeste.h"
#include "ErrosGravados.h"
#include "CadastroTeste.h"
#include "support/ConsultaFixa.h"

#include "base/ControleDeErro.h"
#include "core/VerificaAcesso.h"
#include "registers/TelasAvaliacoes.h"
#include "registers/TCad_ProdutosWindow.h"
#include "registers/TelasProdutos.h"
#include "registers/TelasCliFor.h"
#include "registers/TelasPacote.h"
#include "issuing/TelasSaida.h"
#include "requests/TelasPedido.h"
#include "purchasing/TelasCompras.h"
#include "receiving/TelasEntrada.h"
#include "inventory/TelasInventario.h"
#include "registers/TelasCadastrosSimples.h"
#include "shell/TelasAcesso.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/PerfilUsuarioWindow.h"
#include "ui/TFormPadraoWindow.h"
#include "shell/TPrincipalWindow.h"
#include "shell/TelasEmpresa.h"
#include "shell/TelasUsuarios.h"
#include "ui/BarraCadastro.h"
#include "ui/FieldBinder.h"
#include "ui/LookupProvider.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The program started over the demo databases (with the test register) and logged in as
// `usuario`; errors that reach the program's error path are recorded.
struct Programa : AmbientePrincipal {
    // `prepara`, when given, writes into the databases before the user logs in (his rights).
    explicit Programa(int usuario, const QString &estoque = QStringLiteral("1"),
                      const std::function<void(TestDatabases &)> &prepara = {})
    {
        if (prepara)
            prepara(dbs);
        RegistraTelasProdutos();
        RegistraTelasAvaliacoes();
        RegistraTelasCliFor();
        RegistraTelasPacote();
        RegistraTelasEntrada();
        RegistraTelasEmpresa();
        RegistraTelasAcesso();
        RegistraTelasUsuarios();
        RegistraTelasSaida();
        RegistraTelasPedido();
        RegistraTelasCompras();
        criaCadTeste(dbs.zelva());
        janela = criaJanelaPrincipal(*this, estoque, usuario);
        // The work after login enables the menu by the user's rights.
        janela->logica().IniciaPerfil = [this] { PerfilUsuarioWindow::inicia(*janela, QString()); };
        criaDados();
        janela->show();
        janela->activateWindow();
        const QString codigo = QString::number(usuario);
        pronto = espera([&] { return ctx.UsuarioEmUso == codigo && !ctx.PrimeiraAtivacao; }, 60000);
        espera([] { return false; }, 100);
        prompter.shown.clear();
        gravaErrosEm(erros);
    }
    ~Programa()
    {
        DefineTradutorDeErros(nullptr);
        janela.reset();
    }

    bool pronto = false;
    QStringList erros;
    std::unique_ptr<TPrincipalWindow> janela;
};

// The test register as the screen of a menu class while the object lives: its window binds
// `campoNome` and loads the form.
struct CadastroRegistrado {
    CadastroRegistrado(const QString &classe, const QString &campoNome) : m_classe(classe)
    {
        MenuPrincipal::registraTela(classe, {[campoNome](QWidget *dono) {
                                                 TSGBD &s = *ContextoSistema::atual().sgbd;
                                                 auto *w = new TFormPadraoWindow(new TCadTeste(s.TransZelva()), dono);
                                                 w->binder().bind(new QLineEdit(w->tsCadastro()), campoNome);
                                                 w->CarregaForm();
                                                 return w;
                                             },
                                             {},
                                             {}});
    }
    ~CadastroRegistrado() { MenuPrincipal::removeTela(m_classe); }
    QString m_classe;
};

TEST(Telas, ToolbarCannotOpenAScreenWhoseMenuItemTheUserMayNotUse)
{
    Programa p(3);
    ASSERT_TRUE(p.pronto);
    QAction *entrada = p.janela->menu()->acao(1, 1);
    ASSERT_NE(entrada, nullptr);
    EXPECT_FALSE(entrada->isEnabled()) << "the menu item is disabled for this user";
    QToolButton *botao = p.janela->botao(QStringLiteral("Opcao00x"));
    ASSERT_TRUE(botao && botao->isEnabled()) << "the toolbar stays enabled";
    botao->click();
    EXPECT_EQ(p.prompter.texts(), QStringList{"Seu usuário nao tem acesso a esse módulo"});
    EXPECT_TRUE(p.janela->areaTelas()->subWindowList().isEmpty());
}

TEST(Telas, AdministratorOpensTheSameScreenFromTheToolbar)
{
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    p.janela->botao(QStringLiteral("Opcao00x"))->click();
    EXPECT_TRUE(p.prompter.shown.empty());
    EXPECT_EQ(p.janela->areaTelas()->subWindowList().size(), 1);
}

TEST(Telas, RegisterWindowRefusedClosesWithTheMessage)
{
    Programa p(3);
    ASSERT_TRUE(p.pronto);
    auto *w = new TFormPadraoWindow(new TCadTeste(p.sgbd->TransZelva()));
    QPointer<TFormPadraoWindow> ponteiro(w);
    w->CarregaForm();
    w->show();
    EXPECT_TRUE(espera([&] { return ponteiro.isNull(); })) << "the refused window is freed";
    EXPECT_EQ(p.prompter.texts(), QStringList{"Seu usuário nao tem acesso a esse módulo"});
}

TEST(Telas, RegisterWindowOpensOnTheLastRecordWithItsToolbar)
{
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    TFormPadraoWindow w(new TCadTeste(p.sgbd->TransZelva()));
    auto *nome = new QLineEdit(w.tsCadastro());
    w.binder().bind(nome, QStringLiteral("NOME"));
    w.CarregaForm();
    w.show();
    EXPECT_EQ(w.DBCodigo()->text(), "1500");
    EXPECT_EQ(nome->text(), "NOME 1500");
    EXPECT_EQ(w.barra()->Estado()->text(), "Navegando...");
    w.barra()->acao(AcoesCadastro::Anterior)->trigger();
    EXPECT_EQ(p.prompter.texts(), QStringList{"Atenção vc Já esta no Inicio do Arquivo"});
    w.barra()->acao(AcoesCadastro::Primeiro)->trigger();
    EXPECT_EQ(w.DBCodigo()->text(), "1");
    w.barra()->acao(AcoesCadastro::Incluir)->trigger();
    EXPECT_EQ(w.barra()->Estado()->text(), "Incluindo...");
    EXPECT_EQ(w.DBCodigo()->text(), "1503");
    w.barra()->acao(AcoesCadastro::Cancelar)->trigger();
    EXPECT_EQ(w.barra()->Estado()->text(), "Navegando...");
    EXPECT_FALSE(w.barra()->acao(AcoesCadastro::BuscaNome)->isVisible()) << "no lookup kind named";
    for (QObject *o : w.barra()->acao(AcoesCadastro::BuscaNome)->associatedObjects())
        if (auto *b = qobject_cast<QToolButton *>(o)) {
            EXPECT_FALSE(b->isVisibleTo(&w)) << "its button is hidden too";
        }
    EXPECT_TRUE(w.barra()->acao(AcoesCadastro::Auditoria)->isVisible());
}

TEST(Telas, SearchByNameGoesToTheKeyTheLookupReturns)
{
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    ConsultaFixa consulta;
    consulta.escolha = 3;
    TFormPadraoWindow w(new TCadTeste(p.sgbd->TransZelva()));
    w.logica().ParametroConsulta = QStringLiteral("CADTESTE");
    w.CarregaForm();
    QAction *busca = w.barra()->acao(AcoesCadastro::BuscaNome);
    ASSERT_TRUE(busca->isVisible() && busca->isEnabled());
    busca->trigger();
    ASSERT_EQ(consulta.pedidos.size(), 1u);
    EXPECT_EQ(consulta.pedidos[0].kind, "CADTESTE");
    EXPECT_EQ(consulta.pedidos[0].keyField, "CODIGO");
    EXPECT_EQ(w.DBCodigo()->text(), "3");
    consulta.escolha.reset();
    busca->trigger();
    EXPECT_EQ(w.DBCodigo()->text(), "3") << "cancelled: stays";
}

// Every screen the menu opens as a child window, opened offscreen one after another: none may
// fail at open.
TEST(Telas, SmokeEveryScreenOfTheMenuOpens)
{
    RegistraTelasCadastrosSimples();
    RegistraTelasInventario();
    RegistraTelasRouparia();
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    int abertas = 0;
    for (const MenuPrincipal::Item &item : MenuPrincipal::itens()) {
        if (item.tela.isEmpty()
            || (item.regra != MenuPrincipal::Regra::A && item.regra != MenuPrincipal::Regra::D))
            continue;
        SCOPED_TRACE(item.caption.toStdString());
        p.erros.clear();
        p.prompter.shown.clear();
        p.janela->menu()->executa(item);
        QApplication::processEvents();
        EXPECT_EQ(p.erros, QStringList());
        // This installation has no finance database: its registers say so and open nothing.
        const QStringList esperado = item.tela == u"TCad_Servicos"
                                         ? QStringList{QStringLiteral("Banco de dados financeiro não configurado")}
                                         : QStringList();
        EXPECT_EQ(p.prompter.texts(), esperado);
        ++abertas;
    }
    EXPECT_GT(abertas, 20);
}

struct ItemETitulo {
    const char *caption, *titulo;
};

// Opens each menu item in turn: each shows its child window with its title, and nothing is said.
void abreItens(Programa &p, std::initializer_list<ItemETitulo> itens)
{
    for (const ItemETitulo &i : itens) {
        p.janela->menu()->executa(*MenuPrincipal::itemPorCaption(QString::fromUtf8(i.caption)));
        QApplication::processEvents();
        QMdiSubWindow *sub = p.janela->areaTelas()->activeSubWindow();
        ASSERT_TRUE(sub && sub->widget()) << i.caption;
        EXPECT_EQ(sub->widget()->windowTitle(), QString::fromUtf8(i.titulo));
    }
    EXPECT_EQ(p.erros, QStringList());
    EXPECT_EQ(p.prompter.texts(), QStringList());
}

// The evaluations' menu items open their screens, the product one through its own rule.
TEST(Telas, EvaluationItemsOpenTheirScreens)
{
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    abreItens(p, {{"&Avaliação de Fornecedores", "Avaliação de Fornecedor"},
                  {"Avaliação de &Produtos", "Avaliação de Produtos"}});
}

// The stock register and the lot adjustments open from their menu items instead of the
// placeholder.
TEST(Telas, InventoryItemsOpenTheirScreens)
{
    RegistraTelasInventario();
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    abreItens(p, {{"Criação de Estoque", "Cadastro de Estoque"}, {"Ajuste Lote/Validade", "Ajuste Lote/Validade"}});
}

// "Bloquear Datas" and the hidden "&Grafico de Saldos" open their dialogs modally.
TEST(Telas, LockDatesAndBalanceChartItemsOpenTheirDialogs)
{
    RegistraTelasInventario();
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    for (const char *caption : {"Bloquear Datas", "&Grafico de Saldos"}) {
        QString aberta;
        QTimer::singleShot(0, [&aberta] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                aberta = w->objectName();
                w->close();
            }
        });
        p.janela->menu()->executa(*MenuPrincipal::itemPorCaption(QString::fromUtf8(caption)));
        QApplication::processEvents();
        EXPECT_EQ(aberta, QString::fromUtf8(caption) == u"Bloquear Datas" ? "TTravaData" : "TGraficodeSaldos") << caption;
    }
    EXPECT_EQ(p.erros, QStringList());
}

// The D.E.F. view frees itself when closed: the next click creates a fresh one.
TEST(Telas, ClosedDefViewIsCreatedAgainOnTheNextClick)
{
    RegistraTelasCadastrosSimples();
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    const MenuPrincipal::Item &item = *MenuPrincipal::itemPorCaption(QStringLiteral("D.E.F."));
    for (int vez = 0; vez < 2; ++vez) {
        p.janela->menu()->executa(item);
        QApplication::processEvents();
        QMdiSubWindow *sub = p.janela->areaTelas()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << vez;
        EXPECT_EQ(sub->widget()->windowTitle(), "DEF- Dicionário de Especialidades Farmacêuticas");
        QPointer<QWidget> tela = sub->widget();
        sub->close();
        EXPECT_TRUE(espera([&] { return tela.isNull(); })) << vez;
    }
    EXPECT_EQ(p.erros, QStringList());
}

TEST(Telas, SmokeReportsABindingToAMissingField)
{
    CadastroRegistrado def(QStringLiteral("TConsultaDef"), QStringLiteral("NOMEE"));
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    p.janela->menu()->executa(*MenuPrincipal::itemPorCaption(QStringLiteral("D.E.F.")));
    ASSERT_EQ(p.erros.size(), 1);
    EXPECT_EQ(p.erros[0], "Tela TFormPadraoWindow: o conjunto de dados Tabela não tem o campo NOMEE");
}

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
    QStringList itens;
    // Items the demo gives him without the delete right.
    QStringList semExcluir{};
};

// The demo users as the README presents them: each logs in, opens every screen of the menu
// items the README gives him and finds it open with its include, edit and delete actions
// enabled; an item he was not given stays closed without leaving an empty window behind.
class DireitosDemo : public ::testing::TestWithParam<UsuarioDemo> {};

TEST_P(DireitosDemo, EveryScreenTheReadmePromisesOpensWithItsActions)
{
    const UsuarioDemo &u = GetParam();
    RegistraTelasCadastrosSimples();
    Programa p(u.codigo, QString::fromLatin1(u.estoque));
    ASSERT_TRUE(p.pronto);
    ASSERT_TRUE(p.prompter.shown.empty()) << p.prompter.texts().join(u'|').toStdString();
    int abertas = 0;
    for (const MenuPrincipal::Item &item : MenuPrincipal::itens()) {
        const bool prometido = std::find(u.menus.begin(), u.menus.end(), item.horizontal) != u.menus.end()
                               || u.itens.contains(TiraTodosEComercial(item.caption));
        if (!prometido || !ehItemDeTela(item))
            continue;
        // This installation has no finance database: the service types say so (smoke test).
        if (item.tela == u"TCad_Servicos")
            continue;
        SCOPED_TRACE(item.caption.toStdString());
        QAction *acao = p.janela->menu()->acao(item.horizontal, item.vertical, item.submenu);
        ASSERT_NE(acao, nullptr);
        EXPECT_TRUE(acao->isEnabled()) << "the menu item is enabled";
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
        const auto barras = sub->widget()->findChildren<BarraCadastro *>();
        if (barras.isEmpty())
            continue;
        BarraCadastro *barra = barras.first();
        ASSERT_NE(barra->acoes(), nullptr);
        AcoesCadastro::Direitos esperado = AcoesCadastro::Direitos::todos();
        esperado.PodeExcluir = !u.semExcluir.contains(TiraTodosEComercial(item.caption));
        EXPECT_EQ(barra->acoes()->direitos(), esperado);
        EXPECT_TRUE(barra->acao(AcoesCadastro::Incluir)->isEnabled());
    }
    EXPECT_GT(abertas, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Readme, DireitosDemo,
    ::testing::Values(UsuarioDemo{2, "2", {0, 1}, {}},
                      UsuarioDemo{3, "2", {}, {"Solicitação de Produtos", "Solicitação de Devolução"}, {"Solicitação de Devolução"}}),
    [](const ::testing::TestParamInfo<UsuarioDemo> &i) { return "Usuario" + std::to_string(i.param.codigo); });

// A screen refused at its opening closes whole: no empty child window, and the start panel is
// not hidden behind nothing.
TEST(DireitosDemo, RefusedScreenLeavesNoEmptyWindow)
{
    // The nurse without his right to the product register: the item reached anyway (its
    // toolbar twin) is refused.
    Programa p(3, QStringLiteral("2"), [](TestDatabases &dbs) {
        executa(dbs.fatura(), QStringLiteral("DELETE FROM ACESSOSC WHERE OPERADOR = 3 AND PROGRAMA = 'Produtos'"));
    });
    ASSERT_TRUE(p.pronto);
    const MenuPrincipal::Item *produtos = MenuPrincipal::item(0, 0);
    ASSERT_NE(produtos, nullptr);
    p.janela->menu()->executa(*produtos);
    QApplication::processEvents();
    EXPECT_EQ(p.prompter.texts(), QStringList{"Seu usuário nao tem acesso a esse módulo"});
    EXPECT_TRUE(p.janela->areaTelas()->subWindowList().isEmpty());
    EXPECT_TRUE(p.janela->logica().tela().PanelPrincipalVisivel) << "the start panel stays";
}

// The nurse, whom the demo lets look at the product register, opens it with Ctrl+P under the
// same right the rights editor shows for it, and the buttons that change a product (its new
// code, the stock recalculation) follow his rights, all "N": they are off, and clicking one
// changes nothing. The pharmacist, who may edit products, has them.
TEST(DireitosDemo, ProductRegisterOpensForTheNurseWithItsChangingButtonsOff)
{
    for (const int usuario : {3, 2}) {
        SCOPED_TRACE(usuario);
        Programa p(usuario, QStringLiteral("2"));
        ASSERT_TRUE(p.pronto);
        QTest::keyClick(p.janela.get(), Qt::Key_P, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(p.prompter.texts(), QStringList());
        QMdiSubWindow *sub = p.janela->areaTelas()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        auto *produtos = qobject_cast<TCad_ProdutosWindow *>(sub->widget());
        ASSERT_NE(produtos, nullptr);
        const bool podeAlterar = usuario == 2;
        for (const char *nome : {"BotaoAlteraCodigo", "BotaoRecalculo", "BotaoRecalculoSaldos"}) {
            auto *botao = produtos->findChild<QPushButton *>(QLatin1String(nome));
            ASSERT_NE(botao, nullptr) << nome;
            EXPECT_EQ(botao->isEnabled(), podeAlterar) << nome;
        }
        if (!podeAlterar) {
            const QVariant antes = le(p.dbs.zelva(), QStringLiteral("SELECT LIST(NUMERO) FROM PRODUTOS"));
            QTest::mouseClick(produtos->findChild<QPushButton *>(QStringLiteral("BotaoAlteraCodigo")), Qt::LeftButton);
            EXPECT_EQ(p.prompter.texts(), QStringList()) << "no new code is asked";
            EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT LIST(NUMERO) FROM PRODUTOS")), antes);
        }
        EXPECT_EQ(p.erros, QStringList());
    }
}

} // namespace

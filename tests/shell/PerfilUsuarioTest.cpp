// The work after login on copies of the demo databases: user 1 the administrator, user 2 with
// the register, movement and most report items, user 3 with two request items and one report.

#include "shell/AmbientePrincipal.h"

#include "core/VerificaAcesso.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "ui/MenuPrincipal.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/PerfilUsuario.h"
#include "shell/PerfilUsuarioWindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

#include <map>
#include <set>
#include <tuple>

namespace {

using Item = MenuPrincipal::Item;
using Posicao = std::tuple<int, int, int>;

// The main window as a recording: what the steps asked of it, in order.
struct JanelaGravada : PerfilUsuario::Janela {
    // Returns false without recording anything when the menu has no item at the position. The
    // rights row at 0, 3, 2 gets this answer in the bad-position test, which expects a message for
    // it and no entry in habilitados.
    bool habilitaItem(int h, int v, int s) override
    {
        if (!MenuPrincipal::item(h, v, s))
            return false;
        habilitados.insert({h, v, s});
        return true;
    }
    // Only sets a flag and leaves habilitados alone, so a test can tell the administrator's one
    // call from rights applied item by item.
    void habilitaTudo() override { tudo = true; }
    void setItemVisivel(int h, int v, int s, bool visivel) override { visiveis[{h, v, s}] = visivel; }
    void setCaptionItem(int h, int v, int s, const QString &caption) override { captions[{h, v, s}] = caption; }
    void mostraPrincipal() override { ++mostrada; }
    void LembreteAniversariantes() override { passos << QStringLiteral("aniversariantes"); }
    void AvisoPontoPedido() override { passos << QStringLiteral("ponto de pedido"); }
    void pressionaCtrl(QChar tecla) override { passos << QStringLiteral("Ctrl+") + tecla; }

    std::set<Posicao> habilitados;
    bool tudo = false;
    std::map<Posicao, bool> visiveis;
    std::map<Posicao, QString> captions;
    int mostrada = 0;
    QStringList passos;
};

// Finds an item by its caption in the menu table, not by what the login renames it to, so a
// renamed item is still found. An unknown caption gives -9, -9, -9 instead of dereferencing null;
// at() on a recording without that key then throws.
Posicao posicao(const char *caption)
{
    const Item *i = MenuPrincipal::itemPorCaption(QString::fromUtf8(caption));
    return i ? Posicao{i->horizontal, i->vertical, i->submenu} : Posicao{-9, -9, -9};
}

// The program after user `usuario` logged in on stock 1: the central module's Vendedor stands
// on him, and the profile work is ready to run over the recording window.
struct Perfil : AmbientePrincipal {
    // The parameter hides the inherited member usuario, the settings text with the tela line,
    // which the tests fill in before calling. inicia has to come first, because dados and
    // principal are used right after it. With the default list, argumentos.value(1) is out of
    // range and yields an empty string, so the profile work gets no second argument.
    void entra(int usuario, const QStringList &argumentos = {QStringLiteral("1")})
    {
        inicia(argumentos);
        if (!ficaNoUsuario(*dados, usuario))
            throw std::runtime_error("no such user");
        perfil = std::make_unique<PerfilUsuario>(ctx, *principal, janela, argumentos.value(1));
    }

    JanelaGravada janela;
    // Declared after janela, so it is destroyed first and does not outlive the window it was
    // given.
    std::unique_ptr<PerfilUsuario> perfil;
};

TEST(PerfilUsuario, StepsForAnOrdinaryUser)
{
    Perfil a;
    executa(a.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET INFORME2 = 'S' WHERE CODIGO = 2"));
    a.usuario = QStringLiteral("tela=3\n");
    ASSERT_DB(a.entra(2));

    bool completo = false;
    ASSERT_DB(completo = a.perfil->executa());
    EXPECT_TRUE(completo);
    EXPECT_TRUE(a.prompter.shown.empty()) << a.prompter.texts().join(" | ").toStdString();

    EXPECT_EQ(a.ctx.UsuarioEmUso, QStringLiteral("2"));
    const TPrincipal::Tela &t = a.principal->tela();
    EXPECT_EQ(t.w_Usuario, QStringLiteral("2"));
    EXPECT_EQ(t.w_UsuarioNome, QStringLiteral(" MARIA FARMACÊUTICA"));
    EXPECT_TRUE(t.LabelCopyRight.startsWith(QStringLiteral("HOSPITAL SÃO LUCAS LTDA - "))) << t.LabelCopyRight.toStdString();
    EXPECT_EQ(t.w_Arquivos, QStringLiteral("Estoque nº 1"));
    // Cleared by a complete run; the barred user's test finds it still set when the work stops
    // early.
    EXPECT_FALSE(a.ctx.PrimeiraAtivacao);

    // The birthdays, the notice (user 2 may use the reorder-point report) and the start screen.
    EXPECT_EQ(a.janela.passos, (QStringList{QStringLiteral("aniversariantes"), QStringLiteral("ponto de pedido"),
                                            QStringLiteral("Ctrl+3")}));
    EXPECT_EQ(a.janela.captions.at(posicao("&Autoriza")), QStringLiteral("Processo de Compras (Autoriza)"));
    EXPECT_EQ(a.janela.captions.at(posicao("&Kits")), QStringLiteral("Kits / Pacotes"));
    EXPECT_EQ(a.janela.captions.count(posicao("&Auditoria Médica")), 0u);
    EXPECT_TRUE(a.janela.visiveis.at(posicao("Auditoria Saída")));
    // A -1 means no further level, so 5, -1, -1 is a top-level menu itself and not an entry in it.
    EXPECT_FALSE(a.janela.visiveis.at(Posicao{5, -1, -1})) << "Controles stays hidden";
    EXPECT_EQ(a.janela.visiveis.size(), 2u);
    EXPECT_FALSE(a.janela.tudo);

    EXPECT_EQ(a.janela.mostrada, 4);
    for (Dataset *ds : {&a.dados->Classe(), &a.dados->Custo(), &a.dados->Pacotes1(), &a.dados->Produtos()})
        EXPECT_TRUE(ds->active()) << ds->objectName().toStdString();

    EXPECT_EQ(conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM LOGUSUARIO WHERE USUARIO = 2 AND SISTEMA = 'estoque' "
                                     "AND IP = '10.20.30.40' AND VERSAO = 'Estoque-2.3.4' AND SAIDA IS NULL")),
              1);
}

TEST(PerfilUsuario, TheStartScreenKeyIsADigitOrACapitalLetter)
{
    // Only the first character counts: 1abc presses Ctrl+1. A lower-case p is not raised to P but
    // ignored, as are an empty value and a sign.
    const char *const casos[][2] = {{"P", "Ctrl+P"}, {"1abc", "Ctrl+1"}, {"p", ""}, {"", ""}, {"-", ""}};
    for (const auto &c : casos) {
        Perfil a;
        a.usuario = QStringLiteral("tela=%1\n").arg(QLatin1String(c[0]));
        // User 3 gets neither the birthdays nor the reorder-point notice, so passos holds the
        // shortcut alone and can be compared as a whole.
        ASSERT_DB(a.entra(3));
        ASSERT_DB(a.perfil->executa());
        // Tests the first character of the expected text: an empty text means no step at all,
        // which is an empty list and not a list holding one empty string.
        const QStringList esperado = *c[1] ? QStringList{QLatin1String(c[1])} : QStringList();
        EXPECT_EQ(a.janela.passos, esperado) << c[0];
    }
}

TEST(PerfilUsuario, ABarredUserIsRefusedAndTheAdministratorAdmitted)
{
    for (const int usuario : {2, 1}) {
        Perfil a;
        // A row in ACESSOESTOQUE is a bar and not a permission: the pair of user and stock found
        // there is refused. User 2 is stopped by it, while the same row for user 1 changes
        // nothing.
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO ACESSOESTOQUE (USUARIO, ESTOQUE) VALUES (%1, 1)").arg(usuario));
        ASSERT_DB(a.entra(usuario));
        bool completo = false;
        ASSERT_DB(completo = a.perfil->executa());
        if (usuario == 2) {
            EXPECT_FALSE(completo);
            EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Usuário sem Acesso a este estoque")});
            EXPECT_EQ(a.prompter.shown.at(0).kind, Prompter::Kind::Error);
            // The refusal asks for the program's end once and comes before the rights and the
            // login row: no item is enabled, nothing is logged, and PrimeiraAtivacao is still set.
            EXPECT_TRUE(a.ctx.encerramentoPedido);
            EXPECT_EQ(a.encerramentos, 1);
            EXPECT_TRUE(a.janela.habilitados.empty());
            EXPECT_TRUE(a.ctx.PrimeiraAtivacao);
            EXPECT_EQ(conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM LOGUSUARIO")), 0) << "no login row";
        } else {
            EXPECT_TRUE(completo);
            EXPECT_TRUE(a.prompter.shown.empty()) << a.prompter.texts().join(" | ").toStdString();
            EXPECT_FALSE(a.ctx.encerramentoPedido);
            EXPECT_TRUE(a.janela.tudo);
            EXPECT_EQ(conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM LOGUSUARIO WHERE USUARIO = 1")), 1);
        }
    }
    // Another stock's bar does not count.
    Perfil b;
    executa(b.dbs.fatura(), QStringLiteral("INSERT INTO ACESSOESTOQUE (USUARIO, ESTOQUE) VALUES (3, 2)"));
    ASSERT_DB(b.entra(3));
    EXPECT_TRUE(b.perfil->executa());
    EXPECT_TRUE(b.prompter.shown.empty());
}

TEST(PerfilUsuario, RightsRowsThatEnableNothingAreSkippedAndABadPositionIsReportedAndKept)
{
    Perfil a;
    // The menu has no item at 0, 3, 2, so habilitaItem answers false and the user is told; the run
    // still goes on with the remaining rights.
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PROGRAMAC (PROGRAMA, RELATORIO, MENUHORIZONTAL, MENUVERTICAL, "
                                     "SUBMENU) VALUES ('Programa Fantasma', 'F', 0, 3, 2)"));
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PROGRAMAC (PROGRAMA, RELATORIO, MENUHORIZONTAL, MENUVERTICAL, "
                                     "SUBMENU) VALUES ('Ação Guardada', 'P', 1, 0, -1)"));
    // The last name has a right but no row in PROGRAMAC, hence no position to enable. It is passed
    // over without a message.
    for (const char *programa : {"Programa Fantasma", "Ação Guardada", "Não Registrado"})
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO ACESSOSC (OPERADOR, PROGRAMA) VALUES (3, '%1')")
                              .arg(QString::fromUtf8(programa)));
    ASSERT_DB(a.entra(3));
    ASSERT_DB(a.perfil->executa());

    // A single message for three odd rights: the phantom's position is reported, while the guarded
    // action and the unregistered program stay silent.
    EXPECT_EQ(a.prompter.texts(),
              QStringList{QStringLiteral("O acesso a: 'Programa Fantasma' está com problema.\r Entre em contato com o "
                                         "administrador do sistema")});
    EXPECT_EQ(a.prompter.shown.at(0).kind, Prompter::Kind::Error);
    // Five rights from the demo data plus the three inserted above make 8; the failing ones stay
    // in the table.
    EXPECT_EQ(conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM ACESSOSC WHERE OPERADOR = 3")), 8) << "no right is deleted";
    // The rows sorted after the bad one still apply; the guarded action enables no item.
    EXPECT_EQ(a.janela.habilitados,
              (std::set<Posicao>{posicao("S&olicitação de Produtos"), posicao("&Solicitação de Devolução"),
                                 posicao("Consumo por Paciente"), posicao("Ajuste de Estoque"), posicao("&Produtos")}));
}

TEST(PerfilUsuario, TheLoginRowKeepsTheKeyTheInsertGotAndTheExitStampsIt)
{
    Perfil a;
    ASSERT_DB(a.entra(2));
    // Another workstation logs in between this row's expected key and its insert.
    {
        // The hook runs after the row's key was foreseen and before the insert, so the other
        // station takes that key first. It is connected only inside this block, so later posts are
        // not affected.
        ScopedHookConnection outraEstacao(a.dados->LogEntrada().beforePost.add([&a](Dataset &) {
            executa(a.dbs.fatura(), QStringLiteral("INSERT INTO LOGUSUARIO (USUARIO, SISTEMA, ENTRADA) "
                                             "VALUES (99, 'faturamento', CURRENT_TIMESTAMP)"));
        }));
        ASSERT_DB(a.perfil->passo(3));
    }

    const qint64 nossa = conta(a.dbs.fatura(), QStringLiteral("SELECT INDICE FROM LOGUSUARIO WHERE USUARIO = 2"));
    const qint64 outra = conta(a.dbs.fatura(), QStringLiteral("SELECT INDICE FROM LOGUSUARIO WHERE USUARIO = 99"));
    ASSERT_GT(nossa, 0);
    EXPECT_NE(nossa, outra);
    // The context has to hold the key of this row and not of the other station's, so that the exit
    // below stamps the right one.
    EXPECT_EQ(a.ctx.xxLogUsuario, nossa);

    a.prompter.answers = {Prompter::mrYes};
    ASSERT_TRUE(a.principal->FormCloseQuery());
    EXPECT_EQ(conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM LOGUSUARIO WHERE USUARIO = 2 AND SAIDA IS NOT NULL")), 1);
    EXPECT_EQ(conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM LOGUSUARIO WHERE USUARIO = 99 AND SAIDA IS NULL")), 1);
}

TEST(PerfilUsuario, ALoginRowThatCannotBeWrittenIsWarnedAndTheWorkGoesOn)
{
    Perfil a;
    ASSERT_DB(a.entra(3));
    a.ctx.VersaoSistema = QString(40, u'9'); // longer than the column
    // Zeroed by hand so that the check further down proves the failed insert left no key behind.
    a.ctx.xxLogUsuario = 0;
    bool completo = false;
    ASSERT_DB(completo = a.perfil->executa());
    EXPECT_TRUE(completo);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Erro ao guardar os dados sobre o login do usuário")});
    EXPECT_EQ(a.ctx.xxLogUsuario, 0);
    // The unposted row must not stay pending in LogEntrada after the warning, so the step has to
    // leave the Insert state.
    EXPECT_NE(a.dados->LogEntrada().state(), Dataset::State::Insert);
    EXPECT_EQ(a.janela.habilitados.size(), 5u);
    EXPECT_EQ(conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM LOGUSUARIO")), 0);
}

TEST(PerfilUsuario, TheOneTimeMessageIsShownOnce)
{
    Perfil a;
    // OBSERVACAO carries the message and is emptied once shown, which is what keeps it from
    // appearing again.
    executa(a.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET OBSERVACAO = 'Inventário geral na sexta-feira' WHERE CODIGO = 3"));
    ASSERT_DB(a.entra(3));
    ASSERT_DB(a.perfil->executa());
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Mensagem ao Usuário\r\rInventário geral na sexta-feira")});
    EXPECT_EQ(a.prompter.shown.at(0).kind, Prompter::Kind::Information);
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT OBSERVACAO FROM USUARIOS WHERE CODIGO = 3")).toString(), QString());
    EXPECT_EQ(a.dados->Vendedor().fieldByName("CODIGO").asInteger(), 3);

    ASSERT_DB(a.perfil->passo(4));
    EXPECT_EQ(a.prompter.shown.size(), 1u) << "the next login shows nothing";
}

TEST(PerfilUsuario, InstallationOptionsOfTheMenu)
{
    Perfil a;
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO EMPRESACONFIG (SISTEMA, PARAMETRO, VALOR) "
                                     "VALUES ('ESTOQUE', 'PerfilEmpresa', 'clinica')"));
    ASSERT_DB(a.entra(2));
    // opcoes exists only after entra has created the object, and has to be filled before executa.
    a.perfil->opcoes.cnpj = QStringLiteral("15473628000181");
    ASSERT_DB(a.perfil->executa());

    EXPECT_FALSE(a.janela.visiveis.at(posicao("Auditoria Saída")));
    for (const char *oculto : {"&Sistemas do Corpo Humano", "Manipulação de Fórmula", "D.E.F.", "Horus", "Simpro"})
        EXPECT_FALSE(a.janela.visiveis.at(posicao(oculto))) << oculto;
    // This makes 22 distinct positions, against the 2 of StepsForAnOrdinaryUser: the options add
    // 20 to them.
    EXPECT_EQ(a.janela.visiveis.size(), 17u + 3u + 2u);
    EXPECT_EQ(a.janela.captions.at(posicao("&Auditoria Médica")), QStringLiteral("Consumo do Paciente"));
    // User 2 does get this notice in an ordinary installation, so its absence comes from the
    // options and not from her rights.
    EXPECT_FALSE(a.janela.passos.contains(QStringLiteral("ponto de pedido")))
        << "the reduced installation gets no reorder-point notice";
}

// ---------------------------------------------------------------- the real menu

// The menu of a main window, under the profile work's window adapter.
struct MenuReal : AmbientePrincipal {
    MenuReal()
    {
        area = new QMdiArea(&principalJanela);
        principalJanela.setCentralWidget(area);
        // The callbacks are stubs that do nothing, apart from the one that answers true; the tests
        // need the actions and the windows the menu opens, not a full main window.
        menu = new MenuPrincipalWindow(&principalJanela, nullptr,
                                       {area, [] {}, [](const QString &) {}, [] { return true; }, [](bool) {}, [] {},
                                        &ctx});
        adaptador = new PerfilUsuarioWindow(*menu, principalJanela);
    }

    // Runs the whole work in one go on a local PerfilUsuario, which is gone on return; its results
    // remain in the menu. A refused login throws, so a test does not go on to compare a
    // half-prepared menu.
    void entra(int usuario)
    {
        inicia({QStringLiteral("1")});
        if (!ficaNoUsuario(*dados, usuario))
            throw std::runtime_error("no such user");
        PerfilUsuario perfil(ctx, *principal, *adaptador, QString());
        if (!perfil.executa())
            throw std::runtime_error("the profile work stopped");
    }

    std::set<Posicao> habilitados() const
    {
        std::set<Posicao> out;
        for (const Item &i : MenuPrincipal::itens()) {
            if (!i.principal() && !i.separador() && menu->acao(i.horizontal, i.vertical, i.submenu)->isEnabled())
                out.insert({i.horizontal, i.vertical, i.submenu});
        }
        return out;
    }

    QMainWindow principalJanela;
    QMdiArea *area;
    MenuPrincipalWindow *menu;
    PerfilUsuarioWindow *adaptador;
};

TEST(PerfilUsuarioMenu, EachDemoUserSeesTheItemsOfHisRights)
{
    std::set<Posicao> sempre;
    size_t visiveis = 0;
    for (const Item &i : MenuPrincipal::itens()) {
        if (i.principal() || i.separador())
            continue;
        // A hidden action counts as disabled.
        if (i.inicio != MenuPrincipal::Inicio::Oculto)
            ++visiveis;
        if (i.inicio == MenuPrincipal::Inicio::Ligado)
            sempre.insert({i.horizontal, i.vertical, i.submenu});
    }

    MenuReal joao;
    ASSERT_DB(joao.entra(3));
    std::set<Posicao> esperado = sempre;
    esperado.insert({posicao("S&olicitação de Produtos"), posicao("&Solicitação de Devolução"),
                     posicao("Consumo por Paciente"), posicao("&Produtos"), posicao("Ajuste de Estoque")});
    EXPECT_EQ(joao.habilitados(), esperado);
    EXPECT_EQ(joao.menu->acao(0, 8)->text(), QStringLiteral("Kits / Pacotes"));
    EXPECT_FALSE(joao.menu->acao(5)->isVisible());

    MenuReal maria;
    ASSERT_DB(maria.entra(2));
    const std::set<Posicao> dela = maria.habilitados();
    // The items open to all, and her 85 rights: an item with a right of its own is never among
    // those open to all.
    EXPECT_EQ(dela.size(), sempre.size() + 85);
    for (const char *sim : {"&Produtos", "&Usuários", "Grupo de Cli/For", "&Entrada de Produtos", "S&aidas de Produtos",
                            "Relatório de Ponto de P&edido", "Relação de Saidas", "&Curva A-B-C", "Livro de Controlados"})
        EXPECT_EQ(dela.count(posicao(sim)), 1u) << sim;
    // Seeing an item is not having it: Auditoria Saída is made visible for user 2 in the recorded
    // run, yet without the right it stays disabled.
    for (const char *nao : {"Auditoria Saída", "Resultado Faturamento/Consumo", "Relatório de Entradas por Motivo",
                            "&Dados da Empresa", "Controle de Acesso", "Mapear Menu", "Travar Estoque"})
        EXPECT_EQ(dela.count(posicao(nao)), 0u) << nao;
    EXPECT_GT(dela.size(), joao.habilitados().size());

    MenuReal admin;
    ASSERT_DB(admin.entra(1));
    // The administrator gets everything the menu does not start out hiding, so the count taken
    // from the table must match.
    EXPECT_EQ(admin.habilitados().size(), visiveis);
    EXPECT_TRUE(admin.prompter.shown.empty());
}

TEST(PerfilUsuarioMenu, TheStartScreenOpensThroughTheShortcutOfAnEnabledItem)
{
    // Both users have the same tela=3 and the work presses Ctrl+3 each time, but a disabled action
    // does not answer its shortcut, so the window opens for user 2 and referencia stays null for
    // user 3.
    for (const int usuario : {2, 3}) {
        MenuReal m;
        m.usuario = QStringLiteral("tela=3\n");
        ASSERT_DB(m.entra(usuario));
        // "S&aidas de Produtos" (Ctrl+3) is user 2's only.
        EXPECT_EQ(m.menu->referencia(QStringLiteral("TCad_Saida")) != nullptr, usuario == 2) << usuario;
    }
}

TEST(PerfilUsuarioMenu, StartedOnTheEventLoopItRunsStepByStepAndGoes)
{
    MenuReal m;
    m.usuario = QStringLiteral("tela=\n");
    ASSERT_DB(m.inicia({QStringLiteral("1")}));
    ASSERT_TRUE(ficaNoUsuario(*m.dados, 3));
    // Not deleted here, as the object deletes itself after the last step; the QPointer turns null
    // at that moment and ends the loop below.
    QPointer<PerfilUsuario> perfil = new PerfilUsuario(m.ctx, *m.principal, *m.adaptador, QString());
    perfil->inicia();
    EXPECT_TRUE(m.ctx.UsuarioEmUso.isEmpty()) << "nothing runs before the event loop";

    QElapsedTimer t;
    t.start();
    // The ten-second limit turns work that never finishes into a failed check and not a hanging
    // test.
    while (perfil && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(perfil.isNull()) << "it deletes itself";
    EXPECT_EQ(m.ctx.UsuarioEmUso, QStringLiteral("3"));
    EXPECT_FALSE(m.ctx.PrimeiraAtivacao);
    EXPECT_TRUE(m.menu->acao(1, 2)->isEnabled());
}

// ---------------------------------------------------------------- demo data

TEST(PerfilUsuarioDemo, TheProgramTableHoldsEveryRegistrationOfTheMenuAtItsPosition)
{
    TestDatabases dbs(TestDatabases::Content::Demo);
    std::map<QString, std::tuple<QString, int, int, int>> linhas;
    Transaction tr(dbs.fatura());
    Query q(tr);
    q.setSql(QStringLiteral("SELECT PROGRAMA, RELATORIO, MENUHORIZONTAL, MENUVERTICAL, SUBMENU FROM PROGRAMAC"));
    for (q.open(); !q.eof(); q.next())
        linhas[q.value("PROGRAMA").toString()] = {q.value("RELATORIO").toString(), q.value("MENUHORIZONTAL").toInt(),
                                                  q.value("MENUVERTICAL").toInt(), q.value("SUBMENU").toInt()};
    // One name per program: the login renames items, but a program keeps its item's name, and
    // no screen reads its rights under another.
    auto nomeDoItem = [&](const Item &i) { return NomeProgramaArmazenado(MenuPrincipalWindow::nomePrograma(i)); };
    // First direction: each item that registers a program must have its row, with the same type
    // and position. A row missing or moved would tie the right to the wrong item or to none.
    for (const Item &i : MenuPrincipal::itens()) {
        if (!i.registra())
            continue;
        const QString nome = nomeDoItem(i);
        ASSERT_EQ(linhas.count(nome), 1u) << nome.toStdString();
        EXPECT_EQ(linhas.at(nome), std::make_tuple(QString(i.tipo), i.horizontal, i.vertical, i.submenu))
            << nome.toStdString();
    }
    // Reverse direction: a row left over from a removed or renamed item finds no item, or one with
    // another name. The ASSERT keeps a null item from being dereferenced.
    for (const auto &[nome, l] : linhas) {
        const Item *i = MenuPrincipal::item(std::get<1>(l), std::get<2>(l), std::get<3>(l));
        ASSERT_NE(i, nullptr) << nome.toStdString();
        EXPECT_EQ(nomeDoItem(*i), nome);
    }
    // Every right of the demo users names a program of the table.
    q.close();
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM ACESSOSC A WHERE NOT EXISTS "
                            "(SELECT 1 FROM PROGRAMAC P WHERE P.PROGRAMA = A.PROGRAMA)"));
    EXPECT_EQ(q.singleValue().toInt(), 0);
}

} // namespace

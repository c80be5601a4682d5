// The register actions over a product table: enabled states by dataset state and rights, the
// guards on the dataset's own events, deletion, and the toolbar that shows them.

#include "ProdutosFixture.h"

#include "core/ContextoSistema.h"
#include "data/DbError.h"
#include "support/ScriptedPrompter.h"
#include "ui/AcoesCadastro.h"
#include "ui/BarraCadastro.h"
#include "ui/NavegacaoChave.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using A = AcoesCadastro;

// Each test starts with an open product dataset in Browse and an AcoesCadastro working on it. The
// actions were given that dataset by reference, so TearDown destroys them first, then the dataset,
// then the base fixture's part.
class AcoesCadastroTest : public ProdutosFixture {
protected:
    void SetUp() override
    {
        ProdutosFixture::SetUp();
        ds = produtos();
        ds->setCommitAfterPost(true);
        ds->open();
        acoes = std::make_unique<AcoesCadastro>(*ds);
    }
    void TearDown() override
    {
        acoes.reset();
        ds.reset();
        ProdutosFixture::TearDown();
    }
    // The enabled actions, in action order, as one text: "Primeiro Anterior ...".
    QString habilitadas() const
    {
        // Actions are walked by integer value from 0, so the order of the enum fixes the order of
        // the text and the expected strings must follow it. The words are those of A::nome, such
        // as NavFirst or AcaoIncluir, and not the enumerators.
        QStringList out;
        for (int a = 0; a < A::NumeroDeAcoes; ++a)
            if (acoes->habilitada(A::Acao(a)))
                out << A::nome(A::Acao(a));
        return out.join(u' ');
    }
    int linhas()
    {
        Query q(transaction());
        q.setSql("SELECT COUNT(*) FROM PROD");
        return q.singleValue().toInt();
    }

    ScriptedPrompter prompter;
    std::unique_ptr<Dataset> ds;
    std::unique_ptr<AcoesCadastro> acoes;
};

TEST_F(AcoesCadastroTest, EnabledStatesFollowTheDatasetStateAndTheFourRights)
{
    const QString nav = "NavFirst NavPrior NavNext NavLast";
    const QString busca = "BuscaCodigo BuscaNome Auditoria";
    // The four flags are, in order, the rights to include, edit, delete and print. Navigation,
    // searches and Auditoria need no right but a dataset in Browse; Salvar and Cancelar appear
    // while a record is pending; Imprimir follows its right in all three states.
    struct Caso {
        A::Direitos direitos;
        Dataset::State estado;
        QString esperadas;
        QString status;
    } casos[] = {
        {{}, Dataset::State::Browse, nav + " " + busca, "Navegando..."},
        {A::Direitos::todos(), Dataset::State::Browse,
         nav + " AcaoIncluir AcaoAlterar AcaoDeletar AcaoImprimir " + busca, "Navegando..."},
        {{true, false, false, false}, Dataset::State::Browse, nav + " AcaoIncluir " + busca, "Navegando..."},
        {{false, true, false, false}, Dataset::State::Browse, nav + " AcaoAlterar " + busca, "Navegando..."},
        {{false, false, true, false}, Dataset::State::Browse, nav + " AcaoDeletar " + busca, "Navegando..."},
        {{false, false, false, true}, Dataset::State::Browse, nav + " AcaoImprimir " + busca, "Navegando..."},
        {A::Direitos::todos(), Dataset::State::Insert, "AcaoSalvar AcaoCancelar AcaoImprimir", "Incluindo..."},
        {{true, false, false, false}, Dataset::State::Insert, "AcaoSalvar AcaoCancelar", "Incluindo..."},
        {A::Direitos::todos(), Dataset::State::Edit, "AcaoSalvar AcaoCancelar AcaoImprimir", "Alterando..."},
        {{false, true, false, false}, Dataset::State::Edit, "AcaoSalvar AcaoCancelar", "Alterando..."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.esperadas.toStdString());
        acoes->setDireitos(c.direitos);
        // The state is changed on the dataset itself and not through executa, so the case passes
        // only if the actions notice a change they did not start.
        if (c.estado == Dataset::State::Insert)
            ds->append();
        else if (c.estado == Dataset::State::Edit)
            ds->edit();
        EXPECT_EQ(habilitadas(), c.esperadas);
        EXPECT_EQ(acoes->estado(), c.status);
        ds->cancel();
    }
}

TEST_F(AcoesCadastroTest, EditAndDeleteNeedARecord)
{
    acoes->setDireitos(A::Direitos::todos());
    ds->close();
    // Product numbers start at 1, so this select returns no row. A record can still be included in
    // an empty list, while editing and deleting have nothing to act on, even with full rights.
    ds->setSelectSql("SELECT * FROM PROD WHERE NUMERO < 0");
    ds->open();
    EXPECT_TRUE(acoes->habilitada(A::Incluir));
    EXPECT_FALSE(acoes->habilitada(A::Alterar));
    EXPECT_FALSE(acoes->habilitada(A::Excluir));
}

TEST_F(AcoesCadastroTest, EveryPathIntoEditingIsGuardedByTheRights)
{
    // Each case withholds exactly the right its operation needs and grants the other three, so a
    // guard looking at the wrong flag would let the call through. The operations are called on the
    // dataset directly, which bypasses the enabled check in executa.
    struct Caso {
        A::Direitos direitos;
        std::function<void(Dataset &)> operacao;
        const char *nome;
    } casos[] = {
        {{false, true, true, true}, [](Dataset &d) { d.append(); }, "append"},
        {{true, false, true, true}, [](Dataset &d) { d.edit(); }, "edit"},
        {{true, true, false, true}, [](Dataset &d) { d.remove(); }, "remove"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Messages add up in shown; without this the second case would find two of them and the
        // exact comparison would fail.
        prompter.shown.clear();
        acoes->setDireitos(c.direitos);
        EXPECT_THROW(c.operacao(*ds), SilentAbort);
        EXPECT_EQ(prompter.texts(), QStringList{"Seu usário não tem permissão para realizar essa operação"});
        EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Error);
        EXPECT_EQ(ds->state(), Dataset::State::Browse);
    }
    EXPECT_EQ(linhas(), rows);

    // A post needs the include or the edit right.
    acoes->setDireitos(A::Direitos::todos());
    // The record enters Edit with full rights and loses them afterwards, or the guard on edit
    // would stop the test before post was reached. Both rights must go, since either one is enough
    // for a post. The refused post leaves the record pending.
    ds->edit();
    acoes->setDireitos({false, false, true, true});
    prompter.shown.clear();
    EXPECT_THROW(ds->post(), SilentAbort);
    EXPECT_EQ(prompter.texts().size(), 1);
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
}

// A disabled action returns without reaching the dataset, so neither the guards' permission
// message nor the delete question appears.
TEST_F(AcoesCadastroTest, DisabledActionsDoNothing)
{
    acoes->setDireitos({});
    acoes->executa(A::Incluir);
    acoes->executa(A::Excluir);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(linhas(), rows);
}

TEST_F(AcoesCadastroTest, DeleteAsksFirstAndNoChangesNothing)
{
    acoes->setDireitos(A::Direitos::todos());
    // The record is chosen by number so that its place can be checked after the No and its absence
    // after the Yes. The second executa acts on it without locating it again.
    ds->locate("NUMERO", 2);
    prompter.answers = {Prompter::mrNo};
    acoes->executa(A::Excluir);
    EXPECT_EQ(prompter.texts(), QStringList{"Excluir Registro?"});
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Confirmation);
    EXPECT_EQ(linhas(), rows);
    EXPECT_EQ(ds->fieldByName("NUMERO").asInteger(), 2);

    int depois = 0;
    acoes->depoisDeExcluir = [&] { ++depois; };
    prompter.answers = {Prompter::mrYes};
    acoes->executa(A::Excluir);
    EXPECT_EQ(linhas(), rows - 1);
    EXPECT_EQ(stored(2, "NUMERO"), QVariant());
    EXPECT_EQ(depois, 1);
}

TEST_F(AcoesCadastroTest, StepsTheScreenSuppliesReplaceTheDatasetsOwnOnlyWhileEnabled)
{
    // Rights to include and print. Alterar and Excluir are therefore off by right, and Salvar is
    // off by state, as nothing is being edited yet; the first three calls must not reach the steps
    // set here.
    acoes->setDireitos({true, false, false, true});
    QStringList chamadas;
    acoes->incluir = [&] { chamadas << "incluir"; ds->append(); };
    acoes->alterar = [&] { chamadas << "alterar"; };
    acoes->gravar = [&] { chamadas << "gravar"; ds->cancel(); };
    // Does not call ds->cancel(), so the dataset stays in Insert after Cancelar. That proves the
    // replacement, and it also keeps Salvar enabled for the last step.
    acoes->cancelar = [&] { chamadas << "cancelar"; };
    acoes->excluirRegistro = [&] { chamadas << "excluir"; };
    acoes->executa(A::Alterar);
    acoes->executa(A::Excluir);
    acoes->executa(A::Salvar);
    EXPECT_EQ(chamadas, QStringList()) << "no right or not editing: the screen's step is not run";
    acoes->executa(A::Incluir);
    acoes->executa(A::Cancelar);
    EXPECT_EQ(ds->state(), Dataset::State::Insert) << "the screen's cancel replaces the dataset's";
    acoes->executa(A::Salvar);
    EXPECT_EQ(chamadas, (QStringList{"incluir", "cancelar", "gravar"}));
    EXPECT_EQ(linhas(), rows);
}

TEST_F(AcoesCadastroTest, StampsGoIntoTheColumnsTheScreenNames)
{
    ContextoSistema ctx;
    ctx.UsuarioEmUso = QStringLiteral("7");
    ContextoSistema::definirAtual(&ctx);
    // The current context is a global pointer to the local ctx. fim is declared after ctx and so
    // destroyed before it, which clears the pointer while ctx still exists, even if the test
    // leaves by an exception.
    struct Fim {
        ~Fim() { ContextoSistema::definirAtual(nullptr); }
    } fim;
    acoes->setDireitos(A::Direitos::todos());
    acoes->colunas.dataCriacao = "VALIDADE";
    acoes->colunas.usuarioModificacao = "OBS";
    acoes->executa(A::Incluir);
    EXPECT_EQ(ds->fieldByName("VALIDADE").asDate(), QDate::currentDate());
    // Including stamps the creation date and leaves the modifying user null; the edit after the
    // cancel does the reverse.
    EXPECT_TRUE(ds->fieldByName("OBS").isNull());
    ds->cancel();
    acoes->executa(A::Alterar);
    EXPECT_TRUE(ds->fieldByName("VALIDADE").isNull());
    EXPECT_EQ(ds->fieldByName("OBS").asString(), "7");
}

TEST_F(AcoesCadastroTest, ActionsGoAwayWithTheirOwnerAndLeaveTheDatasetWorking)
{
    // Handlers left on the dataset's events would be called on a destroyed object by the append
    // and post below, so destroying the actions must take them off. TearDown's later reset finds
    // an empty pointer and does nothing.
    acoes.reset();
    ds->append();
    ds->fieldByName("A_NOME").setAsString("SEM DONO");
    EXPECT_NO_THROW(ds->post());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(AcoesCadastroTest, ToolbarFollowsTheActionsAndHidesPrintWithoutTheRight)
{
    acoes->setDireitos({true, true, true, false});
    BarraCadastro barra(*acoes);
    EXPECT_EQ(barra.Estado()->text(), "Navegando...");
    EXPECT_TRUE(barra.acao(A::Incluir)->isEnabled());
    EXPECT_FALSE(barra.acao(A::Salvar)->isEnabled());
    EXPECT_FALSE(barra.acao(A::Imprimir)->isVisible());
    // The bar is not shown in this test, so isVisible would be false for its widgets in any case;
    // isVisibleTo asks whether the box would show together with barra.
    EXPECT_FALSE(barra.chkImpressao()->isVisibleTo(&barra));
    EXPECT_EQ(barra.acao(A::Incluir)->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(barra.acao(A::Salvar)->shortcut(), QKeySequence("Ctrl+G"));
    EXPECT_EQ(barra.acao(A::Cancelar)->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(barra.acao(A::BuscaCodigo)->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(barra.acao(A::Auditoria)->shortcut(), QKeySequence(Qt::Key_F12));

    barra.acao(A::Incluir)->trigger();
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    EXPECT_EQ(barra.Estado()->text(), "Incluindo...");
    EXPECT_TRUE(barra.acao(A::Cancelar)->isEnabled());
    EXPECT_FALSE(barra.acao(A::Proximo)->isEnabled());
    barra.acao(A::Cancelar)->trigger();
    EXPECT_EQ(barra.Estado()->text(), "Navegando...");

    // The bar already exists when the rights change, so it must follow the actions and bring the
    // print group back without being rebuilt.
    acoes->setDireitos(A::Direitos::todos());
    EXPECT_TRUE(barra.acao(A::Imprimir)->isVisible());
    EXPECT_TRUE(barra.chkImpressao()->isVisibleTo(&barra));
}

// A screen that prints by its key alone: the print group is not shown, Ctrl+I still prints,
// and without the right the key does nothing.
TEST_F(AcoesCadastroTest, PrintGroupHiddenStillPrintsByItsKey)
{
    acoes->setDireitos(A::Direitos::todos());
    int impressoes = 0;
    acoes->imprimir = [&impressoes] { ++impressoes; };
    QWidget tela;
    auto *caixa = new QLineEdit(&tela);
    auto *barra = new BarraCadastro(*acoes, &tela);
    auto *l = new QVBoxLayout(&tela);
    l->addWidget(caixa);
    l->addWidget(barra);
    barra->instalaAtalhos(&tela);
    barra->ocultaGrupoImprimir();
    tela.show();
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));

    EXPECT_FALSE(barra->botao(A::Imprimir)->isVisibleTo(&tela));
    EXPECT_FALSE(barra->chkImpressao()->isVisibleTo(&tela));
    // The focus is in an ordinary edit of the screen and not in the bar, so the key has to work
    // across the widget given to instalaAtalhos.
    caixa->setFocus();
    QTest::keyClick(caixa, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(impressoes, 1);

    acoes->setDireitos({true, true, true, false});
    QTest::keyClick(caixa, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(impressoes, 1);
}

// The main window's menu gives Ctrl+N and Ctrl+G to its own items; inside a register screen the
// keys include and save the record (not an "ambiguous shortcut" that does nothing), and outside
// it the menu keeps them.
TEST_F(AcoesCadastroTest, ScreenKeysWinOverTheMenuOfTheWindowHoldingTheScreen)
{
    acoes->setDireitos(A::Direitos::todos());
    QMainWindow principal;
    int menu = 0;
    for (const char *tecla : {"Ctrl+N", "Ctrl+G"}) {
        QAction *item = principal.menuBar()->addMenu(QStringLiteral("Cadastros"))->addAction(QString::fromLatin1(tecla));
        item->setShortcut(QKeySequence(QString::fromLatin1(tecla)));
        QObject::connect(item, &QAction::triggered, [&menu] { ++menu; });
    }
    // tela is the register screen; caixaDeFora is its sibling inside centro, in the same window
    // and under the same menu but outside the widget that holds the screen keys.
    auto *centro = new QWidget(&principal);
    auto *tela = new QWidget(centro);
    auto *caixaDeFora = new QLineEdit(centro);
    auto *lc = new QVBoxLayout(centro);
    lc->addWidget(tela);
    lc->addWidget(caixaDeFora);
    auto *lt = new QVBoxLayout(tela);
    auto *caixa = new QLineEdit(tela);
    auto *barra = new BarraCadastro(*acoes, tela);
    barra->instalaAtalhos(tela);
    lt->addWidget(caixa);
    lt->addWidget(barra);
    principal.setCentralWidget(centro);
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));

    caixa->setFocus();
    QTest::keyClick(caixa, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    ds->fieldByName("A_NOME").setAsString(QStringLiteral("PELOS ATALHOS"));
    ds->fieldByName("PRECO").setValue(1);
    QTest::keyClick(caixa, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_EQ(menu, 0);

    caixaDeFora->setFocus();
    QTest::keyClick(caixaDeFora, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(menu, 1);
}

TEST_F(AcoesCadastroTest, KeyNavigationStepsOneRecordAtATime)
{
    ds->close();
    ds->setSelectSql("SELECT * FROM PROD\nWHERE 1=1");
    NavegacaoChave nav(*ds);
    nav.tabela = "PROD";
    nav.campo = "NUMERO";
    nav.linhaWhere = 1;
    // The step keeps a reference to the local nav, so no navigation may run on acoes once this
    // test body has ended.
    acoes->navegacao = [&nav](A::Acao a) { nav.move(a); };
    acoes->executa(A::Ultimo);
    EXPECT_EQ(ds->fieldByName("NUMERO").asInteger(), rows);
    EXPECT_EQ(ds->rowCount(), 1);
    acoes->executa(A::Anterior);
    EXPECT_EQ(ds->fieldByName("NUMERO").asInteger(), rows - 1);
    acoes->executa(A::Primeiro);
    // Nothing comes before number 1: the record stays and one message appears. The moves before
    // this one gave none.
    acoes->executa(A::Anterior);
    EXPECT_EQ(ds->fieldByName("NUMERO").asInteger(), 1);
    EXPECT_EQ(prompter.texts(), QStringList{"Atenção vc Já esta no Inicio do Arquivo"});
}

} // namespace

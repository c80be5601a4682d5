/*
 * Runs the main window over demo databases and checks what a user would see: band texts, toolbar
 * buttons, child screens, the questions asked on leaving, and the splash, about and SMS windows.
 * Most tests build a JanelaPrincipal, call abre() and wait with espera() until the logged user
 * appears in ctx, because the first activation arrives through the event loop. Clicks are mostly
 * followed by processa(), so that queued events run before the checks. Messages go to a scripted
 * prompter: a test queues the answers beforehand and reads back the questions that were shown.
 */
#include "JanelaPrincipalTeste.h"

#include "data/Dataset.h"
#include "documento/CabecalhoDocumentoWindow.h"
#include "documento/DocumentoWindow.h"
#include "shell/TAboutBoxWindow.h"
#include "shell/TPrincipalWindow.h"
#include "shell/TSMSWindow.h"
#include "shell/TSplashFormWindow.h"
#include "shell/TelaIndisponivelWindow.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QDir>
#include <QMdiArea>
#include <QLineEdit>
#include <QTimer>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTableWidget>
#include <QAction>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Turns the event loop for a fixed time, in slices of up to 10 ms. It has no condition to stop on,
// so a call costs the full `ms` even when nothing is pending.
void processa(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A missing label gives a marker text carrying its name, so an equality check fails with a
// readable message instead of dereferencing null.
QString texto(const QWidget &janela, const char *nome)
{
    const auto *l = janela.findChild<QLabel *>(QLatin1String(nome));
    return l ? l->text() : QStringLiteral("<sem %1>").arg(QLatin1String(nome));
}

// The program's start over the demo databases: the main window (its creation runs), the
// central data module, then the window shown; the first show and activation run.
struct JanelaPrincipal : AmbientePrincipal {
    // Must run before `janela` is used; until then the pointer is empty. The texts that depend on
    // the first activation are ready only after the event loop has turned, so callers still wait
    // after this returns.
    void abre()
    {
        janela = criaJanelaPrincipal(*this, QStringLiteral("1"), 1);
        criaDados();
        janela->show();
        janela->activateWindow();
    }

    // The window goes while the base part of the fixture, whose context and data it was built on,
    // is still alive.
    ~JanelaPrincipal() { janela.reset(); }

    std::unique_ptr<TPrincipalWindow> janela;
};

TEST(TPrincipalWindow, OpensWithToolbarStartPanelAndStatusBar)
{
    JanelaPrincipal a;
    a.abre();
    TPrincipalWindow &w = *a.janela;
    // Maximised from its first showing, before the login.
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // An ASSERT, since the texts checked below are filled in by the activation and would fail one
    // by one without it.
    ASSERT_TRUE(espera([&] { return a.ctx.UsuarioEmUso == u"1"; })) << "first activation did not run";

    EXPECT_EQ(w.windowTitle(), QStringLiteral("Sistema de Estoque - HOSPITAL SÃO LUCAS LTDA"));
    EXPECT_EQ(texto(w, "LabelTopo"), QStringLiteral("Controle de Estoque - 1 ALMOXARIFADO CENTRAL"));
    EXPECT_EQ(texto(w, "w_Usuario"), QStringLiteral("1"));
    EXPECT_EQ(texto(w, "w_UsuarioNome"), QStringLiteral(" ADMINISTRADOR"));
    EXPECT_TRUE(texto(w, "LabelCopyRight").endsWith(QStringLiteral(" - Versão: 2.3.4")));
    const auto *panel = w.findChild<QWidget *>(QStringLiteral("PanelPrincipal"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());

    // Pairs of object name and tooltip. The tooltips hold accented letters, so they are read as
    // UTF-8, while the names are plain ASCII.
    const char *const botoes[][2] = {
        {"SpeedButton13", "Retorna p/ Tela Anterior"}, {"Opcao00x", "Entrada de Produtos"},
        {"Opcao04x", "Produtos"}, {"Opcao01x", "Pedidos"}, {"SpeedButton7", "Saídas de Produtos"},
        {"Opcao05x", "Mapa de Ocupação"}, {"sbResumoProduto", "Resumo do Produto"},
        {"BotaoMensagens", "Ler Minhas Mensagens"}, {"BotaoSMS", "Enviar Mensagem SMS"}, {"Casa", "Tela Inicial"},
    };
    for (const auto &b : botoes) {
        QToolButton *botao = w.botao(QLatin1String(b[0]));
        // Stops the test at a missing button, with its name, before the pointer is used.
        ASSERT_NE(botao, nullptr) << b[0];
        EXPECT_EQ(botao->toolTip(), QString::fromUtf8(b[1]));
        EXPECT_TRUE(botao->isVisible() && botao->isEnabled()) << b[0];
        EXPECT_FALSE(botao->icon().isNull()) << b[0];
    }
    // Starting up must not have raised a message of its own.
    EXPECT_TRUE(a.prompter.shown.empty());
}

// The band's icons read on its colour: light on the stockroom's dark blue band.
TEST(TPrincipalWindow, BandIconsAreLightOnADarkBand)
{
    JanelaPrincipal a;
    a.abre();
    ASSERT_TRUE(espera([&] { return a.ctx.UsuarioEmUso == u"1"; }));
    for (const char *nome : {"Casa", "Opcao04x", "BotaoMensagens"}) {
        QToolButton *botao = a.janela->botao(QLatin1String(nome));
        ASSERT_NE(botao, nullptr) << nome;
        // Renders the icon at the size the button uses, so the pixels measured are those the user
        // sees.
        const QImage figura = botao->icon().pixmap(botao->iconSize()).toImage();
        long long soma = 0, pontos = 0;
        for (int y = 0; y < figura.height(); ++y)
            for (int x = 0; x < figura.width(); ++x)
                if (const QColor c = figura.pixelColor(x, y); c.alpha() > 128) {
                    // Pixels with alpha of 128 or less are left out: the transparent background
                    // and soft edges would otherwise pull the average away from the figure's own
                    // colour.
                    soma += c.lightness();
                    ++pontos;
                }
        // Guards the division below, and also catches an icon that is fully transparent.
        ASSERT_GT(pontos, 0) << nome;
        // Lightness runs from 0 to 255 and the division is integral: three pixels of 250, 200 and
        // 100 give 550 / 3 = 183, which passes.
        EXPECT_GT(soma / pontos, 160) << nome;
    }
}

TEST(TPrincipalWindow, ToolbarOpensOneKeptPlaceholderPerScreen)
{
    JanelaPrincipal a;
    a.abre();
    TPrincipalWindow &w = *a.janela;
    ASSERT_TRUE(espera([&] { return a.ctx.UsuarioEmUso == u"1"; }));

    // Three clicks on two buttons: the repeated one must bring its existing screen forward, so two
    // sub-windows are expected, not three.
    w.botao(QStringLiteral("SpeedButton7"))->click();
    w.botao(QStringLiteral("Opcao04x"))->click();
    w.botao(QStringLiteral("SpeedButton7"))->click();
    processa();

    const QList<QMdiSubWindow *> filhas = w.areaTelas()->subWindowList();
    ASSERT_EQ(filhas.size(), 2);
    EXPECT_FALSE(w.findChild<QWidget *>(QStringLiteral("PanelPrincipal"))->isVisible());
    QMdiSubWindow *frente = w.areaTelas()->activeSubWindow();
    ASSERT_NE(frente, nullptr);
    auto *tela = qobject_cast<TelaIndisponivelWindow *>(frente->widget());
    ASSERT_NE(tela, nullptr);
    // The screen's own title has no accent, unlike the button's tooltip "Saídas de Produtos"; the
    // band copies the title.
    EXPECT_EQ(tela->titulo(), QStringLiteral("Saidas de Produtos"));
    EXPECT_EQ(texto(w, "LabelTopo"), QStringLiteral("Saidas de Produtos"));
    EXPECT_EQ(texto(*tela, "LabelAviso"), QStringLiteral("Tela não disponível nesta versão"));

    // Closing a screen keeps it, minimised.
    frente->close();
    processa();
    EXPECT_EQ(w.areaTelas()->subWindowList().size(), 2);
    EXPECT_TRUE(frente->isMinimized());

    // "Retorna p/ Tela Anterior" brings back the one at the back.
    w.botao(QStringLiteral("SpeedButton13"))->click();
    processa();
    // The expected text comes from the window's own list of screens, whose first entry is taken as
    // the one now in front.
    EXPECT_EQ(texto(w, "LabelTopo"), w.filhas().first()->windowTitle());

    // The band follows the window brought to the front by a click, not the item clicked last.
    w.areaTelas()->setActiveSubWindow(filhas.at(0) == frente ? filhas.at(1) : filhas.at(0));
    processa();
    EXPECT_EQ(texto(w, "LabelTopo"), w.areaTelas()->activeSubWindow()->widget()->windowTitle());
    w.areaTelas()->setActiveSubWindow(frente);
    processa();
    EXPECT_EQ(texto(w, "LabelTopo"), QStringLiteral("Saidas de Produtos"));

    // "Tela Inicial" shows the start panel again.
    w.botao(QStringLiteral("Casa"))->click();
    processa();
    EXPECT_TRUE(w.findChild<QWidget *>(QStringLiteral("PanelPrincipal"))->isVisible());
    // The text after returning home differs from the one at start-up: here the stock code is
    // followed by a dash and no name.
    EXPECT_EQ(texto(w, "LabelTopo"), QStringLiteral("Controle de Estoque - 1-"));
    EXPECT_TRUE(a.prompter.shown.empty());
}

TEST(TPrincipalWindow, FieldInformationOfTheFocusedGridColumn)
{
    JanelaPrincipal a;
    a.abre();
    TPrincipalWindow &w = *a.janela;
    ASSERT_TRUE(espera([&] { return a.ctx.UsuarioEmUso == u"1"; }));

    Dataset &estoque = a.dados->Estoque();
    estoque.open();
    // Makes the last line of the expected message, "CAMPO OBRIGATÓRIO", appear.
    estoque.fieldByName("A_NOME").setRequired(true);
    auto *tela = new QWidget;
    tela->setWindowTitle(QStringLiteral("Estoques"));
    auto *grade = new DBGrid(tela);
    grade->setDataset(&estoque);
    grade->setColumns({QStringLiteral("ESTOQUE"), QStringLiteral("A_NOME")});
    tela->resize(400, 300);
    w.mostraTela(tela);
    processa();
    grade->setFocus();
    // Row 0, column 1. The columns were set as ESTOQUE, A_NOME, so index 1 is A_NOME, the field
    // the message must name.
    grade->setCurrentIndex(grade->model()->index(0, 1));
    processa();
    // The action reports on the grid that has the focus, so a lost focus is caught here rather
    // than as a wrong message later.
    ASSERT_TRUE(grade->hasFocus());

    QAction *acao = w.findChild<QAction *>(QStringLiteral("Action1"));
    ASSERT_NE(acao, nullptr);
    EXPECT_EQ(acao->text(), QStringLiteral("Informações sobre Campos"));
    EXPECT_EQ(acao->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
    acao->trigger();
    processa();

    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown[0].kind, Prompter::Kind::Information);
    // Lines are separated by a bare carriage return, and the doubled one leaves a blank line after
    // the heading.
    EXPECT_EQ(a.prompter.shown[0].text,
              QStringLiteral("INFORMAÇÕES SOBRE O CAMPO\r\rNOME DO CAMPO:A_NOME\rTabela:ESTOQUE\rCAMPO OBRIGATÓRIO"));
}

TEST(TPrincipalWindow, CloseAskedAndRefused)
{
    JanelaPrincipal a;
    a.abre();
    TPrincipalWindow &w = *a.janela;
    ASSERT_TRUE(espera([&] { return a.ctx.UsuarioEmUso == u"1"; }));

    // Answers are queued before the call because close() asks its question while it runs. A
    // refusal makes it return false and leaves the window visible.
    a.prompter.answers = {Prompter::mrNo};
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Você gostaria realmente de Sair do Sistema?")});

    a.prompter.answers = {Prompter::mrYes};
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
}

// A document typed and not saved in a screen of the main window: leaving the program asks
// about it before asking to leave; Cancel keeps the program open and the typing, No lets it
// go and the program then asks "Você gostaria realmente de Sair do Sistema?".
TEST(TPrincipalWindow, CloseAsksAboutATypedDocumentFirst)
{
    JanelaPrincipal a;
    a.abre();
    TPrincipalWindow &w = *a.janela;
    ASSERT_TRUE(espera([&] { return a.ctx.UsuarioEmUso == u"1"; }));

    // The smallest document screen that can be typed in: a header with one field bound to the
    // dataset. The header is a child of the screen, which therefore owns it; the pointer is kept
    // so the test can reach the edit box.
    struct Tela : DocumentoWindow {
        explicit Tela(Dataset &ds)
        {
            cabecalho = new CabecalhoDocumentoWindow(ds, {{QStringLiteral("Nome"), QStringLiteral("A_NOME"), 30, 0, 0}}, Qt::Key_F1, this);
            ligaDocumento(ds, nullptr);
        }
        CabecalhoDocumentoWindow *cabecalho;
    };
    // A transaction and dataset of the test's own, apart from those of the data module, so the
    // record can be put in edit and inspected directly.
    Transaction tr(a.dbs.zelva());
    Dataset estoque(tr);
    estoque.setSelectSql(QStringLiteral("SELECT ESTOQUE, A_NOME FROM ESTOQUE WHERE ESTOQUE = 1"));
    estoque.setTable(QStringLiteral("ESTOQUE"), QStringLiteral("ESTOQUE"));
    estoque.open();
    // Read before any typing, as the value that must come back once the change is dropped.
    const QString nome = estoque.fieldByName("A_NOME").asString();
    auto *tela = new Tela(estoque);
    tela->resize(400, 200);
    w.mostraTela(tela);
    processa();
    estoque.edit(); // the screen's Alterar
    QLineEdit *caixa = tela->cabecalho->caixa(QStringLiteral("A_NOME"));
    QTest::mouseClick(caixa, Qt::LeftButton);
    // Moves the cursor past the stored name, so the typed text is appended and the expected
    // content is simply `nome` plus " NOVO".
    QTest::keyClick(caixa, Qt::Key_End);
    QTest::keyClicks(caixa, QStringLiteral(" NOVO"));

    // One answer is enough: Cancel at the first question ends the attempt, and the question about
    // leaving must not follow.
    a.prompter.answers = {Prompter::mrCancel};
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Deseja Gravar Registro?")});
    EXPECT_EQ(caixa->text(), nome + QStringLiteral(" NOVO"));

    // The prompter keeps what it has shown, so it is emptied to let the next check see this
    // attempt alone.
    a.prompter.shown.clear();
    // The first No drops the typing and the second refuses to leave. The program stays open, but
    // the edit is already gone, which the dataset checks below confirm.
    a.prompter.answers = {Prompter::mrNo, Prompter::mrNo};
    EXPECT_FALSE(w.close());
    EXPECT_EQ(a.prompter.texts(),
              (QStringList{QStringLiteral("Deseja Gravar Registro?"), QStringLiteral("Você gostaria realmente de Sair do Sistema?")}));
    EXPECT_FALSE(estoque.isEditing());
    EXPECT_EQ(estoque.fieldByName("A_NOME").asString(), nome);
    // Locals are destroyed in reverse order, so `estoque` goes before the main window. The
    // sub-windows are closed while the dataset still exists.
    w.findChild<QMdiArea *>()->closeAllSubWindows();
}

TEST(TPrincipalWindow, SplashShowsTheProgramStrings)
{
    const RecursoVersao versao = RecursoVersao::doPrograma(QStringLiteral("2.3.4"));
    TSplashFormWindow splash(versao);
    splash.mostra();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(texto(splash, "Versao"), QStringLiteral("Versão: 2.3.4"));
    EXPECT_FALSE(texto(splash, "ProductName").isEmpty());
    EXPECT_TRUE(texto(splash, "Telefone").startsWith(QStringLiteral("Telefone: ")));
    // A string the program does not carry leaves its label as designed.
    EXPECT_TRUE(texto(splash, "Fax").isEmpty());
    splash.hide();

    // The braces matter: with parentheses this would declare a function taking a function, not
    // build a window. Without version data the label keeps its bare "Versão:".
    TSplashFormWindow semVersao{RecursoVersao()};
    EXPECT_EQ(texto(semVersao, "Versao"), QStringLiteral("Versão:"));
}

TEST(TPrincipalWindow, AboutBoxShowsConnectionsAndRollsUpOnClose)
{
    JanelaPrincipal a;
    a.abre();
    TPrincipalWindow &w = *a.janela;
    ASSERT_TRUE(espera([&] { return a.ctx.UsuarioEmUso == u"1"; }));

    auto sobre = std::make_unique<TAboutBoxWindow>(w.logica(), &w);
    sobre->show();
    processa();
    EXPECT_EQ(sobre->size(), QSize(TAboutBoxWindow::Largura, TAboutBoxWindow::Altura));
    EXPECT_EQ(texto(*sobre, "Versao"), QStringLiteral("Versão: 2.3.4"));
    EXPECT_EQ(texto(*sobre, "email"), QStringLiteral("e-mail:") + a.ctx.emailcoorporativo);

    QTableWidget *grade = sobre->Grid();
    ASSERT_EQ(grade->rowCount(), 7);
    ASSERT_EQ(grade->columnCount(), 3);
    EXPECT_EQ(grade->horizontalHeaderItem(1)->text(), QStringLiteral("Localização"));
    // A cell with no item reads as empty text, so the checks need not tell a missing item from a
    // blank one.
    auto celula = [grade](int l, int c) { return grade->item(l, c) ? grade->item(l, c)->text() : QString(); };
    EXPECT_EQ(celula(0, 0), QStringLiteral("Faturamento"));
    EXPECT_EQ(celula(0, 1), a.dbs.path(QStringLiteral("fatura")));
    EXPECT_EQ(celula(0, 2), QStringLiteral("Ativo"));
    EXPECT_EQ(celula(1, 0), QStringLiteral("Zelvaro"));
    EXPECT_EQ(celula(1, 2), QStringLiteral("Ativo"));
    // Not configured: neither location nor state.
    EXPECT_EQ(celula(5, 0), QStringLiteral("Cep"));
    EXPECT_TRUE(celula(5, 1).isEmpty());
    EXPECT_TRUE(celula(5, 2).isEmpty());

    sobre->findChild<QPushButton *>(QStringLiteral("Panel5"))->click();
    // The window rolls up before it hides, so the test waits for it, with a limit of 5 seconds.
    ASSERT_TRUE(espera([&] { return !sobre->isVisible(); }, 5000));

    sobre->show();
    processa();
    // Showing it again must undo the rolled-up height, not reopen the window as it was left.
    EXPECT_EQ(sobre->size(), QSize(TAboutBoxWindow::Largura, TAboutBoxWindow::Altura));
    sobre->hide();
}

} // namespace

TEST(TPrincipalWindow, SmsButtonOpensTheMessageWindowAtTheTopRight)
{
    JanelaPrincipal a;
    a.abre();
    TPrincipalWindow &w = *a.janela;
    ASSERT_TRUE(espera([&] { return a.ctx.UsuarioEmUso == u"1"; }));

    bool visto = false;
    // The button's click does not return until the modal window closes, so the checks are queued
    // first and run inside that window's own event loop.
    QTimer::singleShot(0, [&] {
        auto *sms = qobject_cast<TSMSWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(sms, nullptr);
        // The window grows to its open height, and the wait lets that finish before its position
        // and contents are checked.
        EXPECT_TRUE(espera([sms] { return sms->height() == TSMSWindow::AlturaAberta; }));
        EXPECT_EQ(sms->windowTitle(), "Envio de SMS");
        // The window sits 360 from the right edge of the main window and 94 below its top: with
        // left 0, width 1280 and top 0 that is (920, 94).
        EXPECT_EQ(sms->pos(), QPoint(w.geometry().left() + w.width() - 360, w.geometry().top() + 94));
        EXPECT_EQ(sms->enviadopor()->text(), "ADMINISTRADOR");
        EXPECT_EQ(sms->padrao()->count(), 3);
        sms->paginas()->setCurrentIndex(1);
        // Emits the signal itself instead of simulating the mouse. Item 2 is the third ready-made
        // text; choosing it fills the message and returns to the first page.
        emit sms->padrao()->itemDoubleClicked(sms->padrao()->item(2));
        EXPECT_EQ(sms->paginas()->currentIndex(), 0);
        EXPECT_EQ(sms->mensagem()->toPlainText(), "Por favor me ligue");
        // Eleven digits come back masked as two for the area, five, a dash and four.
        sms->telefone()->setText(QStringLiteral("31991234567"));
        EXPECT_EQ(sms->telefone()->text(), "(31)99123-4567");
        // Saves a picture of the window when the variable names a folder; unset or empty, nothing
        // is written.
        if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
            sms->grab().save(QDir(pasta).filePath(QStringLiteral("sms.png")));
        // An ASSERT in the lambda leaves only the lambda, so this flag tells the test body that
        // the checks ran to the end.
        visto = true;
        sms->BtFechar()->click();
    });
    w.botao(QStringLiteral("BotaoSMS"))->click();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(a.prompter.shown.empty());
}

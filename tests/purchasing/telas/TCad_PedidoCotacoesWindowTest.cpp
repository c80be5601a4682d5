// The quotation screen's supplier quotes and tools in the running program, offscreen: quotes of
// three suppliers, "Compra Automatica" from its button, the chart buttons and the line grid's
// pop-up menu. With ZELVARO_CAPTURA naming a folder, the screen is saved there as a picture.

#include "shell/JanelaPrincipalTeste.h"

#include "core/TDadosAmbiente.h"

#include "base/ControleDeErro.h"
#include "documento/GradeDocumentoWindow.h"
#include "purchasing/TCad_Pedido.h"
#include "purchasing/TCad_PedidoWindow.h"
#include "purchasing/TelasCompras.h"
#include "reportkit/RelatoriosProduto.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/PerfilUsuarioWindow.h"
#include "shell/TPrincipalWindow.h"
#include "ui/DBGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Drives the quotation screen inside a real main window, offscreen, and checks the outcome on the
// widgets and in the database. Programa starts the environment, creates and shows the window,
// waits for the login to finish and then collects error texts in erros, so the test must look at
// pronto before anything else. The test inserts its rows by SQL, opens the screen through the menu
// action and moves it to the inserted quotation. From there it presses buttons by object name,
// with answers to message boxes queued in the prompter beforehand, and reads the results back by
// SQL.
struct Programa : AmbientePrincipal {
    Programa()
    {
        RegistraTelasCompras();
        janela = criaJanelaPrincipal(*this, QStringLiteral("1"), 1);
        // Set between creating the window and showing it, so the hook is in place when the event
        // loop first runs inside espera.
        janela->logica().IniciaPerfil = [this] { PerfilUsuarioWindow::inicia(*janela, QString()); };
        criaDados();
        janela->resize(1400, 900);
        janela->show();
        janela->activateWindow();
        // A constructor cannot use the ASSERT macros, which return from the function, so the
        // outcome of the wait is kept in pronto and asserted by the test.
        pronto = espera([&] { return ctx.UsuarioEmUso == u"1" && !ctx.PrimeiraAtivacao; });
        // Boxes shown during start-up are dropped, leaving in the list just what the test itself
        // causes.
        prompter.shown.clear();
        // The handlers are tried in order: SilentAbort is swallowed first, and other exceptions
        // derived from std::exception leave their text in erros. Returning true after both lets
        // the test carry on and compare the list later.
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
    ~Programa()
    {
        // The translator captures this, so it is taken away before the window and the error list
        // go. An error raised while the window closes therefore no longer reaches erros.
        DefineTradutorDeErros(nullptr);
        janela.reset();
    }
    TCad_PedidoWindow *abreAutoriza()
    {
        QAction *item = janela->menu()->acao(QStringLiteral("&Autoriza"));
        if (!item)
            return nullptr;
        item->trigger();
        // Triggering the action does not hand back the screen, so it is looked for by type among
        // the MDI subwindows. Null means that the menu item is missing or that no such screen was
        // opened.
        for (QMdiSubWindow *s : janela->areaTelas()->subWindowList())
            if (auto *w = qobject_cast<TCad_PedidoWindow *>(s->widget())) {
                s->showMaximized();
                return w;
            }
        return nullptr;
    }
    QVariant sql(const QString &texto, const QVariantMap &p = {})
    {
        Transaction tr(dbs.zelva());
        return executaConfirmando(tr, texto, p);
    }

    bool pronto = false;
    QStringList erros;
    // Declared after erros, so even without the explicit reset the window would be destroyed
    // before the list the translator writes to.
    std::unique_ptr<TPrincipalWindow> janela;
};

QPushButton *botao(QWidget *w, const char *nome)
{
    return w->findChild<QPushButton *>(QLatin1String(nome));
}

TEST(TCad_PedidoCotacoesWindow, CotacoesDeTresFornecedoresCompraAutomaticaEGraficos)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    // NUMERO is sent as 0 and the real key is taken from RETURNING; the line and the quotes below
    // are tied to the quotation by it.
    const qint64 c = p.sql(QStringLiteral("INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, FECHADO, PRIORIDADE, SITUACAO, "
                                          "ESTOQUE, MOTIVOCOMPRA) VALUES (0, CURRENT_DATE, 1, 'N', '1', 2, 1, "
                                          "(SELECT MIN(INDICE) FROM MOTIVOCOMPRA)) RETURNING NUMERO"))
                         .toLongLong();
    const QVariant prod = p.sql(QStringLiteral("SELECT MIN(P.NUMERO) FROM PRODUTOS P JOIN MEDIDAS M ON "
                                               "M.UNIDADE = P.COD_EMBALAGEM WHERE P.ATIVO = 'S'"));
    const qint64 linha = p.sql(QStringLiteral("INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, SOLICITADO, "
                                              "USER1) VALUES (0, :C, :P, 12, 12, 1) RETURNING NUMERO"),
                               {{QStringLiteral("C"), c}, {QStringLiteral("P"), prod}})
                            .toLongLong();
    int i = 0;
    // arg replaces each %1 of the statement with the same counter. On the second pass i is 2, so
    // the second supplier gets the price 3.95 and the reference REF-2.
    for (const char *preco : {"4.20", "3.95", "4.05"})
        p.sql(QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, TIPO, PEDIDO, PRECO, ATIVO, DATA, "
                             "REFERENCIA) VALUES (0, :P, (SELECT FORNECEDOR FROM CADASTRO ORDER BY FORNECEDOR ROWS "
                             "%1 TO %1), 'P', :C, :PRECO, 'S', CURRENT_DATE, 'REF-%1')")
                  .arg(++i),
              {{QStringLiteral("P"), prod}, {QStringLiteral("C"), c}, {QStringLiteral("PRECO"), QString::fromLatin1(preco)}});

    TCad_PedidoWindow *w = p.abreAutoriza();
    ASSERT_NE(w, nullptr);
    TCad_Pedido &l = *w->logica();
    ASSERT_TRUE(l.MostraCotacao(c));
    // The timer's handler is called directly, so the row count can be checked at once without
    // waiting for the timer to fire.
    l.TimerFornecedoresTimer();
    auto *grade = w->findChild<DBGrid *>(QStringLiteral("DBGridFornecedores"));
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->model()->rowCount(), 3);
    EXPECT_TRUE(w->findChild<QCheckBox *>(QStringLiteral("CheckSomenteDessaCotacao"))->isChecked());

    QStringList chamadas;
    RelatoriosProduto::DefineGraficoConsumo([&](const QString &pr, const QString &, QWidget *) { chamadas << "consumo " + pr; });
    RelatoriosProduto::DefineUltimasCompras([&](const QString &pr, const QString &, QWidget *) { chamadas << "compras " + pr; });
    RelatoriosProduto::DefineGraficoSaldos(
        [&](const RelatoriosProduto::PedidoGraficoSaldos &g, QWidget *) { chamadas << "saldo " + g.produto; });
    for (const char *b : {"BotaoGraficoConsumo", "BotaoUltimasCompras", "BotaoGraficoSaldo"})
        botao(w, b)->click();
    RelatoriosProduto::DefineGraficoConsumo({});
    RelatoriosProduto::DefineUltimasCompras({});
    RelatoriosProduto::DefineGraficoSaldos({});
    const QString codigo = prod.toString();
    EXPECT_EQ(chamadas, (QStringList{"consumo " + codigo, "compras " + codigo, "saldo " + codigo}));

    // One "yes" is queued before the click, because the question is answered from this list while
    // the click is still running.
    p.prompter.answers = {Prompter::mrYes};
    botao(w, "BotaoCompraAutomatica")->click();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
    // Of 4.20, 3.95 and 4.05 the second is the lowest, so the line must carry the reference REF-2.
    EXPECT_EQ(p.sql(QStringLiteral("SELECT TRIM(MARCA) FROM PEDIDOITEM WHERE NUMERO = :N"), {{QStringLiteral("N"), linha}}).toString(),
              QStringLiteral("REF-2"));

    QStringList menu;
    for (QAction *a : w->findChild<DBGrid *>(QStringLiteral("DBGrid1"))->actions())
        menu << a->text();
    // The texts go through fromUtf8 because "Autorização" has letters outside ASCII. The check
    // asks that these entries be present; it accepts others and does not look at their order.
    for (const char *t : {"Copiar Qtde Pedido para Autorizado", "Dividir Qtde Produto", "Abater em Transito",
                          "&Ver os Saldos", "Recalcular o Total da Autorização", "Limpar Campo Autorizado"})
        EXPECT_TRUE(menu.contains(QString::fromUtf8(t))) << t;

    const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA");
    if (!pasta.isEmpty()) {
        l.TimerFornecedoresTimer();
        QApplication::processEvents();
        p.janela->grab().save(QDir(pasta).filePath(QStringLiteral("cotacoes.png")));
    }
}

} // namespace

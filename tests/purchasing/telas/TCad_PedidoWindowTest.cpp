// The quotation screen in the running program, offscreen: opened from "&Autoriza", a quotation
// with a product and a service typed and saved by the buyer, and another user refused on the
// buyer's line.

#include "shell/JanelaPrincipalTeste.h"
#include "support/ConsultaFixa.h"

#include "core/TDadosAmbiente.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "base/ControleDeErro.h"
#include "documento/GradeDocumentoWindow.h"
#include "purchasing/TCad_Pedido.h"
#include "purchasing/TCad_PedidoWindow.h"
#include "purchasing/TelasCompras.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "report/XlsxReader.h"
#include "reportkit/RelatoriosProduto.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/PerfilUsuarioWindow.h"
#include "shell/TPrincipalWindow.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Tests the quotation screen end to end in a running main window: typing, saving, refusals,
// rights, order generation, quotes and printed output. Each test builds its own Programa with the
// number of the user who logs in, asserts pronto, opens the screen with abreAutoriza and works on
// the widgets or on the screen's logic object. Rows a test needs are mostly inserted by SQL, and
// results are read back by SQL as well as from the widgets. Message boxes, file names and typed
// inputs are answered from lists in the prompter, which have to be filled before the action that
// asks. Errors that reach the translator pile up in erros, so many tests end by comparing that
// list with an empty one.
struct Programa : AmbientePrincipal {
    explicit Programa(int usuario)
    {
        RegistraTelasCompras();
        janela = criaJanelaPrincipal(*this, QStringLiteral("1"), usuario);
        // The hook goes in before the window is shown, so it is ready when the wait below lets the
        // login's events run.
        janela->logica().IniciaPerfil = [this] { PerfilUsuarioWindow::inicia(*janela, QString()); };
        criaDados();
        janela->show();
        janela->activateWindow();
        const QString codigo = QString::number(usuario);
        // Ready means that the requested user is the one in use and the first activation is over.
        // The limit is given here as 60000 instead of espera's default, and the result is kept for
        // the test to assert, since a constructor cannot use ASSERT.
        pronto = espera([&] { return ctx.UsuarioEmUso == codigo && !ctx.PrimeiraAtivacao; }, 60000);
        // Start-up boxes are cleared so that a later look at the prompter, such as the expectation
        // of no texts at all in the Esc test, concerns just the test's own actions.
        prompter.shown.clear();
        // Errors are rethrown to learn their type. SilentAbort is dropped without a trace, while
        // the text of another std::exception goes to erros; returning true in both cases keeps the
        // test running up to its own checks.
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
        // The translator holds a pointer to this object, so it must be cleared before the window
        // is destroyed and the error list disappears.
        DefineTradutorDeErros(nullptr);
        janela.reset();
    }

    TCad_PedidoWindow *abreAutoriza()
    {
        QAction *item = janela->menu()->acao(QStringLiteral("&Autoriza"));
        if (!item)
            return nullptr;
        item->trigger();
        // The first screen of the right type among the subwindows is returned in the size it
        // opened with. Tests that click on grid cells maximise its parent, the MDI subwindow,
        // themselves.
        for (QMdiSubWindow *s : janela->areaTelas()->subWindowList())
            if (auto *w = qobject_cast<TCad_PedidoWindow *>(s->widget()))
                return w;
        return nullptr;
    }

    bool pronto = false;
    QStringList erros;
    std::unique_ptr<TPrincipalWindow> janela;
};

// A key as the keyboard gives it to the widget with the focus, passed up to its parents while
// not taken.
void tecla(QWidget *alvo, int k, const QString &texto = {})
{
    // sendEvent delivers before it returns, so a caller can check the focus or the text on the
    // next line. The text matters for keys that produce a character: Return is sent with "\r" by
    // the callers.
    QKeyEvent aperta(QEvent::KeyPress, k, Qt::NoModifier, texto);
    QApplication::sendEvent(alvo, &aperta);
    QKeyEvent solta(QEvent::KeyRelease, k, Qt::NoModifier, texto);
    QApplication::sendEvent(alvo, &solta);
}

void poe(Dataset &d, const char *campo, const QVariant &v)
{
    // The value goes through the field, not by SQL, so the dataset has to be in insert or edit
    // state first; the callers here call append before it and post after it.
    d.fieldByName(QLatin1String(campo)).setValue(v);
}

} // namespace

// Covers the buyer's side: the header typed and saved in the form, then a product line and a
// service line posted through the datasets. The refusal of another user is exercised in
// OutroUsuarioSemODireitoERecusadoNaLinhaDoComprador.
TEST(TCad_PedidoWindow, CompradorGravaCotacaoEOutroUsuarioERecusadoNaLinhaDele)
{
    {
        Programa p(1);
        ASSERT_TRUE(p.pronto);
        TCad_PedidoWindow *w = p.abreAutoriza();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Tomada de Preço"));
        auto *abas = w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        ASSERT_NE(abas, nullptr);
        QStringList titulos;
        for (int i = 0; i < abas->count(); ++i)
            titulos << abas->tabText(i);
        // The comparison fixes the order too. Other tests here pick these tabs by number: 1 for
        // the search, 2 for the generated orders and 3 for the answer file, so a tab moved or
        // inserted breaks them as well.
        EXPECT_EQ(titulos, (QStringList{QStringLiteral("Cotação"), QStringLiteral("Busca Cotações"),
                                        QStringLiteral("A.F. Geradas"), QStringLiteral("Arquivo Bionexo")}));

        auto *barra = w->findChild<BarraCadastro *>();
        ASSERT_NE(barra, nullptr);
        barra->acao(AcoesCadastro::Incluir)->trigger();
        EXPECT_EQ(barra->Estado()->text(), QStringLiteral("Incluindo..."));
        auto *motivo = w->findChild<QLineEdit *>(QStringLiteral("MOTIVOCOMPRA"));
        ASSERT_NE(motivo, nullptr);
        motivo->setFocus();
        motivo->setText(QStringLiteral("1"));
        // QLineEdit::setText does not emit textEdited, the signal that marks typing by the user,
        // so it is emitted by hand to make the change count as typed.
        emit motivo->textEdited(motivo->text());
        // Moving the focus to another box makes the reason box lose it, as happens when the buyer
        // goes on to the next field before saving.
        w->findChild<QLineEdit *>(QStringLiteral("TITULO"))->setFocus();
        // The condition is false for good, so espera runs until its limit. It serves as a short
        // pause in which pending events are handled, here and in the other calls of this form.
        espera([] { return false; }, 50);
        barra->acao(AcoesCadastro::Salvar)->trigger();
        EXPECT_EQ(p.erros, QStringList());
        TCad_Pedido &c = *w->logica();
        // A saved quotation has a number above zero. The number box is then compared with it, to
        // show that the key given on saving came back to the form.
        const qint64 numero = c.CotacaoMostrada();
        ASSERT_GT(numero, 0);
        EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("NUMERO"))->text(), QString::number(numero));

        // Both lines are posted under protege, and erros is checked straight after it, so a
        // refused field or post shows up there and not as an exception leaving the test.
        protege([&] {
            c.PedidoItem.append();
            // The product is the lowest numbered active one whose packaging unit exists in
            // MEDIDAS. The join matters: a product without a matching unit is left out of the
            // choice.
            poe(c.PedidoItem, "CODIGOMM", le(p.dbs.zelva(), QStringLiteral(
                "SELECT MIN(P.NUMERO) FROM PRODUTOS P JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM WHERE P.ATIVO = 'S'")));
            poe(c.PedidoItem, "QTDEAUTORIZ", 2);
            poe(c.PedidoItem, "VALOR", 10);
            c.PedidoItem.post();
            // The service dataset is opened before a row is appended to it; the product lines need
            // no such call here.
            c.AbreServicos(true);
            c.Servicos.append();
            poe(c.Servicos, "DESCRICAO", QStringLiteral("CALIBRAÇÃO DE BALANÇAS"));
            poe(c.Servicos, "QUANTIDADE", 3);
            poe(c.Servicos, "UNITARIO", 5);
            c.Servicos.post();
        });
        EXPECT_EQ(p.erros, QStringList());
        // The total adds both kinds of line: 2 x 10 for the product and 3 x 5 for the service give
        // 35, shown with a decimal comma.
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("LabelTotal"))->text(), QStringLiteral("35,00"));
    }
}

// The buyer types the header and clicks "Novo Item" at once: that one click saves the header
// and begins the first line, so the code typed next is the line's.
TEST(TCad_PedidoWindow, UmCliqueEmNovoItemGravaOCabecalhoEComecaALinha)
{
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    TCad_PedidoWindow *w = p.abreAutoriza();
    ASSERT_NE(w, nullptr);
    auto *barra = w->findChild<BarraCadastro *>();
    barra->acao(AcoesCadastro::Incluir)->trigger();
    auto *motivo = w->findChild<QLineEdit *>(QStringLiteral("MOTIVOCOMPRA"));
    ASSERT_NE(motivo, nullptr);
    // Real mouse and key events are used, so focus changes and textEdited come from Qt itself and
    // need no signal emitted by hand. The Tab then leaves the box before the button is clicked.
    QTest::mouseClick(motivo, Qt::LeftButton);
    QTest::keyClicks(motivo, QStringLiteral("1"));
    QTest::keyClick(motivo, Qt::Key_Tab);
    auto *novo = w->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"));
    ASSERT_NE(novo, nullptr);
    QTest::mouseClick(novo, Qt::LeftButton);
    espera([] { return false; }, 50);
    EXPECT_EQ(p.erros, QStringList());
    TCad_Pedido &c = *w->logica();
    const qint64 numero = c.CotacaoMostrada();
    // Two effects of one click are checked apart: a number above zero for the saved header, and
    // the insert state for the line just begun.
    ASSERT_GT(numero, 0) << "the click saved the header";
    ASSERT_EQ(c.PedidoItem.state(), Dataset::State::Insert) << "the same click began the line";
    auto *grade = w->findChild<DBGrid *>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grade, nullptr);
    // The cursor must stand on the product code, because the keys sent next go to whatever has the
    // focus and would otherwise land in another column.
    EXPECT_EQ(grade->currentIndex().column(), grade->datasetModel()->columnOf(QStringLiteral("CODIGOMM")));

    const QString produto = le(p.dbs.zelva(), QStringLiteral(
        "SELECT MIN(P.NUMERO) FROM PRODUTOS P JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM WHERE P.ATIVO = 'S'")).toString();
    // The keys go to the widget with the focus, not to the grid, since the cell's editor may be
    // the one holding it. The Tab is sent to a freshly asked focus widget for the same reason.
    QTest::keyClicks(QApplication::focusWidget(), produto);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BotaoGravaItem")), Qt::LeftButton);
    espera([] { return false; }, 50);
    EXPECT_EQ(p.erros, QStringList());
    // LIST joins the codes of the quotation's lines with commas. Equality with the single code
    // proves both that the right product was stored and that there is exactly one line.
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT LIST(CODIGOMM) FROM PEDIDOITEM WHERE PEDIDO = %1").arg(numero)).toString(),
              produto);
}

// Esc typed in the header, where the buyer may mean a drop-down or a slip of the finger, keeps
// the quotation being typed; the cancel button alone throws it away.
TEST(TCad_PedidoWindow, EscNoCabecalhoNaoDescartaSoOBotaoCancela)
{
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    TCad_PedidoWindow *w = p.abreAutoriza();
    ASSERT_NE(w, nullptr);
    auto *barra = w->findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    // The toolbar's button is clicked here, not its action triggered, so the focus moves as it
    // would for a user.
    QTest::mouseClick(barra->botao(AcoesCadastro::Incluir), Qt::LeftButton);
    TCad_Pedido &c = *w->logica();
    ASSERT_EQ(c.Pedido.state(), Dataset::State::Insert);
    auto *motivo = w->findChild<QLineEdit *>(QStringLiteral("MOTIVOCOMPRA"));
    ASSERT_NE(motivo, nullptr);
    QTest::mouseClick(motivo, Qt::LeftButton);
    QTest::keyClicks(motivo, QStringLiteral("1"));
    QTest::keyClick(motivo, Qt::Key_Tab);
    // Counted while the new quotation is still being typed. The same figure after the cancel shows
    // that neither the Esc keys nor the cancel button left a row behind.
    const qint64 antes = le(p.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PEDIDO")).toLongLong();

    // Esc is tried in the reason box and in the widget that took the focus after the Tab. The list
    // is built before the first pass, so the second widget is the one focused at this moment,
    // whatever the first Esc does.
    for (QWidget *onde : {static_cast<QWidget *>(motivo), QApplication::focusWidget()}) {
        ASSERT_NE(onde, nullptr);
        QTest::keyClick(onde, Qt::Key_Escape);
        espera([] { return false; }, 30);
        // The insert state alone would not prove that the typing survived, so the reason typed
        // earlier is checked as well and must still be 1.
        EXPECT_EQ(c.Pedido.state(), Dataset::State::Insert) << "Esc in " << onde->objectName().toStdString();
        EXPECT_EQ(c.Pedido.fieldByName(QStringLiteral("MOTIVOCOMPRA")).asInteger(), 1);
    }
    // Esc must not ask anything either: the prompter's list was emptied at start-up and has to be
    // empty still.
    EXPECT_EQ(p.prompter.texts(), QStringList());

    QTest::mouseClick(barra->botao(AcoesCadastro::Cancelar), Qt::LeftButton);
    espera([] { return false; }, 30);
    // With the cancel button the dataset leaves the insert state for browse, which tells it apart
    // from the Esc key tested above.
    EXPECT_EQ(c.Pedido.state(), Dataset::State::Browse);
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PEDIDO")).toLongLong(), antes);
    EXPECT_EQ(p.erros, QStringList());
}

// A quantity the order's line cannot take (fourteen digits, or below zero) typed by a buyer who
// may change it and the line saved: refused in Portuguese as typed, before the database is
// reached, and nothing written.
TEST(TCad_PedidoWindow, QuantidadeForaDoLimiteDigitadaERecusadaAntesDoBanco)
{
    struct Caso {
        const char *digitado;
        const char *recusa;
    };
    // One value above the upper limit and one below zero, each with the exact text expected. The
    // two refusals are worded differently, so a single shared message would fail one of the cases.
    const Caso casos[] = {
        {"99999999999999", "A quantidade deve estar entre 0 e 999999999"},
        {"-5", "A quantidade não pode ser negativa."},
    };
    for (const Caso &caso : casos) {
        // A new program for each case, so the line left unfinished by the first refusal does not
        // carry over into the second.
        Programa p(1);
        ASSERT_TRUE(p.pronto);
        // The parameter row is written for user 1 before the screen is opened, so the quantity
        // column can be typed in when the screen reads its rights. RETURNING gives le a value to
        // read from an insert.
        le(p.dbs.fatura(), QStringLiteral("INSERT INTO USUARIOCONFIG (INDICE, USUARIO, SISTEMA, PARAMETRO, VALOR) "
                                          "VALUES (0, 1, 'ESTOQUE', 'ModQuantQtdePedido', 'S') RETURNING INDICE"));
        TCad_PedidoWindow *w = p.abreAutoriza();
        ASSERT_NE(w, nullptr);
        auto *barra = w->findChild<BarraCadastro *>();
        barra->acao(AcoesCadastro::Incluir)->trigger();
        auto *motivo = w->findChild<QLineEdit *>(QStringLiteral("MOTIVOCOMPRA"));
        ASSERT_NE(motivo, nullptr);
        QTest::mouseClick(motivo, Qt::LeftButton);
        QTest::keyClicks(motivo, QStringLiteral("1"));
        QTest::keyClick(motivo, Qt::Key_Tab);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem")), Qt::LeftButton);
        espera([] { return false; }, 50);
        TCad_Pedido &c = *w->logica();
        const qint64 numero = c.CotacaoMostrada();
        ASSERT_GT(numero, 0);
        ASSERT_EQ(c.PedidoItem.state(), Dataset::State::Insert);
        auto *grade = w->findChild<DBGrid *>(QStringLiteral("DBGrid1"));
        const QString produto = le(p.dbs.zelva(), QStringLiteral(
            "SELECT MIN(P.NUMERO) FROM PRODUTOS P JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM WHERE P.ATIVO = 'S'")).toString();
        QTest::keyClicks(QApplication::focusWidget(), produto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const int qtde = grade->datasetModel()->columnOf(QStringLiteral("QTDE"));
        // The number of columns between the code and the quantity is not assumed: Tab is pressed
        // until the cursor stands on QTDE, four times at most. The bound ends the loop if the
        // column is not reached, and the assertion below then reports the case.
        for (int i = 0; i < 4 && grade->currentIndex().column() != qtde; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(grade->currentIndex().column(), qtde) << caso.digitado;
        // Cleared so that boxes from adding the line cannot be mistaken for the refusal.
        p.prompter.shown.clear();
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(caso.digitado));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BotaoGravaItem")), Qt::LeftButton);
        espera([] { return false; }, 50);
        // The column's domain refuses the value as the cell is left, through the program's
        // error messages; the database is never reached.
        const QStringList textos = p.prompter.texts() + p.erros;
        // The refusal may arrive as a box or through the translator, so both lists are searched
        // together. The loop after it rejects the wording of an uncontrolled error, even when the
        // expected text is also there.
        EXPECT_TRUE(textos.contains(QString::fromUtf8(caso.recusa))) << textos.join(u'|').toStdString();
        for (const QString &t : textos)
            EXPECT_FALSE(t.contains(QStringLiteral("Erro não controlado"))) << t.toStdString();
        // The count looks for values outside 0 to 999999999 in this quotation: 99999999999999
        // would be caught by the first condition and -5 by the second. Zero rows means that
        // neither was stored.
        EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PEDIDOITEM WHERE PEDIDO = %1 AND (QTDE > 999999999 OR QTDE < 0)")
                                        .arg(numero))
                      .toInt(),
                  0)
            << caso.digitado;
    }
}

// User 2 opens a quotation whose line belongs to user 1. Without the right to generate orders, an
// attempt to edit that line must be turned down with a message, leaving the dataset as it was.
TEST(TCad_PedidoWindow, OutroUsuarioSemODireitoERecusadoNaLinhaDoComprador)
{
    Programa p(2);
    ASSERT_TRUE(p.pronto);
    const qint64 numero = le(p.dbs.zelva(), QStringLiteral(
        "INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, FECHADO, SITUACAO, ESTOQUE, MOTIVOCOMPRA) "
        "VALUES (0, CURRENT_DATE, 1, 'N', 2, 1, 1) RETURNING NUMERO")).toLongLong();
    // USER1 is set to 1 while the program runs as user 2; this difference is what makes the line
    // someone else's.
    le(p.dbs.zelva(), QStringLiteral(
        "INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, USER1) VALUES (0, :C, (SELECT MIN(P.NUMERO) FROM "
        "PRODUTOS P JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM WHERE P.ATIVO = 'S'), 1, 1) RETURNING NUMERO"),
        {{QStringLiteral("C"), numero}});
    TCad_PedidoWindow *w = p.abreAutoriza();
    ASSERT_NE(w, nullptr);
    TCad_Pedido &c = *w->logica();
    // The quotation is not chosen by the test: the screen is expected to open on the row just
    // inserted. The edit below depends on it, since it acts on the current line of that quotation.
    EXPECT_EQ(c.CotacaoMostrada(), numero);
    EXPECT_FALSE(c.PodeGerarPedidos);
    // The edit is attempted on the dataset under protege. Remaining in browse state shows that it
    // was stopped before the line could be changed.
    protege([&] { c.PedidoItem.edit(); });
    EXPECT_EQ(c.PedidoItem.state(), Dataset::State::Browse);
    ASSERT_FALSE(p.prompter.shown.empty());
    // The text is compared whole, with "\r" between its lines, and it names the right the user
    // would need.
    EXPECT_EQ(p.prompter.shown.back().text,
              QStringLiteral("Atenção\rNão se pode alterar itens incluidos por outros usuários\rPara ter acesso é "
                             "necessário acesso a \"Gerar Pedidos de Compras\""));
}

TEST(TCad_PedidoWindow, EnterPassaAoProximoControleDoCabecalhoMenosNoMotivo)
{
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    TCad_PedidoWindow *w = p.abreAutoriza();
    ASSERT_NE(w, nullptr);
    auto *barra = w->findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    barra->acao(AcoesCadastro::Incluir)->trigger();
    auto *data = w->findChild<QLineEdit *>(QStringLiteral("DATA"));
    ASSERT_NE(data, nullptr);
    data->setFocus();
    // The focus may come through events, so it is waited for. A Return sent earlier would start
    // from another control and make the next check meaningless.
    ASSERT_TRUE(espera([&] { return QApplication::focusWidget() == data; }));
    tecla(data, Qt::Key_Return, QStringLiteral("\r"));
    // The box after "Data" takes the focus; the quotation being typed is neither saved nor left.
    EXPECT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit *>(QStringLiteral("VALIDADE")));
    EXPECT_EQ(w->logica()->Pedido.state(), Dataset::State::Insert);

    // MOTIVO is a multi-line text, a different control from the MOTIVOCOMPRA code box used
    // elsewhere. Return has to stay a line break here instead of moving on.
    auto *motivo = w->findChild<QPlainTextEdit *>(QStringLiteral("MOTIVO"));
    ASSERT_NE(motivo, nullptr);
    auto *abas = w->findChild<QTabWidget *>(QStringLiteral("PageControl2"));
    // The text lives on a page of a tab control, and a widget on a hidden page cannot take the
    // keyboard, so its page is brought forward first.
    abas->setCurrentWidget(motivo);
    motivo->setFocus();
    ASSERT_TRUE(espera([&] { return QApplication::focusWidget() == motivo; }));
    motivo->insertPlainText(QStringLiteral("urgente"));
    tecla(motivo, Qt::Key_Return, QStringLiteral("\r"));
    motivo->insertPlainText(QStringLiteral("centro cirúrgico"));
    EXPECT_EQ(QApplication::focusWidget(), motivo);
    // Return typed between the two pieces of text must give exactly one line break, and the focus
    // must not have moved.
    EXPECT_EQ(motivo->toPlainText(), QStringLiteral("urgente\ncentro cirúrgico"));
    EXPECT_EQ(p.erros, QStringList());
}

// What the administrator changes for a user while the screen stays open holds the next time
// the screen comes to the front: rights, the purchase reasons and the quantity columns.
TEST(TCad_PedidoWindow, CadaAtivacaoReleDireitosMotivosEColunasDeQuantidade)
{
    Programa p(2);
    ASSERT_TRUE(p.pronto);
    TCad_PedidoWindow *w = p.abreAutoriza();
    ASSERT_NE(w, nullptr);
    auto *barra = w->findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    EXPECT_TRUE(barra->acao(AcoesCadastro::Incluir)->isEnabled());
    GradeDocumentoWindow *linhas = nullptr;
    // Several document grids share the screen, so the wrapper is picked by the name of its inner
    // grid. The wrapper answers whether a column is read-only, while the delegate is asked of the
    // grid itself.
    for (auto *g : w->findChildren<GradeDocumentoWindow *>())
        if (g->grade()->objectName() == u"DBGrid1")
            linhas = g;
    ASSERT_NE(linhas, nullptr);
    const int autorizada = linhas->grade()->datasetModel()->columnOf(QStringLiteral("QTDEAUTORIZ"));
    ASSERT_GE(autorizada, 0);
    // The starting point for user 2: the authorised quantity is read-only and its column has a
    // delegate of its own. Both are checked again after the change and must have turned round.
    EXPECT_TRUE(linhas->somenteLeitura(QStringLiteral("QTDEAUTORIZ")));
    EXPECT_NE(linhas->grade()->itemDelegateForColumn(autorizada), nullptr);
    auto *motivos = w->findChild<QComboBox *>(QStringLiteral("ListaMOTIVOCOMPRA"));
    ASSERT_NE(motivos, nullptr);
    // The new reason must be missing now; otherwise finding it later would not show that the list
    // was read again.
    EXPECT_EQ(motivos->findText(QStringLiteral("REPOSIÇÃO DE EMERGÊNCIA")), -1);

    // Three changes are made behind the open screen: rights to include and exclude taken away, the
    // authorised quantity granted, and a purchase reason added. Nothing on the screen is touched
    // in between.
    le(p.dbs.fatura(), QStringLiteral(
        "UPDATE ACESSOSC SET INCLUIR = 'N', EXCLUIR = 'N' WHERE OPERADOR = 2 "
        "AND PROGRAMA = 'Autoriza' RETURNING ACESSO"));
    le(p.dbs.fatura(), QStringLiteral(
        "INSERT INTO USUARIOCONFIG (INDICE, USUARIO, SISTEMA, PARAMETRO, VALOR) "
        "VALUES (0, 2, 'ESTOQUE', 'ModQuantAutorizada', 'S') RETURNING INDICE"));
    le(p.dbs.zelva(), QStringLiteral(
        "INSERT INTO MOTIVOCOMPRA (INDICE, NOME) VALUES ((SELECT MAX(INDICE) + 1 FROM MOTIVOCOMPRA), "
        "'REPOSIÇÃO DE EMERGÊNCIA') RETURNING INDICE"));

    // The program's rights table read again, as a new login does.
    p.ctx.dados->Acesso().refresh();
    // The activation event is sent straight to the screen, so the test does not depend on the
    // platform really bringing a window to the front.
    QEvent ativa(QEvent::WindowActivate);
    QApplication::sendEvent(w, &ativa);
    EXPECT_FALSE(barra->acao(AcoesCadastro::Incluir)->isEnabled());
    EXPECT_FALSE(barra->acao(AcoesCadastro::Excluir)->isEnabled());
    EXPECT_FALSE(linhas->somenteLeitura(QStringLiteral("QTDEAUTORIZ")));
    EXPECT_EQ(linhas->grade()->itemDelegateForColumn(autorizada), nullptr);
    // The parameter granted was for the authorised quantity, so the ordered quantity stays
    // read-only: the two columns depend on separate rights.
    EXPECT_TRUE(linhas->somenteLeitura(QStringLiteral("QTDE")));
    EXPECT_NE(motivos->findText(QStringLiteral("REPOSIÇÃO DE EMERGÊNCIA")), -1);
    // The shown quotation's reason stays chosen in the list filled again.
    const int motivo = w->logica()->Pedido.fieldByName("MOTIVOCOMPRA").asInteger();
    // Compared just when the shown quotation has a reason, since with 0 there is nothing that
    // should be selected.
    if (motivo != 0) {
        EXPECT_EQ(motivos->currentData().toInt(), motivo);
    }
    EXPECT_EQ(p.erros, QStringList());
}

// Quotes of three suppliers under the line grid, the chart buttons, "Compra Automatica" from its
// button and the line grid's pop-up menu. With ZELVARO_CAPTURA naming a folder, the screen is
// saved there as a picture.
TEST(TCad_PedidoWindow, CotacoesDeTresFornecedoresCompraAutomaticaEGraficos)
{
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    // A shorthand for this test: each call opens its own transaction on the purchasing database
    // and returns the value the statement gives, such as the key from RETURNING.
    auto sql = [&p](const QString &texto, const QVariantMap &valores = {}) {
        Transaction tr(p.dbs.zelva());
        return executa(tr, texto, valores);
    };
    const qint64 c = sql(QStringLiteral("INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, FECHADO, PRIORIDADE, SITUACAO, "
                                          "ESTOQUE, MOTIVOCOMPRA) VALUES (0, CURRENT_DATE, 1, 'N', '1', 2, 1, "
                                          "(SELECT MIN(INDICE) FROM MOTIVOCOMPRA)) RETURNING NUMERO"))
                         .toLongLong();
    const QVariant prod = sql(QStringLiteral("SELECT MIN(P.NUMERO) FROM PRODUTOS P JOIN MEDIDAS M ON "
                                               "M.UNIDADE = P.COD_EMBALAGEM WHERE P.ATIVO = 'S'"));
    // The line's key is kept because the check after the automatic purchase reads this very row
    // again.
    const qint64 linha = sql(QStringLiteral("INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, SOLICITADO, "
                                              "USER1) VALUES (0, :C, :P, 12, 12, 1) RETURNING NUMERO"),
                               {{QStringLiteral("C"), c}, {QStringLiteral("P"), prod}})
                            .toLongLong();
    int i = 0;
    // The counter picks the supplier by position and names the quote too. On the passes i is 1, 2
    // and 3, so 3.95 belongs to the second supplier with the reference REF-2.
    for (const char *preco : {"4.20", "3.95", "4.05"})
        sql(QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, TIPO, PEDIDO, PRECO, ATIVO, DATA, "
                             "REFERENCIA) VALUES (0, :P, (SELECT FORNECEDOR FROM CADASTRO ORDER BY FORNECEDOR ROWS "
                             "%1 TO %1), 'P', :C, :PRECO, 'S', CURRENT_DATE, 'REF-%1')")
                  .arg(++i),
              {{QStringLiteral("P"), prod}, {QStringLiteral("C"), c}, {QStringLiteral("PRECO"), QString::fromLatin1(preco)}});

    p.janela->resize(1400, 900);
    TCad_PedidoWindow *w = p.abreAutoriza();
    ASSERT_NE(w, nullptr);
    // The screen's parent is its MDI subwindow, so it is the frame that is maximised, giving the
    // grids room.
    w->parentWidget()->showMaximized();
    TCad_Pedido &l = *w->logica();
    ASSERT_TRUE(l.MostraCotacao(c));
    // Calling the timer's handler directly fills the quote grid without a wait, so the three rows
    // can be counted on the following lines.
    l.TimerFornecedoresTimer();
    auto *grade = w->findChild<DBGrid *>(QStringLiteral("DBGridFornecedores"));
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->model()->rowCount(), 3);
    EXPECT_TRUE(w->findChild<QCheckBox *>(QStringLiteral("CheckSomenteDessaCotacao"))->isChecked());

    QStringList chamadas;
    // The report functions are replaced for the length of the three clicks, so no chart opens and
    // the products asked for can be compared. They refer to a local list and are reset before it
    // goes out of scope.
    RelatoriosProduto::DefineGraficoConsumo([&](const QString &pr, const QString &, QWidget *) { chamadas << "consumo " + pr; });
    RelatoriosProduto::DefineUltimasCompras([&](const QString &pr, const QString &, QWidget *) { chamadas << "compras " + pr; });
    RelatoriosProduto::DefineGraficoSaldos(
        [&](const RelatoriosProduto::PedidoGraficoSaldos &g, QWidget *) { chamadas << "saldo " + g.produto; });
    for (const char *b : {"BotaoGraficoConsumo", "BotaoUltimasCompras", "BotaoGraficoSaldo"})
        w->findChild<QPushButton *>(QLatin1String(b))->click();
    RelatoriosProduto::DefineGraficoConsumo({});
    RelatoriosProduto::DefineUltimasCompras({});
    RelatoriosProduto::DefineGraficoSaldos({});
    const QString codigo = prod.toString();
    // The expected order is the order of the clicks, and each entry carries the product of the
    // current line. A button wired to another report or to another product changes the list.
    EXPECT_EQ(chamadas, (QStringList{"consumo " + codigo, "compras " + codigo, "saldo " + codigo}));

    // The automatic purchase asks for confirmation during the click, so the answer has to be
    // queued before it.
    p.prompter.answers = {Prompter::mrYes};
    w->findChild<QPushButton *>(QStringLiteral("BotaoCompraAutomatica"))->click();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
    // MARCA receives the reference of the chosen quote. With 4.20, 3.95 and 4.05 on offer, REF-2
    // marks the cheapest.
    EXPECT_EQ(sql(QStringLiteral("SELECT TRIM(MARCA) FROM PEDIDOITEM WHERE NUMERO = :N"), {{QStringLiteral("N"), linha}}).toString(),
              QStringLiteral("REF-2"));

    QStringList menu;
    // The pop-up menu is read from the grid's own actions, so it does not have to be opened, which
    // would block on a modal menu.
    for (QAction *a : w->findChild<DBGrid *>(QStringLiteral("DBGrid1"))->actions())
        menu << a->text();
    for (const char *t : {"Copiar Qtde Pedido para Autorizado", "Dividir Qtde Produto", "Abater em Transito",
                          "&Ver os Saldos", "Recalcular o Total da Autorização", "Limpar Campo Autorizado"})
        EXPECT_TRUE(menu.contains(QString::fromUtf8(t))) << t;

    const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA");
    if (!pasta.isEmpty()) {
        // The quotes are loaded again and pending painting is done before the window is grabbed,
        // so the picture shows the state after the purchase.
        l.TimerFornecedoresTimer();
        QApplication::processEvents();
        p.janela->grab().save(QDir(pasta).filePath(QStringLiteral("cotacoes.png")));
    }
}

// "Compra Automatica" on a quotation of three lines, each quoted by three suppliers: every line
// gets its cheapest supplier and the line grid still shows the three lines, with the quotes of
// the line it stands on under it.
TEST(TCad_PedidoWindow, CompraAutomaticaDeixaAsTresLinhasNaGrade)
{
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    auto sql = [&p](const QString &texto, const QVariantMap &valores = {}) {
        Transaction tr(p.dbs.zelva());
        return executa(tr, texto, valores);
    };
    const qint64 c = sql(QStringLiteral("INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, FECHADO, PRIORIDADE, SITUACAO, "
                                        "ESTOQUE, MOTIVOCOMPRA) VALUES (0, CURRENT_DATE, 1, 'N', '1', 2, 1, "
                                        "(SELECT MIN(INDICE) FROM MOTIVOCOMPRA)) RETURNING NUMERO"))
                         .toLongLong();
    // ROWS %1 TO %1 with n takes the first, second and third usable product by number, so the
    // three lines hold different products.
    for (int n = 1; n <= 3; ++n) {
        const QVariant prod = sql(QStringLiteral("SELECT P.NUMERO FROM PRODUTOS P JOIN MEDIDAS M ON M.UNIDADE = "
                                                 "P.COD_EMBALAGEM WHERE P.ATIVO = 'S' ORDER BY P.NUMERO ROWS %1 TO %1")
                                      .arg(n));
        sql(QStringLiteral("INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, SOLICITADO, USER1) "
                           "VALUES (0, :C, :P, 12, 12, 1)"),
            {{QStringLiteral("C"), c}, {QStringLiteral("P"), prod}});
        // The counter starts again for each line, so the same three suppliers quote each product
        // and the 3.95 quote is REF-2 in all three lines.
        int i = 0;
        for (const char *preco : {"4.20", "3.95", "4.05"})
            sql(QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, TIPO, PEDIDO, PRECO, ATIVO, DATA, "
                               "REFERENCIA) VALUES (0, :P, (SELECT FORNECEDOR FROM CADASTRO ORDER BY FORNECEDOR ROWS "
                               "%1 TO %1), 'P', :C, :PRECO, 'S', CURRENT_DATE, 'REF-%1')")
                    .arg(++i),
                {{QStringLiteral("P"), prod}, {QStringLiteral("C"), c}, {QStringLiteral("PRECO"), QString::fromLatin1(preco)}});
    }

    p.janela->resize(1400, 900);
    TCad_PedidoWindow *w = p.abreAutoriza();
    ASSERT_NE(w, nullptr);
    w->parentWidget()->showMaximized();
    TCad_Pedido &l = *w->logica();
    ASSERT_TRUE(l.MostraCotacao(c));
    auto *linhas = w->findChild<DBGrid *>(QStringLiteral("DBGrid1"));
    auto *cotacoes = w->findChild<DBGrid *>(QStringLiteral("DBGridFornecedores"));
    ASSERT_TRUE(linhas && cotacoes);
    // Nine quotes exist, three for each line, but the grid must show 3: those of the line the
    // cursor stands on. Here the timer is left to run and the test waits for it.
    ASSERT_TRUE(espera([&] { return cotacoes->model()->rowCount() == 3; }));
    EXPECT_TRUE(espera([&] { return linhas->model()->rowCount() == 3; })) << linhas->model()->rowCount();

    p.prompter.answers = {Prompter::mrYes};
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BotaoCompraAutomatica")), Qt::LeftButton);
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
    // Counting the rows marked REF-2 checks the whole quotation at once. A purchase made just for
    // the current line would give 1 instead of 3.
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM PEDIDOITEM WHERE PEDIDO = :C AND TRIM(MARCA) = 'REF-2'"),
                  {{QStringLiteral("C"), c}})
                  .toInt(),
              3);
    // Both grids are waited for again because the purchase may reload them. Three rows above and
    // three below show that the lines are still there and that the quotes still follow one of
    // them.
    EXPECT_TRUE(espera([&] { return linhas->model()->rowCount() == 3; })) << linhas->model()->rowCount();
    EXPECT_TRUE(espera([&] { return cotacoes->model()->rowCount() == 3; })) << cotacoes->model()->rowCount();
}

// The screen fits the height of a 1280x800 display: its toolbar (include, save, print) stands
// inside the main window's screen area.
TEST(TCad_PedidoWindow, CabeNaAlturaDe800PixelsComABarraAVista)
{
    // The size is applied before the screen is opened, so the layout is made for it from the
    // start. Other sizes can be added to this list.
    for (const QSize tamanho : {QSize(1280, 800)}) {
        SCOPED_TRACE(tamanho.width());
        Programa p(1);
        ASSERT_TRUE(p.pronto);
        p.janela->resize(tamanho);
        TCad_PedidoWindow *w = p.abreAutoriza();
        ASSERT_NE(w, nullptr);
        auto *moldura = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        ASSERT_NE(moldura, nullptr);
        moldura->showMaximized();
        QMdiArea *area = p.janela->areaTelas();
        espera([] { return false; }, 200);
        // A subwindow cannot be made smaller than its minimum. If the controls together demanded
        // more height than the MDI area has, the bottom of the screen would be cut off even when
        // maximised.
        EXPECT_LE(moldura->minimumSizeHint().height(), area->height());
        auto *barra = w->findChild<BarraCadastro *>();
        ASSERT_NE(barra, nullptr);
        for (AcoesCadastro::Acao a : {AcoesCadastro::Incluir, AcoesCadastro::Salvar, AcoesCadastro::Imprimir}) {
            QWidget *b = barra->botao(a);
            ASSERT_NE(b, nullptr);
            // The button's corner is translated into the coordinates of the MDI area, so the whole
            // rectangle can be compared with the visible one. A button cut by a single pixel at an
            // edge fails.
            const QRect onde(b->mapTo(area, QPoint(0, 0)), b->size());
            EXPECT_TRUE(area->rect().contains(onde)) << int(a) << " " << onde.y() << "+" << onde.height() << " > "
                                                     << area->height();
        }
    }
}

// Follows one quotation from the generation of its order to the two tabs that list the results,
// then tries the filters of the search tab.
TEST(TCad_PedidoWindow, GeraPedidosEAchaNasAbasAFGeradasEBusca)
{
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    auto &z = p.dbs.zelva();
    const qint64 numero = le(z, QStringLiteral(
        "INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, FECHADO, SITUACAO, ESTOQUE, MOTIVOCOMPRA) "
        "VALUES (0, CURRENT_DATE, 1, 'N', 2, 1, 1) RETURNING NUMERO")).toLongLong();
    // The line is complete for ordering from the start: an authorised quantity, a price and a
    // supplier, with user 1 as its owner.
    le(z, QStringLiteral(
        "INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, QTDEAUTORIZ, VALOR, FORNECEDOR, USER1) VALUES (0, :C, "
        "(SELECT MIN(P.NUMERO) FROM PRODUTOS P JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM WHERE P.ATIVO = 'S'), 2, 2, "
        "7.5, (SELECT MIN(FORNECEDOR) FROM CADASTRO), 1) RETURNING NUMERO"),
        {{QStringLiteral("C"), numero}});
    TCad_PedidoWindow *w = p.abreAutoriza();
    ASSERT_NE(w, nullptr);
    TCad_Pedido &c = *w->logica();
    ASSERT_EQ(c.CotacaoMostrada(), numero);
    // Set by hand before the click, so the outcome does not depend on the value the field had when
    // the screen was opened.
    c.xGerarAFItensMarcados = QStringLiteral("N");
    auto *gerar = w->findChild<QPushButton *>(QStringLiteral("BotaoGerarPedidos"));
    ASSERT_NE(gerar, nullptr);
    EXPECT_TRUE(gerar->isEnabled());
    p.prompter.answers = {Prompter::mrYes};
    gerar->click();
    EXPECT_EQ(p.erros, QStringList());
    ASSERT_FALSE(p.prompter.shown.empty());
    // The order is found through its COTACAO column, which holds the quotation's number. The
    // closing message must name that same order.
    const qint64 af = le(z, QStringLiteral("SELECT NUMERO FROM PC1 WHERE COTACAO = :C"), {{QStringLiteral("C"), numero}}).toLongLong();
    EXPECT_EQ(p.prompter.shown.back().text, QStringLiteral("Geração de A.F. efetuada com Sucesso!\rA.F. gerada: %1").arg(af));
    // Generating the orders also closes the quotation; the dataset on the screen must already show
    // it without being opened again by the test.
    EXPECT_EQ(c.Pedido.fieldByName("FECHADO").asString(), QStringLiteral("S"));

    auto *abas = w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(abas, nullptr);
    const QString captura = qEnvironmentVariable("ZELVARO_CAPTURA");
    // Does nothing unless the environment variable names a folder, so the calls can stay in place
    // during ordinary runs.
    auto guarda = [&](const char *nome) {
        if (!captura.isEmpty())
            w->grab().save(QDir(captura).filePath(QLatin1String(nome)));
    };
    guarda("cotacao.png");
    abas->setCurrentIndex(2);
    auto *afs = w->findChild<DBGrid *>(QStringLiteral("GradeAFs"));
    ASSERT_NE(afs, nullptr);
    // The quotation has one supplier and therefore one order, so one row is expected. The search
    // below may also find other quotations, which is why it asks for at least one.
    EXPECT_EQ(afs->model()->rowCount(), 1);
    guarda("af-geradas.png");

    abas->setCurrentIndex(1);
    w->findChild<QPushButton *>(QStringLiteral("BotaoAtualizar"))->click();
    EXPECT_EQ(p.erros, QStringList());
    auto *busca = w->findChild<DBGrid *>(QStringLiteral("GradeBusca"));
    ASSERT_NE(busca, nullptr);
    EXPECT_GE(busca->model()->rowCount(), 1);
    guarda("busca.png");
    // Each filter's drop-down by name follows its code box, and a name picked writes its code.
    const struct {
        // The statement fetches a code with its name from the end of the alphabetical order, so
        // the expected pair comes from the database and not from the list under test.
        const char *filtro, *lista, *sql;
    } pares[] = {
        {"CentroCusto", "ListaCCustoBusca", "SELECT FIRST 1 CCUSTO, TRIM(A_NOME) FROM CCUSTO ORDER BY A_NOME DESC"},
        {"Produto", "ListaProdutoBusca", "SELECT FIRST 1 NUMERO, TRIM(A_NOME) FROM PRODUTOS ORDER BY A_NOME DESC"},
        {"Fornecedor", "ListaFornecedorBusca", "SELECT FIRST 1 FORNECEDOR, TRIM(NOME) FROM CADASTRO ORDER BY NOME DESC"},
    };
    for (const auto &par : pares) {
        SCOPED_TRACE(par.filtro);
        // The check box and the code box have a space in the name for the cost centre,
        // "CheckCentro Custo", while the other two filters use their plain name.
        const QString titulo = QString::fromLatin1(par.filtro) == u"CentroCusto" ? QStringLiteral("Centro Custo")
                                                                               : QString::fromLatin1(par.filtro);
        auto *check = w->findChild<QCheckBox *>(QStringLiteral("Check") + titulo);
        auto *codigo = w->findChild<QLineEdit *>(QStringLiteral("Codigo") + titulo);
        auto *lista = w->findChild<QComboBox *>(QLatin1String(par.lista));
        ASSERT_TRUE(check && codigo && lista);
        // A list must be off while its filter is not ticked and on after the tick, so both sides
        // are checked before it is used.
        EXPECT_FALSE(lista->isEnabled());
        check->setChecked(true);
        ASSERT_TRUE(lista->isEnabled());
        ASSERT_GT(lista->count(), 0);
        Transaction tr(z);
        // Query is used because two columns of the same row are needed; le gives back a single
        // value.
        Query q(tr);
        q.setSql(QLatin1String(par.sql));
        q.open();
        const int chave = q.field(0).asInteger();
        const QString nome = q.field(1).asString();
        tr.commit();
        codigo->setText(QString::number(chave));
        // Setting the text from code does not emit editingFinished, so the signal is sent by hand,
        // as if the user had left the box.
        emit codigo->editingFinished();
        EXPECT_EQ(lista->currentData().toInt(), chave);
        EXPECT_EQ(lista->currentText(), nome);
        // The signal stands for a name picked by the user. Emitting it does not move the list's
        // own selection, so the code box is compared with the data of item 0 and not with the
        // current item.
        emit lista->activated(0);
        EXPECT_EQ(codigo->text(), lista->itemData(0).toString());
        // Unticked again so that the filters are tested one at a time.
        check->setChecked(false);
    }
    // A letter in the product filter box is refused when the box is left.
    auto *marca = w->findChild<QCheckBox *>(QStringLiteral("CheckProduto"));
    auto *produto = w->findChild<QLineEdit *>(QStringLiteral("CodigoProduto"));
    ASSERT_TRUE(marca && produto);
    marca->setChecked(true);
    produto->setText(QStringLiteral("12a"));
    p.prompter.shown.clear();
    w->findChild<QPushButton *>(QStringLiteral("BotaoAtualizar"))->click();
    // The refusal must quote the text exactly as typed, letter included.
    ASSERT_FALSE(p.prompter.shown.empty());
    EXPECT_EQ(p.prompter.shown.back().text, QStringLiteral("'12a' não é um valor inteiro válido"));
}

TEST(TCad_PedidoWindow, MenuDeSolicitacaoDePrecosEAbaArquivoBionexo)
{
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    TCad_PedidoWindow *w = p.abreAutoriza();
    ASSERT_NE(w, nullptr);
    auto *botao = w->findChild<QPushButton *>(QStringLiteral("BotaoSolicitacaoPrecos"));
    ASSERT_NE(botao, nullptr);
    // The button pops up the price requests' menu, which holds the marketplace entries too.
    auto *menu = botao->findChild<QMenu *>(QStringLiteral("MenuSolicitacaoPrecos"));
    ASSERT_NE(menu, nullptr);
    QStringList entradas;
    for (QAction *a : menu->actions())
        entradas << a->text();
    for (const char *e : {"Enviar XML", "Importar XML Fornecedor", "Importar XML bionexo", "Importar XML Sintese",
                          "Importar Fornecedor Bionexo"})
        EXPECT_TRUE(entradas.contains(QString::fromUtf8(e))) << e;

    // Choosing the tab asks for an answer file and shows its articles with their answers.
    const QString arquivo = QDir(p.dbs.folder()).filePath(QStringLiteral("resposta.xml"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One article with two supplier answers: the tree must show one top row with two rows under
    // it. The article's two codes differ, 7 and 4711, so a column filled from the wrong one is
    // noticed.
    f.write("<Itens><Item><Id_Artigo>7</Id_Artigo><Cod_Produto>4711</Cod_Produto><Quantidade>3</Quantidade>"
            "<Resposta><CNPJ>11222333000181</CNPJ><PRECO_UNITARIO>2.5</PRECO_UNITARIO></Resposta>"
            "<Resposta><CNPJ>44555666000107</CNPJ><PRECO_UNITARIO>2.4</PRECO_UNITARIO></Resposta></Item></Itens>");
    // Closed before the screen reads it, so that the text is written out in full.
    f.close();
    // The file name is queued first because changing the tab is what asks for it.
    p.prompter.files = {arquivo};
    auto *abas = w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(abas, nullptr);
    abas->setCurrentIndex(3);
    auto *grade = w->findChild<QTreeWidget *>(QStringLiteral("GradeArquivoBionexo"));
    ASSERT_NE(grade, nullptr);
    ASSERT_EQ(grade->topLevelItemCount(), 1);
    // Column 1 holds the product code from the file and not the article's identifier.
    EXPECT_EQ(grade->topLevelItem(0)->text(1), QStringLiteral("4711"));
    EXPECT_EQ(grade->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(p.erros, QStringList());
}

// The buyer presses "Gerar Pedidos (A.F.)" a second time on a quotation whose supplier has two
// product lines and a service line, and answers "Não" when the supplier's order is found: the
// question comes once, nothing is written, the service line is not appended to the first
// order again, and the closing box says that no order was made.
TEST(TCad_PedidoWindow, SegundaGeracaoRespondidaNaoPerguntaUmaVezENaoGeraNada)
{
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    auto &z = p.dbs.zelva();
    const qint64 numero = le(z, QStringLiteral(
        "INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, FECHADO, SITUACAO, ESTOQUE, MOTIVOCOMPRA) "
        "VALUES (0, CURRENT_DATE, 1, 'N', 2, 1, 1) RETURNING NUMERO")).toLongLong();
    const qint64 fornecedor = le(z, QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO")).toLongLong();
    // MIN and MAX pick the products of the two lines from the two ends of the catalogue. arg puts
    // the word into the statement, as a function name cannot be passed as a parameter.
    for (const char *ordem : {"MIN", "MAX"})
        le(z, QStringLiteral(
            "INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, QTDEAUTORIZ, VALOR, FORNECEDOR, USER1) VALUES (0, :C, "
            "(SELECT %1(P.NUMERO) FROM PRODUTOS P JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM WHERE P.ATIVO = 'S'), 2, 2, "
            "7.5, :F, 1) RETURNING NUMERO").arg(QLatin1String(ordem)),
            {{QStringLiteral("C"), numero}, {QStringLiteral("F"), fornecedor}});
    // In this table AF holds the quotation's number, and the supplier is the one of the two
    // product lines, so the three lines belong in one order.
    le(z, QStringLiteral("INSERT INTO SERVICOS_AF (SEQUENCIA, AF, DESCRICAO, QUANTIDADE, UNITARIO, FORNECEDOR) "
                         "VALUES (0, :C, 'Manutenção preventiva autoclave', 1, 850, :F) RETURNING SEQUENCIA"),
       {{QStringLiteral("C"), numero}, {QStringLiteral("F"), fornecedor}});
    TCad_PedidoWindow *w = p.abreAutoriza();
    ASSERT_NE(w, nullptr);
    TCad_Pedido &c = *w->logica();
    ASSERT_EQ(c.CotacaoMostrada(), numero);
    c.xGerarAFItensMarcados = QStringLiteral("N");
    auto *gerar = w->findChild<QPushButton *>(QStringLiteral("BotaoGerarPedidos"));
    ASSERT_NE(gerar, nullptr);
    const QVariantMap cotacao{{QStringLiteral("C"), numero}};
    // These three read the database again on each call, so the same checks can be repeated after
    // each press of the button.
    const auto pedidos = [&] { return le(z, QStringLiteral("SELECT COUNT(*) FROM PC1 WHERE COTACAO = :C"), cotacao).toInt(); };
    const auto linhas = [&] {
        return le(z, QStringLiteral("SELECT COUNT(*) FROM PC2 JOIN PC1 ON PC1.NUMERO = PC2.PEDIDOPC WHERE PC1.COTACAO = :C"), cotacao)
            .toInt();
    };
    const auto servicos = [&] {
        return le(z, QStringLiteral("SELECT COUNT(*) FROM PC_SERVICOS S JOIN PC1 ON PC1.NUMERO = S.PEDIDOPC WHERE PC1.COTACAO = :C"),
                  cotacao)
            .toInt();
    };

    p.prompter.answers = {Prompter::mrYes};
    QTest::mouseClick(gerar, Qt::LeftButton);
    EXPECT_EQ(p.erros, QStringList());
    // Three lines of one supplier give one order, with the two products in PC2 and the service in
    // PC_SERVICOS. These figures are the base for the two runs that follow.
    ASSERT_EQ(pedidos(), 1);
    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(servicos(), 1);
    const qint64 af = le(z, QStringLiteral("SELECT NUMERO FROM PC1 WHERE COTACAO = :C"), cotacao).toLongLong();
    ASSERT_FALSE(p.prompter.shown.empty());
    EXPECT_EQ(p.prompter.shown.back().text, QStringLiteral("Geração de A.F. efetuada com Sucesso!\rA.F. gerada: %1").arg(af));

    p.prompter.shown.clear();
    // The first answer confirms the generation and the second refuses the repeated order. The
    // button must still be enabled although an order already exists.
    p.prompter.answers = {Prompter::mrYes, Prompter::mrNo};
    ASSERT_TRUE(gerar->isEnabled());
    QTest::mouseClick(gerar, Qt::LeftButton);
    EXPECT_EQ(p.erros, QStringList());
    // An empty list shows that both questions were asked; the comparison of the texts then shows
    // that there was no third, though the supplier has more than one line.
    EXPECT_TRUE(p.prompter.answers.empty());
    QStringList textos;
    for (const auto &caixa : p.prompter.shown)
        textos << caixa.text;
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Confirma Geração de Pedidos?"),
                                   QStringLiteral("Pedido já encontrado para o fornecedor %1\rDeseja gerar pedido novamente?").arg(fornecedor),
                                   QStringLiteral("Nenhuma A.F. foi gerada.")}));
    // The counts must be those of the first run: 1, 2 and 1. A service line appended to the old
    // order would show as 2 services.
    EXPECT_EQ(pedidos(), 1);
    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(servicos(), 1);

    // "Sim" makes one more order, with the supplier's product lines and its service line.
    p.prompter.shown.clear();
    p.prompter.answers = {Prompter::mrYes, Prompter::mrYes};
    QTest::mouseClick(gerar, Qt::LeftButton);
    EXPECT_TRUE(p.prompter.answers.empty());
    // A full second order doubles the figures: 2 orders, 2 + 2 product lines and 1 + 1 service
    // lines.
    EXPECT_EQ(pedidos(), 2);
    EXPECT_EQ(linhas(), 4);
    EXPECT_EQ(servicos(), 2);
    const qint64 segunda = le(z, QStringLiteral("SELECT MAX(NUMERO) FROM PC1 WHERE COTACAO = :C"), cotacao).toLongLong();
    // The total of 2 services could also come from both hanging on the first order, so the newest
    // order is checked to have exactly one of its own.
    EXPECT_EQ(le(z, QStringLiteral("SELECT COUNT(*) FROM PC_SERVICOS WHERE PEDIDOPC = :N"), {{QStringLiteral("N"), segunda}}).toInt(), 1);
    ASSERT_FALSE(p.prompter.shown.empty());
    EXPECT_EQ(p.prompter.shown.back().text, QStringLiteral("Geração de A.F. efetuada com Sucesso!\rA.F. gerada: %1").arg(segunda));
}

// A service line nobody quoted yet: its quote grid is empty. The buyer begins its first quote
// the three ways a grid offers (Insert, Down, or the supplier's first letter typed straight
// into the empty grid), picks the supplier, types the price and goes down: the quote is saved
// for that service line.
TEST(TCad_PedidoWindow, CotacaoDeServicoComecadaPeloTecladoNaGradeVazia)
{
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    auto sql = [&p](const QString &texto, const QVariantMap &valores = {}) {
        Transaction tr(p.dbs.zelva());
        return executa(tr, texto, valores);
    };
    const QVariant fornecedor = sql(QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO"));
    struct Caso {
        const char *nome;
        int tecla;
        QString texto;
    };
    // An empty text marks the keys that just begin a quote. The letter both begins it and starts
    // the search for the supplier, so the steps below differ for it.
    const Caso casos[] = {
        {"Insert", Qt::Key_Insert, {}},
        {"Down", Qt::Key_Down, {}},
        {"letter", Qt::Key_F, QStringLiteral("F")},
    };
    p.janela->resize(1400, 900);
    TCad_PedidoWindow *w = p.abreAutoriza();
    ASSERT_NE(w, nullptr);
    w->parentWidget()->showMaximized();
    TCad_Pedido &l = *w->logica();
    auto *servicos = w->findChild<DBGrid *>(QStringLiteral("DBGridServicos"));
    auto *cotacoes = w->findChild<DBGrid *>(QStringLiteral("DBGridFornecedores"));
    ASSERT_TRUE(servicos && cotacoes);
    QTabWidget *lados = nullptr;
    // The pair of tabs is found by its number of pages and the title of the second, which tells it
    // from the other tab controls on the screen.
    for (QTabWidget *t : w->findChildren<QTabWidget *>())
        if (t->count() == 2 && t->tabText(1) == u"Serviços")
            lados = t;
    ASSERT_NE(lados, nullptr);

    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // Each case gets a quotation and a service line of its own, so its quote grid starts empty
        // although the screen is the same for the three cases.
        const qint64 c = sql(QStringLiteral("INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, FECHADO, PRIORIDADE, SITUACAO, "
                                            "ESTOQUE, MOTIVOCOMPRA) VALUES (0, CURRENT_DATE, 1, 'N', '1', 2, 1, "
                                            "(SELECT MIN(INDICE) FROM MOTIVOCOMPRA)) RETURNING NUMERO"))
                             .toLongLong();
        const qint64 servico = sql(QStringLiteral("INSERT INTO SERVICOS_AF (SEQUENCIA, AF, DESCRICAO, QUANTIDADE) "
                                                  "VALUES (0, :C, 'MANUTENÇÃO DO AUTOCLAVE', 1) RETURNING SEQUENCIA"),
                                   {{QStringLiteral("C"), c}})
                                   .toLongLong();
        ASSERT_TRUE(l.MostraCotacao(c));
        // The click goes to the middle of the second tab, "Serviços", through the tab bar, as
        // QTabWidget has no widget for a single tab.
        QTest::mouseClick(lados->tabBar(), Qt::LeftButton, {}, lados->tabBar()->tabRect(1).center());
        ASSERT_TRUE(espera([&] { return servicos->model() && servicos->model()->rowCount() == 1; }));
        // Clicking the first row makes the service the current line, which is what ties the new
        // quote to it.
        QTest::mouseClick(servicos->viewport(), Qt::LeftButton, {},
                          servicos->visualRect(servicos->model()->index(0, 0)).center());
        l.TimerFornecedoresTimer();
        ASSERT_TRUE(espera([&] { return l.Vinculo.active(); }));
        // Without this check a quote already there could be edited by the keys instead of a new
        // one being begun.
        ASSERT_EQ(cotacoes->model()->rowCount(), 0);

        // Answers the supplier lookup with the chosen supplier and keeps the requests made, so no
        // dialog opens. It is local to the loop, so the requests are counted afresh in each case.
        ConsultaFixa consulta;
        consulta.escolha = fornecedor;
        // With no rows there is no cell to aim at, so the click goes to the middle of the empty
        // area to give the grid the focus.
        QTest::mouseClick(cotacoes->viewport(), Qt::LeftButton, {}, cotacoes->viewport()->rect().center());
        if (k.texto.isEmpty())
            QTest::keyClick(cotacoes, Qt::Key(k.tecla));
        else
            QTest::keyClick(cotacoes, k.texto.front().toLatin1());
        // Insert and Down must begin the quote without opening the lookup; the letter F sent
        // afterwards opens it. In the third case that one letter has already done both, so it is
        // not sent again.
        if (k.texto.isEmpty()) {
            ASSERT_EQ(l.Vinculo.state(), Dataset::State::Insert) << "the key begins a quote";
            ASSERT_TRUE(consulta.pedidos.empty());
            QTest::keyClick(cotacoes, 'F');
        }
        ASSERT_EQ(consulta.pedidos.size(), 1u) << "the letter opens the supplier lookup";
        EXPECT_EQ(consulta.pedidos.front().kind, QStringLiteral("Fornecedor"));
        // The letter typed must be passed on as the start of the search, so the buyer does not
        // have to type it again.
        EXPECT_EQ(consulta.pedidos.front().startText, QStringLiteral("F"));
        ASSERT_TRUE(l.Vinculo.isEditing());
        // TIPO is S for a quote of a service, where the product quotes in these tests have P.
        // PRODUTO then holds the number of the service line instead of a product.
        EXPECT_EQ(l.Vinculo.fieldByName("TIPO").asString(), QStringLiteral("S"));
        EXPECT_EQ(l.Vinculo.fieldByName("PRODUTO").value().toLongLong(), servico);

        // the price typed into its cell, key by key into whatever holds the focus (the cell's
        // editor once the first key opened it), then Down saves the quote
        cotacoes->setFocus();
        const QModelIndex preco = cotacoes->model()->index(
            cotacoes->currentIndex().row(), cotacoes->datasetModel()->columnOf(QStringLiteral("PRECO")));
        QTest::mouseClick(cotacoes->viewport(), Qt::LeftButton, {}, cotacoes->visualRect(preco).center());
        // The focus is asked for at each key because the first one may open an editor that takes
        // it. The comma is the decimal sign as the buyer types it.
        for (const QChar ch : QStringLiteral("12,5"))
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // Esc follows so that a further row begun by Down is not left open for the next case.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(p.erros, QStringList());
        // Exactly one quote must exist for this service and supplier, with the typed 12,5 stored
        // as 12.5. The boxes shown are printed on failure, as they may tell why it was refused.
        EXPECT_EQ(conta(p.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM VINCULO WHERE TIPO = 'S' AND PRODUTO = :S "
                                                     "AND FORNECEDOR = :F AND PRECO = 12.5"),
                        {{QStringLiteral("S"), servico}, {QStringLiteral("F"), fornecedor}}),
                  1)
            << p.prompter.texts().join(u'|').toStdString();
        // Back to the first tab, so that the next case again has to change to the services by a
        // click.
        QTest::mouseClick(lados->tabBar(), Qt::LeftButton, {}, lados->tabBar()->tabRect(0).center());
    }
}

// The buyer saves a quotation with a product, ticks "Gerar em Excel" and clicks "Imprimir
// Média do Consumo": the listing is previewed and the three-month consumption sheet is written
// where he saves it, its product under its headings. Unticked, the same click writes no sheet.
TEST(TCad_PedidoWindow, GerarEmExcelGravaAPlanilhaDaMediaDoConsumo)
{
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    TCad_PedidoWindow *w = p.abreAutoriza();
    ASSERT_NE(w, nullptr);
    auto *barra = w->findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    barra->acao(AcoesCadastro::Incluir)->trigger();
    auto *motivo = w->findChild<QLineEdit *>(QStringLiteral("MOTIVOCOMPRA"));
    ASSERT_NE(motivo, nullptr);
    motivo->setFocus();
    QTest::keyClicks(motivo, QStringLiteral("1"));
    w->findChild<QLineEdit *>(QStringLiteral("TITULO"))->setFocus();
    espera([] { return false; }, 50);
    barra->acao(AcoesCadastro::Salvar)->trigger();
    TCad_Pedido &c = *w->logica();
    // The number proves that the header was saved; the product line appended below needs a
    // quotation to belong to.
    ASSERT_GT(c.CotacaoMostrada(), 0) << p.erros.join(u'|').toStdString();
    const qint64 produto = le(p.dbs.zelva(), QStringLiteral(
        "SELECT MIN(P.NUMERO) FROM PRODUTOS P JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM WHERE P.ATIVO = 'S'")).toLongLong();
    protege([&] {
        c.PedidoItem.append();
        poe(c.PedidoItem, "CODIGOMM", produto);
        poe(c.PedidoItem, "QTDEAUTORIZ", 2);
        c.PedidoItem.post();
    });
    ASSERT_EQ(p.erros, QStringList());

    auto *emExcel = w->findChild<QCheckBox *>(QStringLiteral("CheckBox6"));
    auto *media = w->findChild<QPushButton *>(QStringLiteral("BotaoMediaConsumo"));
    ASSERT_TRUE(emExcel && media);
    EXPECT_EQ(emExcel->text(), QStringLiteral("Gerar em Excel"));
    int previas = 0;
    QTimer fechaPrevia;
    // The preview is modal and holds the click until it is closed. The timer keeps firing inside
    // its event loop, finds it as the active modal window, counts it and rejects it so the click
    // can return.
    QObject::connect(&fechaPrevia, &QTimer::timeout, [&] {
        if (auto *previa = qobject_cast<ReportPreviewWindow *>(QApplication::activeModalWidget())) {
            ++previas;
            previa->reject();
        }
    });
    fechaPrevia.start(20);
    const QString arquivo = QDir(p.dbs.folder()).filePath(QStringLiteral("media.xlsx"));

    // unticked: the listing only
    QTest::mouseClick(media, Qt::LeftButton);
    // The first run opens the preview once and writes nothing. It is made before a file name is
    // queued, so a sheet asked for by mistake would have no name to go to.
    EXPECT_EQ(previas, 1);
    EXPECT_FALSE(QFileInfo::exists(arquivo));

    // Queued just for the run with the box ticked, where the screen asks where to save the sheet.
    p.prompter.files = {arquivo};
    QTest::mouseClick(emExcel, Qt::LeftButton);
    ASSERT_TRUE(emExcel->isChecked());
    QTest::mouseClick(media, Qt::LeftButton);
    fechaPrevia.stop();
    // The count goes from 1 to 2, so ticking the box adds the sheet and does not replace the
    // preview.
    EXPECT_EQ(previas, 2);
    EXPECT_EQ(p.erros, QStringList());
    const XlsxReader::Sheet s = XlsxReader::readFirstSheet(arquivo);
    // The reader's message and the boxes shown are printed together, so a missing file can be told
    // from a refused save.
    ASSERT_TRUE(s.ok) << s.message.toStdString() << p.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(s.cell(1, 1), QStringLiteral("****Solicitação de Cotação de Preço****"));
    EXPECT_EQ(s.rows.value(2), (QStringList{QStringLiteral("Codigo"), QStringLiteral("Produto"), QStringLiteral("UltComp"),
                                            QStringLiteral("Saldo"), QStringLiteral("Terceiro_mes"), QStringLiteral("Segundo_mes"),
                                            QStringLiteral("Ultimo_mes"), QStringLiteral("Comprar")}));
    // The product's row is row 4, below the title and the headings; the size check after it shows
    // that nothing follows.
    EXPECT_EQ(s.cell(4, 1), QString::number(produto));
    EXPECT_EQ(s.rows.size(), 4);
}

// "Mapa de Cotação" prints the price the buyer has just typed for a supplier launched with
// "Lançar Fornecedor": the quote being typed is saved before the map reads it, and the next
// price typed over it is the one the map and the database hold.
TEST(TCad_PedidoWindow, OMapaImprimeOPrecoQueAcabouDeSerDigitado)
{
    Programa p(1);
    ASSERT_TRUE(p.pronto);
    auto sql = [&p](const QString &texto, const QVariantMap &valores = {}) {
        Transaction tr(p.dbs.zelva());
        return executa(tr, texto, valores);
    };
    const qint64 c = sql(QStringLiteral("INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, FECHADO, PRIORIDADE, SITUACAO, "
                                        "ESTOQUE, MOTIVOCOMPRA) VALUES (0, CURRENT_DATE, 1, 'N', '1', 2, 1, "
                                        "(SELECT MIN(INDICE) FROM MOTIVOCOMPRA)) RETURNING NUMERO"))
                         .toLongLong();
    const QVariant prod = sql(QStringLiteral("SELECT MIN(P.NUMERO) FROM PRODUTOS P JOIN MEDIDAS M ON "
                                             "M.UNIDADE = P.COD_EMBALAGEM WHERE P.ATIVO = 'S'"));
    sql(QStringLiteral("INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, SOLICITADO, USER1) "
                       "VALUES (0, :C, :P, 1000, 1000, 1)"),
        {{QStringLiteral("C"), c}, {QStringLiteral("P"), prod}});
    // The supplier with the highest number is taken; no quote of his is inserted, so the one
    // looked for later comes from the button.
    const qint64 fornecedor = sql(QStringLiteral("SELECT MAX(FORNECEDOR) FROM CADASTRO")).toLongLong();

    p.janela->resize(1400, 900);
    TCad_PedidoWindow *w = p.abreAutoriza();
    ASSERT_NE(w, nullptr);
    w->parentWidget()->showMaximized();
    TCad_Pedido &l = *w->logica();
    ASSERT_TRUE(l.MostraCotacao(c));
    l.TimerFornecedoresTimer();
    auto *cotacoes = w->findChild<DBGrid *>(QStringLiteral("DBGridFornecedores"));
    auto *lancar = w->findChild<QPushButton *>(QStringLiteral("BotaoLancarFornecedor"));
    auto *mapa = w->findChild<QPushButton *>(QStringLiteral("BotaoMapa"));
    ASSERT_TRUE(cotacoes && lancar && mapa);

    // The map's preview: its texts are kept and it is closed.
    struct Previa : QObject {
        QStringList textos;
        // Installed on the application, so it sees the events of widgets it has no pointer to,
        // including the preview made during the click. It returns false so that the event still
        // reaches its target.
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show)
                if (auto *previa = qobject_cast<ReportPreviewWindow *>(o)) {
                    textos.clear();
                    for (const ReportPage &pagina : previa->document().pages)
                        textos << pagina.texts();
                    // Rejecting is put off to the next turn of the event loop, since the dialog is
                    // still being shown at this point. The preview is the timer's context, so the
                    // call is dropped if it is destroyed first.
                    QTimer::singleShot(0, previa, &QDialog::reject);
                }
            return false;
        }
    } previa;
    qApp->installEventFilter(&previa);

    // The button asks for the supplier's number, which is answered from this list while the click
    // is running.
    p.prompter.inputs = {QString::number(fornecedor)};
    QTest::mouseClick(lancar, Qt::LeftButton);
    ASSERT_TRUE(espera([&] { return cotacoes->model() && cotacoes->model()->rowCount() >= 1; }));
    // The first price fills the quote just launched and the second is typed over one already
    // saved, so both a new and a changed value are tested.
    for (const char *preco : {"0,085", "0,095"}) {
        SCOPED_TRACE(preco);
        // The row is searched for again on each pass, since printing may have reloaded the grid
        // and moved it. It stays at -1 if the supplier is not there.
        int linha = -1;
        for (int r = 0; r < cotacoes->model()->rowCount(); ++r)
            if (cotacoes->model()->index(r, cotacoes->datasetModel()->columnOf(QStringLiteral("FORNECEDOR"))).data().toLongLong()
                == fornecedor)
                linha = r;
        ASSERT_GE(linha, 0) << p.prompter.texts().join(u'|').toStdString();
        const QModelIndex celula =
            cotacoes->model()->index(linha, cotacoes->datasetModel()->columnOf(QStringLiteral("PRECO")));
        QTest::mouseClick(cotacoes->viewport(), Qt::LeftButton, {}, cotacoes->visualRect(celula).center());
        ASSERT_TRUE(espera([&] { return QApplication::focusWidget() != nullptr; }))
            << "no keyboard after the click; active window: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
        for (const QChar ch : QString::fromLatin1(preco))
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        // Emptied just before the click, so a preview from the previous pass cannot satisfy the
        // check on the printed price.
        previa.textos.clear();
        QTest::mouseClick(mapa, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(p.erros, QStringList());
        // The preview closed, the keyboard goes back to the main window (the offscreen
        // platform gives the activation back to no one).
        p.janela->activateWindow();
        QApplication::processEvents();
        ASSERT_FALSE(previa.textos.isEmpty()) << "the map was not shown";
        // The map is searched for the price written as typed, 0,085 and then 0,095, with its three
        // decimals; a price rounded to two would not match.
        EXPECT_TRUE(previa.textos.join(u'|').contains(QString::fromLatin1(preco)))
            << previa.textos.join(u'|').toStdString();
        EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT PRECO FROM VINCULO WHERE PEDIDO = :C AND FORNECEDOR = :F"),
                     {{QStringLiteral("C"), c}, {QStringLiteral("F"), fornecedor}})
                      .toDouble(),
                  QString::fromLatin1(preco).replace(u',', u'.').toDouble())
            << "the price printed is the one stored";
    }
    // The filter is a local object, so it is taken off the application before it goes out of
    // scope.
    qApp->removeEventFilter(&previa);
}

// The return screen offscreen, for its wiring: the toolbar over the header, the save as the focus
// enters the lines, and a reading typed into the barcode entry.

#include "../AmbienteDevolucao.h"

#include "documento/TCodigoBarras1.h"
#include "documento/TCodigoBarras1Window.h"
#include "requests/TCad_DevolveWindow.h"
#include "requests/TCodigoBarrasDevWindow.h"
#include "support/ListaDeConsulta.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <string_view>

namespace {

// Keeps the event loop turning for the given time, so that focus changes, queued slots and timers
// have run before a test looks at the result. It always waits the whole time, and with 0 it
// processes nothing.
void espera(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents();
}

} // namespace

// Adds nothing to the environment it shares with the reading tests; it gives the screen tests a
// suite name of their own.
class TCad_DevolveWindowTest : public AmbienteDevolucao {};

// A return dated before the stock lock, typed after a click or after Tab, with or without its
// slashes: the refusal is told once however often the user then moves on, and the note keeps
// its date; a later date typed the same way is the one saved.
TEST_F(TCad_DevolveWindowTest, ADateBeforeTheStockLockIsRefusedOnceAndATypedDateIsSaved)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    const QDate hoje = QDate::currentDate();
    // The lock is ten days back, so a date of twenty days ago falls before it and yesterday falls
    // after it.
    const QDate trava = hoje.addDays(-10);
    executa(a.dbs.fatura(), QStringLiteral("UPDATE EMPRESAS SET DATASTOKDEVOLUCAO = :D"), {{QStringLiteral("D"), trava}});
    // Closed so that the company row is read again with the new lock date; an open dataset would
    // still hold the old one.
    a.dados->Empresas().close();
    TCad_DevolveWindow w;
    w.show();
    w.activateWindow();
    // The keys below go to the application's focus widget, which exists only while the window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    TCad_Devolve &l = *w.logica();
    w.findChild<BarraCadastro *>()->acao(AcoesCadastro::Incluir)->trigger();
    ASSERT_EQ(l.DEV1.state(), Dataset::State::Insert);
    auto *data = w.findChild<QDateEdit *>(QStringLiteral("w_Data"));
    auto *cc = w.findChild<QLineEdit *>(QStringLiteral("w_CCusto"));
    ASSERT_TRUE(data && cc);
    cc->setFocus();
    cc->setText(QStringLiteral("8"));
    // setText does not emit textEdited, which Qt keeps for changes made by the user, so the signal
    // is sent by hand to pass the value on as typing would.
    emit cc->textEdited(cc->text());
    // The date the new note came with, to which both the box and the header must return after each
    // refusal.
    const QDate inicial = l.DEV1.fieldByName("DATA").asDateTime().date();
    const QString recusa = QStringLiteral("A Data mínima definida no Cadastro de Empresas\rpara Devolução é de ")
                           + trava.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\rimpossível lançar com data inferior");
    // A click on the date box is redirected to the line edit inside it, which is the widget a real
    // mouse would hit.
    auto clica = [](QWidget *alvo) {
        if (auto *d = qobject_cast<QDateEdit *>(alvo))
            alvo = d->findChild<QLineEdit *>();
        QTest::mouseClick(alvo, Qt::LeftButton, {}, alvo->rect().center());
        QApplication::processEvents();
    };
    // Tab goes to whichever widget has the focus at that moment, so repeated calls walk on through
    // the screen.
    auto tab = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    // Four rounds: mouse or Tab, each with the date typed without and with slashes, such as
    // 05032026 and 05/03/2026.
    for (const bool peloMouse : {true, false}) {
        for (const char *formato : {"ddMMyyyy", "dd/MM/yyyy"}) {
            SCOPED_TRACE(std::string(peloMouse ? "mouse " : "Tab ") + formato);
            // Emptied in each round, because the check below wants exactly one message per round.
            a.prompter.shown.clear();
            if (peloMouse) {
                clica(data);
            } else {
                // Qt hands the focus reason to the widget, so entering by keyboard is imitated
                // with the reason a real Tab gives.
                data->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
            }
            QTest::keyClicks(QApplication::focusWidget(), hoje.addDays(-20).toString(QLatin1String(formato)));
            // The user moves on three times after the refused date. Checking it again at each move
            // would repeat the message, and the comparison below allows one.
            for (int i = 0; i < 3; ++i) {
                if (peloMouse)
                    clica(cc);
                else
                    tab();
            }
            EXPECT_EQ(a.prompter.texts(), QStringList{recusa});
            EXPECT_EQ(data->date(), inicial);
            EXPECT_EQ(l.DEV1.fieldByName("DATA").asDateTime().date(), inicial);
            EXPECT_NE(QApplication::focusWidget(), data) << "the user went on";
        }
    }

    a.prompter.shown.clear();
    const QDate ontem = hoje.addDays(-1);
    clica(data);
    QTest::keyClicks(QApplication::focusWidget(), ontem.toString(QStringLiteral("dd/MM/yyyy")));
    tab();
    auto *grade = w.findChild<DBGrid *>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grade, nullptr);
    // The click goes to the viewport, which is the part of a scrolling widget that receives the
    // mouse. Entering the lines is what saves the header.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    espera();
    // The later steps need a saved note, so the test stops here and prints the messages that
    // explain why the header was not saved.
    ASSERT_EQ(l.DEV1.state(), Dataset::State::Browse) << a.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(a.prompter.texts(), QStringList());
    // Cast to a plain date so that a time of day in the column cannot upset the comparison.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(DATA AS DATE) FROM DEV1 WHERE NUMERO = :N"),
                 {{QStringLiteral("N"), l.NotaMostrada()}})
                  .toDate(),
              ontem);
}

// Follows one note from the toolbar to its first line: new, cost centre, focus into the lines,
// then a reading in the barcode dialog.
TEST_F(TCad_DevolveWindowTest, ANewNoteIsSavedAsTheFocusEntersItsLinesAndTakesAReading)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    // Registered before the window exists, in another barcode column than the one the reading
    // tests use.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODIGOBARRA2 = '7891234567895' WHERE NUMERO = :P"),
            {{QStringLiteral("P"), produto}});
    TCad_DevolveWindow w;
    w.show();
    espera();
    TCad_Devolve &l = *w.logica();
    auto *barra = w.findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    barra->acao(AcoesCadastro::Incluir)->trigger();
    EXPECT_EQ(barra->Estado()->text(), "Incluindo...");
    auto *cc = w.findChild<QLineEdit *>(QStringLiteral("w_CCusto"));
    ASSERT_NE(cc, nullptr);
    cc->setFocus();
    cc->setText(QStringLiteral("8"));
    emit cc->textEdited(cc->text());
    auto *grade = w.findChild<DBGrid *>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grade, nullptr);
    // Moving the focus is the only step taken here; the test neither presses save nor calls
    // Gravar.
    grade->setFocus();
    espera();
    EXPECT_EQ(a.prompter.texts(), QStringList());
    ASSERT_EQ(l.DEV1.state(), Dataset::State::Browse) << "entering the lines saved the header";
    const qint64 nota = l.NotaMostrada();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CCUSTO FROM DEV1 WHERE NUMERO = :N"),
                 {{QStringLiteral("N"), nota}})
                  .toInt(),
              8);

    // The reader types 13 characters: the line is added without Enter.
    QTimer::singleShot(0, [&] {
        // Queued before the click below, which returns only after the dialog ends, so these checks
        // run while the dialog is open.
        auto *dialogo = w.findChild<TCodigoBarrasDevWindow *>();
        ASSERT_NE(dialogo, nullptr);
        EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Seleção de Produtos"));
        // Inserted one character at a time, as a reader sends them. The text changes thirteen
        // times and only the last change completes the reading.
        for (QChar c : QStringLiteral("7891234567895"))
            dialogo->caixa()->insert(QString(c));
        EXPECT_EQ(dialogo->caixa()->text(), QString()) << "the box is emptied after each reading";
        dialogo->accept();
    });
    auto *leitor = w.findChild<QPushButton *>(QStringLiteral("BotaoCodigoBarras"));
    ASSERT_NE(leitor, nullptr);
    leitor->click();
    // Looks for the line in the table by its barcode, while the count below looks at the screen's
    // own dataset: the reading must reach both, and once.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM DEV2 WHERE CODDEV = :N AND CODIGOBARRA = "
                                                         "'7891234567895'"),
                 {{QStringLiteral("N"), nota}})
                  .toInt(),
              1);
    EXPECT_EQ(l.DEV2.recordCount(), 1);
}

// The barcode entry and the lot filling add to the note's lines: a note being typed is saved
// by their click before either opens.
TEST_F(TCad_DevolveWindowTest, TheReadingButtonsSaveANoteBeingTypedBeforeTheyOpen)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    // Each button gets a new window, so both rounds start from a header not yet saved.
    for (const char *botao : {"BotaoCodigoBarras", "BotaoPreencheLote"}) {
        SCOPED_TRACE(botao);
        TCad_DevolveWindow w;
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        TCad_Devolve &l = *w.logica();
        w.findChild<BarraCadastro *>()->acao(AcoesCadastro::Incluir)->trigger();
        ASSERT_EQ(l.DEV1.state(), Dataset::State::Insert);
        auto *cc = w.findChild<QLineEdit *>(QStringLiteral("w_CCusto"));
        ASSERT_NE(cc, nullptr);
        QTest::mouseClick(cc, Qt::LeftButton, {}, cc->rect().center());
        // Real key presses, so the box reports the edit by itself and no signal has to be sent by
        // hand.
        QTest::keyClicks(cc, QStringLiteral("8"));

        bool leitorAberto = false;
        // Queued before the click because the barcode dialog holds it until closed. In the round
        // of the lot button no such dialog is found and the callback does nothing. Passing the
        // window as context drops the call if the window is gone.
        QTimer::singleShot(0, &w, [&w, &leitorAberto] {
            if (auto *d = w.findChild<TCodigoBarrasDevWindow *>(); d && d->isVisible()) {
                leitorAberto = true;
                d->accept();
            }
        });
        QTest::mouseClick(w.findChild<QPushButton *>(QLatin1String(botao)), Qt::LeftButton);
        espera();
        EXPECT_EQ(a.prompter.texts(), QStringList());
        ASSERT_EQ(l.DEV1.state(), Dataset::State::Browse);
        // The user went straight from the box to the button, so the 8 has to reach the record
        // without a Tab or Enter in between.
        EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CCUSTO FROM DEV1 WHERE NUMERO = :N"),
                     {{QStringLiteral("N"), l.NotaMostrada()}})
                      .toInt(),
                  8);
        // Compared through string_view because == on two char pointers would compare addresses and
        // not the text.
        if (std::string_view(botao) == "BotaoCodigoBarras") {
            EXPECT_TRUE(leitorAberto);
        } else {
            // This window does not hold the click, so it is still open here and the test closes
            // it.
            auto *lote = w.findChild<TCodigoBarras1Window *>();
            ASSERT_NE(lote, nullptr);
            EXPECT_TRUE(lote->isVisible());
            lote->close();
        }
    }
}

// "Lote/Validade" opens the lot filling beside the screen, for the note's lines: a label read
// into it gives its lot to the note's line of the product.
TEST_F(TCad_DevolveWindowTest, LotFillingOpensBesideTheScreenAndFillsTheNotesLine)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    const QVariant entrada = le(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA1 (NUMERO, CLIFOR, DATA, STOK, CCUSTO, TIPOENTRADA, CODIGO, "
                                               "A_CODIGO1) VALUES (0, 1, CURRENT_DATE, '1', 1, '1', 1, 1) RETURNING NUMERO"));
    // An entry line made for this test, so its lot and label are known; the expiry is counted from
    // the database's own date and does not run out.
    const qint64 seq =
        le(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, LOTE, VALIDADE, MOVSTOK, USER1) "
                          "VALUES (0, :E, :N, 10, 1, 'LT-TELA', CURRENT_DATE + 90, '1', 1) RETURNING SEQUENCIA"),
           {{QStringLiteral("E"), entrada}, {QStringLiteral("N"), produto}})
            .toLongLong();
    TCad_DevolveWindow w;
    w.show();
    espera();
    TCad_Devolve &l = *w.logica();
    // The note is built through the logic and not by typing, since only the dialog is under test.
    // The header is saved first, and the line goes in without a lot so that the label has one to
    // fill.
    l.Incluir();
    l.DEV1.fieldByName("CCUSTO").setValue(8);
    l.Gravar();
    l.IncluiLinha(produto, 2);
    const qint64 nota = l.NotaMostrada();

    auto *abas = w.findChild<QTabWidget *>(QStringLiteral("PageControlItens"));
    ASSERT_NE(abas, nullptr);
    auto *botao = w.findChild<QPushButton *>(QStringLiteral("BotaoPreencheLote"));
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(botao->text(), QStringLiteral("Lote/Validade"));
    // From the notes tab the dialog keeps the mode it had: none yet, so a label does nothing.
    abas->setCurrentIndex(1);
    // The first click creates the dialog; the pointer found next stays in use through the second
    // opening.
    botao->click();
    auto *dialogo = w.findChild<TCodigoBarras1Window *>();
    ASSERT_NE(dialogo, nullptr);
    EXPECT_TRUE(dialogo->isVisible()) << "shown without blocking the screen";
    EXPECT_FALSE(dialogo->isModal());
    EXPECT_EQ(dialogo->logica().meutipo, QString());
    dialogo->close();

    // Back on the tab of the lines, the same button sets mode "D", the one in which a label fills
    // the lot of a return line.
    abas->setCurrentIndex(0);
    botao->click();
    // Closing had only hidden the dialog: a second one would mean that each click makes another
    // and that the pointer above is an old one.
    EXPECT_EQ(w.findChildren<TCodigoBarras1Window *>().size(), 1) << "created once";
    EXPECT_EQ(dialogo->logica().meutipo, QStringLiteral("D"));
    dialogo->caixa()->setText(QStringLiteral("R") + QString::number(seq));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent straight to the box and handled before the call returns, so it depends neither on the
    // active window nor on the focus. That is also why the event can live on the stack.
    QApplication::sendEvent(dialogo->caixa(), &enter);
    EXPECT_EQ(a.prompter.texts(), QStringList());
    // The three columns are joined into one text, for instance "LT-TELA/R57/2". A null lot or
    // barcode would make the whole text null, and the comparison would fail.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT TRIM(LOTE) || '/' || TRIM(CODIGOBARRA) || '/' || "
                                                         "CAST(QUANTIDADE AS INTEGER) FROM DEV2 WHERE CODDEV = :N"),
                 {{QStringLiteral("N"), nota}})
                  .toString(),
              QStringLiteral("LT-TELA/R%1/2").arg(seq));
    // The box is emptied once the label is taken, ready for the next one.
    EXPECT_TRUE(dialogo->caixa()->text().isEmpty());
}

// The business unit a closing writes is chosen on the screen, by the workstations set to choose
// it; the others do not see the choice.
TEST_F(TCad_DevolveWindowTest, TheBusinessUnitChosenOnTheScreenIsWrittenWhenTheNoteIsClosed)
{
    {
        TCad_DevolveWindow semEscolha;
        // This window is never shown, so isVisible would be false in any case; isVisibleTo tells
        // whether the box would appear along with its window.
        EXPECT_FALSE(semEscolha.findChild<QComboBox *>(QStringLiteral("bd_UniNegocio"))->isVisibleTo(&semEscolha));
    }
    const QString caminho = QDir(a.dbs.folder()).filePath(QStringLiteral("user.ini"));
    {
        // The inner block closes the file, and so flushes it, before IniFile reads it.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[main]\nmostraselecaounidnegocio=1\n");
    }
    // Put in place before the next window is built, so that window starts with the choice switched
    // on.
    a.ctx.setIniUsuario(std::make_unique<IniFile>(caminho));
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO UNIDADENEGOCIO (CODIGO, NOME, ATIVO) VALUES (5, 'UTI ADULTO', 'S')"), {});
    const qint64 numero = criaNota(NovaNota{}, {2});

    TCad_DevolveWindow w;
    w.resize(1200, 760);
    w.show();
    espera();
    TCad_Devolve &l = *w.logica();
    // Takes the place of printing, so the print action below can close the note without producing
    // a document.
    l.ImprimeNota = [](qint64, bool) {};
    ASSERT_TRUE(l.MostraNota(numero));
    espera();
    auto *unidades = w.findChild<QComboBox *>(QStringLiteral("bd_UniNegocio"));
    auto *codigo = w.findChild<QLineEdit *>(QStringLiteral("w_UniNegocio"));
    ASSERT_TRUE(unidades && codigo);
    EXPECT_TRUE(unidades->isVisibleTo(&w));
    const int i = unidades->findText(QStringLiteral("UTI ADULTO"));
    // -1 would mean the unit is not listed. 0 is refused too, because another entry is expected
    // ahead of it.
    ASSERT_GT(i, 0);
    unidades->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit unidades->activated(i);
    EXPECT_EQ(codigo->text(), QStringLiteral("5")) << "the choice shows its code";
    // The print action closes the note, and that is when the chosen unit is written to DEV1; until
    // then it is only on the screen.
    w.findChild<BarraCadastro *>()->acao(AcoesCadastro::Imprimir)->trigger();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT UNDNEGOCIO FROM DEV1 WHERE NUMERO = :N"),
                 {{QStringLiteral("N"), numero}})
                  .toInt(),
              5)
        << a.prompter.texts().join(u'|').toStdString();
}

// A new note confirmed without its cost centre is refused by the box's caption, as the user
// reads it on the screen, not by the column's name.
TEST_F(TCad_DevolveWindowTest, ACostCentreLeftEmptyIsNamedByItsCaption)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    TCad_DevolveWindow w;
    w.show();
    espera();
    auto *barra = w.findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    // Clicks the toolbar's button itself instead of triggering its action, as the user would.
    QTest::mouseClick(barra->botao(AcoesCadastro::Incluir), Qt::LeftButton);
    espera();
    ASSERT_EQ(w.logica()->DEV1.state(), Dataset::State::Insert);
    // From here on the list holds only what saving says.
    a.prompter.shown.clear();
    QTest::mouseClick(barra->botao(AcoesCadastro::Salvar), Qt::LeftButton);
    espera();
    // The caption's message has to be among those shown; others may come with it, and the loop
    // below makes sure none of them uses the column's name.
    EXPECT_TRUE(a.prompter.texts().contains(QStringLiteral("Campo 'Centro de Custo' deve possuir um valor")))
        << a.prompter.texts().join(u'|').toStdString();
    for (const QString &t : a.prompter.texts())
        EXPECT_FALSE(t.contains(QStringLiteral("'CCUSTO'"))) << t.toStdString();
}

// A ward's note typed today for an earlier day: the user types the date, the cost centre, the
// product and its quantity; what the ward was issued by that day is what it may return, not
// what it was issued in the last seven days before today.
TEST_F(TCad_DevolveWindowTest, AWardNoteDatedEarlierTakesBackWhatWasIssuedByItsDate)
{
    // At "S" a ward's return is checked against what was issued to it, which the other screen
    // tests switch off.
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("S"));
    // A cost centre of its own, so the exit planted next is the one the test counts on.
    const qint64 ala = centroDeCusto();
    // Thirty units issued and five returned below: the quantity itself cannot be the cause of a
    // refusal, only the date by which the exit is looked for.
    saida(produto, 30, 0, ala, 13);
    const QDate dia = QDate::currentDate().addDays(-5);
    TCad_DevolveWindow w;
    w.resize(1200, 800);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    TCad_Devolve &l = *w.logica();
    auto *barra = w.findChild<BarraCadastro *>();
    QTest::mouseClick(barra->botao(AcoesCadastro::Incluir), Qt::LeftButton);
    espera();
    ASSERT_EQ(l.DEV1.state(), Dataset::State::Insert);
    auto *data = w.findChild<QDateEdit *>(QStringLiteral("w_Data"));
    // The line edit inside the date box takes the click and then the typed date.
    QLineEdit *dataTexto = data->findChild<QLineEdit *>();
    QTest::mouseClick(dataTexto, Qt::LeftButton, {}, dataTexto->rect().center());
    QTest::keyClicks(QApplication::focusWidget(), dia.toString(QStringLiteral("dd/MM/yyyy")));
    auto *cc = w.findChild<QLineEdit *>(QStringLiteral("w_CCusto"));
    QTest::mouseClick(cc, Qt::LeftButton, {}, cc->rect().center());
    QTest::keyClicks(cc, QString::number(ala));
    // One click does two things: it saves the header being typed and then opens a new line, as the
    // two states checked below show.
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BotaoNovoItem")), Qt::LeftButton);
    espera();
    ASSERT_EQ(l.DEV1.state(), Dataset::State::Browse) << a.prompter.texts().join(u'|').toStdString();
    // The date was typed and left by a click elsewhere, so this makes sure it was taken before the
    // line is checked against it.
    ASSERT_EQ(l.DEV1.fieldByName("DATA").asDate(), dia);
    ASSERT_EQ(l.DEV2.state(), Dataset::State::Insert);
    // The keys go to the cell that has the focus after the button, the product's. Tab takes the
    // value and moves on to the quantity.
    QTest::keyClicks(QApplication::focusWidget(), QString::number(produto));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    espera();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    espera();
    // A refusal would show up here as a message; accepting the line means none at any step.
    EXPECT_EQ(a.prompter.texts(), QStringList());
    EXPECT_EQ(l.DEV2.fieldByName("NUMERO").asLargeInt(), produto);
    EXPECT_EQ(l.DEV2.fieldByName("QUANTIDADE").asFloat(), 5);
}

// A line with its product and quantity typed, F1 in its lot opens the lot picker and Esc leaves
// it: the line is still the one being typed, neither saved nor refused behind the picker, and
// the lines keep the colour of the grid being typed.
TEST_F(TCad_DevolveWindowTest, ALotPickerOpenedFromALineBeingTypedNeitherSavesNorRefusesIt)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    TCad_DevolveWindow w;
    w.resize(1200, 800);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    TCad_Devolve &l = *w.logica();
    w.findChild<BarraCadastro *>()->acao(AcoesCadastro::Incluir)->trigger();
    auto *cc = w.findChild<QLineEdit *>(QStringLiteral("w_CCusto"));
    QTest::mouseClick(cc, Qt::LeftButton, {}, cc->rect().center());
    QTest::keyClicks(cc, QStringLiteral("8"));
    // Saves the header and opens the line, so from here DEV1 is at rest and only DEV2 is being
    // typed.
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BotaoNovoItem")), Qt::LeftButton);
    espera();
    ASSERT_EQ(l.DEV1.state(), Dataset::State::Browse) << a.prompter.texts().join(u'|').toStdString();
    ASSERT_EQ(l.DEV2.state(), Dataset::State::Insert);
    QTest::keyClicks(QApplication::focusWidget(), QString::number(produto));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    espera();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    espera();
    // The lot's cell is left as it came, and F1 on it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    auto *grade = w.findChild<DBGrid *>(QStringLiteral("DBGrid1"));
    // Esc has closed the cell's editor and given the focus back to the grid. F1 is sent to the
    // grid, so this has to hold first.
    ASSERT_EQ(QApplication::focusWidget(), grade);
    ASSERT_EQ(l.DEV2.state(), Dataset::State::Insert);
    a.prompter.shown.clear();
    // Taken while the line is being typed, to compare with the colour behind the open picker.
    const QString cor = grade->styleSheet();

    bool abriu = false;
    // Starts as Inactive so that a callback that never ran cannot pass for a line still being
    // typed.
    Dataset::State durante = Dataset::State::Inactive;
    QString corDurante;
    // Set up before F1, because the picker takes over once it opens; the callback records the
    // state and the colour behind it, and Esc leaves the picker.
    respondeDialogo(Qt::Key_Escape, [&] {
        abriu = true;
        durante = l.DEV2.state();
        corDurante = grade->styleSheet();
    });
    QTest::keyClick(grade, Qt::Key_F1);
    espera();
    ASSERT_TRUE(abriu);
    EXPECT_EQ(durante, Dataset::State::Insert) << "the line was saved as the picker opened";
    EXPECT_EQ(corDurante.toStdString(), cor.toStdString()) << "the lines lost their colour behind the picker";
    EXPECT_EQ(l.DEV2.state(), Dataset::State::Insert);
    // The line lives only in the dataset: nothing of it may have reached the table, even after the
    // picker closed.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM DEV2 WHERE CODDEV = :N"),
                 {{QStringLiteral("N"), l.NotaMostrada()}})
                  .toInt(),
              0);
    EXPECT_EQ(a.prompter.texts(), QStringList());
}

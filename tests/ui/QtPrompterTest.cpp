/*
 * Drives the real Qt dialogs behind QtPrompter and checks their captions, texts, buttons, position
 * and answers. Prompter calls block until their dialog closes, so a test first schedules an action
 * with whenShown and then makes the call. The action runs inside the dialog's own event loop,
 * copies what it sees into local variables and closes the dialog; the comparisons follow once the
 * call has returned. The filter test needs no dialog, as it converts plain strings.
 */
#include "core/TextosPadrao.h"
#include "ui/QtPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs `act` on the modal dialog of type T once it is on screen; `act` must close it.
template <class T>
void whenShown(std::function<void(T *)> act)
{
    // The timer has no parent and releases itself on both ways out. It uses deleteLater because
    // the code runs inside the timer's own signal, where a direct delete would destroy the sender.
    auto *timer = new QTimer;
    timer->setInterval(5);
    // Shared rather than captured as a plain int, so that the lambda, which is not mutable, can
    // still count.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        auto *dlg = qobject_cast<T *>(QApplication::activeModalWidget());
        // The active modal widget may be absent, of another type or not yet visible; each of these
        // counts as one more try.
        if (dlg && dlg->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(dlg);
        } else if (++*tries > 400) {
            // Reached on the 401st tick, about 2 seconds at 5 ms each.
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no dialog appeared";
        }
    });
    timer->start();
}

// Sorted because the order of buttons in a message box follows the platform's layout; expected
// lists must be sorted too.
QStringList buttonTexts(QMessageBox *box)
{
    QStringList texts;
    for (QAbstractButton *b : box->buttons())
        texts << b->text();
    texts.sort();
    return texts;
}

// The match is exact and includes the "&" of the shortcut. Without a match the result is null, so
// callers must be sure of the button or check.
QAbstractButton *buttonWithText(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

class QtPrompterTest : public ::testing::Test {
protected:
    void SetUp() override { TraduzMensagensVCL(); }
    QtPrompter prompter;
};

TEST_F(QtPrompterTest, ConfirmationShowsSimAndNaoUnderConfirme)
{
    QString title;
    QStringList texts;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Capturing by reference is fine here, since confirm returns after the action has run and the
    // variables are still alive.
    whenShown<QMessageBox>([&](QMessageBox *box) {
        title = box->windowTitle();
        texts = buttonTexts(box);
        icon = box->icon();
        buttonWithText(box, QString::fromUtf8("&Não"))->click();
    });
    EXPECT_FALSE(prompter.confirm("Deseja sair do sistema?"));
    EXPECT_EQ(title, "Confirme");
    EXPECT_EQ(texts, QStringList({QString::fromUtf8("&Não"), "&Sim"}));
    EXPECT_EQ(icon, QMessageBox::Question);
}

TEST_F(QtPrompterTest, EachButtonHasItsTextAndAnswersItsResult)
{
    struct Case {
        Prompter::Button button;
        const char *text;
        int result;
    };
    // Help closes the box like the others but answers mrNone.
    const Case cases[] = {
        {Prompter::Yes, "&Sim", Prompter::mrYes},
        {Prompter::No, "&Não", Prompter::mrNo},
        {Prompter::Ok, "&Ok", Prompter::mrOk},
        {Prompter::Cancel, "&Cancelar", Prompter::mrCancel},
        {Prompter::Abort, "&Abortar", Prompter::mrAbort},
        {Prompter::Retry, "&Repetir", Prompter::mrRetry},
        {Prompter::Ignore, "&Ignorar", Prompter::mrIgnore},
        {Prompter::All, "&Tudo", Prompter::mrAll},
        {Prompter::NoToAll, "N&ão para Tudo", Prompter::mrNoToAll},
        {Prompter::YesToAll, "Sim para &Tudo", Prompter::mrYesToAll},
        {Prompter::Help, "&Ajuda", Prompter::mrNone},
    };
    // Each pass shows one box with all the buttons together and clicks a different one, so a
    // button wired to its neighbour's result is caught.
    Prompter::Buttons all = 0;
    QStringList allTexts;
    for (const Case &c : cases) {
        all |= c.button;
        allTexts << QString::fromUtf8(c.text);
    }
    allTexts.sort();
    for (const Case &c : cases) {
        QStringList texts;
        bool clicked = false;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            texts = buttonTexts(box);
            if (QAbstractButton *b = buttonWithText(box, QString::fromUtf8(c.text))) {
                clicked = true;
                b->click();
            } else {
                // Closes the box even when the button is missing; otherwise message would never
                // return. clicked stays false and reports the failure.
                box->reject();
            }
        });
        int result = prompter.message(Prompter::Kind::Warning, "Continuar?", all);
        EXPECT_TRUE(clicked) << c.text;
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(texts, allTexts);
    }
}

TEST_F(QtPrompterTest, KindGivesCaptionAndIconAndCarriageReturnsBreakLines)
{
    struct Case {
        Prompter::Kind kind;
        const char *caption;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {Prompter::Kind::Information, "Informação", QMessageBox::Information},
        {Prompter::Kind::Warning, "Atenção", QMessageBox::Warning},
        {Prompter::Kind::Error, "Erro", QMessageBox::Critical},
        {Prompter::Kind::Confirmation, "Confirme", QMessageBox::Question},
    };
    for (const Case &c : cases) {
        QString title, text;
        QStringList texts;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            texts = buttonTexts(box);
            // No buttons are passed to message here, so Ok is the single one present and the first
            // is the right one.
            box->buttons().constFirst()->click();
        });
        // A lone \r and the pair \r\n each become one \n, giving three lines with no blank line
        // between the last two.
        EXPECT_EQ(prompter.message(c.kind, "Primeira linha\rSegunda linha\r\nTerceira"), Prompter::mrOk);
        EXPECT_EQ(title, QString::fromUtf8(c.caption));
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(text, "Primeira linha\nSegunda linha\nTerceira");
        EXPECT_EQ(texts, QStringList{"&Ok"});
    }

    // A caption passed by the caller replaces the one that the kind would give, here "Informação".
    QString title;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        title = box->windowTitle();
        box->buttons().constFirst()->click();
    });
    prompter.message(Prompter::Kind::Information, "Processo concluido com sucesso!", Prompter::Ok, "Fim do Processo");
    EXPECT_EQ(title, "Fim do Processo");
}

TEST_F(QtPrompterTest, EscapeAnswersCancelThenNoThenOk)
{
    const std::pair<Prompter::Buttons, int> cases[] = {
        {Prompter::Yes | Prompter::No | Prompter::Cancel, Prompter::mrCancel},
        {Prompter::Yes | Prompter::No, Prompter::mrNo},
        {Prompter::Ok, Prompter::mrOk},
    };
    for (const auto &[buttons, expected] : cases) {
        // Clicks the button that Qt assigns to the Escape key, without sending a key press.
        whenShown<QMessageBox>([](QMessageBox *box) { box->escapeButton()->click(); });
        EXPECT_EQ(prompter.message(Prompter::Kind::Confirmation, "Gravar?", buttons), expected);
    }
}

TEST_F(QtPrompterTest, DefaultButtonIsTheOneAsked)
{
    QString text;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        text = box->defaultButton() ? box->defaultButton()->text() : QString();
        // If no default button were set, the box would still be closed and text would stay empty,
        // so the last comparison would fail instead of the test hanging.
        box->defaultButton() ? box->defaultButton()->click() : box->reject();
    });
    EXPECT_EQ(prompter.message(Prompter::Kind::Confirmation, "Excluir?", Prompter::Yes | Prompter::No, {},
                               Prompter::No),
              Prompter::mrNo);
    EXPECT_EQ(text, QString::fromUtf8("&Não"));
}

TEST_F(QtPrompterTest, BoxesOpenCentredOnTheirWindow)
{
    // A frameless login-like dialog away from the screen's centre, and a box of each kind over
    // it: while it is the active window, and while the focus has not reached it yet.
    QDialog janela(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    janela.setGeometry(330, 260, 420, 300);
    janela.show();
    janela.activateWindow();
    QElapsedTimer espera;
    espera.start();
    // Activation is confirmed by the window system through events, so they are processed until it
    // arrives, for at most 3 seconds.
    while (!janela.isActiveWindow() && espera.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(janela.isActiveWindow());
    // With the geometry above the centre is (539, 409): (330 + 749) / 2 and (260 + 559) / 2 in
    // whole numbers.
    const QPoint centro = janela.frameGeometry().center();

    for (bool ativa : {true, false}) {
        // With no active window, the prompter must still find janela as the owner of the box.
        if (!ativa)
            QApplication::setActiveWindow(nullptr);
        // A short text and a longer one in two lines give boxes of different sizes, so centring
        // cannot pass by a fixed offset.
        const QString textos[] = {u"Senha Invalida. restam 9 vezes"_s,
                                  u"Usuário não Encontrado!\rUma segunda linha bem mais longa que a primeira"_s};
        for (const QString &texto : textos) {
            QWidget *dono = nullptr;
            QRect onde;
            whenShown<QMessageBox>([&](QMessageBox *box) {
                dono = box->parentWidget();
                onde = box->frameGeometry();
                box->buttons().constFirst()->click();
            });
            prompter.error(texto);
            EXPECT_EQ(dono, &janela) << "active " << ativa;
            // Centres are whole pixels, so a box with an odd width or height may be off by one; a
            // total distance of 1 is accepted.
            EXPECT_LE((onde.center() - centro).manhattanLength(), 1) << onde.x() << "," << onde.y();
        }

        QRect onde;
        whenShown<QInputDialog>([&](QInputDialog *dlg) {
            onde = dlg->frameGeometry();
            dlg->reject();
        });
        QString valor;
        prompter.input(u"Senha"_s, u"Digite a senha do supervisor"_s, valor, true);
        EXPECT_LE((onde.center() - centro).manhattanLength(), 1) << onde.x() << "," << onde.y();
    }
}

TEST_F(QtPrompterTest, InputBoxMasksWhenAskedAndReturnsTheTypedText)
{
    // The two passes differ just in the echo mode; texts, preset and result must be the same.
    for (bool masked : {false, true}) {
        QLineEdit::EchoMode mode = QLineEdit::Normal;
        QString ok, cancel, title, label, preset;
        whenShown<QInputDialog>([&](QInputDialog *dlg) {
            mode = dlg->textEchoMode();
            ok = dlg->okButtonText();
            cancel = dlg->cancelButtonText();
            title = dlg->windowTitle();
            label = dlg->labelText();
            preset = dlg->textValue();
            dlg->setTextValue("segredo");
            dlg->accept();
        });
        // value works both ways: it fills the field at first and receives the typed text when the
        // dialog is accepted.
        QString value = "inicial";
        EXPECT_TRUE(prompter.input("Chave", "Entre com a Chave", value, masked));
        EXPECT_EQ(value, "segredo");
        EXPECT_EQ(mode, masked ? QLineEdit::Password : QLineEdit::Normal);
        EXPECT_EQ(ok, "&Ok");
        EXPECT_EQ(cancel, "&Cancelar");
        EXPECT_EQ(title, "Chave");
        EXPECT_EQ(label, "Entre com a Chave");
        EXPECT_EQ(preset, "inicial");
    }

    // The field is changed before the dialog is cancelled, which proves that the edited text is
    // not copied back to value.
    whenShown<QInputDialog>([](QInputDialog *dlg) {
        dlg->setTextValue("descartado");
        dlg->reject();
    });
    QString value = "inicial";
    EXPECT_FALSE(prompter.input("Chave", "Entre com a Chave", value, true));
    EXPECT_EQ(value, "inicial");
}

TEST(QtPrompterFilter, ClassicFiltersBecomeQtFilters)
{
    // Each pattern is given in both letter cases, its own first, because file name matching may
    // depend on case: "*.jpg;*.bmp" becomes "*.jpg *.JPG *.bmp *.BMP". "*.*" has no letters and
    // stays single. The suffix comes from the first pattern as written, so "*.jpg;*.bmp" gives
    // "jpg" and "*.*" gives none. A text without "|" passes through unchanged and has no suffix.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"Arquivo PDF|*.PDF", "Arquivo PDF (*.PDF *.pdf)", "PDF"},
        {"Planilha Excel|*.xls", "Planilha Excel (*.xls *.XLS)", "xls"},
        {"Arquivos XML|*.XML|Todos os arquivos|*.*", "Arquivos XML (*.XML *.xml);;Todos os arquivos (*.*)", "XML"},
        {"Imagens|*.jpg;*.bmp", "Imagens (*.jpg *.JPG *.bmp *.BMP)", "jpg"},
        {"Todos|*.*", "Todos (*.*)", ""},
        {"Texto (*.txt)", "Texto (*.txt)", ""},
        {"", "", ""},
    };
    for (const auto &[filter, qt, suffix] : cases) {
        EXPECT_EQ(QtPrompter::qtFilter(filter), qt) << filter;
        EXPECT_EQ(QtPrompter::defaultSuffix(filter), suffix) << filter;
    }
}

} // namespace

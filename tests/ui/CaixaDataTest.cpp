// A date box that no binder holds (a report filter's, a dialog's): the kit's typing reaches it
// as every date box of the program, clicked wherever the mouse falls.

#include "support/ScriptedPrompter.h"
#include "ui/CaixaData.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class CaixaDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *l = new QHBoxLayout(&janela);
        data = new QDateEdit(QDate(2026, 8, 16), &janela);
        data->setCalendarPopup(true);
        outra = new QLineEdit(&janela);
        l->addWidget(data);
        l->addWidget(outra);
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
    // A click on the box's text over its character `caractere`.
    void clica(int caractere)
    {
        auto *texto = data->findChild<QLineEdit *>();
        const QFontMetrics fm(texto->font());
        const QString t = texto->text();
        const QPoint onde(3 + fm.horizontalAdvance(t.left(caractere)) + fm.horizontalAdvance(t.at(caractere)) / 2,
                          texto->height() / 2);
        QTest::mouseClick(texto, Qt::LeftButton, {}, onde);
        QApplication::processEvents();
    }
    void digita(const QString &texto)
    {
        QTest::keyClicks(QApplication::focusWidget(), texto);
        QApplication::processEvents();
    }
    void tecla(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }

    ScriptedPrompter prompter;
    QWidget janela;
    QDateEdit *data = nullptr;
    QLineEdit *outra = nullptr;
};

// The filter's date box clicked on its day, month or year, from outside or from inside: the date
// typed from its first digit is the date kept (01/08/2026, not 16/08/2026).
TEST_F(CaixaDataTest, AClickAnywhereTakesTheWholeDateTyped)
{
    EXPECT_EQ(data->displayFormat(), "dd/MM/yyyy");
    const struct {
        int caractere;
        bool dentro;
        const char *digitado;
        QDate data;
    } casos[] = {{1, false, "01/08/2026", QDate(2026, 8, 1)}, {4, false, "02082026", QDate(2026, 8, 2)},
                 {8, false, "3/8/2026", QDate(2026, 8, 3)},  {8, true, "04/08/2026", QDate(2026, 8, 4)},
                 {4, true, "05/08/26", QDate(2026, 8, 5)}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        if (!c.dentro)
            QTest::mouseClick(outra, Qt::LeftButton);
        clica(c.caractere);
        ASSERT_EQ(QApplication::focusWidget(), data);
        digita(QString::fromLatin1(c.digitado));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(data->date(), c.data);
        EXPECT_EQ(data->text(), c.data.toString("dd/MM/yyyy"));
    }
    // Leaving by a click takes the date too.
    clica(8);
    digita(QStringLiteral("06082026"));
    QTest::mouseClick(outra, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(data->date(), QDate(2026, 8, 6));
    EXPECT_EQ(prompter.texts(), QStringList());
}

// An impossible date, a date cut short or one with its day mistyped is refused with its message;
// the box shows its date again and keeps the focus. Backspace takes back what was typed, Escape
// all of it.
TEST_F(CaixaDataTest, AnImpossibleDateIsRefusedAndTheBoxIsLeftAsItWas)
{
    data->setDate(QDate(2026, 8, 16));
    for (const char *errado : {"31/02/2026", "29022026", "01/08", "32/01/2026"}) {
        SCOPED_TRACE(errado);
        prompter.shown.clear();
        QTest::mouseClick(outra, Qt::LeftButton);
        clica(4);
        digita(QString::fromLatin1(errado));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("'%1' não é um valor de data e hora válido")
                                                    .arg(QString::fromLatin1(errado).size() == 8
                                                             ? QStringLiteral("29/02/2026")
                                                             : QString::fromLatin1(errado))});
        EXPECT_EQ(data->date(), QDate(2026, 8, 16));
        EXPECT_EQ(data->text(), "16/08/2026");
        EXPECT_EQ(QApplication::focusWidget(), data);
    }
    prompter.shown.clear();
    digita(QStringLiteral("01/09"));
    tecla(Qt::Key_Backspace);
    tecla(Qt::Key_Backspace);
    digita(QStringLiteral("10/2026"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(data->date(), QDate(2026, 10, 1));
    digita(QStringLiteral("0203"));
    tecla(Qt::Key_Escape);
    EXPECT_EQ(data->text(), "01/10/2026");
    QTest::mouseClick(outra, Qt::LeftButton);
    EXPECT_EQ(data->date(), QDate(2026, 10, 1));
    EXPECT_EQ(prompter.texts(), QStringList());
}

// A window that acts on a date box's leaving puts its filter on the box while it is built, after
// the kit's typing was put on it (as a binder does): once the box is shown, the window reads the
// date typed, not the one the box had.
TEST_F(CaixaDataTest, AWindowFilterPutOnBeforeTheBoxIsShownSeesTheDateTyped)
{
    struct Janela : QObject {
        QList<QDate> vistas;
        bool eventFilter(QObject *w, QEvent *e) override
        {
            if (e->type() == QEvent::FocusOut)
                vistas << static_cast<QDateEdit *>(w)->date();
            return false;
        }
    } filtro;
    QWidget outraJanela;
    auto *l = new QHBoxLayout(&outraJanela);
    auto *caixa = new QDateEdit(QDate(2026, 8, 16), &outraJanela);
    auto *depois = new QLineEdit(&outraJanela);
    l->addWidget(caixa);
    l->addWidget(depois);
    CaixaData::instala(caixa);
    caixa->installEventFilter(&filtro);
    outraJanela.show();
    outraJanela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outraJanela));
    for (const Qt::Key sai : {Qt::Key_Tab, Qt::Key_unknown}) {
        SCOPED_TRACE(sai == Qt::Key_Tab ? "Tab" : "click");
        filtro.vistas.clear();
        caixa->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QDate d(2026, 8, sai == Qt::Key_Tab ? 1 : 2);
        digita(d.toString("ddMMyyyy"));
        if (sai == Qt::Key_Tab)
            tecla(Qt::Key_Tab);
        else
            QTest::mouseClick(depois, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(filtro.vistas, QList<QDate>{d});
        EXPECT_EQ(caixa->date(), d);
    }
    EXPECT_EQ(prompter.texts(), QStringList());
}

// A button run by its key ("&Tela" by Alt+T, as the report filters' buttons are) while a date is
// still being typed acts on the date typed, not on the one the box had; a date refused keeps the
// button from running, the box as it was. The key is handed as Qt's shortcut map hands it: first
// as a shortcut override to the box that has the focus, then, when the box does not keep it, to
// the button it runs.
TEST_F(CaixaDataTest, AButtonRunByItsKeyActsOnTheDateBeingTyped)
{
    auto *tela = new QPushButton(QStringLiteral("&Tela"), &janela);
    janela.layout()->addWidget(tela);
    tela->show();
    QList<QDate> usadas;
    QObject::connect(tela, &QPushButton::clicked, [&] { usadas << data->date(); });
    QApplication::processEvents();
    auto altT = [&] {
        QKeyEvent antes(QEvent::ShortcutOverride, Qt::Key_T, Qt::AltModifier, QStringLiteral("t"));
        antes.ignore();
        QApplication::sendEvent(QApplication::focusWidget(), &antes);
        if (!antes.isAccepted())
            tela->click();
        QApplication::processEvents();
    };
    const struct {
        const char *digitado;
        QList<QDate> usadas;
        QDate naCaixa;
        const char *recusa;
    } casos[] = {{"01082026", {QDate(2026, 8, 1)}, QDate(2026, 8, 1), nullptr},
                 {"3/8/2026", {QDate(2026, 8, 3)}, QDate(2026, 8, 3), nullptr},
                 {"31022026", {}, QDate(2026, 8, 3), "'31/02/2026' não é um valor de data e hora válido"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        usadas.clear();
        prompter.shown.clear();
        QTest::mouseClick(outra, Qt::LeftButton);
        clica(1);
        digita(QString::fromLatin1(c.digitado));
        altT();
        EXPECT_EQ(usadas, c.usadas);
        EXPECT_EQ(data->date(), c.naCaixa);
        EXPECT_EQ(prompter.texts(), c.recusa ? QStringList{QString::fromUtf8(c.recusa)} : QStringList());
    }
}

} // namespace

// Masked boxes bound to a field: the value shown through the mask, only what was typed into its
// blanks written back.

#include "ProdutosFixture.h"

#include "ui/FieldBinder.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class FieldBinderMascaraTest : public ProdutosFixture {};

// One mask with a value as stored and as displayed. The stored text also ends the test's name, so
// it must be unique and made of letters, digits or underscores.
struct CasoMascara {
    const char *mascara;
    const char *guardado;
    const char *mostrado;
};

class Mascaras : public ProdutosFixture, public ::testing::WithParamInterface<CasoMascara> {};

TEST_P(Mascaras, TheStoredValueHasNoSeparatorsAndSurvivesARoundTrip)
{
    const CasoMascara c = GetParam();
    auto ds = produtos();
    ds->open();
    QLineEdit caixa;
    FieldBinder binder(*ds, &caixa);
    binder.bindMascara(&caixa, "OBS", QString::fromLatin1(c.mascara));
    // The field is only written inside an edit, which is cancelled at the end so that nothing
    // reaches the table.
    ds->edit();
    ds->fieldByName("OBS").setAsString(QString::fromLatin1(c.guardado));
    binder.refresh();
    EXPECT_EQ(caixa.displayText(), QString::fromLatin1(c.mostrado));
    // The user retypes the same digits: the field gets them without the mask's literals.
    caixa.clear();
    // Key events take the path of a real user. QLineEdit emits textEdited for them but not for
    // text set by the program.
    for (QChar ch : QString::fromLatin1(c.guardado)) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&caixa, &press);
    }
    binder.updateRecord();
    EXPECT_EQ(ds->fieldByName("OBS").asString(), QString::fromLatin1(c.guardado));
    ds->cancel();
}

INSTANTIATE_TEST_SUITE_P(FieldBinder, Mascaras,
                         ::testing::Values(CasoMascara{"99.999-999", "30100000", "30.100-000"},
                                           CasoMascara{"99.999.999/9999-99", "11222333000181", "11.222.333/0001-81"},
                                           CasoMascara{"9.9.9.99.999;_", "11201", "1.1.2.01.___"},
                                           CasoMascara{"9.9.9.99.999;_", "11202001", "1.1.2.02.001"}),
                         [](const auto &i) { return std::string("valor") + i.param.guardado; });

TEST_F(FieldBinderMascaraTest, AnEmptyBoxWritesNullAndAnEmptyMaskBindsPlainText)
{
    auto ds = produtos();
    ds->open();
    QLineEdit caixa, simples;
    FieldBinder binder(*ds, &caixa);
    binder.bindMascara(&caixa, "OBS", "99.999-999");
    binder.bindMascara(&simples, "A_NOME", {});
    EXPECT_TRUE(simples.inputMask().isEmpty());
    // Binding alone already shows the field's value; no refresh has run yet.
    EXPECT_EQ(simples.text(), ds->fieldByName("A_NOME").asString());
    ds->edit();
    // Gives the field a value first, so that the null at the end can only come from the box.
    ds->fieldByName("OBS").setAsString("30100000");
    binder.refresh();
    caixa.clear();
    // A digit typed and erased leaves the box empty through user input, which clear() alone would
    // not be. The mask's dot and dash are still displayed, yet they must not count as content.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("1"));
    QApplication::sendEvent(&caixa, &press);
    QKeyEvent apaga(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&caixa, &apaga);
    binder.updateRecord();
    EXPECT_TRUE(ds->fieldByName("OBS").isNull());
    ds->cancel();
}

// A masked box entered with its cursor past the blanks (the screen's focus after Incluir, or a
// click at its end): the digits typed go into the first blanks.
TEST_F(FieldBinderMascaraTest, TypingStartsAtTheFirstBlankWhereverTheCursorWas)
{
    auto ds = produtos();
    ds->open();
    QLineEdit caixa;
    FieldBinder binder(*ds, &caixa);
    binder.bindMascara(&caixa, "OBS", QStringLiteral("99.999.999/9999-99;_"));
    auto digita = [&caixa](const QString &texto) {
        for (QChar ch : texto) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&caixa, &press);
        }
    };
    // The first round enters an empty box, the second one that already holds "112". Each then
    // types what is left of the fourteen digits, so the second types "22333000181" and both must
    // end with the same text.
    for (const QString &antes : {QString(), QStringLiteral("112")}) {
        SCOPED_TRACE(antes.toStdString());
        caixa.clear();
        caixa.setCursorPosition(0);
        digita(antes);
        // Puts the cursor behind the last blank, where typed digits would have no place to go.
        caixa.end(false);
        // The box is never shown, so the focus event is sent by hand. Processing events afterwards
        // lets work queued by it run before the first digit arrives.
        QFocusEvent entra(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(&caixa, &entra);
        QApplication::processEvents();
        digita(QStringLiteral("11222333000181").mid(antes.size()));
        EXPECT_EQ(caixa.displayText(), QStringLiteral("11.222.333/0001-81"));
    }
}

} // namespace

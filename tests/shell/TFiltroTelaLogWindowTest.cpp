/*
 * Works two filter windows through their widgets and then reads the widgets or the window's logic
 * object, which must agree. The log filter is hidden and shown again to prove that its list of
 * systems is read at each showing, and its period choice must reach the dates. The department
 * filter ties its list to a checkbox. Both tests run cria() before taking the transaction the
 * windows need.
 */
#include "core/TDadosAmbiente.h"

#include "shell/TFiltroDeptoFormWindow.h"
#include "shell/TFiltroTelaLogWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QTimeEdit>

#include <gtest/gtest.h>

TEST(FiltrosDeListas, TheLogFilterListsTheSystemsAtEachShowingAndFollowsThePeriod)
{
    AmbienteDados a(TestDatabases::Content::Demo);
    a.cria();
    TFiltroTelaLogWindow janela(a.sgbd->TransFatura());
    janela.show();
    auto *sistema = janela.findChild<QComboBox *>(QStringLiteral("w_Sistema"));
    ASSERT_NE(sistema, nullptr);
    EXPECT_EQ(sistema->count(), 4);
    EXPECT_EQ(sistema->currentText(), QStringLiteral("Todos"));
    EXPECT_EQ(janela.findChild<QTimeEdit *>(QStringLiteral("w_Hora1"))->time(), QTime(0, 0));
    EXPECT_EQ(janela.findChild<QTimeEdit *>(QStringLiteral("w_Hora2"))->time(), QTime(23, 59));

    auto *intervalo = janela.findChild<QComboBox *>(QStringLiteral("w_Intervalo"));
    // Entry 1 means yesterday, and must set the widgets as well as the logic's own dates.
    intervalo->setCurrentIndex(1);
    const QDate ontem = QDate::currentDate().addDays(-1);
    EXPECT_EQ(janela.findChild<QDateEdit *>(QStringLiteral("w_Data1"))->date(), ontem);
    EXPECT_EQ(janela.logica().Ate, ontem);

    janela.hide();
    // Added while the window is hidden. The list must be rebuilt, giving 5; appending to the old
    // entries would give 9.
    a.dbs.fatura().executeImmediate("INSERT INTO SISTEMA (NOME) VALUES ('COMPRAS')");
    janela.show();
    EXPECT_EQ(sistema->count(), 5);

    sistema->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent to the window and not to the box, so the window itself must move the focus on.
    QApplication::sendEvent(&janela, &enter);
    EXPECT_NE(QApplication::focusWidget(), sistema);
}

TEST(FiltrosDeListas, TheDepartmentChoiceIsEnabledOnlyWithoutTodos)
{
    AmbienteDados a(TestDatabases::Content::Demo);
    a.cria();
    TFiltroDeptoFormWindow janela(a.sgbd->TransFatura());
    janela.show();
    auto *depto = janela.findChild<QComboBox *>(QStringLiteral("w_Depto"));
    auto *todos = janela.findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    ASSERT_TRUE(depto && todos);
    EXPECT_TRUE(todos->isChecked());
    EXPECT_FALSE(depto->isEnabled());
    EXPECT_EQ(depto->itemText(0), QStringLiteral("001 - ADMINISTRAÇÃO"));
    todos->click();
    EXPECT_TRUE(depto->isEnabled());
    depto->setCurrentIndex(2);
    EXPECT_EQ(janela.logica().Departamento, 2);
    EXPECT_FALSE(janela.logica().Todos);
}

// The ward choice of the prescription and dose lists: "Todos" rules until it is unticked, the
// ticked codes come back in the list's order, and a double click inverts every tick.

#include "ui/ListaComTodos.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

TEST(ListaComTodosTest, TodosDesligaAListaEDuploCliqueInverteAsMarcas)
{
    ListaComTodos alas(QStringLiteral(" Selecione a Ala  "), QStringLiteral("TodasAlas"), QStringLiteral("clbTipo1"), 90,
                       nullptr);
    EXPECT_TRUE(alas.vazia());
    alas.acrescenta(7, QStringLiteral("UTI ADULTO"));
    alas.acrescenta(3, QStringLiteral("PEDIATRIA"));
    alas.acrescenta(12, QStringLiteral("MATERNIDADE"));
    EXPECT_FALSE(alas.vazia());
    EXPECT_EQ(alas.lista()->item(0)->text(), "7  UTI ADULTO");
    EXPECT_TRUE(alas.todosMarcado());
    EXPECT_FALSE(alas.lista()->isEnabled());
    EXPECT_TRUE(alas.marcados().empty());

    alas.todos()->setChecked(false);
    EXPECT_TRUE(alas.lista()->isEnabled());
    alas.lista()->item(2)->setCheckState(Qt::Checked);
    alas.lista()->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(alas.marcados(), (std::vector<int>{7, 12}));

    emit alas.lista()->itemDoubleClicked(alas.lista()->item(1));
    EXPECT_EQ(alas.marcados(), (std::vector<int>{3}));
}

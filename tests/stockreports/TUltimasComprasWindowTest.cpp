/*
 * Drives the last purchases window over four monthly purchases and one exit of a product. The
 * fixture fills the window's fields, refreshes it and shows it; the tests then read the grid
 * model, the pixels of its rows and the series in the three charts. They also click the chart
 * kind, double-click a chart to enlarge and restore it, and open a product without purchases. The
 * window works on a logic object that the fixture keeps beside it.
 */
#include "LivroMovimentos.h"

#include "stockreports/TUltimasComprasWindow.h"
#include "ui/DBGrid.h"

#include <QAbstractButton>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QLineEdit>
#include <QLineSeries>
#include <QPieSeries>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString n(const char *texto) { return QString::fromUtf8(texto); }

class TUltimasComprasWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // January to April cost 2.1, 2.2, 2.3 and 2.4, so each price tells its month. The
        // temporary byte array lives until the call ends, which keeps the pointer from constData
        // valid.
        for (int mes = 1; mes <= 4; ++mes)
            l.entrada(l.amoxicilina, {2025, mes, 10}, "10", QByteArray::number(2 + mes / 10.0).constData());
        l.saida(l.amoxicilina, {2025, 5, 2}, "7");
    }
    // The fields are filled before the refresh that depends on them. The name is the same whatever
    // product is passed, so it says nothing about the product shown.
    void abre(int produto)
    {
        janela.w_Codigo->setText(QString::number(produto));
        janela.w_Nome->setText(n("AMOXICILINA 500 MG"));
        janela.w_Ano->setValue(2025);
        janela.AtualizaRelatorio();
        janela.show();
    }
    // Gives null unless the chart holds exactly one series, so a series left over from an earlier
    // refresh also fails the tests.
    QAbstractSeries *serie(QChartView *v) const
    {
        const auto s = v->chart()->series();
        return s.size() == 1 ? s.first() : nullptr;
    }

    // The order matters: the logic uses the environment in l and the window refers to the logic,
    // so each is built after what it needs and destroyed before it.
    LivroMovimentos l;
    TUltimasCompras logica{l.ambiente.sgbd->TransZelva(), l.ambiente.dados.get()};
    TUltimasComprasWindow janela{logica, 2};
};

TEST_F(TUltimasComprasWindowTest, GridAndChartsOfTheLastPurchases)
{
    EXPECT_EQ(janela.windowTitle(), n("Ultimas Compras"));
    EXPECT_EQ(janela.w_Estoque1->currentText(), n("ALMOXARIFADO")) << "starts on the running stock";
    EXPECT_EQ(janela.w_Estoque2->currentText(), n("ALMOXARIFADO"));
    EXPECT_EQ(janela.w_Quantidade->text(), n("3"));
    // Chosen before abre, so that its refresh already works with this stock.
    janela.w_Estoque1->setCurrentIndex(0);
    abre(l.amoxicilina);

    QAbstractItemModel *m = janela.Grade->model();
    // Four purchases exist, but the quantity box says 3, so January is left out.
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), n("Data"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), n("Nome do Fornecedor"));
    EXPECT_EQ(m->index(0, 0).data().toString(), n("10/04/25")) << "newest first";
    EXPECT_EQ(m->index(2, 0).data().toString(), n("10/02/25"));

    // Odd record numbers (rows 1 and 3) light green; the second keeps the grid's colours.
    // Column 1 (no supplier) is an empty cell: its middle shows the row's background. A
    // selected row keeps the highlight, so none is selected here.
    janela.Grade->clearSelection();
    // The picture is of the viewport because visualRect gives its rectangles in viewport
    // coordinates.
    const QImage grade = janela.Grade->viewport()->grab().toImage();
    const auto fundo = [&](int linha) {
        return grade.pixelColor(janela.Grade->visualRect(m->index(linha, 1)).center());
    };
    EXPECT_EQ(fundo(0), QColor(0xE6, 0xFF, 0xE6));
    EXPECT_NE(fundo(1), QColor(0xE6, 0xFF, 0xE6));
    EXPECT_EQ(fundo(2), QColor(0xE6, 0xFF, 0xE6));

    auto *custo = qobject_cast<QLineSeries *>(serie(janela.GraficoCusto));
    ASSERT_TRUE(custo);
    ASSERT_EQ(custo->count(), 3);
    // The chart runs opposite to the grid: the first point is February at 2.2, which is the grid's
    // last row.
    EXPECT_DOUBLE_EQ(custo->at(0).y(), 2.2) << "oldest of the three first";
    EXPECT_TRUE(custo->pointLabelsVisible());
    EXPECT_EQ(janela.GraficoCusto->chart()->axes(Qt::Horizontal).first()->type(), QAbstractAxis::AxisTypeDateTime);
    auto *compras = qobject_cast<QBarSeries *>(serie(janela.GraficoCompras));
    ASSERT_TRUE(compras);
    // The limit of three doesn't apply here: January counts as well.
    EXPECT_EQ(compras->barSets().first()->count(), 4) << "four months of purchases";
    auto *consumo = qobject_cast<QBarSeries *>(serie(janela.GraficoConsumo));
    ASSERT_TRUE(consumo);
    EXPECT_EQ(consumo->barSets().first()->count(), 1);

    // The chart kind changes the purchases chart only.
    janela.w_Tipo->button(int(HistoricoProduto::Tipo::Pizza))->click();
    EXPECT_TRUE(qobject_cast<QPieSeries *>(serie(janela.GraficoCompras)));
    EXPECT_TRUE(qobject_cast<QBarSeries *>(serie(janela.GraficoConsumo)));
}

TEST_F(TUltimasComprasWindowTest, DoubleClickEnlargesAChartAndBringsTheThreeBack)
{
    abre(l.amoxicilina);
    // Sent to the viewport, since a graphics view receives its mouse events there.
    QTest::mouseDClick(janela.GraficoConsumo->viewport(), Qt::LeftButton);
    EXPECT_TRUE(janela.GraficoConsumo->isVisible());
    EXPECT_FALSE(janela.GraficoCusto->isVisible());
    EXPECT_FALSE(janela.GraficoCompras->isVisible());
    QTest::mouseDClick(janela.GraficoConsumo->viewport(), Qt::LeftButton);
    EXPECT_TRUE(janela.GraficoCusto->isVisible());
    EXPECT_TRUE(janela.GraficoCompras->isVisible());
}

TEST_F(TUltimasComprasWindowTest, AProductWithoutPurchasesShowsEmptyChartsAndGrid)
{
    abre(l.dipirona);
    EXPECT_EQ(janela.Grade->model()->rowCount(), 0);
    // The series must exist even with no points; a missing one would make the cast give null.
    auto *custo = qobject_cast<QLineSeries *>(serie(janela.GraficoCusto));
    ASSERT_TRUE(custo);
    EXPECT_EQ(custo->count(), 0);
    // Forces the window to paint, so drawing with empty data is exercised too.
    janela.grab();
}

} // namespace

/*
 * Checks the consumption chart window against a database where one product has an entry and three
 * exits. The fixture books these movements and fixes today's date; the tests then open a product
 * through the window's own fields and read back the Qt series, the total labels and which controls
 * are visible.
 */
#include "LivroMovimentos.h"

#include "stockreports/TGraficoConsumoWindow.h"
#include "ui/FuncoesTela.h"

#include <QAbstractButton>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QString n(const char *texto) { return QString::fromUtf8(texto); }

class TGraficoConsumoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        l.entrada(l.amoxicilina, {2025, 1, 5}, "100", "2");
        l.saida(l.amoxicilina, {2025, 3, 2}, "10.5");
        l.saida(l.amoxicilina, {2025, 4, 2}, "3");
        l.saida(l.amoxicilina, {2024, 4, 2}, "6");
        // A fixed today keeps the results independent of the day the tests run.
        logica.hoje = [] { return QDate(2026, 6, 1); };
    }
    // Fills the fields first, because AtualGrafico takes no arguments and has to find the product
    // and year there. The window must also be shown, since isVisible() is false for children of a
    // hidden window.
    void abre(int produto, const char *nome)
    {
        janela.w_Codigo->setText(QString::number(produto));
        janela.w_Nome->setText(n(nome));
        janela.w_Ano->setValue(2025);
        janela.AtualGrafico();
        janela.show();
    }
    // Gives null unless the chart holds exactly one series, so a redraw that leaves the old series
    // beside the new one fails the caller's check.
    QAbstractSeries *serie(QChartView *v) const
    {
        const auto s = v->chart()->series();
        return s.size() == 1 ? s.first() : nullptr;
    }

    // The order matters: logica is built from l, and janela from logica, so each is destroyed
    // before what it uses.
    LivroMovimentos l;
    TGraficoConsumo logica{l.ambiente.sgbd->TransZelva(), l.ambiente.dados.get()};
    TGraficoConsumoWindow janela{logica};
};

TEST_F(TGraficoConsumoWindowTest, MonthByMonthWithTotalsAndOnlyTheChosenKind)
{
    EXPECT_EQ(janela.windowTitle(), n("Consumo de Produtos"));
    EXPECT_EQ(janela.w_Estoque1->currentText(), n("FARMACIA"));
    EXPECT_EQ(janela.w_Estoque2->currentText(), n("ALMOXARIFADO"));
    abre(l.amoxicilina, "AMOXICILINA 500 MG");

    auto *barras = qobject_cast<QBarSeries *>(serie(janela.GraficoMes));
    ASSERT_TRUE(barras);
    ASSERT_EQ(barras->barSets().size(), 1);
    EXPECT_EQ(barras->barSets().first()->count(), 2) << "March and April";
    EXPECT_TRUE(barras->isLabelsVisible());
    // The labels drop the fraction: 10.5 + 3 = 13.5 shows as 13, the first quarter's 10.5 as 10,
    // and 13.5 / 12 = 1.125 as 1. The 6 of April 2024 stays out.
    EXPECT_EQ(janela.w_Total->text(), n("13"));
    EXPECT_EQ(janela.w_Trimestre[0]->text(), n("10"));
    EXPECT_EQ(janela.w_Trimestre[1]->text(), n("3"));
    EXPECT_EQ(janela.w_Total1S->text(), n("13"));
    EXPECT_EQ(janela.w_Media->text(), n("1"));
    EXPECT_EQ(janela.w_PorMes->text(), n("por 12 meses"));

    // Each kind replaces the series; the pie hides the colour swatch.
    const struct {
        HistoricoProduto::Tipo tipo;
        QAbstractSeries::SeriesType serie;
        bool cor;
    } tipos[] = {{HistoricoProduto::Tipo::Pizza, QAbstractSeries::SeriesTypePie, false},
                 {HistoricoProduto::Tipo::Linha, QAbstractSeries::SeriesTypeLine, true},
                 {HistoricoProduto::Tipo::Area, QAbstractSeries::SeriesTypeArea, true},
                 {HistoricoProduto::Tipo::Horizontal, QAbstractSeries::SeriesTypeHorizontalBar, true},
                 {HistoricoProduto::Tipo::Colunas, QAbstractSeries::SeriesTypeBar, true}};
    // Colunas comes last so the chart is a QBarSeries again: the casts below are dereferenced
    // unchecked, and a horizontal series would make them null.
    for (const auto &t : tipos) {
        janela.w_Tipo->button(int(t.tipo))->click();
        ASSERT_TRUE(serie(janela.GraficoMes)) << int(t.tipo);
        EXPECT_EQ(serie(janela.GraficoMes)->type(), t.serie);
        EXPECT_EQ(janela.Shape1->isVisible(), t.cor);
    }

    // The swatch's colour reaches the bars; "Cilindro" shades them, "Setas" is a plain bar.
    setEscolhedorDeCor([](QWidget *, const QColor &) { return QColor(Qt::darkGreen); });
    janela.Shape1->click();
    setEscolhedorDeCor({});
    // Fetched anew after each change, since a redraw can replace the series and its sets.
    auto *conjunto = qobject_cast<QBarSeries *>(serie(janela.GraficoMes))->barSets().first();
    EXPECT_EQ(conjunto->color(), QColor(Qt::darkGreen));
    janela.FormaBarra(3);
    conjunto = qobject_cast<QBarSeries *>(serie(janela.GraficoMes))->barSets().first();
    EXPECT_EQ(conjunto->brush().style(), Qt::LinearGradientPattern);
    janela.FormaBarra(5);
    conjunto = qobject_cast<QBarSeries *>(serie(janela.GraficoMes))->barSets().first();
    EXPECT_EQ(conjunto->brush().style(), Qt::SolidPattern);
}

TEST_F(TGraficoConsumoWindowTest, YearByYearPageReadsAtOnceAndHidesTheYear)
{
    abre(l.amoxicilina, "AMOXICILINA 500 MG");
    // Nothing calls AtualGrafico after this, so the page change itself has to load the years.
    janela.Paginas->setCurrentIndex(1);
    EXPECT_FALSE(janela.w_Ano->isVisible());
    auto *barras = qobject_cast<QBarSeries *>(serie(janela.GraficoAno));
    ASSERT_TRUE(barras);
    EXPECT_EQ(barras->barSets().first()->count(), 2) << "2024 and 2025";
    // Index 1 is 2025: 10.5 + 3, here with its fraction kept.
    EXPECT_EQ(barras->barSets().first()->at(1), 13.5);
    janela.Paginas->setCurrentIndex(0);
    EXPECT_TRUE(janela.w_Ano->isVisible());
}

TEST_F(TGraficoConsumoWindowTest, AProductWithoutDataShowsEmptyChartsAndZeroTotals)
{
    abre(l.amoxicilina, "AMOXICILINA 500 MG");
    // Opened over a product that has data, so bars or totals left from the first one would show.
    abre(l.dipirona, "DIPIRONA GOTAS");
    auto *barras = qobject_cast<QBarSeries *>(serie(janela.GraficoMes));
    ASSERT_TRUE(barras);
    EXPECT_EQ(barras->barSets().first()->count(), 0);
    for (QLabel *l : {janela.w_Total, janela.w_Total1S, janela.w_Total2S, janela.w_Media})
        EXPECT_EQ(l->text(), n("0"));
    janela.grab(); // draws without data
}

} // namespace

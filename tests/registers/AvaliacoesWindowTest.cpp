/*
 * Drives the two ranking windows through their own widgets, on the data that AvaliacoesAmbiente
 * sets up before the window is built. A test shows the window, fills in the period, limit and
 * filter boxes, clicks AtualizaRelatorio, and then compares the grid's row count, the total and
 * the pie. The two helpers reduce a chart view to one comparable value, so an empty chart fails a
 * check instead of crashing it. Both tests end by laying out the printed list and requiring that
 * the prompter showed no message.
 */
#include "registers/AvaliacoesAmbiente.h"

#include "registers/TAvaliaFornecedorWindow.h"
#include "registers/TAvaliaProdutosWindow.h"
#include "report/ReportDocument.h"
#include "ui/DBGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// An empty chart gives -1, which is no series type, so it differs from whatever kind a test
// expects.
QAbstractSeries::SeriesType tipoDaSerie(QChartView *v)
{
    const auto series = v->chart()->series();
    return series.isEmpty() ? QAbstractSeries::SeriesType(-1) : series.first()->type();
}

// -1 means there is no pie at all, which keeps that case apart from a pie with 0 slices.
int fatias(QChartView *v)
{
    const auto series = v->chart()->series();
    auto *pizza = series.isEmpty() ? nullptr : qobject_cast<QPieSeries *>(series.first());
    return pizza ? int(pizza->count()) : -1;
}

// The window's boxes reach the ranking; its pie follows it; the tabs show the top panel and
// the chart kinds as their pages need them.
TEST(AvaliaFornecedorWindow, RanksChartsAndSwitchesPages)
{
    AvaliacoesAmbiente t;
    TAvaliaFornecedorWindow w;
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.w_Estoque->currentText(), "ALMOXARIFADO CENTRAL") << "the running stock";
    EXPECT_EQ(w.Paginas->currentIndex(), 0);
    // isVisible() is also false while the window is hidden, so the visibility checks only mean
    // something after show().
    EXPECT_FALSE(w.TipoGrafico->isVisible());
    w.w_Data1->setDate(QDate(2019, 1, 1));
    w.w_Data2->setDate(QDate(2019, 12, 31));
    w.w_Tipo->setCurrentIndex(TAvaliaFornecedor::TodosExcetoTransf);
    w.findChild<QPushButton *>(QStringLiteral("AtualizaRelatorio"))->click();
    EXPECT_EQ(w.Grade->model()->rowCount(), 3);
    EXPECT_EQ(w.w_Total->text(), "618.972,90");
    EXPECT_EQ(fatias(w.GraficoPizza), 3);

    w.w_Qtd->setText(QStringLiteral("2"));
    w.findChild<QPushButton *>(QStringLiteral("AtualizaRelatorio"))->click();
    EXPECT_EQ(fatias(w.GraficoPizza), 2) << "one slice per ranked supplier";

    w.Paginas->setCurrentIndex(1);
    EXPECT_TRUE(w.TipoGrafico->isVisible());
    EXPECT_TRUE(w.PainelTopo->isVisible());
    EXPECT_EQ(tipoDaSerie(w.GraficoMes), QAbstractSeries::SeriesTypeBar);
    const struct {
        int id;
        QAbstractSeries::SeriesType tipo;
    } tipos[] = {{1, QAbstractSeries::SeriesTypePie},
                 {2, QAbstractSeries::SeriesTypeLine},
                 {3, QAbstractSeries::SeriesTypeArea},
                 {4, QAbstractSeries::SeriesTypeHorizontalBar},
                 {0, QAbstractSeries::SeriesTypeBar}};
    // Bar is the kind on show at the start, so id 0 comes last, where its click has to change
    // something. The size check catches a new series added beside the old one.
    for (const auto &k : tipos) {
        w.w_TipoGrafico->button(k.id)->click();
        EXPECT_EQ(w.GraficoMes->chart()->series().size(), 1) << k.id;
        EXPECT_EQ(tipoDaSerie(w.GraficoMes), k.tipo) << k.id;
    }

    w.w_Ano->setText(QStringLiteral("2019"));
    // There is no refresh click here: the year is typed first, and the grids must be full once the
    // page is shown.
    w.Paginas->setCurrentIndex(2);
    EXPECT_FALSE(w.PainelTopo->isVisible());
    EXPECT_EQ(w.GradeFornec->model()->rowCount(), 4);
    EXPECT_EQ(w.GradeGrupo->model()->rowCount(), 3);
    w.Paginas->setCurrentIndex(0);
    EXPECT_TRUE(w.PainelTopo->isVisible());
    EXPECT_FALSE(w.TipoGrafico->isVisible());

    const ReportDocument doc = w.PreparaLista();
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(t.a.prompter.texts(), QStringList());
}

TEST(AvaliaProdutosWindow, RanksWithItsBoxesAndShowsTheStatement)
{
    AvaliacoesAmbiente t;
    TAvaliaProdutosWindow w;
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.w_Mes1->currentText(), QString::number(QDate::currentDate().month()));
    EXPECT_EQ(w.w_Ano2->currentText(), QString::number(QDate::currentDate().year()));
    EXPECT_FALSE(w.w_Classe->isEnabled());
    w.TudoClasse->setChecked(false);
    EXPECT_TRUE(w.w_Classe->isEnabled());
    // Ticked again so that the first ranking below covers all the classes.
    w.TudoClasse->setChecked(true);

    w.w_Mes1->setCurrentText(QStringLiteral("1"));
    w.w_Ano1->setCurrentText(QStringLiteral("2019"));
    w.w_Mes2->setCurrentText(QStringLiteral("12"));
    w.w_Ano2->setCurrentText(QStringLiteral("2019"));
    w.w_Stok1->setText(QStringLiteral("1"));
    w.w_Stok2->setText(QStringLiteral("2"));
    w.w_Qtd->setText(QStringLiteral("2"));
    w.findChild<QPushButton *>(QStringLiteral("AtualizaRelatorio"))->click();
    EXPECT_EQ(w.Grade->model()->rowCount(), 2);
    EXPECT_EQ(fatias(w.GraficoPizza), 2) << "no more slices than the row limit";
    EXPECT_EQ(w.w_Total->text(), "R$ 617.972,90");
    // The period and the two stock values are written into the call in box order, 1, 2019, 12,
    // 2019, 1, 2, while the row limit stays a parameter.
    EXPECT_TRUE(w.w_SQL->toPlainText().startsWith(
        QStringLiteral("select FIRST :W_QTDE NUMERO, NOME, VALOR, TIPO, QUANTIDADE from PRODUTOPRINCIPAL( 1, 2019, 12, "
                       "2019, 1, 2)")));

    w.TudoClasse->setChecked(false);
    w.w_Classe->setCurrentIndex(w.w_Classe->findText(QStringLiteral("MATERIAL MÉDICO-HOSPITALAR")));
    w.findChild<QPushButton *>(QStringLiteral("AtualizaRelatorio"))->click();
    // The class filter leaves one of the two rows, and the total drops to that row's value.
    EXPECT_EQ(w.Grade->model()->rowCount(), 1);
    EXPECT_EQ(w.w_Total->text(), "R$ 300,00");

    const ReportDocument doc = w.PreparaLista();
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(t.a.prompter.texts(), QStringList());
}

} // namespace

/*
 * Builds charts from labelled points and turns a finished chart into a function that paints it on
 * a page. Vista makes the empty view, Monta fills or refills its chart, and Desenho wraps a shared
 * chart for printing. Monta discards the previous series and axes first, so one chart can be
 * refilled repeatedly, even with another type.
 */
#include "graficos/GraficoRelatorio.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QValueAxis>
#include <QGraphicsScene>
#include <QPaintDevice>
#include <QLocale>
#include <QPainter>

namespace GraficoRelatorio {

// The returned function holds a share of the chart, which therefore lives as long as any copy of
// that function.
DrawingFunction Desenho(std::shared_ptr<QChart> grafico)
{
    grafico->setAnimationOptions(QChart::NoAnimation);
    return [grafico](QPainter &p, const QRectF &alvo) {
        // Laid out at screen density, so the fonts and margins keep their window proportions
        // whatever the resolution of the page.
        const double dpi = p.device() ? p.device()->logicalDpiX() : 96.0;
        // Converts device units to 96 dpi units: a target 3000 wide at 300 dpi gives a factor of
        // 0.32 and a layout 960 wide, which render then scales back up to the target.
        const double fator = 96.0 / (dpi > 0 ? dpi : 96.0);
        const QRectF area(0, 0, alvo.width() * fator, alvo.height() * fator);

        QGraphicsScene cena;
        // The scene owns the chart from here until removeItem below. Without that removal the
        // scene's destructor would delete an object the shared pointer still owns.
        cena.addItem(grafico.get());
        grafico->setGeometry(area);
        cena.setSceneRect(area);
        // The chart places its axes, series and legend on a posted layout request; a window
        // would run it before painting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        p.setRenderHint(QPainter::Antialiasing);
        cena.render(&p, alvo, area);
        cena.removeItem(grafico.get());
    };
}

// The view is created without a parent, so the caller must own it or place it in a widget that
// does.
QChartView *Vista(const QString &titulo)
{
    auto *v = new QChartView;
    v->chart()->setTitle(titulo);
    v->chart()->legend()->hide();
    v->setRenderHint(QPainter::Antialiasing);
    return v;
}

// `barras` matters only to the two bar types and `marcas` only to the pie, which also ignores
// `cor`.
void Monta(QChart &grafico, Tipo tipo, const QList<Ponto> &pontos, const QColor &cor, const QBrush &barras, Marcas marcas)
{
    grafico.removeAllSeries();
    // removeAxis hands ownership back to the caller, hence the delete; removeAllSeries already
    // deletes the series it removes.
    for (QAbstractAxis *eixo : grafico.axes())
        grafico.removeAxis(eixo), delete eixo;
    QStringList rotulos;
    double maximo = 0;
    for (const auto &p : pontos) {
        rotulos << p.rotulo;
        // Starting from 0, the maximum ignores negative values.
        maximo = std::max(maximo, p.valor);
    }
    // Call this only after the series is in the chart, since attachAxis needs both the series and
    // the axis to belong to the same chart.
    const auto eixos = [&](QAbstractSeries *s, bool deitado) {
        auto *categorias = new QBarCategoryAxis;
        categorias->append(rotulos.isEmpty() ? QStringList{QString()} : rotulos);
        auto *valores = new QValueAxis;
        // Leaves 10% above the tallest value, so a maximum of 50 asks for 0 to 55 before the
        // rounding to nice numbers. With no points or no positive value the range is 0 to 1, never
        // zero wide.
        valores->setRange(0, maximo > 0 ? maximo * 1.1 : 1);
        valores->setLabelFormat(QStringLiteral("%.0f"));
        valores->applyNiceNumbers();
        grafico.addAxis(categorias, deitado ? Qt::AlignLeft : Qt::AlignBottom);
        grafico.addAxis(valores, deitado ? Qt::AlignBottom : Qt::AlignLeft);
        s->attachAxis(categorias);
        s->attachAxis(valores);
    };
    switch (tipo) {
    case Tipo::Colunas:
    case Tipo::Horizontal: {
        auto *conjunto = new QBarSet(QString());
        for (const auto &p : pontos)
            *conjunto << p.valor;
        conjunto->setColor(cor);
        // A brush without a style means plain `cor`; any other brush replaces the fill set just
        // above.
        conjunto->setBrush(barras.style() == Qt::NoBrush ? QBrush(cor) : barras);
        conjunto->setLabelColor(Qt::black);
        QAbstractBarSeries *s = tipo == Tipo::Colunas ? static_cast<QAbstractBarSeries *>(new QBarSeries)
                                                      : static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries);
        s->append(conjunto);
        s->setLabelsVisible(true);
        s->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        s->setLabelsFormat(QStringLiteral("@value"));
        grafico.addSeries(s);
        eixos(s, tipo == Tipo::Horizontal);
        break;
    }
    case Tipo::Pizza: {
        // Only positive values enter the total, matching the slices drawn. For 30, 10 and -5 the
        // total is 40, the slices read 75,0% and 25,0%, and -5 is left out. The division below is
        // reached only with a positive value, so the total is never zero there.
        double total = 0;
        for (const auto &p : pontos)
            if (p.valor > 0)
                total += p.valor;
        auto *s = new QPieSeries;
        for (const auto &p : pontos) {
            if (p.valor <= 0)
                continue;
            const QString marca = marcas == Marcas::Percentual
                                      ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(100 * p.valor / total, 'f', 1)
                                            + u'%'
                                      : QString::number(p.valor);
            s->append(p.rotulo + QStringLiteral(": ") + marca, p.valor);
        }
        s->setLabelsVisible(true);
        grafico.addSeries(s);
        break;
    }
    case Tipo::Linha:
    case Tipo::Area: {
        auto *linha = new QLineSeries;
        // The point's index is its x value, because the category axis centres its labels on 0, 1,
        // 2 and so on.
        for (int i = 0; i < pontos.size(); ++i)
            linha->append(i, pontos[i].valor);
        linha->setPointsVisible(true);
        linha->setPointLabelsVisible(true);
        linha->setPointLabelsFormat(QStringLiteral("@yPoint"));
        QAbstractSeries *s = linha;
        if (tipo == Tipo::Area) {
            // The line becomes the upper edge of the area and is not added to the chart itself;
            // only the area is.
            auto *area = new QAreaSeries(linha);
            area->setColor(cor);
            area->setBorderColor(cor.darker(140));
            area->setPointLabelsVisible(true);
            area->setPointLabelsFormat(QStringLiteral("@yPoint"));
            s = area;
        } else {
            linha->setColor(cor);
        }
        grafico.addSeries(s);
        eixos(s, false);
        break;
    }
    }
}

} // namespace GraficoRelatorio

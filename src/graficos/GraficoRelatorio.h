#pragma once

#include "report/ReportElement.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QString>

#include <memory>

class QChart;
class QChartView;

// The one way the program puts a chart on paper: a report element whose drawing lays the chart
// out offscreen at the element's size and paints it straight into the page's painter, so a PDF
// keeps the chart's lines and texts as vectors and the preview and the printer draw it at their
// own resolution. The chart's fonts keep the size they have in a window.
//
//   auto grafico = std::make_shared<QChart>();  ...series and axes...
//   banda.drawing(GraficoRelatorio::Desenho(grafico), {0, 0, 190, 200});
namespace GraficoRelatorio {

// The drawing keeps the chart alive (the document it lands in may be painted long after);
// animations are switched off.
DrawingFunction Desenho(std::shared_ptr<QChart> grafico);

// The kinds a screen's " Tipo de Grafico " offers, in the order of its choices.
enum class Tipo { Colunas, Pizza, Linha, Area, Horizontal };
struct Ponto {
    QString rotulo;
    double valor = 0;
};
// What the marks of the points say: the value, or a pie slice's share of the whole.
enum class Marcas { Valor, Percentual };

// A window's chart: the title, antialiased, without a legend.
QChartView *Vista(const QString &titulo);

// Puts one series of `tipo` over the points on the chart, in place of what it showed (series
// and axes), with a category axis of the labels and a value axis from zero. `cor` paints bars,
// lines and areas, `barras` the bars when it is set (a shaded brush); the pie colours each
// slice itself and leaves out points that are not positive. The same chart serves a window's
// chart view and, through Desenho(), a report page.
void Monta(QChart &grafico, Tipo tipo, const QList<Ponto> &pontos, const QColor &cor, const QBrush &barras = {},
           Marcas marcas = Marcas::Valor);

} // namespace GraficoRelatorio

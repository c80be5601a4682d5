#pragma once

#include <QPicture>
#include <QSizeF>

class QChart;

// The one way the program puts a chart on paper: the chart is laid out offscreen at the size
// of the report element (millimetres) and recorded as drawing commands, which the report
// engine replays into its picture element, so a PDF keeps the chart's lines and texts as
// vectors and the preview and the printer draw it at their own resolution.
//
//   QChart grafico;  ...series and axes...
//   banda.picture(GraficoRelatorio::Desenha(grafico, {190, 200}), {0, 0, 190, 200});
namespace GraficoRelatorio {

// The chart keeps its series and axes; animations are switched off for the drawing.
QPicture Desenha(QChart &grafico, const QSizeF &tamanhoMm);

} // namespace GraficoRelatorio

#pragma once

#include "report/ReportElement.h"

#include <memory>

class QChart;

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

} // namespace GraficoRelatorio

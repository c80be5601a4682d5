#pragma once

#include <QString>

#include <initializer_list>

class MobiliaRelatorio;
class ReportBand;

// What the product-analysis reports share: the title band with the company block, the title,
// the period and (optionally) the "Centro de Custo:" range, whose labels take the report's
// caption fields each time it prints.
namespace RelatorioAnalise {

// `campos`: the fields behind w_Titulo, w_DataInicial, w_DataFinal, x_Classe1 and x_Classe2 (the
// last two only with `custos`).
ReportBand &Titulo(MobiliaRelatorio &mobilia, const QString &titulo, std::initializer_list<const QString *> campos,
                   bool custos);

// `valor` × 10^casas rounded to the nearest whole number in extended precision, an exact tie
// going to the even neighbour, scaled back.
double ArredondaPar(long double valor, int casas);

} // namespace RelatorioAnalise

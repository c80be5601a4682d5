#pragma once

#include <QString>

#include <utility>
#include <vector>

class ReportBand;

// Each time `banda` prints, after the handler it already has, every element named in `textos`
// takes the text the report's member it points to holds then: captions a caller sets between
// runs (period, stock, cost-centre range) on a band built once.
//
//   TextosDaFaixa(titulo, {{QStringLiteral("w_DataInicial"), &w_DataInicial}, {QStringLiteral("x_Classe1"), &x_Classe1}});
void TextosDaFaixa(ReportBand &banda, std::vector<std::pair<QString, const QString *>> textos);

#pragma once

#include "reportkit/RelatorioTabular.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class Dataset;
class ExportaRelatorioTxt;
class MemoryRowSource;
class Report;
class MobiliaRelatorio;
class ReportBand;

// What the product-analysis reports share: the title band with the company block, the title,
// the period and (optionally) the "Centro de Custo:" range, whose labels take the report's
// caption fields each time it prints.
namespace RelatorioAnalise {

// `campos`: the fields behind w_Titulo, w_DataInicial, w_DataFinal, x_Classe1 and x_Classe2 (the
// last two only with `custos`); `titulo2`, when given, prints in a line of its own under them.
ReportBand &Titulo(MobiliaRelatorio &mobilia, const QString &titulo, std::initializer_list<const QString *> campos,
                   bool custos, const QString *titulo2 = nullptr);

// The report's main query, read only, with its stored text, and the columns of its rows.
void Consulta(Dataset &ds, const QString &nome, const QStringList &sql, MemoryRowSource &linhas,
              std::initializer_list<const char *> colunas);

// Each run of `relatorio` over its main query `ds`: the text export starts again, the query opens
// when the caller left it closed, `prepara` reads the rows; after the output the query closes, so
// the next run reads it again.
void Execucao(Report &relatorio, Dataset &ds, ExportaRelatorioTxt &texto, std::function<void()> prepara);

// The listing's table over `linhas` with `colunas`: rows 4 high (band "Lista"), zebra while
// `zebra` says so, the page footer `rodape` on the report colour. Returns the rows' band.
ReportBand &Tabela(Report &relatorio, MobiliaRelatorio &mobilia, std::vector<ColunaTabular> colunas,
                   MemoryRowSource &linhas, const QString &rodape, std::function<bool()> zebra);
// The same rows, footer and zebra for a table that describes more than its columns (its titles'
// band, groups, summary).
ReportBand &Tabela(Report &relatorio, MobiliaRelatorio &mobilia, RelatorioTabular tabela, const QString &rodape,
                   std::function<bool()> zebra);
// A column of numbers: its title and cells aligned right.
ColunaTabular Numero(const QString &titulo, const QString &campo, double x, double largura, const QString &formato = {});
// A bold cell of a header: a caption, or the column `campo` when one is given.
CelulaTabular Negrito(const QString &texto, const QRectF &caixa, const QString &campo = {});

} // namespace RelatorioAnalise

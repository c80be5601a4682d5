#pragma once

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

// A column: its heading in the column header and its field in the detail band.
struct Coluna {
    const char *titulo, *campo, *formato;
    double x, largura;
    bool direita;
};
void Colunas(ReportBand &cabecalho, ReportBand &linha, std::initializer_list<Coluna> colunas);

// `valor` × 10^casas rounded to the nearest whole number in extended precision, an exact tie
// going to the even neighbour, scaled back.
double ArredondaPar(long double valor, int casas);

} // namespace RelatorioAnalise

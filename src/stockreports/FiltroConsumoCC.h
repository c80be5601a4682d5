#pragma once

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class Dataset;
class FiltroRelatorio;
class TDados;

// What the filters of the consumption by cost centre (the balance, the consumption report and
// the accounting export they open) do alike with a FiltroRelatorio: their own check boxes by
// name, the period, ranges and stock as BALANCOCCUSTO takes them, and the report title.
namespace FiltroConsumoCC {

bool marcada(const FiltroRelatorio &f, const QString &caixa);
void mostra(FiltroRelatorio &f, const QString &caixa, bool visivel);
void marca(FiltroRelatorio &f, const QString &caixa, bool marcado);

// data1, data2 (text dd/mm/yyyy), custo1, custo2, tipo1, tipo2 and stok, in that order.
QVariantList Parametros(const FiltroRelatorio &f);
// The same on `produtos`, with classeabc left null.
void DefineParametros(const FiltroRelatorio &f, Dataset &produtos);
// "Relatório de Consumo - " and the stock's name, or "- Geral" for all stocks (0).
QString Titulo(FiltroRelatorio &f, int estoque);
// The last purchase price values only all-stocks outputs, when the user's parameter asks.
bool UltimaCompra(int estoque, const std::function<QString(const QString &)> &parametroUsuario);
// A typed code as the whole number it must be before it goes into a query's text.
std::optional<int> Inteiro(const QString &texto);
// The current company's type (TIPOEMPRESA).
QString TipoEmpresa(TDados &dados);

} // namespace FiltroConsumoCC

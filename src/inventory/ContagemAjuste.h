#pragma once

#include "data/Decimal.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The rules of the blind counts of a stock adjustment, apart from any screen: which rank of
// counter the logged user is, which columns he sees, and how the three counts decide the
// quantity that processing posts.
namespace ContagemAjuste {

// 1 when `usuario` is the adjustment's first counter, else 2 when the second, else 3 when the
// third; 0 when he counts nothing. A user named in several ranks takes the lowest.
int Ordem(qint64 usuario, qint64 cont01, qint64 cont02, qint64 cont03);

// The quantity after count `ordem` (1 to 3) was set, given the three counts (an empty count
// reads 0): the first count always; the second while there is no third; with both a second
// and a third, the value two of the three agree on. Nothing when the quantity stays as it was.
std::optional<Decimal> Quantidade(int ordem, std::optional<Decimal> c1, std::optional<Decimal> c2,
                                  std::optional<Decimal> c3);

// The columns of the item grid that may be shown. A manager sees the first count and the ones
// he ticks; a counter sees his own rank's count only, and neither the quantity, the balances
// nor another rank's count, so that each count is made blind of the others.
struct Colunas {
    bool inserirContagem = true;
    bool saldoDtAjuste = true;
    bool ajusteNecessario = true;
    bool saldoAgora = true;
    bool cont1 = true;
    bool cont2 = false;
    bool cont3 = false;
};
// What the grid shows for an adjustment: for a user of counter rank `ordem` (0: none), with
// the manager's boxes "2ª" and "3ª" as ticked.
Colunas ColunasVisiveis(int ordem, bool marca2, bool marca3);

// The manager's comparison filters: the combo's entries in order, and the condition line of
// entry `indice` (empty for "Todos" or an index out of range).
const QStringList &FiltrosComparacao();
QString CondicaoComparacao(int indice);

// The quantity filter "Filtro Quantidade:": its entries in order and the condition line of
// entry `indice` (empty for "Todos" or an index out of range).
const QStringList &FiltrosQuantidade();
QString CondicaoQuantidade(int indice);

// The ordering line a click on the item grid's column `campo` sets ("ORDER BY " and the
// column's source, ascending); empty for a column without a source.
QString OrdemDaColuna(const QString &campo);

} // namespace ContagemAjuste

#pragma once

#include "data/Decimal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class Dataset;
class Field;
class Transaction;

// Small routines the document screens share: stamps to the whole second, whole numbers read
// from fields and typed into boxes, the grid's column-title ordering, and the product and kit
// look-ups the line grids offer.

// Now, to the whole second, as the audit columns keep it.
QDateTime AgoraAoSegundo();
// A time of day as the stock database keeps it: on the base date 30/12/1899, to the whole second.
QDateTime HoraDoDia(const QTime &hora);
// A whole-number column as a number; 0 for an empty one.
qint64 InteiroDoCampo(const Field &f);
// A number typed into a box: nothing for an empty text; a text that is no number is refused
// with the conversion message before anything moves.
std::optional<qint64> NumeroDigitado(const QString &texto);
// The lines' last "ORDER BY" line becomes `ordem` (added when there is none), and open lines are
// reopened in that order.
void OrdenaLinhas(Dataset &linhas, const QString &ordem);
// A click on a column title: the lines' last "ORDER BY" line becomes `ordem`, descending and
// ascending in turn (`descendente` flips), and the lines are reopened; the line used.
QString AlternaOrdem(Dataset &linhas, const QString &ordem, bool &descendente);
// The product whose public code is `codigo` (bound, never pasted into the statement); 0 for none.
qint64 ProdutoPorCodPublico(Transaction &estoque, const QString &codigo);

// The bed-occupancy board (`mapa`; unset where the program has none) asked for an attendance,
// which goes into CODIGOINT of the header being typed; false when none was picked or the header
// is not being typed.
bool PoeAtendimentoDoMapa(const std::function<qint64()> &mapa, Dataset &cabecalho);

// The name of user `codigo` in the main database; empty for none (0 or below, or not there).
QString NomeDoUsuario(Transaction &principal, qint64 codigo);
// The columns of a header that say who included it and when, and who changed it last and when.
struct ColunasAutoria {
    QString criador, inclusao, alterador, alteracao;
};
// The authorship box (F12) of the header `cabecalho` shows: who included it and when, and, with
// `comAlteracao`, who changed it last and when; names from the main database, moments to the
// second.
QString TextoAutoria(Transaction &principal, const Dataset &cabecalho, const ColunasAutoria &colunas, bool comAlteracao);

// The products of kit `kit` of the main database, in the kit's order, with their quantities (1
// when empty).
struct ItemDeKit {
    qint64 produto = 0;
    Decimal quantidade = Decimal(1);
};
QList<ItemDeKit> ItensDeKit(Transaction &principal, int kit);

// The intravenous solutions prescription `prescricao` of the main database prescribes, in the
// prescription's order: each as the company parameter holding its product (ParametroSolucao,
// with the request's table when `tabelaDoPedido`; empty for a solution the table does not
// know), its quantity (1 when not a whole number) and how the prescription names it.
struct SolucaoPrescrita {
    QString parametro;
    int quantidade = 1;
    // The solution and its presentation, as prescribed ("Fisiológico 0,9% 500ml").
    QString descricao;
};
QList<SolucaoPrescrita> SolucoesDaPrescricao(Transaction &principal, const QVariant &prescricao, bool tabelaDoPedido);

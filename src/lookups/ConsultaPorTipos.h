#pragma once

#include "data/Dataset.h"
#include "lookups/TipoConsulta.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

#include <optional>

class Transaction;

// What the dedicated lookups whose kinds are data rows (TConsultaFin, TConsultaContabil) do
// alike: building and opening the kind's list over its database, reading the result of the
// chosen row, naming the key column of a description, and a confirmed choice for a caller of
// the lookup interface.

// The list `ds` closed and given the kind's lines, over `tr`.
void PreparaLista(Dataset &ds, Transaction &tr, const QStringList &linhas);

// Opens `ds` again, each parameter whose upper-cased name `valores` holds bound to its value.
void AbreLista(Dataset &ds, const QVariantHash &valores);

// Up (`paraCima`) or Down in the search box: the list's current row moves and the box shows
// the new row's second column (the kind's name); nothing when the list did not move.
std::optional<QString> TextoAposMover(Dataset &ds, bool paraCima);

// The result column `campo` of the current row as `tipo`: NULL when the list is empty or the
// value is NULL; `fecha` closes the list after the read. Throws DataError for a closed list.
QVariant LeResultado(Dataset &ds, const QString &campo, TipoResultado tipo, bool fecha);

// The column a description of kind `rotulo` looks the key up in: `propria` (the kind's result
// column), or `campo` when it names a column the kind lists other than `calculada`, which the
// table does not have. The name goes into the statement: any other throws DataError.
QString ColunaDaChave(const QString &rotulo, const QString &propria, const QString &campo,
                      const QList<ColunaConsulta> &colunas, const QString &calculada);

// The kind a request names, alone or after the dialog's `prefixo` ("ConsultaFin:").
QString RotuloDoPedido(const QString &kind, const QString &prefixo);

// Shows the kind `consulta` holds with `metodo` and gives the confirmed choice: the request's
// `campoChave` of the current row when it names one, else the kind's result `propriedade`;
// nothing when cancelled, when the list is empty or the value is NULL.
template <class Logica>
std::optional<QVariant> EscolhaConfirmada(Logica &consulta, const QString &metodo, const QString &campoChave,
                                          const QString &propriedade)
{
    if (consulta.Show(metodo) != 1)
        return std::nullopt;
    QVariant v;
    if (!campoChave.isEmpty()) {
        Dataset &ds = *consulta.grade();
        if (ds.active() && !ds.isEmpty())
            v = ds.fieldByName(campoChave).value();
    } else {
        v = consulta.le(propriedade);
    }
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v;
}

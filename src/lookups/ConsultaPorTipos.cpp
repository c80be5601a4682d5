/*
 * Shared steps for lookups whose kinds are described by data. PreparaLista gives the list its SQL,
 * AbreLista binds the values and opens it, and LeResultado reads the chosen row; the remaining
 * helpers move the row and resolve column and kind names.
 */
#include "lookups/ConsultaPorTipos.h"

#include "data/DbError.h"
#include "data/Transaction.h"
#include "ui/BuscaIncremental.h"

void PreparaLista(Dataset &ds, Transaction &tr, const QStringList &linhas)
{
    ds.close();
    if (&ds.transaction() != &tr)
        ds.setTransaction(tr);
    ds.selectSql() = linhas;
}

void AbreLista(Dataset &ds, const QVariantHash &valores)
{
    ds.close();
    for (int i = 0; i < ds.params().count(); ++i) {
        Param &p = ds.params().at(i);
        // Only the parameter's name is upper-cased, so the keys of `valores` must already be in
        // upper case. A parameter without a match is not assigned here.
        const auto v = valores.constFind(p.name().toUpper());
        if (v != valores.constEnd())
            p.setValue(*v);
    }
    ds.open();
}

std::optional<QString> TextoAposMover(Dataset &ds, bool paraCima)
{
    // The move comes first, so a list with a single column still moves although no text is
    // returned.
    if (!MoveNaLista(ds, paraCima) || ds.fieldCount() < 2)
        return std::nullopt;
    return ds.field(1).asString();
}

QVariant LeResultado(Dataset &ds, const QString &campo, TipoResultado tipo, bool fecha)
{
    if (!ds.active())
        throw DataError(QStringLiteral("Operação não permitida com o conjunto de dados fechado"));
    // Stays invalid for an empty list or a NULL value, which lets callers tell these from 0 or an
    // empty string.
    QVariant v;
    if (!ds.isEmpty()) {
        Field &f = ds.fieldByName(campo);
        if (!f.isNull())
            v = tipo == TipoResultado::Inteiro ? QVariant(f.asLargeInt()) : QVariant(f.asString());
    }
    if (fecha)
        ds.close();
    return v;
}

QString ColunaDaChave(const QString &rotulo, const QString &propria, const QString &campo,
                      const QList<ColunaConsulta> &colunas, const QString &calculada)
{
    if (campo.isEmpty() || campo.compare(propria, Qt::CaseInsensitive) == 0)
        return propria;
    // The column name is matched without regard to case and returned as the caller wrote it.
    for (const ColunaConsulta &c : colunas)
        if (campo.compare(c.campo, Qt::CaseInsensitive) == 0 && c.campo != calculada)
            return campo;
    throw DataError(QStringLiteral("Campo desconhecido na consulta %1: %2").arg(rotulo, campo));
}

QString RotuloDoPedido(const QString &kind, const QString &prefixo)
{
    return kind.startsWith(prefixo) ? kind.mid(prefixo.size()) : kind;
}

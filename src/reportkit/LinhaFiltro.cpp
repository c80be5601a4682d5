/*
 * Collects SQL conditions and their parameter values, then writes them as one WHERE line into a
 * query. The range methods turn a dialog range into two whole-number limits and pass through
 * `adiciona`, the single place where text and values enter. `aplica` comes last and changes only
 * the query, so the same filter can be applied to several.
 */
#include "reportkit/LinhaFiltro.h"

#include "reportkit/FiltroRelatorio.h"

#include "data/Dataset.h"

void LinhaFiltro::faixa(FiltroRelatorio &filtro, const FaixaFiltro &faixa, const QString &coluna,
                        const QString &parametro1, const QString &parametro2)
{
    const int de = filtro.InteiroFaixa(faixa, true);
    const int ate = filtro.InteiroFaixa(faixa, false);
    adiciona(QStringLiteral("%1>=:%2 AND %1<=:%3").arg(coluna, parametro1, parametro2),
             {{parametro1, de}, {parametro2, ate}});
}

void LinhaFiltro::entre(FiltroRelatorio &filtro, const FaixaFiltro &faixa, const QString &coluna,
                        const QString &parametro1, const QString &parametro2)
{
    const int de = filtro.InteiroFaixa(faixa, true);
    const int ate = filtro.InteiroFaixa(faixa, false);
    adiciona(QStringLiteral("(%1 between :%2 and :%3)").arg(coluna, parametro1, parametro2),
             {{parametro1, de}, {parametro2, ate}});
}

void LinhaFiltro::adiciona(const QString &condicao, const QVariantMap &valores)
{
    // Conditions are later joined with AND, so one containing OR needs its own parentheses.
    m_condicoes << condicao;
    // A parameter name used twice keeps the later value.
    for (auto it = valores.begin(); it != valores.end(); ++it)
        m_valores.insert(it.key(), it.value());
}

QString LinhaFiltro::texto() const
{
    return m_condicoes.isEmpty() ? QString() : QStringLiteral("WHERE ") + m_condicoes.join(QStringLiteral(" AND "));
}

void LinhaFiltro::aplica(Dataset &consulta, int linha) const
{
    QStringList &sql = consulta.selectSql();
    // With 4 lines and `linha` 6, three empty lines are added so that index 6 exists.
    while (sql.size() <= linha)
        sql << QString();
    sql[linha] = texto();
    for (auto it = m_valores.begin(); it != m_valores.end(); ++it)
        consulta.setParam(it.key(), it.value());
}

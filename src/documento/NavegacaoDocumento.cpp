/*
 * Finds the neighbouring document with one MIN or MAX query per attempt and shows it through the
 * screen's callback. move asks destino for a key, destino picks the aggregate and condition for
 * the button, and consulta adds the screen's filter and binds the values. contem uses the same
 * path, so a document outside the filter counts as absent.
 */
#include "documento/NavegacaoDocumento.h"

#include "base/Prompter.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "documento/CongelaDatasets.h"

std::optional<qint64> NavegacaoDocumento::consulta(const QString &agregado, const QString &condicao,
                                                   const QVariantMap &extra) const
{
    // Only identifiers and conditions are pasted into the text. The condition is never empty
    // (steps without one pass 1 = 1), so the filter can follow with AND.
    QString sql = QStringLiteral("SELECT %1(%2) FROM %3 WHERE %4").arg(agregado, campo, tabela, condicao);
    if (!filtro.isEmpty())
        sql += QStringLiteral(" AND (%1)").arg(filtro);
    Query q(*m_tr);
    q.setSql(sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.setParam(it.key(), it.value());
    // Bound after the screen's own values; the NAV_ names keep the step's parameters apart from
    // those of the filter.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        q.setParam(it.key(), it.value());
    const QVariant v = q.singleValue();
    // MIN and MAX over no rows give NULL, which means no document; a key of zero or less is
    // treated the same way.
    if (v.isNull() || v.toLongLong() <= 0)
        return std::nullopt;
    return v.toLongLong();
}

std::optional<qint64> NavegacaoDocumento::destino(AcoesCadastro::Acao a, qint64 atual) const
{
    const QString chave = QStringLiteral("NAV_CHAVE");
    const QString limite = QStringLiteral("NAV_LIMITE");
    const QString c = campo;
    switch (a) {
    case AcoesCadastro::Primeiro:
        return consulta(QStringLiteral("MIN"), QStringLiteral("1 = 1"), {});
    case AcoesCadastro::Anterior:
        // Both ends are exclusive: from 25000 with a window of 10000, keys 15001 to 24999 are
        // searched, and an older document beyond a wider gap is not found.
        if (janelaAnterior > 0)
            return consulta(QStringLiteral("MAX"), QStringLiteral("%1 < :%2 AND %1 > :%3").arg(c, chave, limite),
                            {{chave, atual}, {limite, atual - janelaAnterior}});
        return consulta(QStringLiteral("MAX"), QStringLiteral("%1 < :%2").arg(c, chave), {{chave, atual}});
    case AcoesCadastro::Proximo:
        return consulta(QStringLiteral("MIN"), QStringLiteral("%1 > :%2").arg(c, chave), {{chave, atual}});
    case AcoesCadastro::Ultimo: {
        if (generator.isEmpty())
            return consulta(QStringLiteral("MAX"), QStringLiteral("1 = 1"), {});
        Query g(*m_tr);
        // A step of 0 reads the generator without advancing it.
        g.setSql(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(generator));
        const qint64 gerado = g.singleValue().toLongLong();
        if (auto d = consulta(QStringLiteral("MAX"), QStringLiteral("%1 = :%2").arg(c, chave), {{chave, gerado}}))
            return d;
        // The generator's own number may be missing or filtered out. With it at 50000 and a window
        // of 4000, the highest key from 46000 up is taken.
        if (janelaUltimo > 0)
            return consulta(QStringLiteral("MAX"), QStringLiteral("%1 >= :%2").arg(c, limite),
                            {{limite, gerado - janelaUltimo}});
        return consulta(QStringLiteral("MAX"), QStringLiteral("1 = 1"), {});
    }
    default:
        return std::nullopt;
    }
}

bool NavegacaoDocumento::contem(qint64 numero) const
{
    const QString chave = QStringLiteral("NAV_CHAVE");
    return numero > 0 && consulta(QStringLiteral("MAX"), QStringLiteral("%1 = :%2").arg(campo, chave), {{chave, numero}});
}

bool NavegacaoDocumento::move(AcoesCadastro::Acao a, qint64 atual)
{
    // Held until the function returns, so it also covers showing the current document again and
    // the warning.
    CongelaDatasets congela(this->congela);
    const std::optional<qint64> d = destino(a, atual);
    if (d)
        return mostra ? mostra(*d) : false;
    if (a == AcoesCadastro::Anterior || a == AcoesCadastro::Proximo) {
        if (mostra)
            mostra(atual);
        const QString &aviso = a == AcoesCadastro::Anterior ? avisoInicio : avisoFinal;
        if (!aviso.isEmpty())
            Prompter::current().message(tipoAviso, aviso);
    }
    return false;
}

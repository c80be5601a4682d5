/*
 * Holds the rules of a stock count made in up to three rounds, as functions that keep no state
 * between calls. Ordem finds the round a user counts in, and that number, with 0 for none, is what
 * Quantidade and ColunasVisiveis work from. The remaining functions supply filter titles, the SQL
 * conditions that match them by index, and the ORDER BY for a column.
 */
#include "inventory/ContagemAjuste.h"

#include <QHash>

namespace ContagemAjuste {

int Ordem(qint64 usuario, qint64 cont01, qint64 cont02, qint64 cont03)
{
    // Tested first so that a user of 0 does not match a round whose user is also 0.
    if (usuario <= 0)
        return 0;
    // The first match wins: user 7 against 3, 7, 7 gets round 2, not 3.
    if (usuario == cont01)
        return 1;
    if (usuario == cont02)
        return 2;
    if (usuario == cont03)
        return 3;
    return 0;
}

std::optional<Decimal> Quantidade(int ordem, std::optional<Decimal> c1, std::optional<Decimal> c2,
                                  std::optional<Decimal> c3)
{
    // A missing count becomes zero, so below this line "not counted" and "counted as zero" are the
    // same.
    const Decimal p = c1.value_or(Decimal()), s = c2.value_or(Decimal()), t = c3.value_or(Decimal());
    switch (ordem) {
    case 1:
        // The first round gives a value in every case, zero when there is no count; the other
        // rounds may give nullopt, meaning that no quantity follows.
        return p;
    case 2:
        // The second count holds only while there is no third: 10, 8 and none give 8, but 10, 8
        // and 9 give nothing.
        if (!s.isZero() && t.isZero())
            return s;
        return std::nullopt;
    case 3:
        if (s.isZero() || t.isZero())
            return std::nullopt;
        // Two of the three counts must agree. 10, 10, 7 gives 10; 10, 8, 8 gives 8; 10, 8, 10
        // gives 10; and 10, 8, 9 gives nothing.
        if (s == p)
            return s;
        if (t == s || t == p)
            return t;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

Colunas ColunasVisiveis(int ordem, bool marca2, bool marca3)
{
    Colunas c;
    if (ordem > 0) {
        // A user with a round sees that round's count alone among the three, without the balance
        // columns, and the two marks are ignored.
        c.inserirContagem = c.saldoDtAjuste = c.ajusteNecessario = c.saldoAgora = false;
        c.cont1 = ordem == 1;
        c.cont2 = ordem == 2;
        c.cont3 = ordem == 3;
        return c;
    }
    c.cont2 = marca2;
    c.cont3 = marca3;
    return c;
}

const QStringList &FiltrosComparacao()
{
    static const QStringList filtros{
        QStringLiteral("Diferença 1ª e 2ª Contagem"),
        QStringLiteral("Igual 1ª e 2ª Contagem"),
        QStringLiteral("Saldo <> 1 contagem"),
        QStringLiteral("Itens Saldo > 0 e sem 1ª Contagem"),
        QStringLiteral("Saldo = 0 e 1ª Contagem > 0"),
        QStringLiteral("Sem 2ª Contagem e com 1ª"),
        QStringLiteral("Sem 1ª Contagem e com 2ª"),
        QStringLiteral("Todos"),
    };
    return filtros;
}

QString CondicaoComparacao(int indice)
{
    // Positions follow FiltrosComparacao. In SQL a comparison with null is not true, so the first
    // three conditions drop items missing a compared value, and the "is null" ones pick out
    // missing counts.
    static const char *const condicoes[] = {
        "and AjusteItem.cont01<>AjusteItem.cont02",
        "and AjusteItem.cont01=AjusteItem.cont02",
        "and AjusteItem.cont01<>AjusteItem.saldo",
        "and AjusteItem.cont01 is null and AjusteItem.saldo>0",
        "and AjusteItem.cont01 > 0 and AjusteItem.saldo=0",
        "and AjusteItem.cont01 is not null and AjusteItem.cont02 is null",
        "and AjusteItem.cont02 is not null and AjusteItem.cont01 is null",
    };
    if (indice < 0 || indice >= int(std::size(condicoes)))
        return {};
    return QString::fromLatin1(condicoes[indice]);
}

const QStringList &FiltrosQuantidade()
{
    static const QStringList filtros{
        QStringLiteral("Quantidade Diverge Saldo"),
        QStringLiteral("Quantidade Igual Saldo "),
        QStringLiteral("Quantidade = 0 (não contado)"),
        QStringLiteral("Todos"),
    };
    return filtros;
}

QString CondicaoQuantidade(int indice)
{
    static const char *const condicoes[] = {
        "and AjusteItem.saldo<>AjusteItem.quantidade",
        "and AjusteItem.saldo=AjusteItem.quantidade",
        "and AjusteItem.quantidade=0 ",
    };
    if (indice < 0 || indice >= int(std::size(condicoes)))
        return {};
    return QString::fromLatin1(condicoes[indice]);
}

QString OrdemDaColuna(const QString &campo)
{
    // Only names in this table reach the statement, and its query must include PRODUTOS and
    // MEDIDAS for their columns to resolve. "saldoagora" is raised to capitals and gives "ORDER BY
    // PRODUTOS.SALDO"; an unknown name gives an empty text, hence no ordering.
    static const QHash<QString, QString> fontes{
        {QStringLiteral("SEQUENCIA"), QStringLiteral("AJUSTEITEM.SEQUENCIA")},
        {QStringLiteral("CODIGO"), QStringLiteral("AJUSTEITEM.CODIGO")},
        {QStringLiteral("QUANTIDADE"), QStringLiteral("AJUSTEITEM.QUANTIDADE")},
        {QStringLiteral("SALDO"), QStringLiteral("AJUSTEITEM.SALDO")},
        {QStringLiteral("CONT01"), QStringLiteral("AJUSTEITEM.CONT01")},
        {QStringLiteral("CONT02"), QStringLiteral("AJUSTEITEM.CONT02")},
        {QStringLiteral("CONT03"), QStringLiteral("AJUSTEITEM.CONT03")},
        {QStringLiteral("A_NOME"), QStringLiteral("PRODUTOS.A_NOME")},
        {QStringLiteral("NOMEMEDIDA"), QStringLiteral("MEDIDAS.NOME")},
        {QStringLiteral("SALDOAGORA"), QStringLiteral("PRODUTOS.SALDO")},
    };
    const QString fonte = fontes.value(campo.toUpper());
    return fonte.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + fonte;
}

} // namespace ContagemAjuste

#include "documento/SaldoDocumento.h"

#include "base/Prompter.h"
#include "data/FieldType.h"
#include "data/Query.h"

#include <algorithm>

bool SaldoDocumento::Cobre(Decimal saldo, Decimal quantidade, int casas)
{
    const int c = std::clamp(casas, 0, Decimal::Scale);
    return saldo.rounded(c, Decimal::Rounding::HalfAwayFromZero) - quantidade.rounded(c, Decimal::Rounding::HalfAwayFromZero) >= Decimal();
}

bool SaldoDocumento::RecusaNegativo(const QVariant &saldoNegativoDoEstoque, const QString &configuracao)
{
    const QString valor = saldoNegativoDoEstoque.isNull() ? configuracao : saldoNegativoDoEstoque.toString();
    return valor.trimmed() == u"N";
}

std::optional<SaldoDocumento::SaldoMaximo> SaldoDocumento::MaximoDoCentroDeCusto(Transaction &tr, qint64 ccusto,
                                                                                 qint64 produto)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT E.Estoque, SUM(PS.saldo) SALDO, SUM(PS.maxsaldo) MAXSALDO FROM estoque E\n"
                            "INNER JOIN PRODSTOK PS ON (PS.stok=E.estoque)\n"
                            "WHERE E.ccusto=:ccusto AND PS.produto=:produto\n"
                            "GROUP BY 1"));
    q.setParam(QStringLiteral("ccusto"), ccusto);
    q.setParam(QStringLiteral("produto"), produto);
    q.open();
    if (q.eof())
        return std::nullopt;
    const QVariant maximo = q.value(QStringLiteral("MAXSALDO"));
    if (!maximo.isValid() || maximo.isNull() || !(Convert::toDecimal(maximo) > Decimal()))
        return std::nullopt;
    return SaldoMaximo{Convert::toDecimal(q.value(QStringLiteral("SALDO"))), Convert::toDecimal(maximo)};
}

bool SaldoDocumento::QuantidadeDeKitsValida(int quantidade)
{
    if (quantidade >= 1 && quantidade <= 255)
        return true;
    Prompter::current().warning(QStringLiteral("A quantidade de kits deve estar entre 1 e 255."));
    return false;
}

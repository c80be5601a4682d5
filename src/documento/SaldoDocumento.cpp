#include "documento/SaldoDocumento.h"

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

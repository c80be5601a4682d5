#include "documento/QuantidadeLinha.h"

#include "base/Recusa.h"
#include "data/Dataset.h"
#include "data/Field.h"

#include <QtGlobal>

namespace {

// A value too large for the decimal type is out of every bound: it is told as typed.
std::optional<Decimal> comoDecimal(const QVariant &v)
{
    try {
        return Convert::toDecimal(v);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QString foraDosLimites(const QString &valor, const LimitesQuantidade &l, const QString &rotulo)
{
    QString faixa;
    if (l.minimo && l.maximo)
        faixa = QStringLiteral("O intervalo permitido é de %1 a %2.").arg(l.minimo->toBrString(-1), l.maximo->toBrString(-1));
    else if (l.maximo)
        faixa = QStringLiteral("O maior valor permitido é %1.").arg(l.maximo->toBrString(-1));
    else
        faixa = QStringLiteral("O menor valor permitido é %1.").arg(l.minimo->toBrString(-1));
    return QStringLiteral("'%1' não é um valor válido para o campo '%2'.\r").arg(valor, rotulo) + faixa;
}

void exige(const Field &f, const LimitesQuantidade &l)
{
    if (f.isNull())
        return;
    const std::optional<Decimal> q = comoDecimal(f.value());
    std::optional<QString> texto;
    if (q) {
        texto = RecusaDaQuantidade(*q, l, f.displayLabel());
    } else {
        const double d = f.asFloat();
        if (d < 0)
            texto = l.negativa;
        else if (!l.semLimites || !l.semLimites())
            texto = foraDosLimites(QString::number(d, 'f', 0), l, f.displayLabel());
    }
    if (texto)
        recusa(l.tipo, *texto);
}

} // namespace

std::optional<QString> RecusaDaQuantidade(const Decimal &quantidade, const LimitesQuantidade &l, const QString &rotulo)
{
    if (quantidade < Decimal())
        return l.negativa;
    if (l.semLimites && l.semLimites())
        return std::nullopt;
    if ((l.minimo && quantidade < *l.minimo) || (l.maximo && quantidade > *l.maximo))
        return foraDosLimites(quantidade.toBrString(-1), l, rotulo);
    return std::nullopt;
}

void LimitaQuantidade(Dataset &linhas, const QString &campo, LimitesQuantidade limites)
{
    Field &f = linhas.addField(campo);
    f.onValidate.addRule([limites](Field &valor) { exige(valor, limites); });
    linhas.beforePost.addRule([campo, limites](Dataset &d) { exige(d.fieldByName(campo), limites); });
}

/*
 * Refuses line quantities and line totals that a document cannot store, by hanging rules on its
 * dataset. Each limit is checked twice: when a column is validated, and again before the post,
 * which catches values that arrived without validation. Quantities go through exige and
 * RecusaDaQuantidade, totals through exigeTotal and MaiorTotalLinha, and a broken limit ends in
 * recusa.
 */
#include "documento/QuantidadeLinha.h"

#include "base/Recusa.h"
#include "data/Dataset.h"
#include "data/Field.h"

#include <QtGlobal>

#include <cmath>
#include <cstdint>
#include <limits>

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
    // An empty quantity passes: these limits do not make the column mandatory.
    if (f.isNull())
        return;
    const std::optional<Decimal> q = comoDecimal(f.value());
    std::optional<QString> texto;
    if (q) {
        texto = RecusaDaQuantidade(*q, l, f.displayLabel());
    } else {
        // Without a Decimal the sign and the text come from the floating value, printed with no
        // decimals and no exponent.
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
    // Tested before semLimites, so lifting the bounds does not let a negative through.
    if (quantidade < Decimal())
        return l.negativa;
    if (l.semLimites && l.semLimites())
        return std::nullopt;
    // Both bounds are inclusive: with the defaults 0,0001 and 999999 pass, while 0 is refused.
    if ((l.minimo && quantidade < *l.minimo) || (l.maximo && quantidade > *l.maximo))
        return foraDosLimites(quantidade.toBrString(-1), l, rotulo);
    return std::nullopt;
}

void LimitaQuantidade(Dataset &linhas, const QString &campo, LimitesQuantidade limites)
{
    Field &f = linhas.addField(campo);
    // The limits are captured by value, so the rule does not depend on the caller's copy.
    f.onValidate.addRule([limites](Field &valor) { exige(valor, limites); });
    linhas.beforePost.addRule([campo, limites](Dataset &d) { exige(d.fieldByName(campo), limites); });
}

std::optional<Decimal> MaiorTotalLinha(int casasQuantidade, int casasPreco)
{
    const int casas = std::max(0, casasQuantidade) + std::max(0, casasPreco);
    // With so few decimals the Decimal type itself is the tighter limit.
    if (casas <= Decimal::Scale)
        return std::nullopt;
    // The product is an integer carrying the decimals of both columns, so its limit is the 64-bit
    // maximum brought down to two decimals. For 4 and 6 decimals the loop divides eight times:
    // 9223372036854775807 becomes 92233720368, or 922.337.203,68. The division truncates, so the
    // limit is not rounded above the real one.
    std::int64_t maior = std::numeric_limits<std::int64_t>::max();
    for (int i = 2; i < casas; ++i)
        maior /= 10;
    return Decimal::fromScaled(maior, 2);
}

namespace {

int casasDaColuna(const Field &f)
{
    // -1 marks a column that is not Numeric, for which exigeTotal makes no check.
    return f.dataType() == FieldType::Numeric ? std::max(0, f.scale()) : -1;
}

// The line's quantity `q` and price `p` as they are about to be stored.
void exigeTotal(const Field &quantidade, const Field &preco, const QVariant &q, const QVariant &p)
{
    const int cq = casasDaColuna(quantidade), cp = casasDaColuna(preco);
    // While either value is still empty there is no product to judge; the check comes when the
    // other is filled, or before the post.
    if (cq < 0 || cp < 0 || !q.isValid() || q.isNull() || !p.isValid() || p.isNull())
        return;
    const std::optional<Decimal> maior = MaiorTotalLinha(cq, cp);
    const std::optional<Decimal> dq = comoDecimal(q), dp = comoDecimal(p);
    if (!maior || !dq || !dp)
        return;
    // Multiplied in floating point because the product may not fit a Decimal; the absolute value
    // makes a negative price count by its size. With 4 and 6 decimals, 999999 x 1000 gives
    // 999.999.000 and is refused.
    const long double total = std::fabs(static_cast<long double>(dq->toDouble()) * static_cast<long double>(dp->toDouble()));
    if (total <= static_cast<long double>(maior->toDouble()))
        return;
    recusa(Prompter::Kind::Warning, QStringLiteral("O total da linha (%1 x %2) ultrapassa o maior valor permitido, %3.")
                                        .arg(dq->toBrString(-1), dp->toBrString(-1), maior->toBrString(2)));
}

} // namespace

void LimitaTotalLinha(Dataset &linhas, const QString &quantidade, const QString &preco)
{
    Dataset *ds = &linhas;
    // Each column's rule pairs the value being validated with the other column's current one, so
    // the order of typing does not matter.
    linhas.addField(quantidade).onValidate.addRule([ds, quantidade, preco](Field &f) {
        const Field &p = ds->fieldByName(preco);
        exigeTotal(f, p, f.value(), p.value());
    });
    linhas.addField(preco).onValidate.addRule([ds, quantidade, preco](Field &f) {
        const Field &q = ds->fieldByName(quantidade);
        exigeTotal(q, f, q.value(), f.value());
    });
    linhas.beforePost.addRule([quantidade, preco](Dataset &d) {
        const Field &q = d.fieldByName(quantidade), &p = d.fieldByName(preco);
        exigeTotal(q, p, q.value(), p.value());
    });
}


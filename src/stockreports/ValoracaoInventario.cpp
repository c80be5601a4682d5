/*
 * Values one inventory row from its quantities and unit costs, and labels and classifies it for
 * the report. Valora builds the four values through Valor and derives the closing balances from
 * them; the caller then passes the exit and closing totals to Reconcilia. No function here keeps
 * results between calls.
 */
#include "stockreports/ValoracaoInventario.h"

#include "reportkit/SaldoNegativo.h"

#include "stockreports/CasaDecimal.h"

#include <QStringList>

namespace ValoracaoInventario {

Decimal Valor(Decimal custo, Decimal quantidade)
{
    if (quantidade < Decimal())
        return {};
    // Costs come with six decimals at most, so rounding them to six changes nothing; the
    // product is rounded once, from its exact value.
    return CasaDecimal(2).multiplica(custo, quantidade);
}

Valores Valora(const Quantidades &q, const Custos &c)
{
    Valores v;
    v.anteriorTotal = Valor(c.anterior, q.saldoAnterior);
    v.entradaTotal = Valor(c.entrada, q.entrada);
    v.saidaTotal = Valor(c.saida, q.saida);
    // A negative opening balance zeroes only the value of the returns; quantSaldo below still
    // counts their quantity.
    v.devolucaoTotal = q.saldoAnterior < Decimal() ? Decimal() : Valor(c.devolucao, q.devolucao);
    v.quantSaldo = q.saldoAnterior + q.entrada + q.devolucao - q.saida;
    v.saldoTotal = v.anteriorTotal + v.entradaTotal + v.devolucaoTotal - v.saidaTotal;
    return v;
}

Decimal Reconcilia(Decimal saidaTotal, Decimal saldoTotal, std::optional<Decimal> fechamento)
{
    const Decimal f = fechamento.value_or(Decimal());
    if (f == saldoTotal)
        return saidaTotal;
    const Decimal d = saldoTotal - f;
    // With exits 100, closing value 50 and fechamento 30, d is 20 and the exits become 120, which
    // brings the closing value to 30. Exits of 20 or less would stay as they are.
    return saidaTotal > d ? saidaTotal + d : saidaTotal;
}

QString Marca(const QString &negativoAnt, const QString &negativo)
{
    return MarcaSaldoNegativo(negativoAnt, negativo);
}

QString NomeProduto(const QString &classeAbc, const QString &nome)
{
    const QString n = nome.left(40);
    // Only a null class drops the prefix; an empty, non-null one still puts "- " before the name.
    return classeAbc.isNull() ? n : classeAbc + QStringLiteral("- ") + n;
}

Categoria CategoriaDe(const QString &orteseProtese, const QString &agrupamento)
{
    static const QStringList Medicamentos{QStringLiteral("72140011"), QStringLiteral("72000001"),
                                          QStringLiteral("72000002")};
    static const QStringList Materiais{QStringLiteral("72140046"), QStringLiteral("72000000"),
                                       QStringLiteral("72000008"), QStringLiteral("72000009")};
    if (orteseProtese.trimmed() == u"S")
        return Categoria::OrteseProtese;
    const QString g = agrupamento.trimmed();
    if (Medicamentos.contains(g))
        return Categoria::Medicamento;
    if (Materiais.contains(g))
        return Categoria::Material;
    return Categoria::Outros;
}

} // namespace ValoracaoInventario

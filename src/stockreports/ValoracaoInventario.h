#pragma once

#include "data/Decimal.h"

#include <QString>

#include <optional>

// The figures of one product row of the inventory valuation, from the quantities and unit
// costs of INVENTARIO: each value is the unit cost rounded to six decimals times the quantity,
// rounded to two (ties to even, from the exact product); a negative quantity is worth 0, and a
// return onto a negative opening balance too. The closing value of the row is then reconciled
// with the product's balance valued a day after the period, by moving the difference into the
// exits. QtCore only, no database: the reports feed it and print what it gives back.
//
//   ValoracaoInventario::Quantidades q{saldoAnterior, entrada, saida, devolucao};
//   ValoracaoInventario::Custos c{custoA, custoE, custoS, custoD};
//   ValoracaoInventario::Valores v = ValoracaoInventario::Valora(q, c);
//   v.saidaTotal = ValoracaoInventario::Reconcilia(v.saidaTotal, v.saldoTotal, fechamento);
namespace ValoracaoInventario {

struct Quantidades {
    Decimal saldoAnterior, entrada, saida, devolucao;
};
// The unit costs the values take: opening, entries, exits, returns.
struct Custos {
    Decimal anterior, entrada, saida, devolucao;
};
struct Valores {
    Decimal anteriorTotal, entradaTotal, saidaTotal, devolucaoTotal;
    // opening + entries + returns - exits, in quantity and in value
    Decimal quantSaldo, saldoTotal;
};

// round(round(custo, 6) × quantidade, 2); 0 for a negative quantity.
Decimal Valor(Decimal custo, Decimal quantidade);
Valores Valora(const Quantidades &q, const Custos &c);

// The exits' value that makes the row's closing value meet `fechamento` (no closing row
// counts as 0): the difference goes into the exits when they are larger than it.
Decimal Reconcilia(Decimal saidaTotal, Decimal saldoTotal, std::optional<Decimal> fechamento);

// "#" negative before and during the period, "*" only before, "**" only during, else empty.
QString Marca(const QString &negativoAnt, const QString &negativo);
// The first 40 characters of the name, after the ABC letter and "- " when there is one.
QString NomeProduto(const QString &classeAbc, const QString &nome);

// Where a closing value counts in the summary: orthoses and prostheses by the product's flag,
// then medicines and materials by the class's billing grouping, the rest as others.
enum class Categoria { Medicamento, Material, OrteseProtese, Outros };
Categoria CategoriaDe(const QString &orteseProtese, const QString &agrupamento);

} // namespace ValoracaoInventario

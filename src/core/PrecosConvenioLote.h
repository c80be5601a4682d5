#pragma once

#include "data/Decimal.h"

#include <QDate>
#include <QHash>
#include <QList>

#include <optional>

class TDados;

// The basic prices (TDados::PrecoMatMedConvenioBasico) of many products for the plan the
// central data module's Convenio stands on, at one date, read in a few statements per table for
// the whole set instead of a few per product: a drain prices hundreds of lines at once. The
// prices follow the same rules as the one-by-one routine. A product the plan blocks is only
// marked: asking its price one by one tells the user why.
//
//   PrecosConvenioLote precos(dados, data);
//   precos.le(produtos);
//   const PrecosConvenioLote::Preco p = precos.preco(produto);
class PrecosConvenioLote {
public:
    PrecosConvenioLote(TDados &dados, const QDate &data);

    // Reads what the prices of `produtos` depend on and prices them.
    void le(const QList<qint64> &produtos);

    struct Preco {
        Decimal valor;
        bool bloqueado = false;
        // The plan's own row for the product gave the price; `fator` is its packing factor.
        bool especial = false;
        Decimal fator{1};
        // The billing catalogue's divisor of the product, when it has one.
        std::optional<Decimal> divisor;
    };
    // A product `le` did not read has no price.
    Preco preco(qint64 produto) const { return m_precos.value(produto); }

private:
    TDados &m_dados;
    QDate m_data;
    QHash<qint64, Preco> m_precos;
};

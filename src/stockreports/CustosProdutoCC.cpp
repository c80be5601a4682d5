/*
 * Looks up product costs on demand and keeps them in a hash for the length of a run. Inicia fixes
 * the settings and empties the cache, then De answers from the hash and calls consulta only for a
 * product not yet seen. The two queries are created at first use and reused with new parameters.
 * Inicia has to come before the first De, because kept costs are not checked against the settings
 * that produced them.
 */
#include "stockreports/CustosProdutoCC.h"

#include "data/Query.h"
#include "data/Transaction.h"

Decimal RoundTo(Decimal valor, int casas)
{
    // Half-even example with casas 3: 1.2345 becomes 1.234 and 1.2355 becomes 1.236.
    return valor.rounded(casas, Decimal::Rounding::HalfEven);
}

CustosProdutoCC::CustosProdutoCC(Transaction &zelva) : m_zelva(zelva) {}

// Defined here, where Query is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
CustosProdutoCC::~CustosProdutoCC() = default;

void CustosProdutoCC::Inicia(const Pedido &pedido)
{
    m_cmu.reset();
    m_ultimaCompra.reset();
    m_pedido = pedido;
    m_custos.clear();
    m_consultas = 0;
}

// The reference points into the hash. A later call for a new product may move the entry and Inicia
// removes it, so copy the value if it must last longer.
const CustosProdutoCC::Custo &CustosProdutoCC::De(int produto)
{
    auto it = m_custos.find(produto);
    if (it == m_custos.end())
        it = m_custos.insert(produto, consulta(produto));
    return *it;
}

CustosProdutoCC::Custo CustosProdutoCC::consulta(int produto)
{
    Custo c;
    // Skipped only when purchase prices are wanted without balances; saldo and custoFinal then
    // keep their default values.
    const bool cmu = !m_pedido.ultimaCompra || m_pedido.comSaldo;
    if (cmu) {
        if (!m_cmu) {
            m_cmu = std::make_unique<Query>(m_zelva);
            m_cmu->setSql(QStringLiteral("select custos, custod, negativoant, negativo, saldo2, custo2 "
                                         "from PRODUTOCMU(:produto, :data1, :data2, :stok )"));
        }
        Query &q = *m_cmu;
        q.close();
        q.setParam(QStringLiteral("produto"), produto);
        q.setParam(QStringLiteral("data1"), m_pedido.data1.toString(QStringLiteral("dd/MM/yyyy")));
        q.setParam(QStringLiteral("data2"), m_pedido.data2.toString(QStringLiteral("dd/MM/yyyy")));
        q.setParam(QStringLiteral("stok"), m_pedido.stok);
        q.open();
        ++m_consultas;
        if (!q.eof()) {
            const Decimal custos = q.fieldByName("CUSTOS").asDecimal();
            const Decimal custod = q.fieldByName("CUSTOD").asDecimal();
            c.cmu = m_pedido.arredonda ? RoundTo(custos, 3) : custos;
            c.cmudev = m_pedido.arredonda ? RoundTo(custod, 3) : custod;
            c.saldo = q.fieldByName("SALDO2").asDecimal();
            // A zero or negative closing balance gets a final cost of zero, whatever CUSTO2 holds.
            c.custoFinal = c.saldo > Decimal() ? q.fieldByName("CUSTO2").asDecimal() : Decimal();
        }
        q.close();
    }
    if (m_pedido.ultimaCompra) {
        // the whole last day counts: a purchase made during it is "up to the end date"
        if (!m_ultimaCompra) {
            m_ultimaCompra = std::make_unique<Query>(m_zelva);
            m_ultimaCompra->setSql(QStringLiteral("select first 1 entra1.data, entra2.unitario from entra1 "
                                "inner join entra2 on (entra2.entrada = entra1.numero) "
                                "where entra2.numero = :produto and entra1.tipoentrada = '1' "
                                "and entra1.data < :depois and entra2.unitario > 0 order by 1 desc"));
        }
        Query &q = *m_ultimaCompra;
        q.close();
        q.setParam(QStringLiteral("produto"), produto);
        q.setParam(QStringLiteral("depois"), m_pedido.data2.addDays(1).startOfDay());
        q.open();
        ++m_consultas;
        // Replaces both costs PRODUTOCMU may have set above but leaves saldo and custoFinal alone,
        // so this block must come second. Without a purchase both costs are zero; arredonda has no
        // effect on this price. A price of 10 with inflacao 1.05 gives 10.50.
        c.cmu = c.cmudev = q.eof() ? Decimal() : q.fieldByName("UNITARIO").asDecimal(Decimal::MaxScale) * m_pedido.inflacao;
        q.close();
    }
    return c;
}

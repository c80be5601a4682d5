#include "stockreports/CustosProdutoCC.h"

#include "data/Query.h"
#include "data/Transaction.h"

#include <cfenv>
#include <cmath>

double RoundTo(double valor, int casas)
{
    long double escala = 1;
    for (int i = 0; i < casas; ++i)
        escala *= 10;
    // the default rounding mode sends an exact tie to the even neighbour
    return double(std::nearbyintl(static_cast<long double>(valor) * escala) / escala);
}

namespace {

// As the caches have always held a value: its text with 15 significant digits.
double texto15(double v) { return QString::number(v, 'g', 15).toDouble(); }

} // namespace

CustosProdutoCC::CustosProdutoCC(Transaction &zelva) : m_zelva(zelva) {}

CustosProdutoCC::~CustosProdutoCC() = default;

void CustosProdutoCC::Inicia(const Pedido &pedido)
{
    m_cmu.reset();
    m_ultimaCompra.reset();
    m_pedido = pedido;
    m_custos.clear();
    m_consultas = 0;
}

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
            const double custos = q.fieldByName("CUSTOS").asFloat();
            const double custod = q.fieldByName("CUSTOD").asFloat();
            c.cmu = m_pedido.arredonda ? RoundTo(custos, 3) : custos;
            c.cmudev = m_pedido.arredonda ? RoundTo(custod, 3) : custod;
            c.saldo = q.fieldByName("SALDO2").asFloat();
            c.custoFinal = c.saldo > 0 ? q.fieldByName("CUSTO2").asFloat() : 0;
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
        c.cmu = c.cmudev = q.eof() ? 0 : q.fieldByName("UNITARIO").asFloat() * m_pedido.inflacao;
        q.close();
    }
    c.cmu = texto15(c.cmu);
    c.cmudev = texto15(c.cmudev);
    c.saldo = texto15(c.saldo);
    c.custoFinal = texto15(c.custoFinal);
    return c;
}

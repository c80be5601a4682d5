/*
 * Holds the product and period chosen for the balance chart and turns them into a report request.
 * ChecaProduto fills Nome from the code, Intervalo may replace the dates, and Pedido copies the
 * result with the stock number from TDados. Pedido checks nothing, so the product should be
 * checked first.
 */
#include "inventory/TGraficodeSaldos.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesData.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"

TGraficodeSaldos::TGraficodeSaldos(TDados &dados) : m_dados(dados) {}

bool TGraficodeSaldos::ChecaProduto()
{
    bool ok = false;
    const qint64 numero = Codigo.trimmed().toLongLong(&ok);
    // Cleared before the search, so after a failure no earlier name remains; the dialog takes an
    // empty Nome as "not checked".
    Nome.clear();
    if (ok) {
        Query q(m_dados.sgbd().TransZelva());
        q.setSql(QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :NUMERO"));
        q.setParam(QStringLiteral("NUMERO"), numero);
        q.open();
        if (!q.eof()) {
            Nome = q.value(0).toString();
            return true;
        }
    }
    Prompter::current().warning(QStringLiteral("Produto não Cadastrado!"));
    return false;
}

void TGraficodeSaldos::Intervalo(int indice)
{
    const QDate de = DataInicialIntervalo(indice), ate = DataFinalIntervalo(indice);
    // Both dates change together or not at all.
    if (!de.isValid() || !ate.isValid())
        return;
    DataInicial = de;
    DataFinal = ate;
}

RelatoriosProduto::PedidoGraficoSaldos TGraficodeSaldos::Pedido(bool imprime) const
{
    RelatoriosProduto::PedidoGraficoSaldos p;
    p.produto = Codigo.trimmed();
    p.nome = Nome;
    p.data1 = DataInicial;
    p.data2 = DataFinal;
    p.estoque = m_dados.w_NumFarmacia;
    p.imprime = imprime;
    return p;
}

TGraficodeSaldos::TGraficodeSaldos() : TGraficodeSaldos(*ContextoSistema::atual().dados)
{
}

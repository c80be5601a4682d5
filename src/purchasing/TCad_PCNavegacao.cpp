// Record by record over the orders, and the go-to boxes by number and by quotation.

#include "purchasing/TCad_PC.h"

#include "base/Prompter.h"
#include "core/FuncoesTexto.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "documento/CongelaDatasets.h"
#include "documento/FuncoesDocumento.h"

// The tag picks the move: 1 goes to the first order, 2 to the previous, 3 to the next, and other
// values to the last.
void TCad_PC::Navega(int tag)
{
    CongelaDatasets congela({&PC1, &PC2, &PC3});
    // Read before any move, because case 3 jumps to the last order and PedidoMostrado then answers
    // with that one.
    const qint64 atual = PedidoMostrado();
    const auto menor = numeroDaConsulta(QStringLiteral("SELECT MIN(NUMERO) FROM PC1"));
    switch (tag) {
    case 1:
        if (menor)
            MostraPedido(*menor);
        return;
    case 2: {
        // With 10 as the lowest number and 10 on screen, 9 < 10 means there is nothing before it.
        // An empty table has no lowest number and gets the same message.
        if (!menor || atual - 1 < *menor) {
            Prompter::current().information(QStringLiteral("Você já está no Primeiro Registro"));
            if (menor)
                MostraPedido(*menor);
            return;
        }
        // The numbers below are tried within a window; past it the screen shows no order.
        const auto achado = numeroDaConsulta(QStringLiteral("SELECT MAX(NUMERO) FROM PC1 WHERE NUMERO < :N AND NUMERO >= :L"),
                                     {{"N", atual}, {"L", std::max(atual - TentativasAnterior, *menor)}});
        if (achado)
            MostraPedido(*achado);
        else
            abre(0);
        return;
    }
    case 3: {
        // Moving to the last order is how the highest number is learnt, and it is also where the
        // screen stays when there is no next one.
        VaiParaUltimo();
        const qint64 maior = PedidoMostrado();
        if (atual + 1 > maior) {
            Prompter::current().information(QStringLiteral("Você já está no Ultimo Registro"));
            return;
        }
        // The search ends at TentativasProximo numbers ahead or at the highest order, whichever is
        // lower, so a longer gap in the numbering ends in abre(0).
        const auto achado = numeroDaConsulta(QStringLiteral("SELECT MIN(NUMERO) FROM PC1 WHERE NUMERO > :N AND NUMERO <= :L"),
                                     {{"N", atual}, {"L", std::min(atual + TentativasProximo, maior)}});
        if (achado)
            MostraPedido(*achado);
        else
            abre(0);
        return;
    }
    default:
        VaiParaUltimo();
    }
}

namespace {

// The number typed in the go-to box; none for a blank answer or a cancelled box.
std::optional<qint64> numeroPedido()
{
    QString valor;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), valor))
        return std::nullopt;
    return NumeroDigitado(TiraCaracteresEspeciais(valor));
}

} // namespace

// The existence check comes first, so an unknown quotation leads to a warning and the last order.
// A known one is opened by quotation rather than by order number, since several orders may share
// it.
void TCad_PC::IrParaCotacao()
{
    const auto n = numeroPedido();
    if (!n || *n <= 0)
        return;
    const auto primeiro = numeroDaConsulta(QStringLiteral("SELECT MIN(NUMERO) FROM PC1 WHERE COTACAO = :C"), {{"C", *n}});
    if (!primeiro) {
        Prompter::current().warning(QStringLiteral("Registro não Encontrado!"));
        VaiParaUltimo();
        return;
    }
    abre(QStringLiteral("WHERE PC1.COTACAO = :COTACAO_MOSTRADA"), {{QStringLiteral("COTACAO_MOSTRADA"), *n}});
}

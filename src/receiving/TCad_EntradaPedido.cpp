#include "receiving/TCad_Entrada.h"

#include "data/FieldType.h"

// The screen's side of a new entry filled from the purchase order it answers: ImportaPedidoEntrada
// reads and checks the order and copies its lines (through the entry's lines) and details; the
// header is saved here, and the totals and the entry shown again after them.

void TCad_Entrada::w_PedidoExit()
{
    const std::optional<ImportaPedidoEntrada::Pedido> pedido = Pedidos.PedidoDoCabecalho(xSoComPedido);
    if (!pedido)
        return;
    Pedidos.preencheCabecalho(*pedido);
    // From here on every row is committed as it is saved: a refusal keeps what came before.
    ActGravarExecute();
    {
        // Each line is committed as it is saved; the header's totals follow once, after the
        // last line or the refused one.
        TotaisAdiados adiados(*this);
        try {
            Pedidos.copiaLinhas(pedido->numero, pedido->programacao, Linhas);
        } catch (...) {
            adiados.conclui();
            throw;
        }
        adiados.conclui();
    }
    copiaDetalhesPedido(pedido->numero);
    emit focaCampo(QStringLiteral("NUMERONF"));
}

void TCad_Entrada::copiaDetalhesPedido(qint64 pedido)
{
    const qint64 entrada = NumeroAtual();
    Pedidos.copiaDetalhes(pedido, entrada, Entra1.fieldByName("DATA").asDate());
    // The services count into the header's total.
    CalculaTotaisEntrada();
    AbreEntrada(entrada);
}

// The quotation screen's printouts of the price-request menu and the consumption button.

#include "purchasing/TCad_Pedido.h"

#include "purchasing/TListagemAutorizaMediaItem.h"
#include "purchasing/TRelEspelhoAutoriza.h"
#include "purchasing/TRelOrcamento.h"

// Builds the printouts from the quotation on screen: the mirror report is a fresh object its
// caller owns, while the consumption listing and the budget are created on first use, kept by the
// screen and prepared again on each call.
std::unique_ptr<TRelEspelhoAutoriza> TCad_Pedido::EspelhoDoAutoriza()
{
    auto rel = std::make_unique<TRelEspelhoAutoriza>(transZelva(), &m_dados);
    rel->Pedido.setParam(QStringLiteral("NUMERO"), CotacaoMostrada());
    rel->PreencheObservacoes(PedidoItem, true);
    return rel;
}

TListagemAutorizaMediaItem &TCad_Pedido::MediaDoConsumo(const QDate &hoje)
{
    if (!m_media)
        m_media = std::make_unique<TListagemAutorizaMediaItem>(transZelva(), &m_dados);
    // With no open quotation, or with a null ESTOQUE, Prepara receives 0 as the stock.
    const Field *estoque = Pedido.active() && !Pedido.isEmpty() ? Pedido.findField("ESTOQUE") : nullptr;
    m_media->Prepara(CotacaoMostrada(), estoque && !estoque->isNull() ? int(estoque->asLargeInt()) : 0, hoje);
    return *m_media;
}

TRelOrcamento &TCad_Pedido::Orcamento()
{
    if (!m_orcamento)
        m_orcamento = std::make_unique<TRelOrcamento>(&m_dados);
    m_orcamento->setItens(PedidoItem);
    m_orcamento->NumeroCotacao = CotacaoMostrada();
    // This moves the screen's own line cursor to the first row.
    if (PedidoItem.active())
        PedidoItem.first();
    return *m_orcamento;
}

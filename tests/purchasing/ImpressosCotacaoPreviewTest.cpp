// Each printout of a quotation on the demo databases, shown in the preview window and printed
// as the user would from it. With ZELVARO_CAPTURA naming a folder, each preview is also saved
// there as a picture and each print as a PDF, to look at under Xvfb.

#include "AmbienteImpressos.h"

#include "purchasing/TRelEspelhoAutoriza.h"
#include "purchasing/TRelOrcamento.h"
#include "purchasing/TRelSolicitaCompra.h"
#include "purchasing/TRel_Autoriza.h"
#include "purchasing/TRel_RequerimentoCompraServico.h"
#include "support/PreviaEImpressao.h"

namespace {

class ImpressosCotacaoPreviewTest : public AmbienteImpressos {};

TEST_F(ImpressosCotacaoPreviewTest, EveryPrintoutOfADemoQuotationPreviewsAndPrints)
{
    const qint64 dipirona = produto(0), segundo = produto(1);
    const qint64 c = criaCotacao();
    escreve(QStringLiteral("UPDATE PEDIDO SET MOTIVO = 'Reposição do estoque', NUMERO_REQUERIMENTO = '7', "
                           "CCUSTO = (SELECT MIN(CCUSTO) FROM CCUSTO) WHERE NUMERO = :C"),
            {{QStringLiteral("C"), c}});
    linha(c, dipirona, QStringLiteral("20"), QStringLiteral("0.35"), QStringLiteral("Entrega em 5 dias"), fornecedor);
    linha(c, segundo, QStringLiteral("5"));
    const qint64 pc = le(QStringLiteral("INSERT INTO PC1 (NUMERO, COTACAO, CLIFOR, DATAENTR, TOTAL, PAG) VALUES "
                                        "(0, :C, :F, CURRENT_DATE + 7, 7, '28 DIAS') RETURNING NUMERO"),
                         {{QStringLiteral("C"), c}, {QStringLiteral("F"), fornecedor}})
                          .toLongLong();
    escreve(QStringLiteral("INSERT INTO PC_SERVICOS (SEQUENCIA, PEDIDOPC, DESCRICAO, QUANTIDADE) VALUES "
                           "(0, :N, 'MANUTENÇÃO DA BOMBA DE INFUSÃO', 1)"),
            {{QStringLiteral("N"), pc}});
    a.parametroEmpresa(QStringLiteral("MultiplasAssinaturas"), QStringLiteral("S"));
    TCad_Pedido &tela = abre();
    ASSERT_TRUE(tela.MostraCotacao(c));
    Transaction &zelva = a.sgbd->TransZelva();

    TRelSolicitaCompra solicitacao(zelva, a.dados.get());
    solicitacao.Pedido.setParam(QStringLiteral("NUMERO"), c);
    mostraEImprime(QStringLiteral("solicitacao"), solicitacao.prepare());

    TRelEspelhoAutoriza espelho(zelva, a.dados.get());
    espelho.Pedido.setParam(QStringLiteral("NUMERO"), c);
    espelho.PreencheObservacoes(tela.PedidoItem);
    mostraEImprime(QStringLiteral("espelho"), espelho.prepare());

    TRelOrcamento orcamento(a.dados.get());
    orcamento.setItens(tela.PedidoItem);
    orcamento.NumeroCotacao = c;
    mostraEImprime(QStringLiteral("orcamento"), orcamento.prepare());

    TRel_Autoriza lista(zelva, a.dados.get());
    lista.Periodo(QDate::currentDate().addDays(-14), QDate::currentDate());
    lista.Filtra({.produto = dipirona});
    mostraEImprime(QStringLiteral("relacao"), lista.prepare());

    TRel_RequerimentoCompraServico requerimento(zelva, a.sgbd->TransFatura(), a.dados.get());
    requerimento.NumPedido = c;
    mostraEImprime(QStringLiteral("requerimento"), requerimento.prepare());
}

} // namespace

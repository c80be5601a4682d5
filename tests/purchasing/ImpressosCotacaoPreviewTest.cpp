// Each printout of a quotation on the demo databases, shown in the preview window and printed
// as the user would from it. With ZELVARO_CAPTURA naming a folder, each preview is also saved
// there as a picture and each print as a PDF, to look at under Xvfb.

#include "AmbienteImpressos.h"

#include "purchasing/ImpressaoMapaCotacao.h"
#include "purchasing/TListagemAutorizaMediaItem.h"
#include "purchasing/TRelEspelhoAutoriza.h"
#include "purchasing/TRelOrcamento.h"
#include "purchasing/TRelSolicitaCompra.h"
#include "purchasing/TRel_Autoriza.h"
#include "purchasing/TRel_RequerimentoCompraServico.h"
#include "support/PreviaEImpressao.h"
#include "support/ScriptedPrompter.h"

namespace {

// Seeds two quotations through the inherited fixture and sends the resulting documents to
// mostraEImprime, which takes a name and a prepared document. In the first test the reports get
// the quotation as a number, as a query parameter or through the item dataset of the open screen.
// The second catches the price map's documents in a callback and then checks the workbook left by
// the consumption listing. In both, the rows are written before a screen or report reads them.
class ImpressosCotacaoPreviewTest : public AmbienteImpressos {};

TEST_F(ImpressosCotacaoPreviewTest, EveryPrintoutOfADemoQuotationPreviewsAndPrints)
{
    const qint64 dipirona = produto(0), segundo = produto(1);
    const qint64 c = criaCotacao();
    // MIN(CCUSTO) borrows whichever cost centre the demo data has, so no fixed key is assumed.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET MOTIVO = 'Reposição do estoque', NUMERO_REQUERIMENTO = '7', "
                           "CCUSTO = (SELECT MIN(CCUSTO) FROM CCUSTO) WHERE NUMERO = :C"),
            {{QStringLiteral("C"), c}});
    // One line carries price, remark and supplier, the other only a quantity, so the printouts
    // meet both a quoted and an unquoted item.
    linha(c, dipirona, QStringLiteral("20"), QStringLiteral("0.35"), QStringLiteral("Entrega em 5 dias"), fornecedor);
    linha(c, segundo, QStringLiteral("5"));
    // TOTAL 7 agrees with the only priced line, 20 x 0.35. The number is read back with RETURNING
    // because the service row below must point at this order.
    const qint64 pc = le(a.dbs.zelva(), QStringLiteral("INSERT INTO PC1 (NUMERO, COTACAO, CLIFOR, DATAENTR, TOTAL, PAG) VALUES "
                                        "(0, :C, :F, CURRENT_DATE + 7, 7, '28 DIAS') RETURNING NUMERO"),
                         {{QStringLiteral("C"), c}, {QStringLiteral("F"), fornecedor}})
                          .toLongLong();
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PC_SERVICOS (SEQUENCIA, PEDIDOPC, DESCRICAO, QUANTIDADE) VALUES "
                           "(0, :N, 'MANUTENÇÃO DA BOMBA DE INFUSÃO', 1)"),
            {{QStringLiteral("N"), pc}});
    a.parametroEmpresa(QStringLiteral("MultiplasAssinaturas"), QStringLiteral("S"));
    TCad_Pedido &tela = abre();
    // Must succeed before going on: the mirror and the budget below read tela.PedidoItem, which
    // has to hold the lines of this quotation.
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
    // This report is given no transaction; its lines come from the screen and its number is set
    // separately, so both must belong to the same quotation.
    orcamento.setItens(tela.PedidoItem);
    orcamento.NumeroCotacao = c;
    mostraEImprime(QStringLiteral("orcamento"), orcamento.prepare());

    TRel_Autoriza lista(zelva, a.dados.get());
    // The limits are counted back from today, so the period moves with the day the test runs.
    lista.Periodo(QDate::currentDate().addDays(-14), QDate::currentDate());
    lista.Filtra({.produto = dipirona});
    mostraEImprime(QStringLiteral("relacao"), lista.prepare());

    TRel_RequerimentoCompraServico requerimento(zelva, a.sgbd->TransFatura(), a.dados.get());
    requerimento.NumPedido = c;
    mostraEImprime(QStringLiteral("requerimento"), requerimento.prepare());
}

// The price map of a quotation quoted by nine suppliers (two page sets and the service map) and
// the three-month consumption listing with its workbook, until the quotation screen's buttons
// call them.
TEST_F(ImpressosCotacaoPreviewTest, PriceMapOfNineSuppliersAndConsumptionListingPreview)
{
    const qint64 c = criaCotacao();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET MOTIVO = 'Reposição trimestral', CCUSTO = (SELECT MIN(CCUSTO) FROM CCUSTO) "
                           "WHERE NUMERO = :C"),
            {{QStringLiteral("C"), c}});
    // f[0] is the fixture's supplier and the loop adds numbers 2 to 9, giving nine entries at
    // indexes 0 to 8.
    std::vector<int> f{fornecedor};
    for (int i = 2; i <= 9; ++i)
        f.push_back(cadastro(QStringLiteral("FORNECEDOR HOSPITALAR %1 LTDA").arg(i)));
    for (int n = 0; n < 12; ++n) {
        const qint64 p = produto(n);
        // The supplier of the line wraps round: products 0 to 8 take f[0] to f[8], products 9 to
        // 11 take f[0] to f[2] again.
        linha(c, p, QString::number(10 + n), {}, {}, f[size_t(n % 9)]);
        // Each product is priced by all nine suppliers, 12 x 9 = 108 rows. The price grows by 1
        // per product and 0.25 per supplier: n = 2, k = 3 gives 1.5 + 2 + 0.75 = 4.25, and f[0] is
        // the cheapest throughout.
        for (int k = 0; k < 9; ++k)
            executa(a.dbs.zelva(), QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, TIPO, PEDIDO, PRECO, DATA) "
                                   "VALUES (0, :P, :F, 'P', :C, :V, CURRENT_DATE)"),
                    {{QStringLiteral("P"), p}, {QStringLiteral("F"), f[size_t(k)]}, {QStringLiteral("C"), c},
                     {QStringLiteral("V"), QString::number(1.5 + n + k * 0.25)}});
        // Consumption dated 20 to 31 days back, one day further for each product.
        saida(p, QStringLiteral("9"), QStringLiteral("1"), QDate::currentDate().addDays(-20 - n));
    }
    const qint64 s = le(a.dbs.zelva(), QStringLiteral("INSERT INTO SERVICOS_AF (SEQUENCIA, AF, DESCRICAO, QUANTIDADE, FORNECEDOR) "
                                       "VALUES (0, :C, 'MANUTENÇÃO PREVENTIVA DA AUTOCLAVE', 2, :F) RETURNING SEQUENCIA"),
                        {{QStringLiteral("C"), c}, {QStringLiteral("F"), f[1]}})
                         .toLongLong();
    // With TIPO 'S' the PRODUTO column holds the service's SEQUENCIA, where the 'P' rows above
    // hold a product number.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, TIPO, PEDIDO, PRECO, DATA) "
                           "VALUES (0, :S, :F, 'S', :C, 850, CURRENT_DATE)"),
            {{QStringLiteral("S"), s}, {QStringLiteral("F"), f[1]}, {QStringLiteral("C"), c}});

    ImpressaoMapaCotacao mapa(a.sgbd->TransZelva(), nullptr, a.dados.get());
    int n = 0;
    // Must be set before Imprime, which hands its documents over here. The counter is captured by
    // reference and names them mapa1, mapa2 and so on.
    mapa.saida = [&n](ReportDocument doc, bool) { mostraEImprime(QStringLiteral("mapa%1").arg(++n), std::move(doc)); };
    // The result counts the supplier page sets only; the service map is a third document, seen by
    // the callback but not in the 2.
    EXPECT_EQ(mapa.Imprime(c, {.nomeCompleto = true}), 2);
    EXPECT_EQ(n, 3);

    QTemporaryDir pasta;
    ScriptedPrompter prompter;
    // The scripted answer supplies the workbook's path, so it has to be in place before prepare()
    // runs with GerarEmExcel on.
    prompter.files = {pasta.filePath(QStringLiteral("media.xlsx"))};
    TListagemAutorizaMediaItem lista(a.sgbd->TransZelva(), a.dados.get());
    lista.Prepara(c, 1, QDate::currentDate());
    lista.GerarEmExcel = true;
    mostraEImprime(QStringLiteral("media"), lista.prepare());
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("media.xlsx"))));
    const QString captura = qEnvironmentVariable("ZELVARO_CAPTURA");
    // The temporary folder is deleted when pasta goes out of scope, so the workbook is copied out
    // here.
    if (!captura.isEmpty())
        QFile::copy(pasta.filePath(QStringLiteral("media.xlsx")), QDir(captura).filePath(QStringLiteral("media.xlsx")));
}

} // namespace

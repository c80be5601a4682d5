/*
 * Owns the stock reports of the run and routes requests to them. Each report sits in a file-level
 * pointer filled on first access, so every screen works on the same object and its state carries
 * over from one request to the next. RegistraRelatoriosEstoque gives the filter branches functions
 * that return the reports, and sets the RelatoriosProduto hooks for ledger, card and balance
 * repair. A ledger or card request positions the stock dataset, opens the report, prepares the
 * document and previews or prints it. The repair runs the same card path repeatedly, for one
 * product or for each product found negative.
 */
#include "stockreports/TelasRelatoriosEstoque.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"
#include "reportkit/RelatoriosProduto.h"
#include "stockreports/CorrecaoSaldoNegativo.h"
#include "stockreports/RamosAnaliseProdutos.h"
#include "stockreports/RamosBalancoCC.h"
#include "stockreports/RamosInventario.h"
#include "stockreports/RamosRelacaoSaidas.h"
#include "stockreports/TBalancoEstoqueCC.h"
#include "stockreports/TBalancoEstoqueCCSaldo.h"
#include "stockreports/TBalancoEstoqueRMA.h"
#include "stockreports/TCurvaABC.h"
#include "stockreports/TMediaEstocagem.h"
#include "stockreports/TRelCtrlLoteValidadeRastro.h"
#include "stockreports/TRelProdSemMov.h"
#include "stockreports/TRelProdSemMovimentarProcedure.h"
#include "stockreports/TRotatividade.h"
#include "stockreports/TRelInventarioProcedure.h"
#include "stockreports/TRelInventarioProcedure2.h"
#include "stockreports/TRelInventarioProcedureSimples.h"
#include "stockreports/TRelCardex.h"
#include "stockreports/TRelRazao.h"
#include "stockreports/TRelPedidos.h"
#include "stockreports/TRelacaoSaidas.h"
#include "stockreports/TValorEntraConsumo.h"

#include <QCoreApplication>

#include <memory>

namespace {

// Empty until first use; whoever holds a reference from an accessor must drop it before
// DescartaRelatoriosEstoque resets these.
std::unique_ptr<TRelRazao> g_razao;
std::unique_ptr<TRelCardex> g_cardex;
std::unique_ptr<TBalancoEstoqueCC> g_balancoCC;
std::unique_ptr<TBalancoEstoqueCCSaldo> g_balancoCCSaldo;
std::unique_ptr<TRelInventarioProcedure> g_inventario;
std::unique_ptr<TRelInventarioProcedure2> g_inventario2;
std::unique_ptr<TBalancoEstoqueRMA> g_rma;
std::unique_ptr<TRelInventarioProcedureSimples> g_inventarioSimples;
std::unique_ptr<TCurvaABC> g_curvaABC;
std::unique_ptr<TRotatividade> g_rotatividade;
std::unique_ptr<TRelProdSemMov> g_semMov;
std::unique_ptr<TMediaEstocagem> g_mediaEstocagem;
std::unique_ptr<TRelCtrlLoteValidadeRastro> g_loteValidade;
std::unique_ptr<TRelProdSemMovimentarProcedure> g_semMovimentar;
std::unique_ptr<TRelacaoSaidas> g_relacaoSaidas;
std::unique_ptr<TValorEntraConsumo> g_valorEntraConsumo;
std::unique_ptr<TRelPedidos> g_relPedidos;

// One report of the run over the stock and the main databases, created on first use.
template <class R>
R &doSistemaComFatura(std::unique_ptr<R> &r)
{
    // The context is read only on the first call, so the report keeps the connections of that
    // moment until it is discarded.
    if (!r) {
        ContextoSistema &ctx = ContextoSistema::atual();
        r = std::make_unique<R>(ctx.sgbd->TransZelva(), ctx.sgbd->TransFatura(), ctx.dados);
    }
    return *r;
}

// One report of the run over the stock database, created on first use.
template <class R>
R &doSistema(std::unique_ptr<R> &r)
{
    if (!r) {
        ContextoSistema &ctx = ContextoSistema::atual();
        r = std::make_unique<R>(ctx.sgbd->TransZelva(), ctx.dados);
    }
    return *r;
}

// The stock's decimal places apply to the report: the shared stock dataset stands on it.
void posicionaEstoque(int estoque)
{
    TDados *dados = ContextoSistema::atual().dados;
    if (!dados)
        return;
    // This moves the row of a dataset shared with other code, so it must be repeated before each
    // report and not assumed from an earlier one. The result of locate is not examined.
    Dataset &e = dados->Estoque();
    if (!e.active())
        e.open();
    e.locate(QStringLiteral("ESTOQUE"), estoque);
}

int estoqueCorrente()
{
    // A blank or non-numeric stock gives 0.
    return ContextoSistema::atual().EstoqueAtual.trimmed().toInt();
}

void emite(const ReportDocument &doc, bool imprime, QWidget *pai)
{
    // The parent serves only the preview; printing goes straight to the printer and speaks up only
    // when it fails with a message.
    if (!imprime) {
        ReportPreviewWindow::preview(doc, pai);
        return;
    }
    const ExportResult r = ReportPrinter::print(doc);
    if (!r.ok && !r.message.isEmpty())
        Prompter::current().warning(r.message);
}

void razao(const RelatoriosProduto::PedidoRazao &p, QWidget *pai)
{
    // Done before the report is opened, because the report takes its decimal places from the row
    // the dataset stands on.
    posicionaEstoque(p.estoque);
    TRelRazao &rel = RelRazao();
    // A ledger that does not open is left without output.
    if (rel.Abre(p.produto, p.data1, p.data2, p.estoque))
        emite(rel.prepare(), p.imprime, pai);
}

void cardex(const RelatoriosProduto::PedidoCardex &p, QWidget *pai)
{
    posicionaEstoque(estoqueCorrente());
    TRelCardex &rel = RelCardex();
    // CorrigeSaldo lives on the shared report between calls. If it is already S on entry, this
    // call is a further pass of a running repair, and the question below is not asked again.
    const bool repeticao = rel.CorrigeSaldo == u"S";
    bool corrige = p.corrigeSaldo;
    if (corrige && !repeticao)
        corrige = Prompter::current().confirm(
            QStringLiteral("A ferramenta de ajustar saldo negativo está ativada.\n"
                           "Deseja realmente executar a ferramenta para alterar data de possiveis entradas e ou "
                           "devoluções com erro?"),
            Prompter::Kind::Warning);
    // A refusal does not cancel the request: the card still opens, with the correction switched
    // off.
    rel.SaldoNegativo = corrige ? QStringLiteral("S") : QStringLiteral("N");
    TDados *dados = ContextoSistema::atual().dados;
    // The field is read only from an open dataset with a row; otherwise the report keeps the
    // quantity format it had.
    if (dados && dados->Estoque().active() && !dados->Estoque().isEmpty())
        rel.FormatoQuantidades(dados->Estoque().fieldByName("CASADECIMAL").asString());
    if (!rel.Abre(p.produto, p.nome, p.data1, p.data2, p.estoque)) {
        // Clears the repeat mark, since the report is shared: left at S, the next request would
        // pass for a repeat and skip the confirmation.
        rel.CorrigeSaldo = QStringLiteral("N");
        return;
    }
    const ReportDocument doc = rel.prepare();
    if (rel.Fechando) {
        // A pass of the repair shows its card for a moment and closes that window itself.
        auto *janela = new ReportPreviewWindow(doc, pai);
        // Nothing else owns this window, so it must delete itself; close() then schedules its
        // deletion.
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->show();
        // Lets the window paint, as control does not return to the event loop between show and
        // close.
        QCoreApplication::processEvents();
        janela->close();
        return;
    }
    emite(doc, p.imprime, pai);
}

void correcaoProduto(const RelatoriosProduto::PedidoCardex &p, QWidget *pai)
{
    // The limit comes from the configuration and is passed on to Repete, which drives the passes.
    const int limite = CorrecaoSaldoNegativo::Limite(ContextoSistema::atual().IniConfig());
    CorrecaoSaldoNegativo::Repete(RelCardex(), {p.produto.toLongLong(), p.nome}, limite, [&] {
        RelatoriosProduto::PedidoCardex passo = p;
        // Every pass works on a copy with the correction on and printing off, whatever the request
        // said, so a repair cannot send each pass to the printer.
        passo.corrigeSaldo = true;
        passo.imprime = false;
        cardex(passo, pai);
    });
}

void correcaoLote(const QDate &data1, const QDate &data2, int estoque, QWidget *pai)
{
    ContextoSistema &ctx = ContextoSistema::atual();
    if (!ctx.sgbd)
        return;
    // Equal dates pass, so a single day is a valid period. An invalid date is refused with the
    // same message and appears in it as empty text.
    if (!data1.isValid() || !data2.isValid() || data1 > data2) {
        Prompter::current().warning(QStringLiteral("A data inicial (%1) é posterior à data final (%2).")
                                        .arg(data1.toString(QStringLiteral("dd/MM/yyyy")),
                                             data2.toString(QStringLiteral("dd/MM/yyyy"))));
        return;
    }
    // The list is obtained once, before the first repair, and each product then goes through its
    // own run of passes over the same period and stock.
    for (const auto &produto : CorrecaoSaldoNegativo::ProdutosNegativos(ctx.sgbd->TransZelva(), data1, data2, estoque))
        correcaoProduto({QString::number(produto.numero), produto.nome, data1, data2, estoque, true, false}, pai);
}

} // namespace

TRelRazao &RelRazao()
{
    // Built over both the stock and the main database, unlike the card, which needs only the stock
    // one.
    if (!g_razao) {
        ContextoSistema &ctx = ContextoSistema::atual();
        g_razao = std::make_unique<TRelRazao>(ctx.sgbd->TransZelva(), ctx.sgbd->TransFatura(), ctx.dados);
    }
    return *g_razao;
}

TRelCardex &RelCardex()
{
    if (!g_cardex) {
        ContextoSistema &ctx = ContextoSistema::atual();
        g_cardex = std::make_unique<TRelCardex>(ctx.sgbd->TransZelva(), ctx.dados);
    }
    return *g_cardex;
}

TBalancoEstoqueCC &BalancoEstoqueCC()
{
    if (!g_balancoCC) {
        ContextoSistema &ctx = ContextoSistema::atual();
        g_balancoCC = std::make_unique<TBalancoEstoqueCC>(ctx.sgbd->TransZelva(), ctx.dados);
    }
    return *g_balancoCC;
}

TBalancoEstoqueCCSaldo &BalancoEstoqueCCSaldo()
{
    if (!g_balancoCCSaldo) {
        ContextoSistema &ctx = ContextoSistema::atual();
        // Takes the main database as well, which the listing without balance above does not.
        g_balancoCCSaldo =
            std::make_unique<TBalancoEstoqueCCSaldo>(ctx.sgbd->TransZelva(), ctx.sgbd->TransFatura(), ctx.dados);
    }
    return *g_balancoCCSaldo;
}

// These four share doSistema; the pointer passed in decides both the type and the slot, so each
// accessor must keep its own.
TRelInventarioProcedure &RelInventarioProcedure() { return doSistema(g_inventario); }
TRelInventarioProcedure2 &RelInventarioProcedure2() { return doSistema(g_inventario2); }
TBalancoEstoqueRMA &BalancoEstoqueRMA() { return doSistema(g_rma); }
TRelInventarioProcedureSimples &RelInventarioProcedureSimples() { return doSistema(g_inventarioSimples); }

void RegistraRelatoriosEstoque()
{
    // The accessors themselves are passed, not their results, so registering creates no report.
    RegistraRamosBalancoCC(BalancoEstoqueCC, BalancoEstoqueCCSaldo);
    // The order of the list matters, as the entries are matched by position; the last one is left
    // empty.
    RegistraRamoInventario({RelInventarioProcedure2, BalancoEstoqueRMA, RelInventarioProcedureSimples,
                            RelInventarioProcedure, {}});
    // These reports have no accessor outside this file, so lambdas over doSistema stand in for
    // one. They capture nothing, as the pointers are file-level.
    RegistraRamosAnaliseProdutos({[]() -> TCurvaABC & { return doSistema(g_curvaABC); },
                                  []() -> TRotatividade & { return doSistema(g_rotatividade); },
                                  []() -> TRelProdSemMov & { return doSistema(g_semMov); },
                                  []() -> TMediaEstocagem & { return doSistema(g_mediaEstocagem); },
                                  []() -> TRelCtrlLoteValidadeRastro & { return doSistema(g_loteValidade); }});
    RegistraRamosRelacaoSaidas({[]() -> TRelacaoSaidas & { return doSistemaComFatura(g_relacaoSaidas); },
                                []() -> TValorEntraConsumo & { return doSistemaComFatura(g_valorEntraConsumo); }});
    // From here the screens reach the local functions through RelatoriosProduto; the reports
    // behind them are still created on first request.
    RelatoriosProduto::DefineRazao(razao);
    RelatoriosProduto::DefineCardex(cardex);
    RelatoriosProduto::DefineCorrecaoLote(correcaoLote);
    RelatoriosProduto::DefineCorrecaoProduto(correcaoProduto);
}

void DescartaRelatoriosEstoque()
{
    // Hooks first, so that no request through them can touch a report during the resets or create
    // it again. The accessors still work afterwards and would build over the context anew, so none
    // may be called once the connections are closed.
    RelatoriosProduto::DefineRazao({});
    RelatoriosProduto::DefineCardex({});
    RelatoriosProduto::DefineCorrecaoLote({});
    RelatoriosProduto::DefineCorrecaoProduto({});
    g_razao.reset();
    g_cardex.reset();
    g_balancoCC.reset();
    g_balancoCCSaldo.reset();
    g_inventario.reset();
    g_inventario2.reset();
    g_rma.reset();
    g_inventarioSimples.reset();
    g_curvaABC.reset();
    g_rotatividade.reset();
    g_semMov.reset();
    g_mediaEstocagem.reset();
    g_loteValidade.reset();
    g_semMovimentar.reset();
    g_relacaoSaidas.reset();
    g_valorEntraConsumo.reset();
    g_relPedidos.reset();
}

// Handed to the idle-products filter as its report function, so the report appears when that
// filter first asks for it.
TRelProdSemMovimentarProcedure &RelProdSemMovimentarProcedure() { return doSistema(g_semMovimentar); }

// Every caller fills the same list, so what one request put in it stays until the next.
TRelPedidos &RelPedidos() { return doSistema(g_relPedidos); }

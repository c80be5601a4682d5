#pragma once

class TBalancoEstoqueCC;
class TBalancoEstoqueCCSaldo;
class TBalancoEstoqueRMA;
class TRelInventarioProcedure;
class TRelInventarioProcedure2;
class TRelInventarioProcedureSimples;
class TRelCardex;
class TRelProdSemMovimentarProcedure;
class TRelRazao;
class TRelPedidos;

// The product ledger and the stock card of the run: created on first use over the running
// program's connections, shared by every screen through the hooks of reportkit's
// RelatoriosProduto, which RegistraRelatoriosEstoque sets. DescartaRelatoriosEstoque drops
// them before the connections close.
void RegistraRelatoriosEstoque();
void DescartaRelatoriosEstoque();

TRelRazao &RelRazao();
TRelCardex &RelCardex();
// The cost-centre listings of the run, shared by the general stock filter and the cost-centre
// balance filter; RegistraRelatoriosEstoque registers the general filter's branches of them.
TBalancoEstoqueCC &BalancoEstoqueCC();
TBalancoEstoqueCCSaldo &BalancoEstoqueCCSaldo();
// The four layouts of the stock inventory, registered as the general filter's branch.
TRelInventarioProcedure &RelInventarioProcedure();
TRelInventarioProcedure2 &RelInventarioProcedure2();
TBalancoEstoqueRMA &BalancoEstoqueRMA();
TRelInventarioProcedureSimples &RelInventarioProcedureSimples();
// The idle-products report of the run, for the idle-products dialog to set and output.
TRelProdSemMovimentarProcedure &RelProdSemMovimentarProcedure();
// The request list of the run, for the request-list dialog to fill (TRelPedidos::Prepara) and output.
TRelPedidos &RelPedidos();

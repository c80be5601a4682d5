#pragma once

// The registry of the stock-side lookup windows: it includes the windows, and none of them
// includes it back (their shared pieces are in PecasConsultaEstoqueWindow.h).

// Routes the kinds of the stock-side lookups to their dialogs; called once at start-up:
//   "Produtos" / "PRODUTOS"        the product lookup, or the cost-centre one where config.ini
//                                  [main] tipof1estoque is "CCUSTO" (filter: the caption that
//                                  decides the restrictions; empty: the calling screen's);
//   "ProdutosCC" / "PRODUTOSCC"    the product lookup by cost centre;
//   "ProdutosLote"                 the product lookup, answering a map: NUMERO, and LOTE and
//                                  VALIDADE of the lot picked in its lots grid;
//   "SUBSTANCIAS", "Grupo", "Grupo1", "CCUSTO", "MEDIDAS", "LocalizaProd", "ProdutoPadrao"
//                                  the stock registers (filter: the sub-groups' group, the
//                                  locations' stock);
//   "Fornecedor", "Fornecedor - Cliente"   clients and suppliers (filter: "Ambos", "Cliente",
//                                  "Fornecedor");
//   "Atendimento"                  a patient's attendance (CODIGOCPS);
//   "ConsultaKits"                 a kit with its quantity (filter: the health plan of the
//                                  kit values).
void RegistraConsultasEstoque();

#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class DBGrid;
class Dataset;
class QDialog;
class QLabel;
class QLineEdit;
class QWidget;
class TDados;

// Pieces the stock-side lookup windows share: the title-coloured top bar with its search box,
// a striped grid with the company's title colour, and their registration with the lookup
// interface of the screens.
namespace ConsultasEstoque {

// The top bar: "Procurar por" and the search box (upper-case input when asked).
QWidget *topo(QWidget *pai, QLineEdit *&busca, bool maiusculas);
// A read-only striped grid, whole rows selected.
DBGrid *grade(QWidget *pai, const QString &nome);
// The caption of the screen a widget belongs to: the first non-empty window title from the
// widget up.
QString legendaTela(const QWidget *w);
// The central data module of the running program, when there is one.
TDados *dados();
// The chosen row's `campo`: nothing when the list is closed or empty, or the value is null.
std::optional<QVariant> campoEscolhido(Dataset &ds, const QString &campo);

} // namespace ConsultasEstoque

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

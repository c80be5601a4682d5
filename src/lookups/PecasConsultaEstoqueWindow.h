#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class DBGrid;
class Dataset;
class QLineEdit;
class QWidget;
class TDados;

// Pieces the stock-side lookup windows share: the title-coloured top bar with its search box,
// a striped grid with the company's title colour, and what they read of the running program.
// Nothing of the lookups is included here: the windows include this, and the registry
// (ConsultasEstoqueWindow.h) includes the windows.
namespace ConsultasEstoque {

// The top bar: "Procurar por" and the search box (upper-case input when asked).
QWidget *topo(QWidget *pai, QLineEdit *&busca, bool maiusculas);
// A read-only striped grid, whole rows selected.
DBGrid *grade(QWidget *pai, const QString &nome);
// The caption of the screen a widget belongs to: the first non-empty window title from the
// widget up.
QString legendaTela(const QWidget *w);
// The chosen row's `campo`: nothing when the list is closed or empty, or the value is null.
std::optional<QVariant> campoEscolhido(Dataset &ds, const QString &campo);

} // namespace ConsultasEstoque

#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class TFiltroConsumo;

// The window of the movement-by-stock listings' filter: the period; "&Tela", "&Impressora",
// "&Fechar". The menu item's title chooses the listing.
class TFiltroConsumoDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroConsumoDialog(TFiltroConsumo &logica, QWidget *parent);
};

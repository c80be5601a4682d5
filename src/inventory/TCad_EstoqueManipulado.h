#pragma once

#include "inventory/TCad_CtrlProducao.h"

// "Estoque de Produtos Manipulados": the production batches as the pharmacy sees them, with
// the compounded items prescribed on patient accounts that wait to be dispensed
// (CPSMANIPULADO of the main database, read only). Choosing an item shows the first batch of
// its formula; nothing is written to the item.
class TCad_EstoqueManipulado : public TCad_CtrlProducao {
    Q_OBJECT
public:
    explicit TCad_EstoqueManipulado(TDados &dados, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu).
    explicit TCad_EstoqueManipulado(QObject *parent = nullptr);

    // The items waiting to be dispensed (DISPENSADO "N" or empty).
    Dataset Dispensar;
    // Tab "Saída": the waiting list.
    void MostraDispensar();
    // A double click on the waiting item under the cursor: on yes, the batch list stands on
    // the first batch (by code) of the item's formula, or on its first batch when there is
    // none. True when the user answered yes.
    bool DispensarDblClick();
};

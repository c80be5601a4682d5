#pragma once

#include "issuing/TEtiquetaPedidoKit.h"
#include "reportkit/MobiliaRelatorio.h"

// The infusion-solution or medicine label of an exit: a larger label on the same sheet and data
// as the kit label, with the patient, the request and the exit, and a fill-in area whose
// captions the exit screen sets: a solution label ("RÓTULO DE SORO", the product, drops per
// minute and end) or a medicine label ("Med:" twice, with the date and time). What was chosen
// stays on the report for the next print until it is chosen again.
class TEtiquetaPedidoKit1 : public TEtiquetaPedidoKit {
public:
    TEtiquetaPedidoKit1(Transaction &zelva, Transaction &fatura);

    // The solution label of `produto`; an empty product changes nothing.
    void Soro(const QString &produto);
    // The medicine label.
    void Medicamento();

private:
    // The company's logo in the label's corner, read again at each print.
    MobiliaRelatorio m_mobilia{*this};
};

#pragma once

#include "stockreports/ListagemAlfabetica.h"

// The catalogue as headings and rows only (product, name, group name), without title band or
// page footer: a layout meant to be saved from the preview as a spreadsheet.
class TListaClasseExcel : public ListagemAlfabetica {
public:
    TListaClasseExcel(Transaction &trZelva, TDados *dados = nullptr);
};

#pragma once

#include "inventory/TCad_CtrlProducaoWindow.h"

class TCad_EstoqueManipulado;

// "Estoque de Produtos Manipulados": the batch window with the pages "Estoque", "Qualidade",
// "Listagem" and "Saída", the list of prescribed items waiting to be dispensed, where it opens.
class TCad_EstoqueManipuladoWindow : public TCad_CtrlProducaoWindow {
    Q_OBJECT
public:
    explicit TCad_EstoqueManipuladoWindow(QWidget *parent = nullptr);
    TCad_EstoqueManipulado &logicaEstoque() { return *m_estoque; }

private:
    TCad_EstoqueManipulado *m_estoque = nullptr;
};

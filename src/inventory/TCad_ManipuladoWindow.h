#pragma once

#include "inventory/CadastroManipulacaoWindow.h"

class TCad_Manipulado;

// "Cadastro de Produtos Manipulados": the formula's boxes, its ingredients ("Produtos"), its
// rule ("Regra") and the formula list ("Listagem").
class TCad_ManipuladoWindow : public CadastroManipulacaoWindow {
    Q_OBJECT
public:
    explicit TCad_ManipuladoWindow(QWidget *parent = nullptr);
    TCad_Manipulado &logica() { return *m_logica; }

private:
    TCad_Manipulado *m_logica = nullptr;
};

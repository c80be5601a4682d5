#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class TFiltroCentroCusto;

// The window of the purchase entries by cost centre: the common period, the department and
// nature ranges, "Relatório Analitico" and the buttons "&Tela" and "&Impressora".
class TFiltroCentroCustoDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroCentroCustoDialog(TFiltroCentroCusto &logica, QWidget *parent);

    TFiltroCentroCusto &filtro() const { return m_filtro; }

private:
    TFiltroCentroCusto &m_filtro;
};

// Registers class "TFiltroCentroCusto" with the main menu: one dialog for the run.
void RegistraTelaFiltroCentroCusto();

#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QComboBox;
class TFiltroDataBalancoCCC;

// The window of the stock consumption filter: the common groups plus the exit type, and the
// buttons "&Tela" and "&Impressora".
class TFiltroDataBalancoCCCDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroDataBalancoCCCDialog(TFiltroDataBalancoCCC &logica, QWidget *parent);

    TFiltroDataBalancoCCC &filtro() const { return m_filtro; }

protected:
    void atualizaProprios() override;

private:
    TFiltroDataBalancoCCC &m_filtro;
    QComboBox *m_tipoSaida = nullptr;
};

// Registers class "TFiltroDataBalancoCCC" with the main menu: one dialog for the run.
void RegistraTelaFiltroDataBalancoCCC();

#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QComboBox;
class QLineEdit;
class TFiltroDataBalancoCC;

// The window of the cost-centre balance filter: the common groups plus the exit type, the
// simple layout's figure, the sub-group picker, and the buttons "&Tela", "&PDF", "&Impressora",
// "&Arquivo" (the accounting export) and "Excel".
class TFiltroDataBalancoCCDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroDataBalancoCCDialog(TFiltroDataBalancoCC &logica, QWidget *parent);

    TFiltroDataBalancoCC &filtro() const { return m_filtro; }

protected:
    void atualizaProprios() override;

private:
    TFiltroDataBalancoCC &m_filtro;
    QComboBox *m_tipoSaida = nullptr;
    QComboBox *m_tipoConsumo = nullptr;
    QWidget *m_rotuloConsumo = nullptr;
    EscolhaCodigo *m_subgrupo = nullptr;
};

// Puts "Todos os Estoques?" in the period box. The stock box is shown only to users who may
// pick another stock; the others must still choose between the whole company (the consumption
// reports' default) and this copy's stock.
void TodosEstoquesNoPeriodo(QWidget &dialogo);

// Shows `itens` in the combo (refilled only when they changed) with `indice` chosen.
void MostraItens(QComboBox *combo, const QStringList &itens, int indice);

// Registers class "TFiltroDataBalancoCC" with the main menu: one dialog for the run, over the
// run's shared balance report.
void RegistraTelaFiltroDataBalancoCC();

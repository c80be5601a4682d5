#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QButtonGroup;
class QComboBox;
class TFiltroDataCompras;

// The window of the entry list by date: the period, the cost-centre range, "Tipo de Entrada"
// with "Resumo" and the product options, the class range, the stock (when the user may
// choose it), " Ordernar por Data " and the buttons "&Tela", "&Impressora" and "&PDF".
class TFiltroDataComprasDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroDataComprasDialog(TFiltroDataCompras &logica, QWidget *parent);

    TFiltroDataCompras &filtro() const { return m_filtro; }

protected:
    void atualizaProprios() override;

private:
    TFiltroDataCompras &m_filtro;
    QComboBox *m_tipo = nullptr;
    QButtonGroup *m_tipoData = nullptr;
};

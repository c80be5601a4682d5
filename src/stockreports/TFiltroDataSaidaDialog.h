#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QComboBox;
class TFiltroDataSaida;

// The window of the quantitative exit list's filter: the period, "Tipo Saída", the product and
// the cost-centre range; "&Tela", "&Impressora", "&Fechar".
class TFiltroDataSaidaDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroDataSaidaDialog(TFiltroDataSaida &logica, QWidget *parent);

protected:
    void atualizaProprios() override;

private:
    TFiltroDataSaida &m_filtro;
    QComboBox *m_tipoSaida = nullptr;
};

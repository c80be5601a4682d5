#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QButtonGroup;
class TFiltroClasse1;

// The window of the balance, consumption and daily-exit filter: the common period, stock and
// range groups, the situation, standardisation and exit-type choices, the product selection
// boxes, and "&Tela" and "&Impressora".
class TFiltroClasse1Dialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroClasse1Dialog(TFiltroClasse1 &logica, QWidget *parent);

    TFiltroClasse1 &filtro() const { return m_filtro; }

protected:
    void atualizaProprios() override;

private:
    TFiltroClasse1 &m_filtro;
    QButtonGroup *m_tipoPro = nullptr;
    QButtonGroup *m_padronizados = nullptr;
    QButtonGroup *m_tipodeSaida = nullptr;
};

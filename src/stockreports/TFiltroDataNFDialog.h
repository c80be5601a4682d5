#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QButtonGroup;
class TFiltroDataNF;

// The window of the invoice list: the period with "Todos os Estoques?", the cost-centre, class
// and group ranges, " Tipo de Data do Relatório " and the buttons "&Tela" and "&Impressora".
class TFiltroDataNFDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroDataNFDialog(TFiltroDataNF &logica, QWidget *parent);

    TFiltroDataNF &filtro() const { return m_filtro; }

protected:
    void atualizaProprios() override;

private:
    TFiltroDataNF &m_filtro;
    QButtonGroup *m_tipoData = nullptr;
};

#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QComboBox;
class TFiltroMoviAnual;

// The window of the annual product movement: the year list (a year may be typed) with
// "Padronizados" and "Saldo Maior que Zero", the product, the class range and the buttons
// "&Tela" and "&Impressora".
class TFiltroMoviAnualDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroMoviAnualDialog(TFiltroMoviAnual &logica, QWidget *parent);

    TFiltroMoviAnual &filtro() const { return m_filtro; }

protected:
    void atualizaProprios() override;

private:
    TFiltroMoviAnual &m_filtro;
    QComboBox *m_ano = nullptr;
};

#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QLineEdit;
class TFiltroMedPrescritor;

// The window of the prescribed medication by prescriber: the common period, the range of
// professionals (F1 in a code box opens the professionals' lookup) and the buttons "&Tela"
// and "&Impressora".
class TFiltroMedPrescritorDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroMedPrescritorDialog(TFiltroMedPrescritor &logica, QWidget *parent);

    TFiltroMedPrescritor &filtro() const { return m_filtro; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void consultaMedico(QLineEdit *codigo, bool primeiro);

    TFiltroMedPrescritor &m_filtro;
    QLineEdit *m_medico1 = nullptr;
    QLineEdit *m_medico2 = nullptr;
};

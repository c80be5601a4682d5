#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class TFiltroData;

// The window of the general stock report filter: the common groups of the filter base plus
// the time-of-day window of the exit list and the " Tipo " list, a page "SQL" with the query
// text the last report built (for the user to read), and the buttons "&Tela",
// "&PDF", "&Impressora", "&Arquivo". The menu keeps one for the run and sets its title before
// each show (RegistraTelaFiltroData).
class TFiltroDataDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroDataDialog(TFiltroData &logica, QWidget *parent);

    TFiltroData &filtro() const { return m_filtro; }

protected:
    void atualizaProprios() override;

private:
    TFiltroData &m_filtro;
    QLineEdit *m_hora1 = nullptr, *m_hora2 = nullptr;
    QWidget *m_horas = nullptr;
    QGroupBox *m_tipos = nullptr;
    QListWidget *m_lista = nullptr;
    QCheckBox *m_todosTipos = nullptr;
    QPlainTextEdit *m_sql = nullptr;
};

// Registers class "TFiltroData" with the main menu: one dialog and one filter for the run.
void RegistraTelaFiltroData();

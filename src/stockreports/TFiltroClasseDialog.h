#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class TFiltroClasse;

// The window of the catalogue listing filter: the class, group and sub-group ranges with
// "Estoque Geral", the activity, standardisation and format choices, " Nº Dias ", "Papel
// Zebrado", and "&Tela" and "&Impressora". The menu picks the format by setting the
// `itemIndex` property of `w_Tipo`.
class TFiltroClasseDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroClasseDialog(TFiltroClasse &logica, QWidget *parent);

    TFiltroClasse &filtro() const { return m_filtro; }

protected:
    void atualizaProprios() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TFiltroClasse &m_filtro;
    QButtonGroup *m_ativo = nullptr;
    QButtonGroup *m_padrao = nullptr;
    QButtonGroup *m_tipo = nullptr;
    QGroupBox *m_numDias = nullptr;
    QCheckBox *m_cbNumDias = nullptr;
    QLineEdit *m_dias = nullptr;
};

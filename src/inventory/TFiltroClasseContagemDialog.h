#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class TFiltroClasseContagem;

// The window of the count sheets: the sheet, the common range groups, activity and
// standardisation, the unit with its "Todos" box, and the sheets' options.
class TFiltroClasseContagemDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroClasseContagemDialog(TFiltroClasseContagem &logica, QWidget *parent);

    TFiltroClasseContagem &filtro() const { return m_filtro; }

protected:
    void atualizaProprios() override;

private:
    TFiltroClasseContagem &m_filtro;
    QComboBox *m_tipo = nullptr;
    QButtonGroup *m_ativo = nullptr;
    QButtonGroup *m_padrao = nullptr;
    QComboBox *m_medidas = nullptr;
    QCheckBox *m_todasMedidas = nullptr;
};

#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class TFiltroClasse2;

// The window of the yearly exit statistics filter: the class range, the group, year and
// stock boxes, the value, movement and public-code options, the situation and the exit type,
// and "&Tela" and "&Impressora".
class TFiltroClasse2Dialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroClasse2Dialog(TFiltroClasse2 &logica, QWidget *parent);

protected:
    void atualizaProprios() override;

private:
    TFiltroClasse2 &m_filtro;
    QCheckBox *m_grupo = nullptr, *m_valor = nullptr, *m_movimento = nullptr, *m_codPublico = nullptr;
    QComboBox *m_xGrupo = nullptr, *m_ano = nullptr, *m_estoque1 = nullptr, *m_estoque2 = nullptr,
              *m_tipoSaida = nullptr;
    QButtonGroup *m_tipoPro = nullptr;
};

#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QComboBox;
class TFiltroRelAuditoria;

// The window of "Inventário do Estoque": the common filter groups and the report's order.
class TFiltroRelAuditoriaDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroRelAuditoriaDialog(TFiltroRelAuditoria &logica, QWidget *parent);

    TFiltroRelAuditoria &filtro() const { return m_filtro; }

protected:
    void atualizaProprios() override;

private:
    TFiltroRelAuditoria &m_filtro;
    QComboBox *m_ordem = nullptr;
};

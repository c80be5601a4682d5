#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QCheckBox;
class TFiltroAuditaSaida;

// The window of the exit audit and batch control filter: the common period, stock and product
// groups, " Fornecedor " and " Grupo " (a code, its pick and " Todos"), "Ativos", "Sintetico" and, with
// the batch caption, "Somente Lote de Produtos com Saldos"; "&Tela", "&Impressora", "&Fechar".
class TFiltroAuditaSaidaDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroAuditaSaidaDialog(TFiltroAuditaSaida &logica, QWidget *parent);

protected:
    void atualizaProprios() override;

private:
    TFiltroAuditaSaida &m_filtro;
    EscolhaCodigo *m_fornecedor = nullptr, *m_grupo = nullptr;
    QCheckBox *m_ativos = nullptr, *m_sintetico = nullptr, *m_comSaldo = nullptr;
};

// Registers class "TFiltroAuditaSaida" with the main menu: one dialog for the run, whose
// caption the menu item sets.
void RegistraTelaFiltroAuditaSaida();

#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QPlainTextEdit;
class TFiltroDataAvaliacao;

// The window of the revaluation filter: the common groups, " Sub-Grupo de Produtos " (a code,
// its pick and "Todos"), the page "SQL" and the buttons "&Tela", "&Impressora", "&Fechar".
class TFiltroDataAvaliacaoDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroDataAvaliacaoDialog(TFiltroDataAvaliacao &logica, QWidget *parent);

protected:
    void atualizaProprios() override;

private:
    TFiltroDataAvaliacao &m_filtro;
    EscolhaCodigo *m_subGrupo = nullptr;
    QPlainTextEdit *m_sql = nullptr;
};

// Registers class "TFiltroDataAvaliacao" with the main menu.
void RegistraTelaFiltroDataAvaliacao();

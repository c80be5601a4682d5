#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QButtonGroup;
class TFiltroProdSemMov;

// The window of the products-without-movement filter: "Periodo para Analise" (two dates), the
// stock with "Todos", the class range and " Tempo sem Movimentação "; "&Tela", "&Impressora",
// "&Fechar".
class TFiltroProdSemMovDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroProdSemMovDialog(TFiltroProdSemMov &logica, QWidget *parent);

protected:
    void atualizaProprios() override;

private:
    TFiltroProdSemMov &m_filtro;
    QButtonGroup *m_tempo = nullptr;
};

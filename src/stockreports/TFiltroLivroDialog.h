#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

#include <map>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class TFiltroLivro;

// The window of the controlled-drugs book filter: the common period, stock, product and
// options groups, the " Tipo de Produtos " boxes with their "Todos", the register's cost
// centre, and the buttons "&Tela" and "&Impressora".
class TFiltroLivroDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroLivroDialog(TFiltroLivro &logica, QWidget *parent);

    TFiltroLivro &filtro() const { return m_filtro; }

protected:
    void atualizaProprios() override;

private:
    TFiltroLivro &m_filtro;
    QGroupBox *m_tipos = nullptr;
    QCheckBox *m_todosTipos = nullptr;
    std::map<QString, QCheckBox *> m_caixasTipo;
    QLabel *m_rotuloCusto = nullptr;
    QComboBox *m_custo = nullptr;
};

// Registers class "TFiltroLivro" with the main menu: one dialog for the run.
void RegistraTelaFiltroLivro();

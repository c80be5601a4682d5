#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TFiltroFornec;

// The window of the entry-report filter: the supplier or product group ("Codigo", its pick,
// " Todos", "Pela Classe"), the period with "Data N.F.", "Condensado", "Somente Total",
// "Destinação" and "Tipo Entrada", the cost-centre and class ranges, " Sub-Grupo de Produtos "
// and the buttons "&Tela", "&Impressora", "&Fechar". F1 or the space bar in the code opens the
// supplier lookup, or the product lookup under the product title.
class TFiltroFornecDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroFornecDialog(TFiltroFornec &logica, QWidget *parent);

    TFiltroFornec &filtro() const { return m_filtro; }

protected:
    void atualizaProprios() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void consulta();

    TFiltroFornec &m_filtro;
    QGroupBox *m_grupo = nullptr;
    QLineEdit *m_codigo = nullptr;
    QComboBox *m_lista = nullptr;
    QCheckBox *m_todos = nullptr;
    QCheckBox *m_pelaClasse = nullptr;
    std::vector<ItemLookup> m_itens;
    QLabel *m_rotuloDestinacao = nullptr;
    QComboBox *m_destinacao = nullptr;
    QLabel *m_rotuloTipo = nullptr;
    QComboBox *m_tipo = nullptr;
    QGroupBox *m_grupinho = nullptr;
    QLineEdit *m_edClasse3 = nullptr;
    QComboBox *m_classe3 = nullptr;
    QLineEdit *m_edSubGrupo = nullptr;
    QComboBox *m_subGrupo = nullptr;
    QCheckBox *m_todosSubGrupo = nullptr;
    std::vector<ItemLookup> m_itensClasse3, m_itensSubGrupo;
};

// Registers class "TFiltroFornec" with the main menu.
void RegistraTelaFiltroFornec();

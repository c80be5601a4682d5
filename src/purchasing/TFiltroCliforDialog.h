#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class TFiltroClifor;

// The window of "Filtro de Fornecedor": " Grupo de Fornecedores " with "Todos" and the check
// list of groups (a double click inverts the ticks), "Tipo" with its combo, and "&Tela",
// "&Impressora", "&Fechar".
class TFiltroCliforDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroCliforDialog(TFiltroClifor &logica, QWidget *parent);

    TFiltroClifor &filtro() const { return m_filtro; }

protected:
    void atualizaProprios() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TFiltroClifor &m_filtro;
    QCheckBox *m_todos = nullptr;
    QListWidget *m_grupos = nullptr;
    QCheckBox *m_tipo = nullptr;
    QComboBox *m_cbTipo = nullptr;
    bool m_mostrando = false;
};

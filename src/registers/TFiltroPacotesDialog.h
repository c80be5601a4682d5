#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

class QComboBox;
class QLineEdit;
class TFiltroPacotes;

// The window of "Filtro de Pacotes": the plan group (" Convênio " with "Todos", the code box
// with F1 for the plan picker and the plan list), the three "Listar" / value boxes, "Listar
// Todos Pacotes", "Grupo", the Simpro and Brasíndice percentages, and "&Tela", "&Impressora",
// "&Fechar". The kit register keeps one and presets its logic before each show.
class TFiltroPacotesDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroPacotesDialog(TFiltroPacotes &logica, QWidget *parent);

    TFiltroPacotes &filtro() const { return m_filtro; }

protected:
    void atualizaProprios() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TFiltroPacotes &m_filtro;
    QCheckBox *m_todos = nullptr;
    QLineEdit *m_convenio = nullptr;
    QComboBox *m_lista = nullptr;
    QCheckBox *m_procedimentos = nullptr, *m_matMed = nullptr, *m_valor = nullptr, *m_todosPacotes = nullptr;
    QComboBox *m_grupo = nullptr;
    QLineEdit *m_simpro = nullptr, *m_brasindice = nullptr;
};

#pragma once

#include "shell/TFiltroDeptoForm.h"

#include <QWidget>

class QCheckBox;
class QComboBox;

// The window of TFiltroDeptoForm: "Todos", the department choice and "&Tela" / "&Fechar".
class TFiltroDeptoFormWindow : public QWidget {
    Q_OBJECT
public:
    TFiltroDeptoFormWindow(Transaction &tr, QWidget *parent = nullptr);

    TFiltroDeptoForm &logica() const { return *m_logica; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void atualiza();

    TFiltroDeptoForm *m_logica;
    QCheckBox *m_todos;
    QComboBox *m_depto;
};

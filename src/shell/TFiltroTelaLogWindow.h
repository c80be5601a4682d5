#pragma once

#include "shell/TFiltroTelaLog.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QTimeEdit;

// The window of TFiltroTelaLog, shown modally: the system, the period with its dates and
// times, "&Tela" and "&Fechar". Enter moves to the next field.
class TFiltroTelaLogWindow : public QDialog {
    Q_OBJECT
public:
    TFiltroTelaLogWindow(Transaction &tr, QWidget *parent = nullptr);

    TFiltroTelaLog &logica() const { return *m_logica; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void mostra();

    TFiltroTelaLog *m_logica;
    QComboBox *m_sistema, *m_intervalo;
    QDateEdit *m_de, *m_ate;
    QTimeEdit *m_horaDe, *m_horaAte;
};

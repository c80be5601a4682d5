#pragma once

#include <QWidget>

class DBGrid;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class THorus;

// The window of the movement export (THorus, "Horus - Ministério da Saúde"): the kind of
// movement, the period, "&Filtrar Dados", the selected lines in a striped grid under a panel
// with the kind's name, and "Enviar Dados Horus", shown only when the filter returned rows.
// Takes ownership of the logic.
class THorusWindow : public QWidget {
    Q_OBJECT
public:
    explicit THorusWindow(THorus *logica, QWidget *parent = nullptr);
    ~THorusWindow() override;

    THorus &logica() const { return *m_logica; }
    QPushButton *BtEnviar() const { return m_enviar; }
    QPushButton *BtFiltrar() const { return m_filtrar; }
    QDateEdit *De() const { return m_de; }
    QDateEdit *Ate() const { return m_ate; }
    QButtonGroup *Tipo() const { return m_tipo; }
    DBGrid *Grade() const { return m_grade; }
    QLabel *Painel() const { return m_painel; }

private:
    void atualiza();
    void intervalo(int item);

    THorus *m_logica;
    QButtonGroup *m_tipo;
    QComboBox *m_intervalo;
    QDateEdit *m_de;
    QDateEdit *m_ate;
    QPushButton *m_filtrar;
    QPushButton *m_enviar;
    QLabel *m_painel;
    DBGrid *m_grade;
};

#pragma once

#include <QDialog>

class FieldBinder;
class QLineEdit;
class QPushButton;
class TTravaData;

// "Bloquear Datas": the three lock dates of the company row with "Alterar", "Confirmar" and
// "NaoConfirmar". The dates are typed only after "Alterar".
class TTravaDataDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTravaDataDialog(QWidget *parent = nullptr);

    TTravaData *logica() const { return m_logica; }

protected:
    void reject() override;

private:
    void estadoMudou();

    TTravaData *m_logica;
    QLineEdit *m_datas[3] = {};
    QPushButton *m_alterar, *m_confirmar, *m_naoConfirmar;
};

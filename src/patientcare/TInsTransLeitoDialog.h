#pragma once

#include <QDialog>

class DBGrid;
class FieldBinder;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TInsTransLeito;

// "Colocação de Paciente em Leito" over TInsTransLeito, which the transfer synthesis screen owns.
// "Confirmar" closes the dialog only when the placement was saved; a refusal or a database
// error keeps it open with what was typed.
class TInsTransLeitoDialog : public QDialog {
    Q_OBJECT
public:
    TInsTransLeitoDialog(TInsTransLeito &logica, QWidget *parent = nullptr);
    ~TInsTransLeitoDialog() override;

    QLineEdit *w_MedResp = nullptr;
    QComboBox *w_NomeMedico = nullptr;
    QComboBox *w_Ala = nullptr;
    QComboBox *w_Alas = nullptr;
    DBGrid *w_leito = nullptr;
    QPushButton *Confirmar = nullptr;
    QPushButton *NaoConfirmar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;

private:
    void preencheListas();
    void escolheAla(QComboBox *origem);
    void atualizaEstado();

    TInsTransLeito &m_logica;
    FieldBinder *m_vinculo = nullptr;
    QLabel *m_paciente = nullptr;
    bool m_fechando = false;
};

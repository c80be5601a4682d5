#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class TMostraPrescricao;

// "Dados da Prescrição Médica": the viewer's dialog over the one TMostraPrescricao of the
// program; shown modally by TMostraPrescricao::Mostra once the program installs it.
class TMostraPrescricaoWindow : public QDialog {
    Q_OBJECT
public:
    TMostraPrescricaoWindow(TMostraPrescricao &logica, QWidget *parent = nullptr);

    // Installs the dialog as the viewer's window for the whole program.
    static void Instala();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void mostraDados();
    TMostraPrescricao &m_logica;
    QComboBox *m_ccusto = nullptr;
    QComboBox *m_tratamento = nullptr;
    QLabel *m_rotuloTratamento = nullptr;
    QLabel *m_paciente = nullptr;
    QLabel *m_data = nullptr;
    QLabel *m_prontuario = nullptr;
    QWidget *m_botoes = nullptr;
};

#pragma once

#include "documento/DocumentoWindow.h"

#include <memory>

class CabecalhoDocumentoWindow;
class GradeDocumentoWindow;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TInsTransLeitoDialog;
class TSinteseTransf;

// "Síntese de Transferência" over TSinteseTransf: the attendance box and its pickers, the
// attendance's header and the movement grid with the screen's buttons. One window serves the
// run, a child of the main window's area (a free window where there is none); the bed board
// opens it on a patient through abreNoAtendimento().
class TSinteseTransfWindow : public DocumentoWindow {
    Q_OBJECT
public:
    explicit TSinteseTransfWindow(QWidget *parent = nullptr);
    ~TSinteseTransfWindow() override;

    TSinteseTransf &logica() { return *m_logica; }

    // The window of the run, created with `dono`'s main window as owner when there is none.
    static TSinteseTransfWindow &instancia(QWidget *dono);
    // The board's contract: the attendance into the box, loaded, then "Incluir Leito".
    static void abreNoAtendimento(QWidget *dono, qint64 atendimento);
    static void descarta();

    QLineEdit *w_Paciente = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The attendance's buttons follow its box.
    void mostraEstado() override;

private:
    QWidget *montaTopo();
    void montaBotoes();
    void mostraNaArea(QWidget *dono);

    std::unique_ptr<TSinteseTransf> m_logica;
    CabecalhoDocumentoWindow *m_cabecalho = nullptr;
    GradeDocumentoWindow *m_linhas = nullptr;
    TInsTransLeitoDialog *m_colocacao = nullptr;
    QCheckBox *m_diretoSintese = nullptr;
    QCheckBox *m_diretoCapa = nullptr;
    QList<QWidget *> m_comAtendimento;
};

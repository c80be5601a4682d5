#pragma once

#include "documento/DocumentoWindow.h"

class QLineEdit;
class QPushButton;
class QTableWidget;
class TCad_Transferencia;

// "Registro de Transferencias entre Estoques": the exit code box, "Processar Transferência" and
// the exit's lines. Kept for the run by the main menu.
class TCad_TransferenciaWindow : public DocumentoWindow {
    Q_OBJECT
public:
    explicit TCad_TransferenciaWindow(QWidget *parent = nullptr);
    ~TCad_TransferenciaWindow() override;
    TCad_Transferencia &logica() const { return *m_logica; }
    QLineEdit *caixaCodigo() const { return m_codigo; }
    QPushButton *botaoProcessar() const { return m_processar; }
    QTableWidget *grade() const { return m_grade; }

protected:
    void mostraEstado() override;
    // The exit's lines.
    void mostraDados() override;

private:
    TCad_Transferencia *m_logica = nullptr;
    QLineEdit *m_codigo = nullptr;
    QPushButton *m_processar = nullptr;
    QTableWidget *m_grade = nullptr;
};

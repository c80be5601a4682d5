#pragma once

#include <QDialog>

class ContextoSistema;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class TSMS;

// The window "Envio de SMS": a heading, the page "Mensagem" (sender, phone with its mask,
// text) and the page "Mensagens Padrão", "Enviar SMS" and "Fechar". It unrolls when shown and
// rolls up when closed, and stands at the main window's top right. Created once per main
// window (Abre), modal. Takes ownership of the logic.
class TSMSWindow : public QDialog {
    Q_OBJECT
public:
    explicit TSMSWindow(TSMS *logica, QWidget *parent = nullptr);

    TSMS &logica() const { return *m_logica; }
    QLineEdit *enviadopor() const { return m_enviadopor; }
    QLineEdit *telefone() const { return m_telefone; }
    QPlainTextEdit *mensagem() const { return m_mensagem; }
    QListWidget *padrao() const { return m_padrao; }
    QTabWidget *paginas() const { return m_paginas; }
    QPushButton *BtEnviar() const { return m_enviar; }
    QPushButton *BtFechar() const { return m_fechar; }

    static constexpr int AlturaAberta = 329;

    // The window of `principal` (made on first use), placed and shown modally.
    static void Abre(ContextoSistema &ctx, QWidget *principal);

    // "Fechar": the user's name back, the window rolled up and closed.
    void FecharClick();

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void passa();
    void enviar();

    TSMS *m_logica;
    QLineEdit *m_enviadopor;
    QLineEdit *m_telefone;
    QPlainTextEdit *m_mensagem;
    QListWidget *m_padrao;
    QTabWidget *m_paginas;
    QPushButton *m_enviar;
    QPushButton *m_fechar;
    QTimer *m_rolo;
    int m_passo = 0;
};

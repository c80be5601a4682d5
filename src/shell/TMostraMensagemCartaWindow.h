#pragma once

#include "shell/TMostraMensagemCarta.h"

#include <QDialog>

#include <functional>

class ContextoSistema;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TCheckDBGrid;
class TPrincipalWindow;

// The message board over TMostraMensagemCarta: a borderless window with rounded corners, the
// subject of the current message above the grid of received mail (sender, subject, date and
// the read flag as a check box that posts at once), the check box "Somente as não Lidas", the
// page "Mensagem" with the body and the button "Fechar Quadro de Mensagens". Every showing
// runs the logic's activation.
//
// The main window keeps one, created on first use (instala() wires the after-login hook and
// the toolbar button "Ler Minhas Mensagens").
class TMostraMensagemCartaWindow : public QDialog {
    Q_OBJECT
public:
    TMostraMensagemCartaWindow(ContextoSistema &ctx, QWidget *parent = nullptr);
    ~TMostraMensagemCartaWindow() override;

    TMostraMensagemCarta &logica() { return *m_logica; }
    TCheckDBGrid *grade() const { return m_grade; }
    QCheckBox *CheckBox1() const { return m_somenteNaoLidas; }
    QLabel *LabelAssunto() const { return m_assunto; }
    QPlainTextEdit *Corpo() const { return m_corpo; }

    // The main window's one board, created on first use.
    static TMostraMensagemCartaWindow &instancia(TPrincipalWindow &principal);
    // After the login with unread mail: the board, modally.
    static void MostraAposLogin(TPrincipalWindow &principal);
    // The toolbar button: every message to the user, read or not; the board shown (without
    // waiting) when there is one.
    static void BotaoMensagensClick(TPrincipalWindow &principal);
    // Wires both into the main window.
    static void instala(TPrincipalWindow &principal);

    // Shows on the page "Anexo(s)" the image bank of the attachments keyed `chave`; an empty
    // key leaves the page closed and disabled. Set by src/app.
    static inline std::function<void(QWidget *pagina, const QString &chave)> mostraAnexos;
    QTabWidget *paginas() const { return m_paginas; }
    QWidget *Anexos() const { return m_anexos; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void aplicaEstado();
    void atualizaAnexos();

    TMostraMensagemCarta *m_logica;
    QLabel *m_assunto = nullptr;
    TCheckDBGrid *m_grade = nullptr;
    QCheckBox *m_somenteNaoLidas = nullptr;
    QTabWidget *m_paginas = nullptr;
    QPlainTextEdit *m_corpo = nullptr;
    QWidget *m_anexos = nullptr;
};

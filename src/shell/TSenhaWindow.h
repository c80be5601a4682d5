#pragma once

#include "shell/TSenha.h"

#include <QDialog>

#include <functional>
#include <map>

class ContextoSistema;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class TPrincipalWindow;

// The login window "Senha de Acesso ao Sistema": a borderless dialog with rounded corners that
// shows TSenha's state, tells it which control has the focus, and hands it the clicks and the
// keys (the form previews every key, as the rules expect). It closes when the logic says so.
//
// Created for one showing, with the main window as owner:
//
//   TSenhaWindow senha(ctx, &principal);
//   if (senha.executa() != TSenha::Ok) ...
class TSenhaWindow : public QDialog {
    Q_OBJECT
public:
    TSenhaWindow(ContextoSistema &ctx, QWidget *parent = nullptr);
    ~TSenhaWindow() override;

    TSenha &logica() { return *m_logica; }

    // Runs the show rules and, unless they already closed the window, shows it modally.
    // Returns the logic's result (TSenha::Ok when a user logged in).
    int executa();

    // The login over the main window, with its hooks (shortcut bar, maximising): true when a
    // user logged in and the program goes on.
    static bool MostraLogin(ContextoSistema &ctx, TPrincipalWindow &principal);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void constroi();
    QFrame *painel(const QString &nome, const QString &rotulo, const QString &nomeRotulo, const QString &nomeFigura,
                   int figura, std::function<void()> clique);
    void aplicaEstado();
    void preencheLista();
    void focaliza(TSenha::Controle c);
    void focoMudou(QWidget *antigo, QWidget *novo);
    TSenha::Controle controleDe(QWidget *w) const;

    ContextoSistema &m_ctx;
    TSenha *m_logica = nullptr;
    QFrame *m_fundo = nullptr;
    QFrame *m_central = nullptr;
    QLabel *m_labelTopo = nullptr;
    QLineEdit *m_codigo = nullptr;
    QComboBox *m_nomes = nullptr;
    QLineEdit *m_senha = nullptr;
    QToolButton *m_mostraSenha = nullptr;
    QToolButton *m_digital = nullptr;
    std::map<TSenha::Controle, QWidget *> m_controles;
    bool m_ativada = false;
};

#pragma once

#include "shell/TSenhaPapel.h"

#include <QDialog>

#include <map>

class ContextoSistema;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// The signature dialog "Senha" over TSenhaPapel: the code box (masked), the name list, the
// password box with its show-password button, the fingerprint button and "&Ok", "&Limpar",
// "&Cancelar". Each showing runs the logic's activation (the logged user selected). Its result
// is the logic's: TSenhaPapel::Ok when a user confirmed.
//
// One instance serves the whole program (instancia()); the signing screen shows it modally:
//
//   TSenhaPapelWindow &senha = TSenhaPapelWindow::instancia(ctx, this);
//   senha.logica().setPassword(QString());
//   if (senha.exec() == TSenhaPapel::Ok) ... senha.logica().UsuarioCODIGO() ...
class TSenhaPapelWindow : public QDialog {
    Q_OBJECT
public:
    TSenhaPapelWindow(ContextoSistema &ctx, QWidget *parent = nullptr);
    ~TSenhaPapelWindow() override;

    TSenhaPapel &logica() { return *m_logica; }

    // The program's one instance, created on first use with `dono` as owner.
    static TSenhaPapelWindow &instancia(ContextoSistema &ctx, QWidget *dono);
    // Makes this dialog the program's electronic signature (AssinaturaEletronica), which the
    // document screens ask for without including the shell.
    static void instalaAssinatura(ContextoSistema &ctx);

    QLineEdit *w_Codigo() const { return m_codigo; }
    QComboBox *DBLookupComboBox1() const { return m_nomes; }
    QLineEdit *Password() const { return m_senha; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void aplicaEstado();
    void preencheLista();
    void focaliza(TSenhaPapel::Controle c);

    TSenhaPapel *m_logica;
    QLineEdit *m_codigo = nullptr;
    QComboBox *m_nomes = nullptr;
    QLineEdit *m_senha = nullptr;
    QToolButton *m_mostraSenha = nullptr;
    QToolButton *m_digital = nullptr;
    QPushButton *m_ok = nullptr;
    std::map<TSenhaPapel::Controle, QWidget *> m_controles;
};

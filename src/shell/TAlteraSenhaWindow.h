#pragma once

#include "shell/TAlteraSenha.h"

#include <QDialog>

class ContextoSistema;
class QLineEdit;
class TPrincipalWindow;

// The own-password window: three masked boxes and "Alterar" over TAlteraSenha. Modeless, on
// top of the other windows, centred on its owner, without caption buttons; Esc and the
// window manager's close do nothing, so it closes only after a successful change.
//
// The main window creates it once, when a login asks for a new password:
//
//   TAlteraSenhaWindow::instala(principal);   // the first activation's hook
class TAlteraSenhaWindow : public QDialog {
    Q_OBJECT
public:
    TAlteraSenhaWindow(ContextoSistema &ctx, QWidget *parent = nullptr);
    ~TAlteraSenhaWindow() override;

    TAlteraSenha &logica() { return *m_logica; }
    QLineEdit *SenhaAntiga() const { return m_antiga; }
    QLineEdit *NovaSenha() const { return m_nova; }
    QLineEdit *ConfirmaSenha() const { return m_confirma; }

    // "Alterar": hands the boxes to the logic; the window closes when the change is stored.
    void AlterarClick();

    // Shows the owner's one instance (created on first use), centred on the owner.
    static TAlteraSenhaWindow *mostra(TPrincipalWindow &principal);
    // Makes the main window's first activation show it when the user must change the password.
    static void instala(TPrincipalWindow &principal);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TAlteraSenha *m_logica;
    QLineEdit *m_antiga = nullptr;
    QLineEdit *m_nova = nullptr;
    QLineEdit *m_confirma = nullptr;
};

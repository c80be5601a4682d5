#pragma once

#include "shell/PerfilUsuario.h"

#include <QObject>

#include <functional>

class MenuPrincipalWindow;
class QWidget;
class TPrincipalWindow;

// The main window as the work after login sees it: the items of its menu by position, the
// window itself, the birthday reminder, the reorder-point notice and the menu's shortcuts.
// Owned by the main window (a QObject child); inicia() makes one for the run's profile work,
// and it goes when that work ends.
//
//   PerfilUsuarioWindow::inicia(principal, argumento2);   // from the first activation
class PerfilUsuarioWindow : public QObject, public PerfilUsuario::Janela {
    Q_OBJECT
public:
    PerfilUsuarioWindow(MenuPrincipalWindow &menu, QWidget &principal);
    ~PerfilUsuarioWindow() override;

    // Starts the profile work after login over the program's main window.
    static PerfilUsuario *inicia(TPrincipalWindow &principal, const QString &argumento2);

    // The reorder-point notice: shows the products at their reorder point, modally, when there
    // are any. Installed by the report that provides it; nothing is shown until then.
    static void setAvisoPontoPedido(std::function<void(QWidget *dono)> aviso);

    bool habilitaItem(int horizontal, int vertical, int submenu) override;
    void habilitaTudo() override;
    void setItemVisivel(int horizontal, int vertical, int submenu, bool visivel) override;
    void setCaptionItem(int horizontal, int vertical, int submenu, const QString &caption) override;
    void mostraPrincipal() override;
    void LembreteAniversariantes() override;
    void AvisoPontoPedido() override;
    void pressionaCtrl(QChar tecla) override;

private:
    MenuPrincipalWindow &m_menu;
    QWidget &m_principal;
};

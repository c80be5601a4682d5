/*
 * Carries out on the real main window what the steps after login ask for: a menu position becomes
 * a QAction looked up in the menu, which the call then enables, hides, renames or triggers. A
 * position with no action is skipped, and only habilitaItem() reports that, by answering false.
 * The reorder-point notice is kept apart from the objects, as one function shared by them, so it
 * can be installed before a run starts.
 */
#include "shell/PerfilUsuarioWindow.h"

#include "core/ContextoSistema.h"
#include "ui/MenuPrincipal.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/TPrincipalWindow.h"
#include "ui/FuncoesTela.h"

#include <QAction>
#include <QWidget>

namespace {

std::function<void(QWidget *)> &avisoPontoPedido()
{
    // Built on first use, so it exists whenever setAvisoPontoPedido() is called. It is empty until
    // then, which AvisoPontoPedido() tests because calling an empty std::function throws.
    static std::function<void(QWidget *)> aviso;
    return aviso;
}

} // namespace

PerfilUsuarioWindow::PerfilUsuarioWindow(MenuPrincipalWindow &menu, QWidget &principal)
    : QObject(&principal), m_menu(menu), m_principal(principal)
{
}

PerfilUsuarioWindow::~PerfilUsuarioWindow() = default;

PerfilUsuario *PerfilUsuarioWindow::inicia(TPrincipalWindow &principal, const QString &argumento2)
{
    auto *janela = new PerfilUsuarioWindow(*principal.menu(), principal);
    // The main window owns janela and janela owns perfil, so deleting janela on terminou takes
    // both; the returned pointer is good only until then.
    auto *perfil = new PerfilUsuario(principal.logica().contexto(), principal.logica(), *janela, argumento2, janela);
    connect(perfil, &PerfilUsuario::terminou, janela, &QObject::deleteLater);
    perfil->inicia();
    return perfil;
}

void PerfilUsuarioWindow::setAvisoPontoPedido(std::function<void(QWidget *dono)> aviso)
{
    avisoPontoPedido() = std::move(aviso);
}

bool PerfilUsuarioWindow::habilitaItem(int horizontal, int vertical, int submenu)
{
    QAction *acao = m_menu.acao(horizontal, vertical, submenu);
    if (!acao)
        return false;
    acao->setEnabled(true);
    return true;
}

void PerfilUsuarioWindow::habilitaTudo()
{
    m_menu.habilitaTudo();
}

void PerfilUsuarioWindow::setItemVisivel(int horizontal, int vertical, int submenu, bool visivel)
{
    if (QAction *acao = m_menu.acao(horizontal, vertical, submenu))
        acao->setVisible(visivel);
}

void PerfilUsuarioWindow::setCaptionItem(int horizontal, int vertical, int submenu, const QString &caption)
{
    if (QAction *acao = m_menu.acao(horizontal, vertical, submenu))
        acao->setText(caption);
}

void PerfilUsuarioWindow::mostraPrincipal()
{
    m_principal.show();
}

void PerfilUsuarioWindow::LembreteAniversariantes()
{
    ::LembreteAniversariantes();
}

void PerfilUsuarioWindow::AvisoPontoPedido()
{
    if (avisoPontoPedido())
        avisoPontoPedido()(&m_principal);
}

// A disabled item does not answer its shortcut.
void PerfilUsuarioWindow::pressionaCtrl(QChar tecla)
{
    const QString atalho = QStringLiteral("Ctrl+") + tecla;
    for (const MenuPrincipal::Item &i : MenuPrincipal::itens()) {
        if (i.atalho != atalho)
            continue;
        if (QAction *acao = m_menu.acao(i.horizontal, i.vertical, i.submenu); acao && acao->isEnabled())
            acao->trigger();
        // Only the first entry with this shortcut counts: if its item is disabled, a later one is
        // not tried.
        return;
    }
}

#pragma once

#include "shell/TControleAcesso.h"

#include <QWidget>

#include <memory>

class MenuPrincipalWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;
class QTreeWidget;
class TCheckDBGrid;
class DBGrid;
class TListaAcesso;
class TListaAcesso2;
class TListaPerfil;

// The window of the rights editor "Controle de Acesso dos Usuários": the user (or profile) on
// the left with his rights, the tool buttons in the middle, the programs, the menu tree and
// the profiles on the right, the printouts and bulk buttons below. Created once by the main
// menu and kept; each activation reloads it.
class TControleAcessoWindow : public QWidget {
    Q_OBJECT
public:
    explicit TControleAcessoWindow(QWidget *parent = nullptr);
    ~TControleAcessoWindow() override;

    TControleAcesso &logica() const { return *m_logica; }

    // The menu whose items make the tree (the main window's); the window renames its
    // prescription item.
    void setMenu(MenuPrincipalWindow *menu);

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaArvore();
    void atualizaUsuario();
    void atualizaPaginas();
    void colocarAcesso();
    void relatorioUsuario();
    void relatorioPorTela();

    TControleAcesso *m_logica;
    MenuPrincipalWindow *m_menu = nullptr;
    QTabWidget *m_esquerda, *m_direita;
    QComboBox *m_nomes;
    QLineEdit *m_codigo, *m_buscaAcessos, *m_buscaProgramas;
    QLabel *m_depto, *m_codigoLabel, *m_email;
    TCheckDBGrid *m_acessos, *m_perfil2, *m_userRotina;
    DBGrid *m_perfis, *m_perfisDireita, *m_programas;
    QTreeWidget *m_arvore;
    QCheckBox *m_impressora1, *m_impressora2, *m_todos;
    QWidget *m_botaoRelatorio;
    QTimer *m_timer;
    int m_ticks = 0;
    std::unique_ptr<TListaAcesso> m_listaAcesso;
    std::unique_ptr<TListaPerfil> m_listaPerfil;
    std::unique_ptr<TListaAcesso2> m_listaAcesso2;
};

#pragma once

#include <QUrl>
#include <QWidget>

class NavegadorWindow;
class QMdiArea;

// The on-line help window "Ajuda On-line" (form AjudaOnline): one embedded browser filling it.
// The main window keeps one, as a child window shown maximised, shared by the menu's manual and
// the help buttons of the screens.
class TAjudaOnlineWindow : public QWidget {
    Q_OBJECT
public:
    explicit TAjudaOnlineWindow(QWidget *parent = nullptr);

    NavegadorWindow *WebBrowser1() const { return m_navegador; }

    // The help window of `area` (created there on first use, then brought forward maximised)
    // opened on `endereco`. The help buttons reach it through AjudaOnline(), which src/app
    // points here.
    static TAjudaOnlineWindow &Mostra(QMdiArea &area, const QUrl &endereco);

private:
    NavegadorWindow *m_navegador;
};

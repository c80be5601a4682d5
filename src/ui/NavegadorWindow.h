#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QWebEngineView;

// The program's embedded web browser (`WebBrowser1` of the map frame and of the on-line help
// window): one page view, with the address it was last sent to and, below, a line that says
// when a page could not be loaded. Pages open inside the program, never in the desktop's
// browser.
class NavegadorWindow : public QWidget {
    Q_OBJECT
public:
    explicit NavegadorWindow(QWidget *parent = nullptr);

    // Opens `endereco` in the view.
    void navega(const QUrl &endereco);
    // The address last given to navega() (the view's own may differ once the site redirects).
    QUrl endereco() const { return m_endereco; }
    QWebEngineView *pagina() const { return m_pagina; }

    // The embedded browser's engine shares the application's OpenGL contexts, which must be
    // said before the application object exists: main() calls this first.
    static void preparaAplicacao();

signals:
    void carregou(bool ok);

private:
    QWebEngineView *m_pagina;
    QLabel *m_aviso;
    QUrl m_endereco;
};

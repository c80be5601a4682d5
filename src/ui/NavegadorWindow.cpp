#include "ui/NavegadorWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// The engine's sandbox refuses to start for the superuser (a kiosk, a container or a test run
// as root); without it no page would ever show. Read when the first page view starts the engine.
void dispensaSandboxDoSuperusuario()
{
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace

NavegadorWindow::NavegadorWindow(QWidget *parent) : QWidget(parent)
{
    dispensaSandboxDoSuperusuario();
    setObjectName(QStringLiteral("WebBrowser1"));
    m_pagina = new QWebEngineView(this);
    m_aviso = new QLabel(this);
    m_aviso->setObjectName(QStringLiteral("Aviso"));
    m_aviso->setWordWrap(true);
    m_aviso->hide();
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_pagina, 1);
    l->addWidget(m_aviso);
    connect(m_pagina, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_aviso->setVisible(!ok);
        if (!ok)
            m_aviso->setText(QStringLiteral("Não foi possível abrir a página %1. Verifique a conexão com a internet.")
                                 .arg(m_endereco.toDisplayString()));
        emit carregou(ok);
    });
}

void NavegadorWindow::navega(const QUrl &endereco)
{
    m_endereco = endereco;
    m_aviso->hide();
    m_pagina->setUrl(endereco);
}

void NavegadorWindow::preparaAplicacao()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    dispensaSandboxDoSuperusuario();
}

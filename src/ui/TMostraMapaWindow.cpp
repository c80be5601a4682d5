#include "ui/TMostraMapaWindow.h"

#include "base/ControleDeErro.h"
#include "core/ServicosExternos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TMostraMapaWindow::TMostraMapaWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MostraMapa"));
    m_endereco = new QLabel(this);
    m_endereco->setWordWrap(true);
    m_endereco->setAlignment(Qt::AlignCenter);
    m_endereco->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_endereco->setOpenExternalLinks(false);
    connect(m_endereco, &QLabel::linkActivated, this, [](const QString &a) { AbreEnderecoNoSistema(a); });
    m_mostra = new QPushButton(QStringLiteral("Mostrar Mapa"), this);
    m_mostra->setObjectName(QStringLiteral("BtMostraMap"));
    m_comoChegar = new QPushButton(QStringLiteral("Como Chegar?"), this);
    m_comoChegar->setObjectName(QStringLiteral("BtComoChegar"));

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_mostra);
    botoes->addWidget(m_comoChegar);
    botoes->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_endereco, 1);
    l->addLayout(botoes);

    connect(m_mostra, &QPushButton::clicked, this, [this] {
        protege([this] {
            mostra(m_logica.EnderecoMapa());
            m_logica.BtMostraMapClick();
        });
    });
    connect(m_comoChegar, &QPushButton::clicked, this, [this] {
        protege([this] {
            mostra(m_logica.EnderecoRota());
            m_logica.BtComoChegarClick();
        });
    });
}

void TMostraMapaWindow::mostra(const QString &endereco)
{
    // Break points after the separators, so a long address wraps inside the frame.
    QString visto = endereco.toHtmlEscaped();
    for (const QString &sep : {QStringLiteral(","), QStringLiteral(";"), QStringLiteral("&amp;")})
        visto.replace(sep, sep + QStringLiteral("&#8203;"));
    m_endereco->setText(QStringLiteral("O mapa foi aberto no navegador.<br><a href=\"%1\">%2</a>")
                            .arg(endereco.toHtmlEscaped(), visto));
}

void TMostraMapaWindow::MostraNaPagina(QWidget *pagina, const QStringList &endereco)
{
    auto *frame = pagina->findChild<TMostraMapaWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!frame) {
        frame = new TMostraMapaWindow(pagina);
        auto *l = pagina->layout() ? pagina->layout() : new QVBoxLayout(pagina);
        l->addWidget(frame);
        frame->show();
    }
    frame->m_logica.PreencheDoRegistro(endereco);
    frame->m_mostra->click();
}

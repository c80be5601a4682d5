/*
 * Joins the map logic to an embedded browser and two buttons. A click runs the logic, which builds
 * the page address and gives it back through `abre` to the browser. MostraNaPagina keeps one frame
 * per page, refills its addresses for each record and clicks the map button itself.
 */
#include "ui/TMostraMapaWindow.h"

#include "base/ControleDeErro.h"
#include "ui/NavegadorWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TMostraMapaWindow::TMostraMapaWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MostraMapa"));
    m_navegador = new NavegadorWindow(this);
    // The logic is a member of this frame and the browser its child, so the captured pointer is
    // good for as long as the frame exists.
    m_logica.abre = [this](const QUrl &endereco) { m_navegador->navega(endereco); };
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
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_navegador, 1);
    l->addLayout(botoes);

    connect(m_mostra, &QPushButton::clicked, this, [this] { protege([this] { m_logica.BtMostraMapClick(); }); });
    connect(m_comoChegar, &QPushButton::clicked, this, [this] { protege([this] { m_logica.BtComoChegarClick(); }); });
}

void TMostraMapaWindow::MostraNaPagina(QWidget *pagina, const QStringList &endereco)
{
    // Only direct children count, so a frame nested deeper in the page is not taken for the page's
    // own.
    auto *frame = pagina->findChild<TMostraMapaWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!frame) {
        frame = new TMostraMapaWindow(pagina);
        // A widget holds one layout, so an existing one is reused.
        auto *l = pagina->layout() ? pagina->layout() : new QVBoxLayout(pagina);
        l->addWidget(frame);
        frame->show();
    }
    // The fields go in before the click, which builds the address at once from them. Clicking the
    // button takes the same guarded path as the user's own click.
    frame->m_logica.PreencheDoRegistro(endereco);
    frame->m_mostra->click();
}

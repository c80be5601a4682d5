#include "requests/TGeraPedido1Window.h"

#include "core/ContextoSistema.h"
#include "requests/TGeraPedido1.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QPointer<TGeraPedido1Window> g_janela;

} // namespace

TGeraPedido1Window::TGeraPedido1Window(TCad_PV &pedido, QWidget *parent)
    : FiltroEstoqueMinimoWindow(new TGeraPedido1(*ContextoSistema::atual().dados, pedido), parent)
{
    setObjectName(QStringLiteral("TGeraPedido1"));
}

TGeraPedido1 &TGeraPedido1Window::logica() const
{
    return static_cast<TGeraPedido1 &>(filtro());
}

void TGeraPedido1Window::abre(QWidget *dono, TCad_PV &pedido)
{
    if (!g_janela) {
        g_janela = new TGeraPedido1Window(pedido, nullptr);
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { delete g_janela.data(); });
    }
    g_janela->logica().setPedido(pedido);
    g_janela->setParent(dono, Qt::Dialog);
    g_janela->exec();
}

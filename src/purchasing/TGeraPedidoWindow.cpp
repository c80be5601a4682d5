#include "purchasing/TGeraPedidoWindow.h"

#include "core/ContextoSistema.h"
#include "purchasing/TGeraPedido.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QPointer<TGeraPedidoWindow> g_janela;

} // namespace

TGeraPedidoWindow::TGeraPedidoWindow(TCad_Pedido &cotacao, QWidget *parent)
    : FiltroEstoqueMinimoWindow(new TGeraPedido(*ContextoSistema::atual().dados, cotacao), parent)
{
    setObjectName(QStringLiteral("TGeraPedido"));
}

TGeraPedido &TGeraPedidoWindow::logica() const
{
    return static_cast<TGeraPedido &>(filtro());
}

void TGeraPedidoWindow::abre(QWidget *dono, TCad_Pedido &cotacao)
{
    if (!g_janela) {
        g_janela = new TGeraPedidoWindow(cotacao, nullptr);
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { delete g_janela.data(); });
    }
    g_janela->logica().setCotacao(cotacao);
    g_janela->setParent(dono, Qt::Dialog);
    g_janela->exec();
}

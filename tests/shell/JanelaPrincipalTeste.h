#pragma once

#include "shell/AmbientePrincipal.h"
#include "shell/TPrincipalWindow.h"

#include <QApplication>
#include <QElapsedTimer>

#include <memory>

// Runs the event loop until `c` holds or `ms` have passed; whether it holds.
template <class Condicao>
bool espera(Condicao c, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!c() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return c();
}

// The program's main window over the test's demo databases, as main() makes it: config.ini
// pointing at them (`bancos`, then any further settings in `maisConfig`), the system context
// installed and recording the end of the run, the connection module, and the window on stock
// `estoque` with a login that lets `usuario` in, reporting version `versao`. The central data
// module (criaDados) is the caller's next step, as in main().
inline std::unique_ptr<TPrincipalWindow>
criaJanelaPrincipal(AmbientePrincipal &a, const QString &estoque, int usuario,
                    const QStringList &bancos = {QStringLiteral("fatura"), QStringLiteral("zelva")},
                    const QString &maisConfig = {}, const QString &versao = QStringLiteral("2.3.4"))
{
    QString config = QStringLiteral("[sgbd]\n");
    for (const QString &banco : bancos)
        config += QStringLiteral("%1=%2\n").arg(banco, a.dbs.path(banco));
    a.escreve(QStringLiteral("config.ini"), config + maisConfig);
    a.ctx.pastaPrograma = a.dbs.folder();
    a.ctx.Encerrar = [&a] { ++a.encerramentos; };
    ContextoSistema::definirAtual(&a.ctx);
    a.sgbd = std::make_unique<TSGBD>(a.dbs.folder());
    a.ctx.sgbd = a.sgbd.get();
    auto janela =
        std::make_unique<TPrincipalWindow>(a.ctx, QStringList{estoque}, RecursoVersao::doPrograma(versao));
    janela->logica().MostraLogin = loginComo(janela->logica(), a.ctx, usuario);
    return janela;
}

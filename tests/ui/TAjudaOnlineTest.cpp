// The on-line help window: the help buttons' topics shown inside the program, in one child
// window of the main area, from a help server on loopback.

#include "ui/TAjudaOnlineWindow.h"

#include "core/ContextoSistema.h"
#include "support/HttpStub.h"
#include "support/ScriptedPrompter.h"
#include "ui/FuncoesTela.h"
#include "ui/NavegadorWindow.h"

#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QWebEngineView>

#include <gtest/gtest.h>

TEST(TAjudaOnline, TopicsOpenInTheOneHelpWindow)
{
    ContextoSistema ctx;
    // AjudaOnline gets only the topic, so the help address reaches it through the current context.
    // `ctx` is a local, which is why the test ends by setting the current context back to null.
    ContextoSistema::definirAtual(&ctx);
    ScriptedPrompter prompter;
    HttpStub servidor;
    servidor.responde(200, "<html><head><title>Ajuda 19</title></head><body>kits</body></html>", "text/html");
    ctx.EnderecoAjuda = servidor.url() + QStringLiteral("/index.asp?INDICE=");
    QMdiArea area;
    area.resize(900, 600);
    area.show();
    // The opener keeps a reference to the local `area`, so it must be replaced by an empty one
    // before the test returns.
    setAbridorAjudaOnline([&area](const QUrl &u) {
        TAjudaOnlineWindow::Mostra(area, u);
        return true;
    });

    AjudaOnline(QStringLiteral("19"));
    ASSERT_EQ(area.subWindowList().size(), 1);
    QMdiSubWindow *sub = area.subWindowList().first();
    auto *janela = qobject_cast<TAjudaOnlineWindow *>(sub->widget());
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->objectName(), "AjudaOnline");
    EXPECT_EQ(sub->windowTitle(), "Ajuda On-line");
    EXPECT_TRUE(sub->isMaximized());
    // The topic is appended to the configured address as it stands, which is why that address ends
    // in "INDICE=".
    EXPECT_EQ(janela->WebBrowser1()->endereco().toString(QUrl::FullyEncoded), servidor.url() + "/index.asp?INDICE=19");
    QSignalSpy carregou(janela->WebBrowser1(), &NavegadorWindow::carregou);
    QElapsedTimer relogio;
    relogio.start();
    // Waits in slices of 200 ms for at most 30 s. The assertion after the loop keeps last() from
    // being called on an empty list.
    while (carregou.isEmpty() && relogio.elapsed() < 30000)
        carregou.wait(200);
    ASSERT_FALSE(carregou.isEmpty());
    EXPECT_TRUE(carregou.last().at(0).toBool());
    EXPECT_EQ(janela->WebBrowser1()->pagina()->title(), "Ajuda 19");

    // Another topic reuses the window; a topic of words is written encoded.
    AjudaOnline(QStringLiteral("como fazer ajuste"));
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(janela->WebBrowser1()->endereco().toString(QUrl::FullyEncoded),
              servidor.url() + "/index.asp?INDICE=como%20fazer%20ajuste");
    EXPECT_TRUE(prompter.shown.empty());

    // Without a help address, or without the window, the user is told so.
    for (const bool comJanela : {true, false}) {
        // Each pass removes one thing only: first the address with the opener still set, then the
        // opener with the address restored. The order matters, as the second pass leaves no opener
        // behind.
        SCOPED_TRACE(comJanela);
        prompter.shown.clear();
        if (comJanela)
            ctx.EnderecoAjuda.clear();
        else {
            ctx.EnderecoAjuda = servidor.url() + QStringLiteral("/index.asp?INDICE=");
            setAbridorAjudaOnline({});
        }
        AjudaOnline(QStringLiteral("19"));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_TRUE(prompter.texts().first().startsWith(QStringLiteral("O aplicativo de Ajuda não pode ser encontrado.")));
    }
    setAbridorAjudaOnline({});
    ContextoSistema::definirAtual(nullptr);
}

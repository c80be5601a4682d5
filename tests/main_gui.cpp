#include "support/ServidorLoopback.h"
#include "ui/CaixaData.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <unistd.h>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The embedded browser's engine (Chromium) will not start as root with its sandbox, and the
    // tests run as root in containers and CI: without this the first page view ends the
    // process. The program's own start (NavegadorWindow::preparaAplicacao) does the same.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Tests reach outside services only through their stand-ins on loopback: the embedded
    // browser sends every other address to a proxy on a closed loopback port (loopback itself
    // never goes through a proxy), so such a page fails at once instead of going to the network.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--proxy-server=http://127.0.0.1:9");
    // What the embedded browser's engine asks of the program before its application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Date boxes take typing as the program's own do.
    CaixaData::instalaEmTodas(app);
    ConfiaNaCaDeTeste();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

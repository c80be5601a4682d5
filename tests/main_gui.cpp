#include "support/ServidorLoopback.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the embedded browser's engine asks of the program before its application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ConfiaNaCaDeTeste();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

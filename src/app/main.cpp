#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sistema de Zelvaro"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Sistema de Zelvaro"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}

/*
 * Prepares the program's translation, icon theme and window icon, and supplies pictures for its
 * buttons. preparaAparencia runs the set-up steps in turn; figuraDoTema looks names up in the
 * theme chosen there, so it belongs after that call, and figuraSobreFundo recolours a picture for
 * a dark band.
 */
#include "ui/AparenciaPrograma.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QTranslator>

QTranslator *carregaTraducaoQt(QCoreApplication &app)
{
    auto *traducao = new QTranslator(&app);
    // The program speaks Brazilian Portuguese whatever the machine's language is.
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(traducao)) {
        // Deleting the translator also detaches it from app, its parent, which therefore will not
        // delete it a second time.
        delete traducao;
        return nullptr;
    }
    return traducao;
}

QIcon iconePrograma()
{
    QIcon icone;
    for (int lado : {16, 24, 32, 48, 64, 128, 256})
        icone.addFile(QStringLiteral(":/zelvaro/figuras/zelvaro-%1.png").arg(lado), QSize(lado, lado));
    return icone;
}

void escolheTemaIcones()
{
    // Platforms without a desktop theme (offscreen, a bare X server) search only the
    // resources: the system's icon folders are added.
    QStringList pastas = QIcon::themeSearchPaths();
    for (const QString &dados : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icones = QDir(dados).filePath(QStringLiteral("icons"));
        if (!pastas.contains(icones) && QFileInfo(icones).isDir())
            pastas << icones;
    }
    QIcon::setThemeSearchPaths(pastas);

    const QString breeze = QStringLiteral("breeze");
    for (const QString &pasta : pastas) {
        // Breeze counts as installed only if a search folder holds its index.theme; otherwise the
        // current theme name is left untouched.
        if (QFileInfo::exists(QDir(pasta).filePath(breeze + QStringLiteral("/index.theme")))) {
            QIcon::setThemeName(breeze);
            return;
        }
    }
}

void preparaAparencia(QApplication &app)
{
    carregaTraducaoQt(app);
    escolheTemaIcones();
    QApplication::setWindowIcon(iconePrograma());
}

QIcon figuraDoTema(const QString &nome, QStyle::StandardPixmap reserva)
{
    if (QIcon::hasThemeIcon(nome))
        return QIcon::fromTheme(nome);
    return QApplication::style()->standardIcon(reserva);
}

QIcon figuraSobreFundo(const QIcon &icone, const QColor &fundo, QSize tamanho)
{
    // Lightness runs from 0 to 255, so 128 is the middle: a black band (0) goes on to the
    // recolouring, a white one (255) returns the icon unchanged.
    if (icone.isNull() || fundo.lightness() >= 128)
        return icone;
    QIcon claro;
    for (const QIcon::Mode modo : {QIcon::Normal, QIcon::Disabled}) {
        QPixmap figura = icone.pixmap(tamanho, modo);
        QPainter p(&figura);
        // SourceIn keeps the picture's transparency and replaces its colour, so the shape
        // survives; a plain fill would give a solid rectangle. The disabled picture uses alpha 110
        // of 255, about 43% opaque.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(figura.rect(), modo == QIcon::Normal ? QColor(Qt::white) : QColor(255, 255, 255, 110));
        p.end();
        claro.addPixmap(figura, modo);
    }
    return claro;
}

#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

// A "figuras" folder for the running program's folder, where each picture is a 16-pixel square
// of one colour whose bottom-left pixel (the colour the program makes transparent) is magenta.
struct FigurasDeTeste {
    QTemporaryDir pasta;

    FigurasDeTeste() { QDir(pasta.path()).mkdir(QStringLiteral("figuras")); }
    QString caminho() const { return pasta.path(); }

    void figura(const char *nome, const QColor &cor)
    {
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(cor);
        img.setPixelColor(0, 15, Qt::magenta);
        img.save(QDir(pasta.path()).filePath(QStringLiteral("figuras/") + QString::fromLatin1(nome)), "BMP");
    }

    // The colour in the middle of the button's picture; invalid when it has none.
    static QColor cor(const QAbstractButton *b)
    {
        if (!b || b->icon().isNull())
            return {};
        return b->icon().pixmap(16, 16).toImage().pixelColor(8, 8);
    }
};

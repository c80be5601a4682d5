/*
 * Turns a stored blob and its type into a picture to look at. figura() chooses the path: TIFF
 * types are read from a file on disk, picture types and rows without a type are decoded from
 * memory, and the rest get an icon numbered by ImageStore::indiceIcone().
 */
#include "imagens/FiguraDocumento.h"

#include "imagens/ImageStore.h"

#include <QImageReader>
#include <QPainter>

namespace FiguraDocumento {

QImage decodifica(const QByteArray &dados)
{
    if (dados.isEmpty())
        return {};
    // JPEG is tried by name; the second attempt lets Qt recognise the format from the content,
    // which is how a BMP gets through.
    QImage imagem = QImage::fromData(dados, "JPEG");
    if (imagem.isNull())
        imagem = QImage::fromData(dados);
    return imagem;
}

bool ehTif(const QString &extensao)
{
    return extensao.trimmed() == QLatin1String("TIF");
}

QImage figura(const QByteArray &dados, const QString &extensao, const QString &arquivoTif, bool miniatura)
{
    if (ehTif(extensao)) {
        // TIFF is settled before the blob is looked at, so empty `dados` do not matter here.
        if (miniatura || arquivoTif.isEmpty())
            return {};
        QImageReader leitor(arquivoTif);
        return leitor.read();
    }
    if (dados.isEmpty())
        return {};
    const QString t = extensao.trimmed();
    if (t.isEmpty() || t == QLatin1String("JPG") || t == QLatin1String("image/jpeg") || t == QLatin1String("BMP")
        || t == QLatin1String("JPEG"))
        return decodifica(dados);
    return icone(ImageStore::indiceIcone(t, miniatura));
}

QImage icone(int indice)
{
    // Both tables follow the row order of ImageStore::indiceIcone(): XLSX gives 0 and so the label
    // "XLS". A new type goes into all three, and the upper bound below moves with them.
    static const char *const rotulos[] = {"XLS", "MP3", "PDF", "PTW", "WAV", "DOC", "ZIP", "AVI", "TXT", "XML"};
    static const QRgb cores[] = {0x1d6f42, 0x8e44ad, 0xc0392b, 0x7f8c8d, 0x2980b9,
                                 0x2b579a, 0xb7950b, 0xd35400, 0x555555, 0x16a085};
    if (indice < 0 || indice > 9)
        return {};
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet with a folded corner and the type written on a coloured band.
    QPolygonF folha({QPointF(12, 4), QPointF(42, 4), QPointF(54, 16), QPointF(54, 60), QPointF(12, 60)});
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.5));
    p.setBrush(Qt::white);
    p.drawPolygon(folha);
    p.drawLine(QPointF(42, 4), QPointF(42, 16));
    p.drawLine(QPointF(42, 16), QPointF(54, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(cores[indice]));
    p.drawRect(QRectF(6, 30, 44, 18));
    QFont f = p.font();
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(6, 30, 44, 18), Qt::AlignCenter, QString::fromLatin1(rotulos[indice]));
    return img;
}

} // namespace FiguraDocumento

/*
 * Lays HTML out on a device of fixed resolution, to measure it or to paint it later. height() and
 * drawing() build their document through the same helper, so at one width the measured and the
 * painted lines agree.
 */
#include "report/RichText.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTextDocument>

#include <memory>

namespace {

constexpr double UnidadesPorMm = 4;
constexpr int DotsPerMeter = int(UnidadesPorMm * 1000);

// The layout's device: a grid of four units per millimetre, independent of the screen.
QPaintDevice &grade()
{
    // Only the image's resolution matters. It is static because documents kept for later drawing
    // still point to it.
    static QImage imagem = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(DotsPerMeter);
        i.setDotsPerMeterY(DotsPerMeter);
        return i;
    }();
    return imagem;
}

std::shared_ptr<QTextDocument> documento(const QString &html, const ReportFont &font, double widthMm)
{
    auto doc = std::make_shared<QTextDocument>();
    // Point sizes resolve on this device: 10 pt is 3.53 mm, about 14 units.
    doc->documentLayout()->setPaintDevice(&grade());
    doc->setDocumentMargin(0);
    doc->setDefaultFont(font.toQFont());
    doc->setHtml(html);
    doc->setTextWidth(widthMm * UnidadesPorMm);
    return doc;
}

} // namespace

namespace RichText {

double height(const QString &html, const ReportFont &font, double widthMm)
{
    // An empty QTextDocument still has the height of a line.
    if (html.trimmed().isEmpty())
        return 0;
    return documento(html, font, widthMm)->size().height() / UnidadesPorMm;
}

DrawingFunction drawing(const QString &html, const ReportFont &font, double widthMm)
{
    std::shared_ptr<QTextDocument> doc = documento(html, font, widthMm);
    const double largura = widthMm * UnidadesPorMm;
    return [doc, largura](QPainter &p, const QRectF &target) {
        if (largura <= 0)
            return;
        // 190 mm is 760 units, so a target 1520 wide gives a scale of 2.
        const double escala = target.width() / largura;
        p.translate(target.topLeft());
        p.scale(escala, escala);
        const QRectF recorte(0, 0, largura, target.height() / escala);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = recorte;
        // Otherwise text without a colour would take the application palette's, light under a dark
        // theme.
        ctx.palette.setColor(QPalette::Text, Qt::black);
        p.setClipRect(recorte);
        doc->documentLayout()->draw(&p, ctx);
    };
}

QString plainText(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

} // namespace RichText

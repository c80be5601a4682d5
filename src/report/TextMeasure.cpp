#include "report/TextMeasure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

#include <memory>

namespace TextMeasure {

namespace {

constexpr double ReferenceDpi = 720;
constexpr double MmPerPixel = 25.4 / ReferenceDpi;

QPaintDevice *referenceDevice()
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        int dpm = int(ReferenceDpi / 0.0254 + 0.5);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &device;
}

struct Measured {
    QFont font;
    QFontMetricsF metrics;
    // Widths already measured in this font: a listing prints the same names and figures over
    // and over, and shaping a text again costs more than finding it. Bounded, then started anew.
    QHash<QString, qreal> larguras;

    qreal advance(const QString &text)
    {
        if (const auto it = larguras.constFind(text); it != larguras.cend())
            return *it;
        if (larguras.size() >= 20000)
            larguras.clear();
        const qreal w = metrics.horizontalAdvance(text);
        larguras.insert(text, w);
        return w;
    }
};

Measured &measured(const ReportFont &f)
{
    // A report measures line after line in the same few fonts: the last one answers at once.
    static ReportFont ultima;
    static Measured *ultimaMedida = nullptr;
    if (ultimaMedida && f == ultima)
        return *ultimaMedida;
    static QHash<QString, std::shared_ptr<Measured>> cache;
    QString key = f.family + u'|' + QString::number(f.pointSize) + u'|' + QChar(f.bold ? u'b' : u'-')
                  + QChar(f.italic ? u'i' : u'-') + QChar(f.underline ? u'u' : u'-');
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont font(f.toQFont(), referenceDevice());
        it = cache.insert(key, std::make_shared<Measured>(Measured{font, QFontMetricsF(font, referenceDevice()), {}}));
    }
    ultima = f;
    ultimaMedida = it->get();
    return **it;
}

} // namespace

double lineHeight(const ReportFont &font)
{
    return measured(font).metrics.lineSpacing() * MmPerPixel;
}

double width(const QString &text, const ReportFont &font)
{
    return measured(font).advance(text) * MmPerPixel;
}

QStringList wrap(const QString &text, const ReportFont &font, double widthMm)
{
    Measured &m = measured(font);
    double limit = widthMm / MmPerPixel;
    // The usual case, one line that fits, without splitting or laying anything out.
    if (!text.contains(u'\n') && !text.isEmpty() && m.advance(text) <= limit) {
        QString part = text;
        while (part.endsWith(u' '))
            part.chop(1);
        return {part};
    }
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QStringList paragraphs = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString &paragraph : paragraphs) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        // Most texts fit their column: measured with the cached metrics they need no layout,
        // which is what a long listing would otherwise spend its time on line after line.
        if (m.metrics.horizontalAdvance(paragraph) <= limit) {
            QString part = paragraph;
            while (part.endsWith(u' '))
                part.chop(1);
            lines << part;
            continue;
        }
        QTextLayout layout(paragraph, m.font, referenceDevice());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(limit);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (part.endsWith(u' '))
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace TextMeasure

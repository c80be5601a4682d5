/*
 * Builds a new QFont from the declared fields on each call, caching nothing.
 */
#include "report/ReportFont.h"

#include <QFont>

QFont ReportFont::toQFont() const
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

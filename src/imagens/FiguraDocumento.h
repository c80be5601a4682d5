#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The picture the image bank shows for a stored document: the picture itself for picture
// types, the file-type icon for other documents, a blank picture for an empty row or a type
// without icon. Decoding happens in memory only: a stored bitmap is shown as it is and the
// row is never rewritten by whoever looks at it.
namespace FiguraDocumento {

// JPEG data, or any picture Qt reads (bitmaps stored before conversion); null when neither.
QImage decodifica(const QByteArray &dados);

// The picture of a row of type `extensao` with data `dados`. `arquivoTif` is where a TIFF row
// was written to be read (empty: the row shows nothing, as thumbnails do). `miniatura` uses the
// thumbnails' icon table.
QImage figura(const QByteArray &dados, const QString &extensao, const QString &arquivoTif = {},
              bool miniatura = false);

// The 64 × 64 icon `indice` (0-9) of the file-type list; null for -1.
QImage icone(int indice);

// True when `extensao` is read through the TIFF step.
bool ehTif(const QString &extensao);

} // namespace FiguraDocumento

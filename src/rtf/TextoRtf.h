#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Rich text as the clinical system stores it in text columns (the physician's notes, the
// complaint and the examination of an attendance): the small part of RTF that such notes use,
// read to plain paragraphs and written from plain text. Fonts, colours, sizes, tables and
// pictures are dropped when reading; what is written carries plain paragraphs in Arial.
//
// A value that does not begin with "{\rtf" is plain text already and is read as it stands, so
// columns that hold either kind read the same way.
//
//   const QString texto = TextoRtf::texto(notaMed.fieldByName("EVOLUCAO").asString());
//   campo.setAsString(TextoRtf::deTexto(QStringLiteral("Paciente estável.\nManter dieta.")));
namespace TextoRtf {

bool ehRtf(QStringView valor);
// The paragraphs of the text (\par, and \line inside a paragraph, break them), each without
// its line break; trailing empty paragraphs are dropped.
QStringList paragrafos(QStringView valor);
// The paragraphs joined by "\n".
QString texto(QStringView valor);
// An RTF document whose paragraphs are the lines of `texto`; characters outside ASCII are
// written as Windows-1252 escapes, or as Unicode escapes when the code page lacks them.
QString deTexto(QStringView texto);

} // namespace TextoRtf

#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QList>

// Rich text as the clinical system stores it in text columns (the physician's notes, the
// complaint and the examination of an attendance) and as this program's own rich-text columns
// hold it (the reason of a stock adjustment, the notes of a purchase order): the small part of
// RTF that such texts use. It is read either to plain paragraphs or to formatted paragraphs
// (font size, bold, italic, underline, alignment and bullets), and written from either.
// Fonts, colours, tables and pictures are dropped when reading; control groups this reader does
// not know are skipped, and the text around them is always kept.
//
// A value that does not begin with "{\rtf" is plain text already and is read as it stands, so
// columns that hold either kind read the same way.
//
//   const QString texto = TextoRtf::texto(notaMed.fieldByName("EVOLUCAO").asString());
//   campo.setAsString(TextoRtf::deTexto(QStringLiteral("Paciente estável.\nManter dieta.")));
namespace TextoRtf {

// A piece of a paragraph in one character format.
struct Trecho {
    QString texto;
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    // Font size in half-points, as RTF counts it (\fs20 is 10 points); 0: the document's default.
    int tamanho = 0;
    bool mesmoFormato(const Trecho &o) const
    {
        return negrito == o.negrito && italico == o.italico && sublinhado == o.sublinhado && tamanho == o.tamanho;
    }
    bool operator==(const Trecho &) const = default;
};

enum class Alinhamento { Esquerda, Centro, Direita, Justificado };

struct Paragrafo {
    QList<Trecho> trechos;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool marcador = false;
    QString texto() const;
    bool operator==(const Paragrafo &) const = default;
};
using Documento = QList<Paragrafo>;

bool ehRtf(QStringView valor);
// The paragraphs of the text (\par, and \line inside a paragraph, break them), each without
// its line break; trailing empty paragraphs are dropped.
QStringList paragrafos(QStringView valor);
// The paragraphs joined by "\n".
QString texto(QStringView valor);
// An RTF document whose paragraphs are the lines of `texto`; characters outside ASCII are
// written as Windows-1252 escapes, or as Unicode escapes when the code page lacks them.
QString deTexto(QStringView texto);

// The formatted paragraphs of the text (plain text gives one unformatted piece per line);
// trailing empty paragraphs are dropped. Adjacent pieces of the same format are joined.
Documento documento(QStringView valor);
// An RTF document of those paragraphs, in the subset documento() reads back unchanged.
QString deDocumento(const Documento &doc);
// The paragraphs as HTML (one <p> each, bullets as list items), for the rich-text elements of
// the reports; the text is escaped.
QString html(const Documento &doc);

} // namespace TextoRtf

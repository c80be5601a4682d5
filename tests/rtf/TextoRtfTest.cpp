/*
 * Checks the reading of RTF into paragraphs and formatted runs, the writing back to RTF, and the
 * rendering as HTML. Literal RTF samples fix what the reader accepts and skips, while documents
 * built in memory go through the writer and the reader and must come back equal. The same entry
 * points also take plain text, told apart by ehRtf. Run sizes are in half-points, as in RTF's \fs,
 * and a size of 0 means that none is set.
 */
#include "rtf/TextoRtf.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(TextoRtfTest, ReadsTheParagraphsOfAClinicalNote)
{
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1 Tahoma;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Msftedit 5.41;}\\viewkind4\\uc1\\pard\\lang1046\\f0\\fs20 "
        "Paciente est\\'e1vel, sem febre.\\par\r\n"
        "\\b Conduta:\\b0  manter {\\cf1 dieta} e hidrata\\'e7\\'e3o\\line venosa \\{SF\\} 50\\u37?\\par\r\n"
        "Dor \\u8594?\\~melhora\\tab ok\\par\r\n\\par\r\n}");
    // \line splits just as \par does, so three written paragraphs give four entries. The empty
    // \par at the end adds none.
    EXPECT_EQ(TextoRtf::paragrafos(rtf),
              (QStringList{QStringLiteral("Paciente estável, sem febre."),
                           QStringLiteral("Conduta: manter dieta e hidratação"), QStringLiteral("venosa {SF} 50%"),
                           QStringLiteral("Dor \u2192 melhora\tok")}));
    EXPECT_TRUE(TextoRtf::ehRtf(rtf));
}

TEST(TextoRtfTest, PlainTextReadsAsItStands)
{
    EXPECT_FALSE(TextoRtf::ehRtf(u"Sem RTF"));
    // Without an RTF header braces are ordinary characters. CR LF becomes a single line feed and
    // the empty lines at the end are dropped.
    EXPECT_EQ(TextoRtf::texto(u"Linha 1\r\nLinha {2}\n\n"), QStringLiteral("Linha 1\nLinha {2}"));
    EXPECT_EQ(TextoRtf::texto(u""), QString());
}

TEST(TextoRtfTest, WrittenTextReadsBackWithAccentsBracesAndCharactersOutsideTheCodePage)
{
    // Holds what the writer has to escape: braces, a backslash that would otherwise read as the
    // control word \fim, a tab, and characters such as the arrow and alpha that code page 1252
    // lacks.
    const QString texto = QStringLiteral("Prescrição {revisada} às 10h\\fim\nPróxima linha \u2192 \u03b1\u00a0€\n\tfim");
    const QString rtf = TextoRtf::deTexto(texto);
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    for (QChar c : rtf)
        EXPECT_LT(c.unicode(), 0x80) << "RTF is written in ASCII";
    EXPECT_EQ(TextoRtf::texto(rtf), texto);
}

TEST(TextoRtfTest, UnknownGroupsAreSkippedAndTextAndBoldSurviveASave)
{
    // Two kinds of unknown group meet here. One marked with \* is dropped with its content, so
    // "oculto" disappears; one without the mark loses only its control word, so "corredor" stays
    // in the sentence.
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}{\\*\\themedata 0102abcd}"
        "{\\*\\unknowndest oculto}\\viewkind4\\pard\\f0\\fs20 Contagem {\\b divergente} no {\\zzdesconhecido corredor}"
        " 3\\par\\pard\\qc\\b\\fs28 T\\'edtulo\\b0\\par}");
    const TextoRtf::Documento lido = TextoRtf::documento(rtf);
    ASSERT_EQ(lido.size(), 2);
    EXPECT_EQ(lido[0].texto(), QStringLiteral("Contagem divergente no corredor 3"));
    EXPECT_EQ(lido[1].texto(), QStringLiteral("Título"));
    // Bold ends with its group, which gives "Contagem ", "divergente" and " no corredor 3". The
    // last is a single run although the source splits it over an unknown group, because its format
    // does not change.
    ASSERT_EQ(lido[0].trechos.size(), 3);
    EXPECT_TRUE(lido[0].trechos[1].negrito);
    EXPECT_EQ(lido[0].trechos[1].texto, QStringLiteral("divergente"));
    EXPECT_EQ(lido[1].alinhamento, TextoRtf::Alinhamento::Centro);
    EXPECT_TRUE(lido[1].trechos[0].negrito);
    EXPECT_EQ(lido[1].trechos[0].tamanho, 28);

    const QString gravado = TextoRtf::deDocumento(lido);
    // Compares the whole structure, so a lost format or alignment fails even where the text is the
    // same.
    EXPECT_EQ(TextoRtf::documento(gravado), lido);
    EXPECT_EQ(TextoRtf::texto(gravado), QStringLiteral("Contagem divergente no corredor 3\nTítulo"));
}

TEST(TextoRtfTest, EveryFormatOfTheSubsetReadsBackAsWritten)
{
    using TextoRtf::Alinhamento;
    // The values are text, bold, italic, underline and size.
    TextoRtf::Trecho italico{QStringLiteral("itálico {chaves}"), false, true, false, 0};
    TextoRtf::Trecho sublinhado{QStringLiteral(" sublinhado\tgrande"), false, false, true, 32};
    TextoRtf::Trecho tudo{QStringLiteral("tudo \u2192"), true, true, true, 18};
    // Each paragraph gives its runs, alignment and bullet. Two bulleted ones with different
    // alignments stand side by side, and the empty paragraph lies between texts, where it must
    // come back as a paragraph of its own.
    const TextoRtf::Documento doc{
        {{italico, sublinhado}, Alinhamento::Esquerda, false},
        {{tudo}, Alinhamento::Direita, true},
        {{TextoRtf::Trecho{QStringLiteral("segundo marcador")}}, Alinhamento::Justificado, true},
        {{}, Alinhamento::Esquerda, false},
        {{TextoRtf::Trecho{QStringLiteral("fim")}}, Alinhamento::Centro, false},
    };
    const QString rtf = TextoRtf::deDocumento(doc);
    for (QChar c : rtf)
        ASSERT_LT(c.unicode(), 0x80) << "RTF is written in ASCII";
    EXPECT_EQ(TextoRtf::documento(rtf), doc);
}

TEST(TextoRtfTest, ABulletsGlyphIsNoPartOfTheFormattedText)
{
    // The glyph in \pntext is only a fallback for readers without bullets and must not reach the
    // text. The second paragraph has no \pn group of its own: the bullet carries over until \pard
    // resets it, so "Fora" has none.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0"
                                       "{\\pntxtb\\'b7}}\\fi-200\\li200 Primeiro\\par{\\pntext\\f1\\'b7\\tab}Segundo\\par"
                                       "\\pard Fora\\par}");
    const TextoRtf::Documento doc = TextoRtf::documento(rtf);
    ASSERT_EQ(doc.size(), 3);
    EXPECT_TRUE(doc[0].marcador);
    EXPECT_TRUE(doc[1].marcador);
    EXPECT_FALSE(doc[2].marcador);
    EXPECT_EQ(doc[1].texto(), QStringLiteral("Segundo"));
    // Plain text gives one paragraph per line. value(1) returns an empty paragraph if there are
    // fewer, where an index would fail.
    EXPECT_EQ(TextoRtf::documento(u"linha 1\nlinha 2").value(1).texto(), QStringLiteral("linha 2"));
}

TEST(TextoRtfTest, HtmlKeepsFormatsAlignmentAndBulletsAndEscapesTheText)
{
    TextoRtf::Documento doc;
    TextoRtf::Paragrafo titulo;
    titulo.alinhamento = TextoRtf::Alinhamento::Centro;
    titulo.trechos = {{QStringLiteral("Prazo <urgente> & firme"), true, false, false, 24}};
    TextoRtf::Paragrafo item;
    item.marcador = true;
    item.trechos = {{QStringLiteral("primeiro"), false, true, true, 0}};
    doc << titulo << TextoRtf::Paragrafo() << item;
    // Size 24 comes out as 12pt, the empty paragraph gets a non-breaking space so that it keeps
    // its height, and size 0 writes no font-size.
    EXPECT_EQ(TextoRtf::html(doc),
              QStringLiteral("<p style=\"margin:0\" align=\"center\"><span style=\"font-weight:bold;font-size:12pt;\">"
                             "Prazo &lt;urgente&gt; &amp; firme</span></p>"
                             "<p style=\"margin:0\" align=\"left\">&nbsp;</p>"
                             "<ul style=\"margin-top:0;margin-bottom:0\"><li style=\"margin:0\" align=\"left\">"
                             "<span style=\"font-style:italic;text-decoration:underline;\">primeiro</span></li></ul>"));
    EXPECT_TRUE(TextoRtf::html({}).isEmpty());
}

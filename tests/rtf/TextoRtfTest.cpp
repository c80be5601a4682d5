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
    EXPECT_EQ(TextoRtf::paragrafos(rtf),
              (QStringList{QStringLiteral("Paciente estável, sem febre."),
                           QStringLiteral("Conduta: manter dieta e hidratação"), QStringLiteral("venosa {SF} 50%"),
                           QStringLiteral("Dor \u2192 melhora\tok")}));
    EXPECT_TRUE(TextoRtf::ehRtf(rtf));
}

TEST(TextoRtfTest, PlainTextReadsAsItStands)
{
    EXPECT_FALSE(TextoRtf::ehRtf(u"Sem RTF"));
    EXPECT_EQ(TextoRtf::texto(u"Linha 1\r\nLinha {2}\n\n"), QStringLiteral("Linha 1\nLinha {2}"));
    EXPECT_EQ(TextoRtf::texto(u""), QString());
}

TEST(TextoRtfTest, WrittenTextReadsBackWithAccentsBracesAndCharactersOutsideTheCodePage)
{
    const QString texto = QStringLiteral("Prescrição {revisada} às 10h\\fim\nPróxima linha \u2192 \u03b1\u00a0€\n\tfim");
    const QString rtf = TextoRtf::deTexto(texto);
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    for (QChar c : rtf)
        EXPECT_LT(c.unicode(), 0x80) << "RTF is written in ASCII";
    EXPECT_EQ(TextoRtf::texto(rtf), texto);
}

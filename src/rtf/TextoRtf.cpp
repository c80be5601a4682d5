/*
 * Converts between RTF and paragraphs of formatted pieces, and writes those paragraphs as HTML.
 * Reading first tests for the RTF prefix: plain text is split at its line breaks, while RTF goes
 * through Leitor, a single forward pass that keeps a stack of open groups. paragrafos() and
 * texto() use its plain mode, documento() its formatted mode. Both RTF writers pass their text
 * through escapa(), whose escapes follow what Leitor can read back.
 */
#include "rtf/TextoRtf.h"

#include "impressora/Cp1252.h"

#include <vector>

namespace {

// Destinations whose text is not part of the document's body.
bool destinoIgnorado(QStringView palavra)
{
    // The comparison is exact and case-sensitive. A field's instruction (fldinst) is listed but
    // its result is not, so a hyperlink keeps its visible text. pntext is left out because plain
    // reading must keep it.
    static const char *const Ignorados[] = {
        "fonttbl", "colortbl", "stylesheet", "info",     "pict",    "header",  "footer", "headerl",
        "headerr", "footerl",  "footerr",    "listtable", "listoverridetable", "rsidtbl", "generator",
        "object",  "themedata", "datastore",  "latentstyles", "xmlnstbl", "fldinst", "filetbl",
    };
    for (const char *i : Ignorados)
        if (palavra == QLatin1StringView(i))
            return true;
    return false;
}

// The state that ends with a closing brace. Alignment and bullet are not here but in Leitor,
// because they belong to the paragraph and must outlive the group that set them.
struct Grupo {
    // Copied into nested groups and not cleared by any control word, so a skipped destination
    // stays silent down to its own closing brace.
    bool ignora = false;
    int ucSalto = 1; // characters that stand for a \u escape in readers without Unicode
    TextoRtf::Trecho formato;
};

// Reads the body of an RTF text into paragraphs of formatted pieces. Formatted reading skips the
// bullet's own glyph group (\pntext); plain reading keeps it, as the clinical notes were always
// read.
class Leitor {
public:
    // Only a view is kept: the string behind it must outlive the reader.
    Leitor(QStringView texto, bool formatado) : m_t(texto), m_formatado(formatado) {}

    // Runs documento() and drops the formats. Use one reader for one pass, since the position and
    // the collected paragraphs are not reset.
    QStringList le()
    {
        QStringList linhas;
        for (const TextoRtf::Paragrafo &p : documento())
            linhas << p.texto();
        return linhas;
    }

    TextoRtf::Documento documento()
    {
        // The first entry stands for the text outside braces, so pilha.back() is valid even before
        // the first one.
        std::vector<Grupo> pilha{Grupo{}};
        int pular = 0; // fallback characters still to skip after a \u escape
        while (m_i < m_t.size()) {
            const QChar c = m_t[m_i];
            if (c == u'{') {
                pilha.push_back(pilha.back());
                ++m_i;
                continue;
            }
            if (c == u'}') {
                // A surplus closing brace must not remove the base entry, which back() needs.
                if (pilha.size() > 1)
                    pilha.pop_back();
                ++m_i;
                // A pending skip ends with its group, so the text after the brace is not
                // swallowed.
                pular = 0;
                continue;
            }
            // Raw line breaks only lay out the RTF source; paragraphs end at control words. They
            // do not count as fallback characters either.
            if (c == u'\r' || c == u'\n') {
                ++m_i;
                continue;
            }
            // A reference into the vector: it holds for this turn of the loop because the branches
            // that push or pop have already continued.
            Grupo &g = pilha.back();
            if (c != u'\\') {
                ++m_i;
                if (pular > 0) {
                    --pular;
                    continue;
                }
                if (!g.ignora)
                    acrescenta(g, c);
                continue;
            }
            // A control word, a control symbol or an escaped character.
            ++m_i;
            // A lone backslash at the very end stops the loop; what was read so far is still
            // returned.
            if (m_i >= m_t.size())
                break;
            const QChar s = m_t[m_i];
            if (s == u'\\' || s == u'{' || s == u'}') {
                ++m_i;
                if (pular > 0) {
                    --pular;
                    continue;
                }
                if (!g.ignora)
                    acrescenta(g, s);
                continue;
            }
            if (s == u'\'') {
                const bool ok = m_i + 2 < m_t.size() + 1;
                const QString hex = ok ? m_t.mid(m_i + 1, 2).toString() : QString();
                m_i += 3;
                bool conv = false;
                // The two digits are one Windows-1252 byte: \'e9 gives 233, the letter é. Digits
                // that do not convert add nothing.
                const int b = hex.toInt(&conv, 16);
                if (pular > 0) {
                    --pular;
                    continue;
                }
                if (conv && !g.ignora)
                    acrescenta(g, Cp1252::caractere(static_cast<unsigned char>(b)));
                continue;
            }
            if (s == u'*') {
                // An optional destination this reader does not know.
                g.ignora = true;
                // Reading goes on inside the skipped group, which is how the \pnlvlblt of a
                // bullet's \pn group is still noticed.
                ++m_i;
                continue;
            }
            if (!s.isLetter()) {
                // \~ non-breaking space, \- optional hyphen, \_ non-breaking hyphen.
                ++m_i;
                // The non-breaking forms become an ordinary space and hyphen; the optional hyphen
                // and other symbols leave no text.
                if (!g.ignora) {
                    if (s == u'~')
                        acrescenta(g, u' ');
                    else if (s == u'_')
                        acrescenta(g, u'-');
                }
                continue;
            }
            // A control word is letters, then an optional signed number, then one optional space.
            // For "\fs20 Dieta" palavra is "fs", numero is 20 and the text resumes at "D".
            const qsizetype inicio = m_i;
            while (m_i < m_t.size() && m_t[m_i].isLetter())
                ++m_i;
            const QStringView palavra = m_t.mid(inicio, m_i - inicio);
            qsizetype inicioNumero = m_i;
            if (m_i < m_t.size() && m_t[m_i] == u'-')
                ++m_i;
            while (m_i < m_t.size() && m_t[m_i].isDigit())
                ++m_i;
            const QStringView numeroTexto = m_t.mid(inicioNumero, m_i - inicioNumero);
            const bool temNumero = !numeroTexto.isEmpty() && numeroTexto != u"-";
            const int numero = temNumero ? numeroTexto.toInt() : 0;
            // Only one space belongs to the control word; a second one is text.
            if (m_i < m_t.size() && m_t[m_i] == u' ')
                ++m_i;
            // A bullet list's marker sits in an optional destination ({\*\pn ... \pnlvlblt ...}).
            if (palavra == u"pnlvlblt") {
                // Tested before the ignored check below, because this word normally stands in a
                // group that \* has already silenced. The flag lasts until the next \pard.
                m_marcador = true;
                continue;
            }
            if (destinoIgnorado(palavra) || (m_formatado && palavra == u"pntext")) {
                if (palavra == u"pntext")
                    m_marcador = true;
                g.ignora = true;
                continue;
            }
            // Without this, a \par or \qc inside a skipped header or style sheet would break or
            // align the body's own paragraphs.
            if (g.ignora)
                continue;
            // A bare \b or \b1 switches on, \b0 switches off.
            const bool liga = !temNumero || numero != 0;
            if (palavra == u"par" || palavra == u"line" || palavra == u"sect" || palavra == u"page") {
                fechaParagrafo();
            } else if (palavra == u"tab") {
                acrescenta(g, u'\t');
            } else if (palavra == u"uc") {
                g.ucSalto = numero;
            } else if (palavra == u"u" && temNumero) {
                acrescenta(g, QChar(char16_t(numero < 0 ? numero + 65536 : numero)));
                pular = g.ucSalto;
            } else if (palavra == u"emdash") {
                acrescenta(g, QChar(0x2014));
            } else if (palavra == u"endash") {
                acrescenta(g, QChar(0x2013));
            } else if (palavra == u"bullet") {
                acrescenta(g, QChar(0x2022));
            } else if (palavra == u"lquote" || palavra == u"rquote") {
                acrescenta(g, palavra == u"lquote" ? QChar(0x2018) : QChar(0x2019));
            } else if (palavra == u"ldblquote" || palavra == u"rdblquote") {
                acrescenta(g, palavra == u"ldblquote" ? QChar(0x201C) : QChar(0x201D));
            } else if (palavra == u"b") {
                g.formato.negrito = liga;
            } else if (palavra == u"i") {
                g.formato.italico = liga;
            } else if (palavra == u"ul") {
                g.formato.sublinhado = liga;
            } else if (palavra == u"ulnone") {
                g.formato.sublinhado = false;
            } else if (palavra == u"fs") {
                g.formato.tamanho = temNumero ? numero : 0;
            } else if (palavra == u"plain") {
                g.formato = TextoRtf::Trecho();
            } else if (palavra == u"pard") {
                // Alignment and bullet carry over from one paragraph to the next until this word,
                // so in "\pard\qc A\par B\par" both A and B are centred.
                m_alinhamento = TextoRtf::Alinhamento::Esquerda;
                m_marcador = false;
            } else if (palavra == u"ql") {
                m_alinhamento = TextoRtf::Alinhamento::Esquerda;
            } else if (palavra == u"qc") {
                m_alinhamento = TextoRtf::Alinhamento::Centro;
            } else if (palavra == u"qr") {
                m_alinhamento = TextoRtf::Alinhamento::Direita;
            } else if (palavra == u"qj") {
                m_alinhamento = TextoRtf::Alinhamento::Justificado;
            }
        }
        // Closes a last paragraph that has no \par of its own; a text that ends in \par gains no
        // extra one.
        if (!m_atual.trechos.isEmpty())
            fechaParagrafo();
        while (!m_paragrafos.isEmpty() && m_paragrafos.constLast().texto().trimmed().isEmpty())
            m_paragrafos.removeLast();
        return m_paragrafos;
    }

private:
    void acrescenta(const Grupo &g, QChar c)
    {
        QList<TextoRtf::Trecho> &t = m_atual.trechos;
        // A new piece begins only when a character arrives in a different format, so a format
        // switched on and off with no text between leaves no empty piece.
        if (t.isEmpty() || !t.constLast().mesmoFormato(g.formato)) {
            TextoRtf::Trecho novo = g.formato;
            novo.texto.clear();
            t.append(novo);
        }
        t.last().texto.append(c);
    }

    void fechaParagrafo()
    {
        // Alignment and bullet are taken when the paragraph closes, so the last setting before
        // \par holds for the whole paragraph.
        m_atual.alinhamento = m_alinhamento;
        m_atual.marcador = m_marcador;
        m_paragrafos.append(m_atual);
        m_atual = TextoRtf::Paragrafo();
    }

    QStringView m_t;
    bool m_formatado;
    qsizetype m_i = 0;
    TextoRtf::Paragrafo m_atual;
    TextoRtf::Alinhamento m_alinhamento = TextoRtf::Alinhamento::Esquerda;
    bool m_marcador = false;
    TextoRtf::Documento m_paragrafos;
};

// Text as RTF writes it: the three special characters escaped, tabs and line separators as
// control words, characters outside ASCII as Windows-1252 escapes or, outside that code page,
// as Unicode escapes.
QString escapa(QStringView texto)
{
    QString rtf;
    // Goes by code point, not by UTF-16 unit, so a surrogate pair reaches the code page test as
    // one character.
    for (char32_t c : texto.toUcs4()) {
        if (c == U'\\' || c == U'{' || c == U'}') {
            rtf += u'\\';
            rtf += QChar(char16_t(c));
        } else if (c == U'\t') {
            // The space ends the control word; without it, following letters would be read as part
            // of its name.
            rtf += QStringLiteral("\\tab ");
        } else if (c == 0x2028 || c == U'\n') {
            rtf += QStringLiteral("\\line ");
        } else if (c < 0x80) {
            rtf += QChar(char16_t(c));
        } else {
            const QString um = QString::fromUcs4(&c, 1);
            const QByteArray b = Cp1252::codifica(um);
            if (b.size() == 1 && b[0] != Cp1252::Substituto) {
                // Padded to two digits because the reader takes exactly two.
                rtf += QStringLiteral("\\'%1").arg(static_cast<unsigned char>(b[0]), 2, 16, QLatin1Char('0'));
            } else {
                for (QChar u : um)
                    rtf += QStringLiteral("\\u%1?").arg(qint16(u.unicode()));
            }
        }
    }
    return rtf;
}

} // namespace

namespace TextoRtf {

bool ehRtf(QStringView valor)
{
    // Leading white space is tolerated here, which is why the callers trim the value before giving
    // it to Leitor.
    return valor.trimmed().startsWith(u"{\\rtf");
}

QStringList paragrafos(QStringView valor)
{
    if (!ehRtf(valor)) {
        QString t = valor.toString();
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList linhas = t.split(u'\n');
        // An empty value splits into one empty line, which is removed here, so the result is an
        // empty list.
        while (!linhas.isEmpty() && linhas.constLast().trimmed().isEmpty())
            linhas.removeLast();
        return linhas;
    }
    return Leitor(valor.trimmed(), false).le();
}

QString texto(QStringView valor)
{
    return paragrafos(valor).join(u'\n');
}

QString deTexto(QStringView texto)
{
    // \fs16 sets the whole text in 8 points, and the code page named here is the one escapa()
    // encodes for.
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs16 ");
    QString t = texto.toString();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList linhas = t.split(u'\n');
    for (qsizetype l = 0; l < linhas.size(); ++l) {
        if (l > 0)
            rtf += QStringLiteral("\\par ");
        rtf += escapa(linhas[l]);
    }
    // Ends the last line, so there are as many \par as lines. An empty text gives a lone \par,
    // which reads back as no paragraphs.
    rtf += QStringLiteral("\\par }");
    return rtf;
}

QString Paragrafo::texto() const
{
    QString t;
    for (const Trecho &p : trechos)
        t += p.texto;
    return t;
}

Documento documento(QStringView valor)
{
    if (ehRtf(valor))
        return Leitor(valor.trimmed(), true).documento();
    Documento doc;
    // The value is not RTF at this point, so paragrafos() takes its plain branch. An empty line
    // becomes a paragraph without pieces.
    for (const QString &linha : paragrafos(valor)) {
        Paragrafo p;
        if (!linha.isEmpty())
            p.trechos.append(Trecho{linha});
        doc.append(p);
    }
    return doc;
}

QString deDocumento(const Documento &doc)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0");
    for (const Paragrafo &p : doc) {
        // Clears the previous paragraph's alignment and bullet, which is why left alignment needs
        // no word of its own below.
        rtf += QStringLiteral("\\pard");
        switch (p.alinhamento) {
        case Alinhamento::Centro: rtf += QStringLiteral("\\qc"); break;
        case Alinhamento::Direita: rtf += QStringLiteral("\\qr"); break;
        case Alinhamento::Justificado: rtf += QStringLiteral("\\qj"); break;
        case Alinhamento::Esquerda: break;
        }
        if (p.marcador)
            rtf += QStringLiteral("{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}\\fi-200\\li200");
        // Ends the last control word; the reader consumes it, so it does not become text.
        rtf += u' ';
        for (const Trecho &t : p.trechos) {
            if (t.texto.isEmpty())
                continue;
            // Each piece gets its own group, so its format ends at the brace and need not be
            // switched off: bold "Oi" in 10 points becomes {\b\fs20 Oi}. A piece without format
            // gets no space after the brace, since that space would be read as text.
            QString formato;
            if (t.negrito)
                formato += QStringLiteral("\\b");
            if (t.italico)
                formato += QStringLiteral("\\i");
            if (t.sublinhado)
                formato += QStringLiteral("\\ul");
            if (t.tamanho > 0)
                formato += QStringLiteral("\\fs%1").arg(t.tamanho);
            if (formato.isEmpty())
                rtf += QStringLiteral("{") + escapa(t.texto) + u'}';
            else
                rtf += u'{' + formato + u' ' + escapa(t.texto) + u'}';
        }
        rtf += QStringLiteral("\\par\r\n");
    }
    rtf += u'}';
    return rtf;
}

} // namespace TextoRtf

QString TextoRtf::html(const Documento &doc)
{
    // Indexed by the value of Alinhamento, so the order must match the enum.
    static const char *const alinhamentos[] = {"left", "center", "right", "justify"};
    QString out;
    bool emLista = false;
    for (const Paragrafo &p : doc) {
        // The list tag is written only where the bullet state changes, so consecutive bullets
        // share one list.
        if (p.marcador != emLista) {
            out += p.marcador ? QStringLiteral("<ul style=\"margin-top:0;margin-bottom:0\">") : QStringLiteral("</ul>");
            emLista = p.marcador;
        }
        out += QLatin1String(p.marcador ? "<li" : "<p") + QStringLiteral(" style=\"margin:0\" align=\"")
               + QLatin1String(alinhamentos[int(p.alinhamento)]) + QStringLiteral("\">");
        for (const Trecho &t : p.trechos) {
            QString estilo;
            if (t.negrito)
                estilo += QStringLiteral("font-weight:bold;");
            if (t.italico)
                estilo += QStringLiteral("font-style:italic;");
            if (t.sublinhado)
                estilo += QStringLiteral("text-decoration:underline;");
            // Half-points to points: 21 gives 10.5pt.
            if (t.tamanho > 0)
                estilo += QStringLiteral("font-size:%1pt;").arg(t.tamanho / 2.0);
            const QString texto = t.texto.toHtmlEscaped();
            out += estilo.isEmpty() ? texto : QStringLiteral("<span style=\"") + estilo + QStringLiteral("\">") + texto + QStringLiteral("</span>");
        }
        // A paragraph with no content could collapse in the output; the space keeps the blank line
        // visible.
        if (p.trechos.isEmpty())
            out += QStringLiteral("&nbsp;");
        out += QLatin1String(p.marcador ? "</li>" : "</p>");
    }
    // Closes the list when the document ends on a bullet.
    if (emLista)
        out += QStringLiteral("</ul>");
    return out;
}

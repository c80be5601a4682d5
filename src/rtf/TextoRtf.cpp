#include "rtf/TextoRtf.h"

#include "impressora/Cp1252.h"

#include <vector>

namespace {

// Destinations whose text is not part of the document's body.
bool destinoIgnorado(QStringView palavra)
{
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

struct Grupo {
    bool ignora = false;
    int ucSalto = 1; // characters that stand for a \u escape in readers without Unicode
};

class Leitor {
public:
    explicit Leitor(QStringView texto) : m_t(texto) {}

    QStringList le()
    {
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
                if (pilha.size() > 1)
                    pilha.pop_back();
                ++m_i;
                pular = 0;
                continue;
            }
            if (c == u'\r' || c == u'\n') {
                ++m_i;
                continue;
            }
            Grupo &g = pilha.back();
            if (c != u'\\') {
                ++m_i;
                if (pular > 0) {
                    --pular;
                    continue;
                }
                if (!g.ignora)
                    m_atual.append(c);
                continue;
            }
            // A control word, a control symbol or an escaped character.
            ++m_i;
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
                    m_atual.append(s);
                continue;
            }
            if (s == u'\'') {
                const bool ok = m_i + 2 < m_t.size() + 1;
                const QString hex = ok ? m_t.mid(m_i + 1, 2).toString() : QString();
                m_i += 3;
                bool conv = false;
                const int b = hex.toInt(&conv, 16);
                if (pular > 0) {
                    --pular;
                    continue;
                }
                if (conv && !g.ignora)
                    m_atual.append(Cp1252::caractere(static_cast<unsigned char>(b)));
                continue;
            }
            if (s == u'*') {
                // An optional destination this reader does not know.
                g.ignora = true;
                ++m_i;
                continue;
            }
            if (!s.isLetter()) {
                // \~ non-breaking space, \- optional hyphen, \_ non-breaking hyphen.
                ++m_i;
                if (!g.ignora) {
                    if (s == u'~')
                        m_atual.append(u' ');
                    else if (s == u'_')
                        m_atual.append(u'-');
                }
                continue;
            }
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
            if (m_i < m_t.size() && m_t[m_i] == u' ')
                ++m_i;
            if (destinoIgnorado(palavra)) {
                g.ignora = true;
                continue;
            }
            if (g.ignora)
                continue;
            if (palavra == u"par" || palavra == u"line" || palavra == u"sect" || palavra == u"page") {
                fechaParagrafo();
            } else if (palavra == u"tab") {
                m_atual.append(u'\t');
            } else if (palavra == u"uc") {
                g.ucSalto = numero;
            } else if (palavra == u"u" && temNumero) {
                m_atual.append(QChar(char16_t(numero < 0 ? numero + 65536 : numero)));
                pular = g.ucSalto;
            } else if (palavra == u"emdash") {
                m_atual.append(QChar(0x2014));
            } else if (palavra == u"endash") {
                m_atual.append(QChar(0x2013));
            } else if (palavra == u"bullet") {
                m_atual.append(QChar(0x2022));
            } else if (palavra == u"lquote" || palavra == u"rquote") {
                m_atual.append(palavra == u"lquote" ? QChar(0x2018) : QChar(0x2019));
            } else if (palavra == u"ldblquote" || palavra == u"rdblquote") {
                m_atual.append(palavra == u"ldblquote" ? QChar(0x201C) : QChar(0x201D));
            }
        }
        if (!m_atual.isEmpty())
            fechaParagrafo();
        while (!m_paragrafos.isEmpty() && m_paragrafos.constLast().trimmed().isEmpty())
            m_paragrafos.removeLast();
        return m_paragrafos;
    }

private:
    void fechaParagrafo()
    {
        m_paragrafos.append(m_atual);
        m_atual.clear();
    }

    QStringView m_t;
    qsizetype m_i = 0;
    QString m_atual;
    QStringList m_paragrafos;
};

} // namespace

namespace TextoRtf {

bool ehRtf(QStringView valor)
{
    return valor.trimmed().startsWith(u"{\\rtf");
}

QStringList paragrafos(QStringView valor)
{
    if (!ehRtf(valor)) {
        QString t = valor.toString();
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList linhas = t.split(u'\n');
        while (!linhas.isEmpty() && linhas.constLast().trimmed().isEmpty())
            linhas.removeLast();
        return linhas;
    }
    return Leitor(valor.trimmed()).le();
}

QString texto(QStringView valor)
{
    return paragrafos(valor).join(u'\n');
}

QString deTexto(QStringView texto)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs16 ");
    QString t = texto.toString();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList linhas = t.split(u'\n');
    for (qsizetype l = 0; l < linhas.size(); ++l) {
        if (l > 0)
            rtf += QStringLiteral("\\par ");
        for (char32_t c : linhas[l].toUcs4()) {
            if (c == U'\\' || c == U'{' || c == U'}') {
                rtf += u'\\';
                rtf += QChar(char16_t(c));
            } else if (c == U'\t') {
                rtf += QStringLiteral("\\tab ");
            } else if (c < 0x80) {
                rtf += QChar(char16_t(c));
            } else {
                const QString um = QString::fromUcs4(&c, 1);
                const QByteArray b = Cp1252::codifica(um);
                if (b.size() == 1 && b[0] != Cp1252::Substituto) {
                    rtf += QStringLiteral("\\'%1").arg(static_cast<unsigned char>(b[0]), 2, 16, QLatin1Char('0'));
                } else {
                    for (QChar u : um)
                        rtf += QStringLiteral("\\u%1?").arg(qint16(u.unicode()));
                }
            }
        }
    }
    rtf += QStringLiteral("\\par }");
    return rtf;
}

} // namespace TextoRtf

/*
 * Keeps the settings file in memory as plain lines and parses them again on each lookup, so that a
 * write touches only the lines it has to. Reads and writes take m_mutex, call refresh to reload
 * the lines if the file changed on disk, and then search with find or keysOf, which rely on both
 * steps having been done. writeString edits the lines and save rewrites the whole file with the
 * encoding, BOM and line ends that refresh noted. The mutex is not recursive, so readInteger and
 * readBool leave the locking to readString.
 */
#include "core/IniFile.h"

#include "data/DbError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <limits>

namespace {

enum class LineKind { Other, Section, Key };

// Other covers blank lines, comments and lines with no usable "="; value is filled only for Key.
struct ParsedLine {
    LineKind kind = LineKind::Other;
    QString name;
    QString value;
};

// Only ASCII blanks: scrambled values may begin or end with characters that Unicode counts as
// white space (U+0085, U+00A0) and must keep them.
bool isBlank(QChar ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\v' || ch == u'\f';
}

QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

ParsedLine parseLine(const QString &line)
{
    ParsedLine out;
    const QString t = trimBlanks(line);
    if (t.isEmpty() || t.startsWith(u';'))
        return out;
    if (t.startsWith(u'[')) {
        // The last bracket closes the name: "[a]b]" gives "a]b", and text after it is ignored.
        // With no closing bracket, "[a" gives "a".
        const qsizetype end = t.lastIndexOf(u']');
        out.kind = LineKind::Section;
        out.name = trimBlanks(end < 0 ? QStringView(t).mid(1) : QStringView(t).mid(1, end - 1));
        return out;
    }
    const qsizetype eq = t.indexOf(u'=');
    // Rejects a line without "=" (-1) and one with nothing before it (0). "a=b=c" passes, with
    // name "a" and value "b=c".
    if (eq <= 0)
        return out;
    out.kind = LineKind::Key;
    out.name = trimBlanks(QStringView(t).left(eq));
    out.value = trimBlanks(QStringView(t).mid(eq + 1));
    // The length test keeps a lone quote from counting as both ends. Blanks were trimmed before
    // this, so those inside the quotes survive.
    if (out.value.size() >= 2) {
        const QChar first = out.value.front();
        if ((first == u'"' || first == u'\'') && out.value.back() == first)
            out.value = out.value.mid(1, out.value.size() - 2);
    }
    return out;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Latin-1 ends at U+00FF; toLatin1 would lose a character beyond it.
bool fitsLatin1(const QStringList &lines)
{
    for (const QString &line : lines)
        for (QChar ch : line)
            if (ch.unicode() > 0xFF)
                return false;
    return true;
}

} // namespace

IniFile::IniFile(const QString &fileName) : m_fileName(fileName) {}

void IniFile::refresh() const
{
    const QFileInfo info(m_fileName);
    const bool exists = info.exists() && info.isFile();
    // m_size is -1 when nothing usable is cached, which forces a reload. Otherwise the lines are
    // kept while the file is still absent, or still has the same size and time.
    if (m_size != -1 && exists == m_exists && (!exists || (info.size() == m_size && info.lastModified() == m_stamp)))
        return;

    m_lines.clear();
    m_latin1 = false;
    m_bom = false;
    m_eol = QStringLiteral("\n");
    m_exists = exists;
    m_size = exists ? info.size() : 0;
    m_stamp = exists ? info.lastModified() : QDateTime();
    if (!exists)
        return;

    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_bom = true;
        bytes.remove(0, 3);
    }
    // Stateless makes a sequence cut off at the end count as an error, instead of being held for a
    // next piece that never comes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        // Every byte is a valid Latin-1 character, so this reading cannot fail.
        text = QString::fromLatin1(bytes);
        m_latin1 = true;
    }
    // A single CRLF anywhere makes save end every line with CRLF.
    if (text.contains(QStringLiteral("\r\n")))
        m_eol = QStringLiteral("\r\n");
    m_lines = text.split(u'\n');
    // A final line end leaves an empty last piece: "a\nb\n" splits into "a", "b" and "". Only that
    // one is dropped, so blank lines at the end of the file survive, and save puts the line end
    // back.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    for (QString &line : m_lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
}

// Finds the key and also where a new one would go. The caller holds m_mutex and has called
// refresh.
IniFile::Lookup IniFile::find(const QString &section, const QString &key) const
{
    Lookup r;
    bool inside = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const ParsedLine p = parseLine(m_lines[i]);
        if (p.kind == LineKind::Section) {
            // The next header of whatever name ends the search, so a repeated section is not
            // looked at.
            if (inside)
                break;
            if (sameName(p.name, section)) {
                inside = true;
                r.sectionLine = i;
                // Starting at the header puts the first key of an empty section directly below it.
                r.lastContentLine = i;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!trimBlanks(m_lines[i]).isEmpty())
            r.lastContentLine = i;
        // The first match is kept, but the loop goes on to find the section's last content line.
        if (p.kind == LineKind::Key && r.entry.line < 0 && !key.isEmpty() && sameName(p.name, key))
            r.entry = {p.name, p.value, i};
    }
    return r;
}

QStringList IniFile::keysOf(const QString &section) const
{
    QStringList keys;
    bool inside = false;
    for (const QString &line : std::as_const(m_lines)) {
        const ParsedLine p = parseLine(line);
        if (p.kind == LineKind::Section) {
            if (inside)
                break;
            inside = sameName(p.name, section);
        } else if (inside && p.kind == LineKind::Key) {
            bool seen = false;
            // A key repeated in another case is listed once, in its first spelling.
            for (const QString &k : std::as_const(keys))
                seen = seen || sameName(k, p.name);
            if (!seen)
                keys << p.name;
        }
    }
    return keys;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    QMutexLocker lock(&m_mutex);
    refresh();
    const Lookup r = find(section, key);
    // A key present with an empty value gives the empty text, not the default.
    return r.entry.line >= 0 ? r.entry.value : defaultValue;
}

// Takes the sign first, then the prefix, so "-$10" is -16. A missing key and an empty value both
// give the default.
int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    QString text = readString(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text.remove(0, 1);
    } else if (text.size() > 2 && text.startsWith(u'0') && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        text.remove(0, 2);
    }
    // toLongLong would accept blanks or a second sign, so the first character must be a letter or
    // digit; "--5" gives the default.
    if (text.isEmpty() || !text[0].isLetterOrNumber())
        return defaultValue;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, base);
    if (!ok)
        return defaultValue;
    const qlonglong signedValue = negative ? -value : value;
    // Decimal numbers must fit an int: 2147483648 gives the default.
    if (base == 10 && (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max()))
        return defaultValue;
    // Hexadecimal may use all 32 bits and is taken as a bit pattern, so "$FFFFFFFF" becomes -1 in
    // the cast below.
    if (base == 16 && value > 0xFFFFFFFFLL)
        return defaultValue;
    return int(static_cast<qint32>(signedValue));
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Words such as "true" are not numbers and give the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString &section) const
{
    QMutexLocker lock(&m_mutex);
    refresh();
    return !keysOf(section).isEmpty();
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    refresh();
    return find(section, key).entry.line >= 0;
}

QStringList IniFile::readSection(const QString &section) const
{
    QMutexLocker lock(&m_mutex);
    refresh();
    return keysOf(section);
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    const Lookup r = find(section, key);
    if (r.entry.line >= 0) {
        // Keeps the key's spelling from the file, not the caller's.
        m_lines[r.entry.line] = r.entry.key + u'=' + value;
    } else if (r.sectionLine >= 0) {
        m_lines.insert(r.lastContentLine + 1, key + u'=' + value);
    } else {
        // Sets the new section apart with a blank line, unless the file is empty or already ends
        // with one.
        if (!m_lines.isEmpty() && !trimBlanks(m_lines.last()).isEmpty())
            m_lines << QString();
        m_lines << u'[' + section + u']' << key + u'=' + value;
    }
    save();
}

void IniFile::save()
{
    QString text = m_lines.join(m_eol);
    if (!m_lines.isEmpty())
        text += m_eol;
    // One character outside Latin-1 moves the whole file to UTF-8, as a file has a single
    // encoding.
    if (m_latin1 && !fitsLatin1(m_lines))
        m_latin1 = false;
    QByteArray bytes = m_bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += m_latin1 ? text.toLatin1() : text.toUtf8();

    // Writes to a temporary file that replaces the old one on commit, so a failed write leaves the
    // old contents, except where the direct fallback below is in use.
    QSaveFile file(m_fileName);
    // Replacing a file in a folder the user may not create files in must still work.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // The edit is still in m_lines; this makes the next call reload the file and drop it.
        m_size = -1;
        throw DataError(QStringLiteral("Não foi possível gravar o arquivo %1").arg(m_fileName));
    }
    // Read it again on next use: the stamp on disk is the one to compare with.
    m_size = -1;
}

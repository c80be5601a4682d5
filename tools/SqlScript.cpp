/*
 * Cuts a script into statements in one pass over its characters and sorts each by its leading
 * words. The scanning loop steps over comments and quoted text as whole units, so a terminator
 * inside them is not seen, and notes where the open statement began. At a terminator, or at the
 * end of the text, that stretch is trimmed and either changes the terminator or is classified and
 * stored. Line numbers are counted along the way, for the statements and for the errors thrown
 * when something stays open.
 */
#include "SqlScript.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Tells whether a q before a quote is the tail of a longer word: in seq'a' the q opens no Q
// literal and the quote starts a plain one.
bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// A delimiter without a mirrored partner closes itself, so Q'!a!' ends at !'.
QChar closingOf(QChar open)
{
    switch (open.unicode()) {
    case u'(':
        return u')';
    case u'[':
        return u']';
    case u'{':
        return u'}';
    case u'<':
        return u'>';
    default:
        return open;
    }
}

// Good for one run: the position, line and terminator carry on from where they stand, and run()
// moves the result out.
class Splitter {
public:
    explicit Splitter(const QString &text) : m_text(text), m_size(text.size()) {}

    std::vector<SqlStatement> run()
    {
        while (m_pos < m_size) {
            const QChar c = m_text.at(m_pos);
            // Tested before the whitespace branch, since a newline is a space too and would go
            // uncounted there.
            if (c == u'\n') {
                ++m_line;
                ++m_pos;
            } else if (m_start < 0 && c.isSpace()) {
                ++m_pos;
            } else if (c == u'-' && peek(1) == u'-') {
                // Stops at the newline rather than past it, so the main loop counts the line.
                while (m_pos < m_size && m_text.at(m_pos) != u'\n')
                    ++m_pos;
            } else if (c == u'/' && peek(1) == u'*') {
                skipBlockComment();
            } else if (startsHere(m_terminator)) {
                const qsizetype end = m_pos;
                m_pos += m_terminator.size(); // before SET TERM replaces it
                // With no statement open, as in the second half of ";;", the terminator is passed
                // over and nothing is stored.
                if (m_start >= 0)
                    finishStatement(end);
            } else {
                if (m_start < 0) {
                    m_start = m_pos;
                    m_startLine = m_line;
                }
                if (c == u'\'' || c == u'"')
                    skipQuoted(c);
                else if ((c == u'q' || c == u'Q') && peek(1) == u'\'' && (m_pos == 0 || !isIdentifierChar(m_text.at(m_pos - 1))))
                    skipAlternativeLiteral();
                else
                    ++m_pos;
            }
        }
        // The last statement may lack a terminator.
        if (m_start >= 0)
            finishStatement(m_size);
        return std::move(m_statements);
    }

private:
    QChar peek(qsizetype ahead) const
    {
        // Past the end this gives a null character, which equals none of those compared with it.
        return m_pos + ahead < m_size ? m_text.at(m_pos + ahead) : QChar();
    }

    bool startsHere(const QString &s) const
    {
        // Near the end mid() returns a shorter view, which compares unequal.
        return QStringView(m_text).mid(m_pos, s.size()) == s;
    }

    // Advances to just past `close`, counting lines; false when the text ends first.
    bool skipTo(const QString &close)
    {
        while (m_pos < m_size) {
            if (startsHere(close)) {
                m_pos += close.size();
                return true;
            }
            if (m_text.at(m_pos) == u'\n')
                ++m_line;
            ++m_pos;
        }
        return false;
    }

    void skipBlockComment()
    {
        // Kept because skipTo() moves m_line on; the error names the line where the comment opens.
        const int line = m_line;
        m_pos += 2;
        if (!skipTo(QStringLiteral("*/")))
            throw SqlScriptError(line, QStringLiteral("/* comment not closed"));
    }

    // A doubled quote inside stands for one quote and does not close.
    void skipQuoted(QChar quote)
    {
        const int line = m_line;
        ++m_pos;
        for (;;) {
            if (!skipTo(QString(quote)))
                throw SqlScriptError(line, quote == u'\'' ? QStringLiteral("string literal not closed")
                                                          : QStringLiteral("quoted identifier not closed"));
            // For 'it''s' the first search stops after the quote following "it"; another quote is
            // next, so it is skipped and the search goes on to the one after "s".
            if (m_pos < m_size && m_text.at(m_pos) == quote)
                ++m_pos;
            else
                return;
        }
    }

    // Q'<delimiter>text<closing delimiter>': no doubling inside.
    void skipAlternativeLiteral()
    {
        const int line = m_line;
        if (m_pos + 2 >= m_size)
            throw SqlScriptError(line, QStringLiteral("Q'...' literal not closed"));
        // m_pos is on the q, so the quote is at +1 and the delimiter at +2; in Q'{a'b}' the search
        // is for }' and passes the lone quote.
        const QChar open = m_text.at(m_pos + 2);
        m_pos += 3;
        if (!skipTo(QString(closingOf(open)) + u'\''))
            throw SqlScriptError(line, QStringLiteral("Q'...' literal not closed"));
    }

    // With ";" in force, "SET TERM ^ ;" arrives here as "SET TERM ^" and makes "^" the terminator;
    // it is not stored as a statement.
    void finishStatement(qsizetype end)
    {
        static const QRegularExpression setTerm(QStringLiteral(R"(^SET\s+TERM(?:\s+(\S+))?\s*$)"),
                                                QRegularExpression::CaseInsensitiveOption);
        QString sql = m_text.mid(m_start, end - m_start);
        while (!sql.isEmpty() && sql.back().isSpace())
            sql.chop(1);
        const QRegularExpressionMatch term = setTerm.match(sql);
        if (term.hasMatch()) {
            // An empty terminator would match at every position without moving m_pos, and run()
            // would not end.
            if (term.captured(1).isEmpty())
                throw SqlScriptError(m_startLine, QStringLiteral("SET TERM without a new terminator"));
            m_terminator = term.captured(1);
        } else {
            m_statements.push_back({sql, m_startLine, SqlScript::classify(sql)});
        }
        m_start = -1;
    }

    // A reference, not a copy: the text must outlive the splitter.
    const QString &m_text;
    const qsizetype m_size;
    qsizetype m_pos = 0;
    int m_line = 1;
    // Offset of the open statement's first character, or -1 between statements; m_startLine has
    // meaning only while this is set.
    qsizetype m_start = -1;
    int m_startLine = 0;
    QString m_terminator = QStringLiteral(";");
    std::vector<SqlStatement> m_statements;
};

} // namespace

std::vector<SqlStatement> SqlScript::split(const QString &text)
{
    return Splitter(text).run();
}

SqlStatement::Kind SqlScript::classify(const QString &sql)
{
    // The second word is optional, so a bare COMMIT matches too; text that starts with no word
    // leaves both captures empty and ends up as Definition.
    static const QRegularExpression words(QStringLiteral(R"(^\s*(\w+)(?:\s+(\w+))?)"));
    static const QSet<QString> data{QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                    QStringLiteral("MERGE"),  QStringLiteral("SELECT"), QStringLiteral("WITH"),
                                    QStringLiteral("EXECUTE")};
    // isql's own settings; SET GENERATOR, SET STATISTICS and the like go to the engine.
    static const QSet<QString> clientSettings{
        QStringLiteral("SQL"),     QStringLiteral("NAMES"),    QStringLiteral("AUTODDL"), QStringLiteral("AUTO"),
        QStringLiteral("BAIL"),    QStringLiteral("ECHO"),     QStringLiteral("LIST"),    QStringLiteral("WARNINGS"),
        QStringLiteral("WNG"),     QStringLiteral("STATS"),    QStringLiteral("COUNT"),   QStringLiteral("HEADING"),
        QStringLiteral("PLAN"),    QStringLiteral("PLANONLY"), QStringLiteral("TIME"),    QStringLiteral("BLOBDISPLAY"),
        QStringLiteral("ROWCOUNT"), QStringLiteral("WIDTH"),   QStringLiteral("SQLDA_DISPLAY")};

    const QRegularExpressionMatch m = words.match(sql);
    const QString first = m.captured(1).toUpper();
    const QString second = m.captured(2).toUpper();
    if (data.contains(first))
        return SqlStatement::Kind::Data;
    if (first == u"COMMIT")
        return SqlStatement::Kind::Commit;
    // "SET NAMES UTF8" is a client setting by its second word, while "SET GENERATOR G TO 5" falls
    // through to Definition.
    if (first == u"SET" && clientSettings.contains(second))
        return SqlStatement::Kind::ClientSetting;
    return SqlStatement::Kind::Definition;
}

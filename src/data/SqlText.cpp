/*
 * Rewrites SQL in one pass from left to right, copying quoted text and comments through and
 * turning each :name outside them into "?". "A = :N OR B = :N" becomes "A = ? OR B = ?" with
 * markers N, N, so the list lines up with the engine's inputs by position.
 */
#include "data/SqlText.h"

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

} // namespace

ParsedSql parseNamedParams(const QString &sql, bool paramCheck)
{
    ParsedSql out;
    if (!paramCheck) {
        out.sql = sql;
        return out;
    }
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote is part of the literal: in 'it''s :X' the scan steps over
                    // the pair and :X stays text.
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // In an unclosed literal j stops at n; the min keeps the copy inside the text, and i =
            // n + 1 ends the loop.
            out.sql += QStringView(sql).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && (isNameChar(sql[i + 1]) || sql[i + 1] == u'"')
                   && !(i > 0 && (isNameChar(sql[i - 1]) || sql[i - 1] == u':'))) {
            // A colon right after a name character or another colon does not reach this branch and
            // is copied as it is.
            qsizetype j = i + 1;
            QString name;
            if (sql[j] == u'"') {
                qsizetype end = sql.indexOf(u'"', j + 1);
                if (end < 0)
                    end = n;
                name = sql.mid(j + 1, end - j - 1);
                j = end + 1;
            } else {
                while (j < n && isNameChar(sql[j]))
                    ++j;
                name = sql.mid(i + 1, j - i - 1);
            }
            out.markers << name;
            out.sql += u'?';
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

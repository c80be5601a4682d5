/*
 * Splits a script into statements and runs them in order against one database, turning read, split
 * and engine errors into ScriptFailure with a file and line. One pair of methods manages its own
 * transactions; the other works in the caller's. In both, the whole text is split before the first
 * statement runs, so a script that can't be split changes nothing.
 */
#include "ScriptRunner.h"

#include "SqlScript.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Transaction.h"

#include <QFile>

// what() carries the message alone; describe() adds the file and line.
ScriptFailure::ScriptFailure(const QString &file, int line, const QString &message)
    : std::runtime_error(message.toStdString()), m_file(file), m_line(line), m_message(message)
{
}

QString ScriptFailure::describe() const
{
    QString text = m_file;
    if (m_line > 0)
        text += u':' + QString::number(m_line);
    QString message = m_message;
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text + QStringLiteral(": ") + message;
}

void ScriptRunner::applyFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ScriptFailure(path, 0, file.errorString());
    applyText(QString::fromUtf8(file.readAll()), path);
}

namespace {

std::vector<SqlStatement> statementsOf(const QString &text, const QString &file)
{
    try {
        return SqlScript::split(text);
    } catch (const SqlScriptError &e) {
        throw ScriptFailure(file, e.line(), e.message());
    }
}

} // namespace

void ScriptRunner::applyFile(const QString &path, Transaction &tr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ScriptFailure(path, 0, file.errorString());
    applyText(QString::fromUtf8(file.readAll()), path, tr);
}

void ScriptRunner::applyText(const QString &text, const QString &file, Transaction &tr)
{
    for (const SqlStatement &s : statementsOf(text, file)) {
        try {
            switch (s.kind) {
            case SqlStatement::Kind::Definition:
            case SqlStatement::Kind::Data:
                m_db.executeImmediate(s.sql, tr);
                break;
            case SqlStatement::Kind::Commit:
                // A COMMIT with no transaction active is skipped.
                if (tr.active())
                    tr.commit();
                break;
            case SqlStatement::Kind::ClientSetting:
                break;
            }
        } catch (const DbError &e) {
            // Nothing is rolled back here: the transaction is the caller's to end.
            throw ScriptFailure(file, s.line, e.message());
        }
    }
}

void ScriptRunner::applyText(const QString &text, const QString &file)
{
    const std::vector<SqlStatement> statements = statementsOf(text, file);

    Transaction data(m_db);
    int lastDataLine = 0;
    for (const SqlStatement &s : statements) {
        try {
            switch (s.kind) {
            case SqlStatement::Kind::Definition:
                // Rows still pending are committed before the definition runs in its own
                // transaction.
                if (data.active())
                    data.commit();
                m_db.executeImmediate(s.sql);
                break;
            case SqlStatement::Kind::Data:
                // Remembered because a commit can fail long after the rows were sent.
                lastDataLine = s.line;
                m_db.executeImmediate(s.sql, data);
                break;
            case SqlStatement::Kind::Commit:
                if (data.active())
                    data.commit();
                break;
            case SqlStatement::Kind::ClientSetting:
                break;
            }
        } catch (const DbError &e) {
            // A failed commit belongs to the rows, not to the statement that came after them.
            const bool commitFailed = s.kind != SqlStatement::Kind::Data && data.active();
            throw ScriptFailure(file, commitFailed ? lastDataLine : s.line, e.message());
        }
    }
    // Commits the rows that follow the last definition or COMMIT; a failure here is reported at
    // the last data statement.
    try {
        if (data.active())
            data.commit();
    } catch (const DbError &e) {
        throw ScriptFailure(file, lastDataLine, e.message());
    }
}

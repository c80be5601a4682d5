#pragma once

#include <QString>

#include <stdexcept>

class Database;
class Transaction;

// A script that could not be applied: the file, the line where the failing statement starts
// (0 when the file itself could not be read) and the reason (the engine's message).
class ScriptFailure : public std::runtime_error {
public:
    ScriptFailure(const QString &file, int line, const QString &message);
    const QString &file() const { return m_file; }
    int line() const { return m_line; }
    const QString &message() const { return m_message; }
    // "file:line: message", the message's lines on lines of their own.
    QString describe() const;

private:
    QString m_file;
    int m_line;
    QString m_message;
};

// Applies script files to one database. Each definition statement runs in a transaction of
// its own and is committed at once, so later statements see it; the data statements of a file
// share one transaction, committed at the end of the file (or before the next definition
// statement, which must see the rows). A failure rolls back the file's uncommitted rows and
// throws ScriptFailure; earlier committed statements stay.
//
//   ScriptRunner runner(db);
//   runner.applyFile(QStringLiteral("schema/zelva/010-tabelas.sql"));
//
// Given a transaction, the runner works as isql with AUTODDL OFF instead: every statement,
// definitions included, runs in that transaction and nothing is committed but at a COMMIT of
// the script; the caller commits at the end or rolls back after a failure, so a script
// without COMMIT is applied whole or not at all. A definition takes effect at commit: a
// statement that uses an object defined before it needs a COMMIT between them.
class ScriptRunner {
public:
    explicit ScriptRunner(Database &db) : m_db(db) {}

    void applyFile(const QString &path);
    // `file` names the script in failures.
    void applyText(const QString &text, const QString &file);

    void applyFile(const QString &path, Transaction &tr);
    void applyText(const QString &text, const QString &file, Transaction &tr);

private:
    Database &m_db;
};

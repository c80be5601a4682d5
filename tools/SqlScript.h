#pragma once

#include <QString>

#include <stdexcept>
#include <vector>

// Splits the text of an isql-style script into statements. A statement ends at the current
// terminator (";" at first); "SET TERM x ;" changes it, the SET TERM line itself ending with
// the terminator in force before it. Terminators inside '...' literals (with '' inside),
// "..." identifiers, Q'{...}' literals, "--" comments and /* */ comments do not count.
// Comments before a statement are dropped; those inside it are kept, so procedure bodies
// reach the engine as written.
//
//   const auto statements = SqlScript::split(text);   // throws SqlScriptError
//   for (const SqlStatement &s : statements) ...
class SqlStatement {
public:
    enum class Kind {
        Definition,    // CREATE, ALTER, DROP, GRANT, ...: run and committed on its own
        Data,          // INSERT, UPDATE, DELETE, EXECUTE BLOCK/PROCEDURE, ...: the file's transaction
        Commit,        // COMMIT [WORK]: ends the file's transaction early
        ClientSetting, // isql settings with no meaning for the engine (SET SQL DIALECT, SET NAMES, ...)
    };

    QString sql;  // the statement without its terminator
    int line = 0; // 1-based line where the statement starts
    Kind kind = Kind::Definition;

    bool operator==(const SqlStatement &) const = default;
};

class SqlScriptError : public std::runtime_error {
public:
    SqlScriptError(int line, const QString &message)
        : std::runtime_error(message.toStdString()), m_line(line), m_message(message)
    {
    }
    int line() const { return m_line; }
    const QString &message() const { return m_message; }

private:
    int m_line;
    QString m_message;
};

class SqlScript {
public:
    // Throws SqlScriptError for a literal, identifier or comment left open at the end, and
    // for a SET TERM without a terminator.
    static std::vector<SqlStatement> split(const QString &text);

    static SqlStatement::Kind classify(const QString &sql);
};

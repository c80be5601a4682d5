#pragma once

// Internal to the data layer: the idle prepared statements of one attachment.

#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

class Statement;

// Statements that commands let go of, kept prepared for the next command that runs the same
// text: preparing costs the engine more than running most statements, and the rules of the
// screens run the same few texts for every line of a document. Owned by the Database.
//
// A statement lives either here or in exactly one command: take() hands it out and removes it,
// so two commands that are alive at once never share a handle (a second one prepares its own).
// The oldest idle statement is freed beyond the capacity; the whole cache is freed before
// the attachment ends and before schema changes, which the engine refuses on tables that
// prepared statements still use.
//
//   std::unique_ptr<Statement> s = cache.take(text, original);   // or null: prepare anew
//   ...
//   cache.give(std::move(s));
class StatementCache {
public:
    explicit StatementCache(std::size_t capacity = 100);
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // The most recently given idle statement prepared from `text` and reporting `original`
    // in its errors, or null.
    std::unique_ptr<Statement> take(const QString &text, const QString &original);
    // Keeps the statement for a later take(), its cursor closed. Statements that cannot serve
    // again (released, from another connect, refused by the engine, schema statements) are
    // freed instead.
    void give(std::unique_ptr<Statement> stmt);
    // Frees every idle statement.
    void clear();

    std::size_t size() const { return m_idle.size(); }
    std::size_t capacity() const { return m_capacity; }
    void setCapacity(std::size_t capacity);

private:
    struct Entry {
        std::size_t hash;
        std::unique_ptr<Statement> stmt;
    };
    void trim();

    std::size_t m_capacity;
    std::vector<Entry> m_idle; // least recently given first
};

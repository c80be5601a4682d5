/*
 * Parks prepared statements between uses in one vector, ordered by when they came back. A take
 * searches from the newest end and moves the match out; a give closes the cursor, appends the
 * statement and trims from the oldest end. Staleness is tested on both paths, since a disconnect
 * can happen while a statement sits idle.
 */
#include "data/StatementCache.h"

#include "data/Database.h"
#include "data/Statement.h"

#include <QHash>

StatementCache::StatementCache(std::size_t capacity) : m_capacity(capacity) {}

StatementCache::~StatementCache() = default;

std::unique_ptr<Statement> StatementCache::take(const QString &text, const QString &original)
{
    const std::size_t hash = qHash(text);
    for (auto it = m_idle.rbegin(); it != m_idle.rend(); ++it) {
        if (it->hash != hash || it->stmt->preparedText() != text || it->stmt->sql() != original)
            continue;
        std::unique_ptr<Statement> stmt = std::move(it->stmt);
        // base() points one past a reverse iterator's element, so a match at index 2 needs
        // next(it).base() to erase index 2.
        m_idle.erase(std::next(it).base());
        Database *db = stmt->database();
        if (!db || stmt->stale(*db))
            return nullptr;
        return stmt;
    }
    return nullptr;
}

void StatementCache::give(std::unique_ptr<Statement> stmt)
{
    if (!stmt)
        return;
    Database *db = stmt->database();
    if (m_capacity == 0 || !db || stmt->stale(*db) || stmt->failed() || stmt->kind() == Statement::Kind::Ddl)
        return;
    stmt->closeCursor();
    const std::size_t hash = qHash(stmt->preparedText());
    m_idle.push_back({hash, std::move(stmt)});
    trim();
}

void StatementCache::clear()
{
    // Statements free their handles as they go, while the attachment still stands.
    m_idle.clear();
}

void StatementCache::setCapacity(std::size_t capacity)
{
    m_capacity = capacity;
    trim();
}

void StatementCache::trim()
{
    // The size test keeps the unsigned subtraction from wrapping.
    if (m_idle.size() > m_capacity)
        m_idle.erase(m_idle.begin(), m_idle.begin() + std::ptrdiff_t(m_idle.size() - m_capacity));
}

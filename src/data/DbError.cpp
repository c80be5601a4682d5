#include "data/DbError.h"

#include <algorithm>

namespace {

constexpr std::int64_t isc_lock_conflict = 335544345;
constexpr std::int64_t isc_deadlock = 335544336;
constexpr std::int64_t isc_update_conflict = 335544451;
constexpr std::int64_t isc_concurrent_transaction = 335544878;
constexpr std::int64_t isc_no_cur_rec = 335544348;
constexpr std::int64_t isc_random = 335544382;
constexpr std::int64_t isc_unique_key_violation = 335544665;

// Errors a waiting transaction meets when another one removed or created the row it was
// about to change: the same situation as a lock conflict, and trying again resolves it.
bool rowChangedUnderneath(const DbError &e)
{
    if (e.hasCode(isc_no_cur_rec))
        return true;
    if (e.code() == isc_random && e.message().contains(QLatin1String("erased record")))
        return true;
    // Two transactions creating a product's balance row in the same stock at the same time.
    return e.code() == isc_unique_key_violation && e.message().contains(QLatin1String("UK_PRODSTOK_PRODUTO_STOK"));
}

} // namespace

DbError::DbError(std::vector<std::int64_t> codes, int sqlCode, const QString &message, const QString &sql)
    : std::runtime_error(message.toStdString()), m_codes(std::move(codes)), m_sqlCode(sqlCode), m_message(message),
      m_sql(sql)
{
}

bool DbError::hasCode(std::int64_t code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

DbError::Category DbError::category() const
{
    if (hasCode(isc_lock_conflict) || hasCode(isc_update_conflict) || hasCode(isc_concurrent_transaction)
        || (code() == isc_deadlock) || rowChangedUnderneath(*this))
        return Category::LockConflict;
    // Firebird 3 reports many run-time errors inside a DSQL error (335544569): the code that
    // tells what happened is the one after it.
    if (code() == 335544569 && hasCode(335544321))
        return Category::Truncation;
    switch (code()) {
    case 335544665:
    case 335544349: // a unique index that is not a constraint
        return Category::UniqueViolation;
    case 335544466: return Category::ForeignKey;
    case 335544347: return Category::NotNull;
    case 335544517: return Category::UserException;
    case 335544321: return Category::Truncation;
    case 335544569: return (m_sqlCode == -204 || m_sqlCode == -206) ? Category::MissingObject : Category::Other;
    case 335544344:
    case 335544375:
    case 335544421: // connection rejected by remote interface
    case 335544648: // connection lost to pipe server
    case 335544721:
    case 335544722: // failed to establish a connection
    case 335544726:
    case 335544727:
    case 335544741:
    case 335544856:
    case 335544528: return Category::Connection;
    default: return Category::Other;
    }
}

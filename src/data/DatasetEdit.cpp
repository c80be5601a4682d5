// Editing: insert, edit, post, cancel and delete with their events.

#include "data/Dataset.h"

#include "data/Dominio.h"

#include "data/DatasetInternal.h"
#include "data/DbError.h"
#include "data/Query.h"

#include <algorithm>
#include <utility>

using namespace DatasetDetail;

// Editing works on copies: beginInsert and edit fill m_buf, m_old and m_calcBuf, and the row in
// m_rows takes the new values only after postRow has run the write. An exception from a hook or
// check before the statement therefore leaves the record being edited. post and remove put postRow
// and removeRow inside the write scope when one is set, and restore the dataset if that scope
// throws. checkBrowseMode ends an edit by posting or cancelling before the cursor moves. Both
// kinds of write finish through runAfterEvents, which also makes the commit that waits for the
// after-events.
void Dataset::checkCanModify(const char *what) const
{
    checkActive();
    bool can = !m_readOnly;
    // A table name is enough, since the write can be derived from it. Without one, the statement
    // for this operation must hold more than white space; a `what` other than "insert" or "edit"
    // selects the delete statement.
    if (can && m_table.isEmpty()) {
        QString w = QString::fromLatin1(what);
        const QStringList &sql = w == u"insert" ? m_insertSql : w == u"edit" ? m_modifySql : m_deleteSql;
        can = !sql.join(QString()).trimmed().isEmpty();
    }
    if (!can)
        throw DataError(QStringLiteral("Não é possível modificar um conjunto de dados somente leitura"));
}

void Dataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    // Must come before the test: a widget handing over its text may be what sets m_modified, and
    // without it the typed value would be cancelled.
    emit updateRecord();
    if (m_modified)
        post();
    else
        cancel();
}

void Dataset::append()
{
    beginInsert(true);
}

void Dataset::insert()
{
    beginInsert(false);
}

void Dataset::insertRowAt(int pos, std::vector<QVariant> values)
{
    Row row;
    row.id = m_nextId++;
    row.values = std::make_unique<std::vector<QVariant>>(std::move(values));
    if (emitting())
        emit rowsAboutToBeInserted(pos, pos);
    m_rows.insert(m_rows.begin() + pos, std::move(row));
    if (emitting())
        emit rowsInserted();
    m_cur = pos;
}

void Dataset::beginInsert(bool atEnd)
{
    checkActive();
    checkBrowseMode();
    checkCanModify("insert");
    beforeInsert(*this);
    beforeScroll(*this);
    if (atEnd) {
        int before = int(m_rows.size());
        // Rows are fetched onto the end of m_rows, so the rest must be read first or later ones
        // would land below the new record.
        fetchAll();
        if (int(m_rows.size()) > before && emitting()) {
            emit rowsAboutToBeInserted(before, int(m_rows.size()) - 1);
            emit rowsInserted();
        }
    }
    // Insert takes the current row's place and pushes it down: with m_cur at 3, the new row is 3
    // and the old one becomes 4. Append, or having no current row, uses the end.
    int pos = atEnd || m_cur < 0 ? int(m_rows.size()) : m_cur;
    insertRowAt(pos, std::vector<QVariant>(m_columns.size()));
    m_buf.assign(m_columns.size(), QVariant());
    m_old.assign(m_columns.size(), QVariant());
    m_calcBuf.assign(size_t(m_calcCount), QVariant());
    m_bof = m_eof = false;
    // The buffers and the state are ready before the defaults are set, so onNewRecord works on the
    // new record.
    setState(State::Insert);
    try {
        newRecordValues();
        onNewRecord(*this);
    } catch (...) {
        // A refused new record is taken out again. Views were already told of the row, so they get
        // a reset.
        m_rows.erase(m_rows.begin() + pos);
        m_cur = std::min(pos, int(m_rows.size()) - 1);
        setState(State::Browse);
        if (emitting())
            emit reset();
        throw;
    }
    // Defaults from the generator and onNewRecord do not count as changes, so leaving an untouched
    // new record cancels it instead of posting it.
    m_modified = false;
    recalcBuffer();
    if (emitting())
        emit currentRowChanged(m_cur);
    afterInsert(*this);
    afterScroll(*this);
    notifyDetails();
}

void Dataset::newRecordValues()
{
    if (m_generator.isEmpty())
        return;
    Field *f = findField(m_genField);
    if (!f)
        return;
    // GEN_ID with 0 reads the generator without advancing it, and RDB$DATABASE supplies the single
    // row. A current value of 41 with an increment of 1 shows 42, which is not reserved: another
    // connection can be shown the same number.
    const QString sql = QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(m_generator);
    // The query is kept between records but belongs to one transaction, so it is rebuilt when the
    // dataset has been given another.
    if (!m_genQuery || &m_genQuery->transaction() != m_tr)
        m_genQuery = std::make_unique<Query>(viva(m_tr));
    if (m_genQuery->sqlText() != sql)
        m_genQuery->setSql(sql);
    qlonglong current = Convert::toInt64(m_genQuery->singleValue());
    m_buf[size_t(f->index())] = Convert::toType(current + m_genIncrement, f->dataType());
}

// Does nothing when already editing, and starts a new record when there is no row to edit.
void Dataset::edit()
{
    if (isEditing())
        return;
    checkActive();
    if (m_rows.empty()) {
        insert();
        return;
    }
    checkCanModify("edit");
    beforeEdit(*this);
    m_buf = rowValues(m_rows[size_t(m_cur)]);
    // m_old keeps the values as read, for the \":OLD_\" parameters and for telling which fields
    // changed.
    m_old = m_buf;
    // A row's calculated values may not exist yet; they have to be computed before the next line
    // dereferences them.
    ensureCalc(m_cur);
    m_calcBuf = *m_rows[size_t(m_cur)].calc;
    m_modified = false;
    setState(State::Edit);
    if (emitting())
        emit rowChanged(m_cur);
    afterEdit(*this);
}

namespace {

// A value that escaped its column's domain (copied from elsewhere, set before the field knew
// its column) is refused before the write; one read from the table as it was is not judged
// again, so a record stored before the rule can still be corrected field by field.
void confereDominios(const Dataset &ds, bool inserindo)
{
    for (const Field *f : ds.fields()) {
        if (f->kind() != Field::Kind::Data || !dominioDoCampo(*f))
            continue;
        const QVariant v = f->value();
        // In an edit only changed fields are judged; in an insert every field with a domain is.
        if (!inserindo && f->oldValue() == v)
            continue;
        if (const std::optional<QString> r = recusaDoDominio(*f, v))
            throw DataError(QStringLiteral("%1: %2").arg(f->displayLabel(), *r));
    }
}

} // namespace

// Only an invalid QVariant counts as missing, so an empty string held as a valid value passes.
// Read-only fields are not demanded.
void Dataset::checkRequired()
{
    for (Field *f : m_fieldList) {
        if (f->kind() == Field::Kind::Data && f->required() && !f->readOnly() && !m_buf[size_t(f->index())].isValid())
            throw DataError(QStringLiteral("Campo '%1' deve possuir um valor").arg(f->displayLabel()));
    }
}

void Dataset::post()
{
    if (!isEditing())
        return;
    // A post made from inside the scope's own work goes straight to postRow; otherwise the scope
    // would be entered again.
    if (!m_writeScope || m_inWriteScope) {
        postRow();
        return;
    }
    const State estado = m_state;
    const int pos = m_cur;
    const quint64 id = m_rows[size_t(pos)].id;
    std::vector<QVariant> digitado, antigo = m_old, calculado = m_calcBuf;
    bool restaurado = false;
    // Written and about to be rolled back: the record goes back to being edited, as the table
    // will have it again. Done once, inside the scope (before its rollback, so the scope may
    // go on from there) or after it, when the scope itself failed.
    auto restaura = [&] {
        // Nothing is restored when it was already done, when the record is still being edited
        // because the post failed before leaving that state, when the scope never ran the work, or
        // when the row at this position is a different one, for example after an event reopened
        // the dataset.
        if (restaurado || isEditing() || digitado.empty() || pos >= int(m_rows.size()) || m_rows[size_t(pos)].id != id)
            return;
        restaurado = true;
        Row &row = m_rows[size_t(pos)];
        // The stored row returns to what the table will hold: blank for a new record, the old
        // values for an edited one. What was typed goes into m_buf only.
        row.values = std::make_unique<std::vector<QVariant>>(estado == State::Insert ? std::vector<QVariant>(m_columns.size())
                                                                                     : antigo);
        row.calc.reset();
        m_cur = pos;
        m_buf = digitado;
        m_old = antigo;
        m_calcBuf = calculado;
        // Marked as modified so that leaving the record posts it again instead of dropping the
        // restored text.
        m_modified = true;
        setState(estado);
        if (emitting()) {
            emit currentRowChanged(m_cur);
            emit rowChanged(m_cur);
        }
    };
    m_inWriteScope = true;
    try {
        m_writeScope(*this, [&] {
            emit updateRecord();
            // Copied after the widgets have handed over their text but before beforePost runs, so
            // a restored record shows what the user typed and not what the hooks changed.
            digitado = m_buf;
            try {
                postRow();
            } catch (...) {
                restaura();
                throw;
            }
        });
        m_inWriteScope = false;
    } catch (...) {
        m_inWriteScope = false;
        restaura();
        throw;
    }
}

void Dataset::postRow()
{
    emit updateRecord();
    // Runs before the checks, so a hook can fill a required field or correct a value.
    beforePost(*this);
    checkRequired();
    confereDominios(*this, m_state == State::Insert);
    const bool inserting = m_state == State::Insert;
    // A statement set by the user takes precedence over the one derived from the table.
    const QStringList &userSql = inserting ? m_insertSql : m_modifySql;
    if (!userSql.join(QString()).trimmed().isEmpty())
        runWrite(userSql);
    else if (!m_table.isEmpty())
        writeTable(inserting);
    else
        throw DataError(QStringLiteral("Não é possível modificar um conjunto de dados somente leitura"));
    runRefreshStatement();
    Row &row = m_rows[size_t(m_cur)];
    // The buffer becomes the row's stored values, replacing the packed ones, and the calculated
    // values are dropped because they were computed from the old data.
    row.values = std::make_unique<std::vector<QVariant>>(m_buf);
    row.calc.reset();
    m_posted.clear();
    for (const Field *f : m_fieldList)
        if (f->kind() == Field::Kind::Data)
            m_posted.emplace_back(f, m_buf[size_t(f->index())]);
    m_modified = false;
    setState(State::Browse);
    if (emitting())
        emit rowChanged(m_cur);
    // Committed here, the row stays written even if an after-event throws.
    if (m_commitOnPost == CommitAfterWrite::BeforeEvents)
        viva(m_tr).commitRetaining();
    runAfterEvents(m_commitOnPost, [this] { afterPost(*this); });
    notifyDetails();
}

QVariant Dataset::postedValue(const QString &fieldName) const
{
    for (const auto &[field, value] : m_posted)
        if (field->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// The dataset's own transaction is ignored because runAfterEvents commits it anyway, and a
// repeated one is kept once.
void Dataset::commitWithWrite(Transaction &other)
{
    if (&other != m_tr && std::find(m_commitWith.begin(), m_commitWith.end(), &other) == m_commitWith.end())
        m_commitWith.push_back(&other);
}

void Dataset::runAfterEvents(CommitAfterWrite when, const std::function<void()> &events)
{
    // An event may write this dataset again: its own write keeps its own list.
    std::vector<Transaction *> anteriores = std::exchange(m_commitWith, {});
    try {
        events();
    } catch (...) {
        m_commitWith = std::move(anteriores);
        throw;
    }
    // Takes this write's list and gives the outer one back. If an outer event registered B and
    // then posted again, the inner post starts with an empty list, collects its own C, commits C
    // and restores B for the outer write. In the other commit modes the collected list is simply
    // discarded.
    const std::vector<Transaction *> outras = std::exchange(m_commitWith, std::move(anteriores));
    if (when != CommitAfterWrite::AfterEvents)
        return;
    viva(m_tr).commitRetaining();
    for (Transaction *t : outras)
        t->commitRetaining();
}

// An edited row needs no undoing, because its stored values were never touched; only a new
// record's row is removed. Cancelling one appended at index 4 leaves four rows and the cursor on
// index 3.
void Dataset::cancel()
{
    if (!isEditing())
        return;
    beforeCancel(*this);
    if (m_state == State::Insert) {
        int pos = m_cur;
        if (emitting())
            emit rowsAboutToBeRemoved(pos, pos);
        m_rows.erase(m_rows.begin() + pos);
        if (emitting())
            emit rowsRemoved();
        m_cur = m_rows.empty() ? -1 : std::min(pos, int(m_rows.size()) - 1);
        m_eof = m_rows.empty();
        m_bof = m_rows.empty() || m_cur == 0;
    }
    m_modified = false;
    setState(State::Browse);
    if (emitting()) {
        emit currentRowChanged(m_cur);
        if (m_cur >= 0)
            emit rowChanged(m_cur);
    }
    afterCancel(*this);
    notifyDetails();
}

void Dataset::remove()
{
    checkActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // An empty dataset skips the scope, and removeRow throws its error.
    if (!m_writeScope || m_inWriteScope || m_rows.empty()) {
        removeRow();
        return;
    }
    const int pos = m_cur;
    const std::vector<QVariant> valores = rowValues(m_rows[size_t(pos)]);
    const quint64 id = m_rows[size_t(pos)].id;
    m_inWriteScope = true;
    try {
        m_writeScope(*this, [this] { removeRow(); });
        m_inWriteScope = false;
    } catch (...) {
        m_inWriteScope = false;
        // Deleted and rolled back: the record is back in its place.
        const bool removida = pos >= int(m_rows.size()) || m_rows[size_t(pos)].id != id;
        if (removida && pos <= int(m_rows.size()) && !isEditing()) {
            insertRowAt(pos, valores);
            m_bof = m_cur == 0;
            m_eof = false;
            if (emitting())
                emit currentRowChanged(m_cur);
        }
        throw;
    }
}

void Dataset::removeRow()
{
    if (m_rows.empty())
        throw DataError(QStringLiteral("Não é possível executar esta operação em um conjunto de dados vazio"));
    checkCanModify("delete");
    beforeDelete(*this);
    beforeScroll(*this);
    // Both buffers get the row's values, so a delete statement can use either the plain or the
    // \":OLD_\" parameters.
    m_old = rowValues(m_rows[size_t(m_cur)]);
    m_buf = m_old;
    if (!m_deleteSql.join(QString()).trimmed().isEmpty())
        runWrite(m_deleteSql);
    else if (!m_table.isEmpty())
        runWrite({QStringLiteral("DELETE FROM %1 %2").arg(m_table, keyCondition())});
    int pos = m_cur;
    if (emitting())
        emit rowsAboutToBeRemoved(pos, pos);
    // The row leaves the buffer only after the statement succeeded, so a failed delete keeps it.
    m_rows.erase(m_rows.begin() + pos);
    if (emitting())
        emit rowsRemoved();
    // When the last row read was deleted, one more is fetched so the cursor can stand on its
    // successor. With three rows read and index 2 deleted, the cursor stays at 2 if another row
    // arrives and falls back to 1 if not.
    if (pos >= int(m_rows.size()))
        ensureRow(pos);
    m_cur = m_rows.empty() ? -1 : std::min(pos, int(m_rows.size()) - 1);
    m_bof = m_cur <= 0;
    m_eof = m_rows.empty();
    setState(State::Browse);
    if (m_commitOnDelete == CommitAfterWrite::BeforeEvents)
        viva(m_tr).commitRetaining();
    if (emitting())
        emit currentRowChanged(m_cur);
    runAfterEvents(m_commitOnDelete, [this] { afterDelete(*this); });
    afterScroll(*this);
    notifyDetails();
}

/*
 * Runs one SQL text as a command on a transaction: the text is parsed for parameters, compiled or
 * taken from the database's cache, bound and executed, and the current row is copied into m_row,
 * from which the fields read. Both open() and exec() start with close() and ensurePrepared(), so a
 * changed text or a stale statement is noticed there. The query registers itself with its
 * transaction, whose callbacks close the cursor or drop the statement. After transactionGone() a
 * new run needs setTransaction() first, or viva() throws.
 */
#include "data/Query.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/StatementCache.h"

namespace {

// The transaction a command is bound to; a command kept past it cannot run any more.
Transaction &viva(Transaction *tr)
{
    if (!tr)
        throw DataError(QStringLiteral("Comando sem transação: a transação já foi destruída"));
    return *tr;
}

} // namespace

Query::Query(Transaction &tr) : m_tr(&tr)
{
    m_tr->bind(this);
}

Query::Query(Database &db) : Query(db.defaultTransaction()) {}

Query::~Query()
{
    close();
    recycle();
    if (m_tr)
        m_tr->unbind(this);
}

Database &Query::database() const
{
    return viva(m_tr).database();
}

void Query::setTransaction(Transaction &tr)
{
    // The old transaction is still bound here: close() detaches from it and recycle() asks it
    // whether the statement may be kept, so m_tr changes only afterwards.
    close();
    recycle();
    if (m_tr)
        m_tr->unbind(this);
    m_tr = &tr;
    m_tr->bind(this);
}

void Query::setSql(const QString &text)
{
    m_sql = text.split(u'\n');
}

Params &Query::params()
{
    QString text = sqlText();
    if (text != m_parsedFor) {
        m_parsed = parseNamedParams(text, m_paramCheck);
        m_params.setNames(m_parsed.markers);
        m_parsedFor = text;
    }
    return m_params;
}

void Query::ensurePrepared()
{
    params();
    if (m_stmt && m_preparedFor == m_parsedFor && !m_stmt->stale(database()))
        return;
    close();
    m_fields.clear();
    recycle();
    Transaction &tr = viva(m_tr);
    // The cache is asked only while commits are held, the same condition under which recycle()
    // gives statements back; otherwise the text is compiled anew.
    if (tr.commitsHeld())
        m_stmt = tr.database().statementCache().take(m_parsed.sql, m_parsedFor);
    if (!m_stmt) {
        m_stmt = std::make_unique<Statement>();
        m_stmt->prepare(tr, m_parsed.sql, m_parsedFor);
    }
    m_preparedFor = m_parsedFor;
    buildFields();
}

void Query::recycle()
{
    m_preparedFor.clear();
    if (!m_stmt)
        return;
    // Moving out leaves m_stmt null; on the paths that do not hand the statement over, it is
    // destroyed when this function returns.
    std::unique_ptr<Statement> stmt = std::move(m_stmt);
    Database *db = stmt->database();
    if (!db)
        return;
    // Statements are kept only within a unit of work (one batch, one transaction): a compiled
    // statement keeps the triggers of the moment it was prepared, so one kept past the unit
    // would miss a trigger another attachment changed in between.
    if (m_tr && m_tr->commitsHeld())
        db->statementCache().give(std::move(stmt));
    else
        db->statementCache().clear();
}

void Query::prepare()
{
    ensurePrepared();
}

void Query::buildFields()
{
    m_fields.clear();
    const auto &cols = m_stmt->outputs();
    for (size_t i = 0; i < cols.size(); ++i) {
        m_fields.emplace_back(this, cols[i].name, cols[i].type, cols[i].size);
        Field &f = m_fields.back();
        f.setIndex(int(i));
        // The engine's scale is a power of ten: -2 becomes two decimals.
        f.setScale(-cols[i].scale);
        if (!cols[i].relation.isEmpty())
            f.setOrigin(cols[i].relation + u'.' + cols[i].origin);
    }
    m_row.assign(cols.size(), QVariant());
}

void Query::bindParams()
{
    // There is one marker per "?", so a name used twice fills two inputs from one Param.
    for (int i = 0; i < m_parsed.markers.size(); ++i)
        m_stmt->setInput(unsigned(i), m_params.byName(m_parsed.markers[i]).value(), viva(m_tr));
}

void Query::readRow()
{
    for (size_t i = 0; i < m_row.size(); ++i)
        m_row[i] = m_stmt->outputValue(unsigned(i), viva(m_tr));
}

void Query::open()
{
    close();
    ensurePrepared();
    bindParams();
    if (m_stmt->kind() != Statement::Kind::Select && m_stmt->kind() != Statement::Kind::SelectForUpdate) {
        // EXECUTE PROCEDURE or RETURNING opened like a select: its one row.
        bool row = m_stmt->execute(viva(m_tr));
        m_active = true;
        m_eof = !row;
        if (row) {
            readRow();
            m_rowNo = 1;
        }
        return;
    }
    m_stmt->openCursor(viva(m_tr));
    // Attached for as long as the cursor is open; next() at the end and close() detach.
    m_tr->attachClient(this);
    m_active = true;
    m_rowNo = 0;
    m_eof = false;
    // Leaves rowNo 1 on the first row, or eof with rowNo 0, which is what isEmpty() tests.
    next();
}

void Query::next()
{
    if (!m_active || m_eof)
        return;
    // A result from execute() has no cursor, so next() after its single row goes to eof; so does
    // next() once transactionEnding() has closed the cursor.
    if (m_stmt->cursorOpen() && m_stmt->fetch()) {
        readRow();
        ++m_rowNo;
    } else {
        m_eof = true;
        if (m_tr)
            m_tr->detachClient(this);
    }
}

void Query::close()
{
    if (m_stmt)
        m_stmt->closeCursor();
    if (m_tr)
        m_tr->detachClient(this);
    m_active = false;
    m_eof = true;
    m_rowNo = 0;
    std::fill(m_row.begin(), m_row.end(), QVariant());
}

void Query::transactionEnding()
{
    // The cursor dies with the transaction; the current row stays readable.
    if (m_stmt)
        m_stmt->closeCursor();
    m_tr->detachClient(this);
}

void Query::transactionGone()
{
    m_stmt.reset();
    m_preparedFor.clear();
    m_tr = nullptr;
}

qint64 Query::exec()
{
    close();
    ensurePrepared();
    bindParams();
    if (m_stmt->kind() == Statement::Kind::Select || m_stmt->kind() == Statement::Kind::SelectForUpdate) {
        m_stmt->openCursor(viva(m_tr));
        m_active = true;
        m_eof = !m_stmt->fetch();
        if (!m_eof) {
            readRow();
            m_rowNo = 1;
        }
        // The row is already copied to m_row, so the fields stay readable without the cursor;
        // further rows are not fetched.
        m_stmt->closeCursor();
        m_rowsAffected = m_eof ? 0 : 1;
        return m_rowsAffected;
    }
    if (m_stmt->kind() == Statement::Kind::Ddl)
        database().statementCache().clear(); // the engine refuses to change what idle statements use
    bool row = m_stmt->execute(viva(m_tr));
    if (row) {
        readRow();
        m_active = true;
        m_eof = false;
        m_rowNo = 1;
    }
    m_rowsAffected = qint64(m_stmt->affectedRows());
    return m_rowsAffected;
}

Field *Query::findField(QAnyStringView name)
{
    // Preparing here makes the fields known before open(). A new preparation rebuilds them, so
    // earlier Field pointers do not survive a change of text.
    ensurePrepared();
    for (Field &f : m_fields)
        if (QAnyStringView::compare(f.fieldName(), name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

Field &Query::fieldByName(QAnyStringView name)
{
    if (Field *f = findField(name))
        return *f;
    throw DataError(QStringLiteral("Campo '%1' não encontrado").arg(name.toString()));
}

QVariant Query::singleValue()
{
    open();
    // Copied before close(), which blanks the row.
    QVariant v = (!m_eof && !m_row.empty()) ? m_row[0] : QVariant();
    close();
    return v;
}

QVariant Query::fieldValue(const Field &f) const
{
    return m_row.at(size_t(f.index()));
}

void Query::setFieldValue(Field &f, const QVariant &)
{
    throw DataError(QStringLiteral("O campo '%1' não pode ser alterado").arg(f.fieldName()));
}

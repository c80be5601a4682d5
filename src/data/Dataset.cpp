// Settings, opening, closing and refreshing of the dataset; its rows, fields, editing,
// writes and master-detail links live in the other Dataset*.cpp files.

#include "data/Dataset.h"

#include "data/Database.h"
#include "data/DatasetInternal.h"
#include "data/DbError.h"
#include "data/Query.h"

#include <algorithm>

using namespace DatasetDetail;

Dataset::Dataset(Transaction &tr, QObject *parent) : QObject(parent), m_tr(&tr), m_arena(std::make_unique<Arena>())
{
    m_tr->bind(this);
}

Dataset::Dataset(Database &db, QObject *parent) : Dataset(db.defaultTransaction(), parent) {}

Dataset::~Dataset()
{
    if (m_master)
        m_master->m_details.erase(std::remove(m_master->m_details.begin(), m_master->m_details.end(), this),
                                  m_master->m_details.end());
    for (Dataset *d : m_details)
        d->m_master = nullptr;
    m_stmt.closeCursor();
    if (m_tr)
        m_tr->unbind(this);
}

Database &Dataset::database() const
{
    return viva(m_tr).database();
}

void Dataset::setTransaction(Transaction &tr)
{
    close();
    m_stmt.release();
    forgetWrites();
    m_genQuery.reset();
    m_preparedFor.clear();
    if (m_tr)
        m_tr->unbind(this);
    m_tr = &tr;
    m_tr->bind(this);
}

void Dataset::setTable(const QString &table, const QString &keyFields)
{
    m_table = table;
    setKeyFields(keyFields);
    m_tableColumns.clear();
}

void Dataset::setKeyFields(const QString &fields)
{
    m_keyFields = splitFields(fields);
    // The derived modify statement names the key.
    m_tableWrites.clear();
}

Params &Dataset::params()
{
    if (m_selectSql.join(QString()).trimmed().isEmpty() && !m_table.isEmpty())
        m_selectSql = QStringList{QStringLiteral("SELECT * FROM ") + m_table};
    QString text = m_selectSql.join(u'\n');
    if (text != m_parsedFor) {
        m_parsed = parseNamedParams(text, m_paramCheck);
        m_params.setNames(m_parsed.markers);
        m_parsedFor = text;
    }
    return m_params;
}

void Dataset::setGenerator(const QString &field, const QString &generator, int increment)
{
    m_genField = field;
    m_generator = generator;
    m_genIncrement = increment;
}

void Dataset::prepareSelect()
{
    params();
    if (m_parsed.sql.trimmed().isEmpty())
        throw DataError(QStringLiteral("Conjunto de dados sem comando SQL"));
    if (m_preparedFor == m_parsedFor && !m_stmt.stale(database()))
        return;
    m_stmt.prepare(viva(m_tr), m_parsed.sql, m_parsedFor);
    m_preparedFor = m_parsedFor;
}

void Dataset::bindSelect()
{
    for (int i = 0; i < m_parsed.markers.size(); ++i) {
        const QString &name = m_parsed.markers[i];
        QVariant v = m_params.byName(name).value();
        if (m_master && m_master->active())
            if (Field *mf = m_master->findField(name))
                v = mf->value();
        m_stmt.setInput(unsigned(i), v, viva(m_tr));
    }
}

// Runs the select from the start and stands on its first row: opening, refreshing and
// following the master all read through here. `describeFields` builds the field list from the
// statement's columns (on open; the others keep the fields the open built).
void Dataset::startReading(bool describeFields)
{
    m_stmt.closeCursor();
    prepareSelect();
    bindSelect();
    if (m_stmt.kind() != Statement::Kind::Select && m_stmt.kind() != Statement::Kind::SelectForUpdate)
        throw DataError(QStringLiteral("O comando não retorna registros"));
    m_stmt.openCursor(viva(m_tr));
    m_tr->attachClient(this);
    if (describeFields) {
        buildFields();
        if (!m_table.isEmpty())
            generateTableInfo();
    }
    clearRows();
    fetchOne();
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
}

void Dataset::open()
{
    if (active())
        return;
    beforeOpen(*this);
    startReading(true);
    m_modified = false;
    setState(State::Browse);
    if (emitting())
        emit reset();
    afterOpen(*this);
    afterScroll(*this);
    notifyDetails();
}

void Dataset::close()
{
    if (!active())
        return;
    beforeClose(*this);
    m_stmt.closeCursor();
    if (m_tr)
        m_tr->detachClient(this);
    clearRows();
    m_buf.clear();
    m_old.clear();
    m_calcBuf.clear();
    m_bof = m_eof = true;
    m_modified = false;
    setState(State::Inactive);
    if (emitting())
        emit reset();
    afterClose(*this);
    for (Dataset *d : m_details)
        d->close();
}

void Dataset::refresh()
{
    checkActive();
    beforeRefresh(*this);
    checkBrowseMode();
    QVariantList key;
    bool byKey = !m_keyFields.isEmpty() && m_cur >= 0;
    if (byKey)
        for (const QString &k : m_keyFields)
            key << fieldByName(k).value();
    int oldCur = m_cur;
    startReading(false);
    if (byKey) {
        fetchAll();
        for (int r = 0; r < int(m_rows.size()); ++r) {
            bool match = true;
            for (int k = 0; k < m_keyFields.size() && match; ++k) {
                const Field &f = fieldByName(m_keyFields[k]);
                match = valuesEqual(rowValue(m_rows[size_t(r)], f.index()), key[k], f.dataType(), {});
            }
            if (match) {
                m_cur = r;
                break;
            }
        }
    } else if (oldCur > 0) {
        ensureRow(oldCur);
        m_cur = std::min(oldCur, int(m_rows.size()) - 1);
    }
    m_bof = m_cur <= 0;
    m_eof = m_rows.empty();
    if (emitting())
        emit reset();
    afterRefresh(*this);
    notifyDetails();
}

qint64 Dataset::execSql()
{
    Query q(viva(m_tr));
    q.setParamCheck(m_paramCheck);
    q.sql() = m_selectSql;
    for (const Param &p : params().list())
        if (q.params().find(p.name()))
            q.setParam(p.name(), p.value());
    return q.exec();
}

void Dataset::transactionEnding()
{
    // The cursor ends with the transaction: keep every row it still had. A connection the server
    // dropped has nothing more to give: the rows read so far stay and the cursor is let go all the
    // same, so that the connection can be set up again.
    try {
        fetchAll();
    } catch (const DbError &e) {
        if (e.category() != DbError::Category::Connection)
            throw;
    }
    m_stmt.closeCursor();
    m_tr->detachClient(this);
}

void Dataset::transactionGone()
{
    // Rows already read stay readable; anything that needs the database now says why it cannot.
    // The generator's command is bound to the transaction too and is told on its own.
    m_stmt.release();
    forgetWrites();
    m_preparedFor.clear();
    m_tr = nullptr;
}

void Dataset::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    if (emitting())
        emit stateChanged();
}

void Dataset::checkActive() const
{
    if (!active())
        throw DataError(QStringLiteral("Operação não permitida com o conjunto de dados fechado"));
}

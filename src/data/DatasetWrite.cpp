// The statements that write a record back: the dataset's own insert, modify, delete and
// refresh texts, or those derived from the table's columns.

#include "data/Dataset.h"

#include "data/Database.h"
#include "data/DatasetInternal.h"
#include "data/DbError.h"
#include "data/Query.h"

using namespace DatasetDetail;

// Resolved once per field list: ":OLD_FIELD" the value the record was read with, ":FIELD" its
// value (a calculated field's too), else the dataset's parameter of that name.
Dataset::WriteSource Dataset::writeSource(const QString &name) const
{
    using Kind = WriteSource::Kind;
    // "OLD_CODIGO" is cut to "CODIGO" and reads the old value if that is a data field. Otherwise
    // the whole name is tried below, so a column really named OLD_CODIGO can still be found.
    if (name.startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive)) {
        if (Field *f = findField(QStringView(name).mid(4)); f && f->kind() == Field::Kind::Data)
            return {Kind::OldValue, f->index(), {}};
    }
    if (Field *f = findField(name))
        return {f->kind() == Field::Kind::Data ? Kind::Value : Kind::Calculated, f->index(), {}};
    // Only the name is kept; bindWrite looks the parameter up at each run and so picks up its
    // latest value.
    return {Kind::Param, -1, name};
}

Dataset::PreparedWrite &Dataset::readyWrite(PreparedWrite &w)
{
    if (w.stmt.stale(database())) {
        w.stmt.prepare(viva(m_tr), w.parsed.sql, w.text);
        // A new preparation may describe its outputs anew, so the names are resolved again below
        // even if the field list has not changed.
        w.resolvedFor = 0;
    }
    if (w.resolvedFor != m_fieldsGeneration) {
        w.sources.clear();
        for (const QString &m : w.parsed.markers)
            w.sources.push_back(writeSource(m));
        w.returnedTo.clear();
        // Maps each output column to its place in m_buf; -1 marks one with no data field, which
        // applyReturned skips.
        for (const Column &c : w.stmt.outputs()) {
            const Field *f = findField(c.name);
            w.returnedTo.push_back(f && f->kind() == Field::Kind::Data ? f->index() : -1);
        }
        w.resolvedFor = m_fieldsGeneration;
    }
    return w;
}

void Dataset::applyReturned(const PreparedWrite &w)
{
    const auto &outs = w.stmt.outputs();
    for (size_t i = 0; i < outs.size() && i < w.returnedTo.size(); ++i) {
        const int to = w.returnedTo[i];
        // Puts what the engine returned, such as defaults or values set by triggers, into the
        // buffer, converted to the field's type. The index serves both m_buf and m_fieldList
        // because data fields come first, in column order.
        if (to >= 0)
            m_buf[size_t(to)] = Convert::toType(w.stmt.outputValue(unsigned(i), viva(m_tr)), m_fieldList[size_t(to)]->dataType());
    }
}

Dataset::PreparedWrite &Dataset::preparedWrite(const QString &text)
{
    // Equal texts share one statement. The entry is held by pointer, so its address survives
    // growth of the map, and m_tableWrites can point to it.
    auto &slot = m_writes[text];
    if (!slot) {
        slot = std::make_unique<PreparedWrite>();
        slot->text = text;
        slot->parsed = parseNamedParams(text, m_paramCheck);
    }
    return readyWrite(*slot);
}

void Dataset::forgetWrites()
{
    // These entries point into m_writes, so the two must be emptied together.
    m_tableWrites.clear();
    m_writes.clear();
}

void Dataset::bindWrite(PreparedWrite &w)
{
    using Kind = WriteSource::Kind;
    // Source i feeds input i, so the sources must keep the order of the markers. A calculated
    // value not yet computed, or a parameter not found, is bound as null.
    for (size_t i = 0; i < w.sources.size(); ++i) {
        const WriteSource &s = w.sources[i];
        QVariant v;
        switch (s.kind) {
        case Kind::Value: v = m_buf[size_t(s.index)]; break;
        case Kind::OldValue: v = m_old[size_t(s.index)]; break;
        case Kind::Calculated:
            if (!m_calcBuf.empty())
                v = m_calcBuf[size_t(s.index)];
            break;
        case Kind::Param:
            if (const Param *p = m_params.find(s.name))
                v = p->value();
            break;
        case Kind::None: break;
        }
        w.stmt.setInput(unsigned(i), v, viva(m_tr));
    }
}

void Dataset::runWrite(const QStringList &sqlLines)
{
    runWrite(preparedWrite(sqlLines.join(u'\n')));
}

void Dataset::runWrite(PreparedWrite &w)
{
    bindWrite(w);
    if (w.stmt.execute(viva(m_tr)))
        applyReturned(w);
}

void Dataset::generateTableInfo()
{
    // The columns are read from the system tables once and then kept.
    if (!m_tableColumns.empty())
        return;
    Query q(viva(m_tr));
    q.setSql(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$COMPUTED_BLR FROM RDB$RELATION_FIELDS RF "
                            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                            "WHERE RF.RDB$RELATION_NAME = :T ORDER BY RF.RDB$FIELD_POSITION"));
    q.setParam(QStringLiteral("T"), m_table.toUpper());
    // A null RDB$COMPUTED_BLR means an ordinary column. Computed columns are listed as not
    // writable: they are never assigned but can still be returned.
    for (q.open(); !q.eof(); q.next())
        m_tableColumns.push_back({q.field(0).asString(), q.field(1).isNull()});
    // m_tableFields holds positions in the list just loaded, so writeTable must rebuild it.
    m_tableFieldsFor = 0;
}

// Inserts only the assigned columns, so the table's defaults apply; updates only the changed
// ones. The text, and the statement, depend only on which columns those are: a batch of rows
// that assign the same columns runs one prepared statement.
void Dataset::writeTable(bool isInsert)
{
    generateTableInfo();
    if (m_tableFieldsFor != m_fieldsGeneration) {
        m_tableFields.clear();
        for (size_t i = 0; i < m_tableColumns.size(); ++i)
            if (Field *f = findField(m_tableColumns[i].name); f && f->kind() == Field::Kind::Data)
                m_tableFields.push_back({int(i), f->index()});
        // The keys of this map are positions in m_tableFields, so they mean nothing once that list
        // changes. The statements stay in m_writes and are found again by text.
        m_tableWrites.clear();
        m_tableFieldsFor = m_fieldsGeneration;
    }
    // The key is the operation and one digit per table field: with ID, NOME and OBS, an update of
    // NOME alone gives "U010".
    QByteArray columns(qsizetype(m_tableFields.size()) + 1, '0');
    columns[0] = isInsert ? 'I' : 'U';
    bool any = false;
    for (size_t i = 0; i < m_tableFields.size(); ++i) {
        const TableField &tf = m_tableFields[i];
        if (!m_tableColumns[size_t(tf.column)].writable)
            continue;
        const QVariant &v = m_buf[size_t(tf.field)];
        const QVariant &old = m_old[size_t(tf.field)];
        // Validity is compared as well as value, so going between null and a zero or empty value
        // counts as a change.
        if (isInsert ? v.isValid() : !(v == old && v.isValid() == old.isValid())) {
            columns[qsizetype(i) + 1] = '1';
            any = true;
        }
    }
    // An update with no change sends nothing, while an insert with nothing assigned still has to
    // create its row.
    if (!isInsert && !any)
        return;
    PreparedWrite *&w = m_tableWrites[columns];
    // If building the text throws, the entry stays null and the next write tries again.
    if (!w)
        w = &preparedWrite(tableWriteText(isInsert, columns));
    // A remembered statement may have gone stale or been resolved for an older field list; for one
    // just prepared this finds nothing to do.
    runWrite(readyWrite(*w));
}

QString Dataset::tableWriteText(bool isInsert, const QByteArray &columns) const
{
    QStringList cols;
    QStringList returning;
    for (size_t i = 0; i < m_tableFields.size(); ++i) {
        const QString &name = m_tableColumns[size_t(m_tableFields[i].column)].name;
        // Unchanged and computed columns are returned too, so the buffer ends up with the row as
        // the engine stored it. "U010" with key ID gives "SET NOME = :NOME", "WHERE ID = :OLD_ID"
        // and "RETURNING ID, NOME, OBS".
        returning << name;
        if (columns[qsizetype(i) + 1] == '1')
            cols << name;
    }
    QStringList lines;
    if (isInsert) {
        // SQL does not accept an empty column list, so this case needs its own form.
        if (cols.isEmpty())
            lines << QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table);
        else {
            QStringList markers;
            for (const QString &c : cols)
                markers << u':' + c;
            lines << QStringLiteral("INSERT INTO %1 (%2)").arg(m_table, cols.join(QStringLiteral(", ")))
                  << QStringLiteral("VALUES (%1)").arg(markers.join(QStringLiteral(", ")));
        }
    } else {
        QStringList sets;
        // QString::arg replaces both %1 with the same name.
        for (const QString &c : cols)
            sets << QStringLiteral("%1 = :%1").arg(c);
        lines << QStringLiteral("UPDATE %1 SET %2").arg(m_table, sets.join(QStringLiteral(", ")));
        lines << keyCondition();
    }
    if (!returning.isEmpty())
        lines << QStringLiteral("RETURNING ") + returning.join(QStringLiteral(", "));
    return lines.join(u'\n');
}

// "WHERE" the key fields equal the values the record was read with.
QString Dataset::keyCondition() const
{
    QStringList where;
    // The old value is used so that a record whose key was edited is still found.
    for (const QString &k : m_keyFields)
        where << QStringLiteral("%1 = :OLD_%1").arg(k.toUpper());
    // Without a condition the UPDATE would change the whole table.
    if (where.isEmpty())
        throw DataError(QStringLiteral("Tabela %1 sem campos chave").arg(m_table));
    return QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "));
}

void Dataset::runRefreshStatement()
{
    // A text of blank lines counts as no refresh statement.
    if (m_refreshSql.join(QString()).trimmed().isEmpty())
        return;
    PreparedWrite &w = preparedWrite(m_refreshSql.join(u'\n'));
    bindWrite(w);
    w.stmt.openCursor(viva(m_tr));
    // Only the first row is used, and it is copied before the cursor closes. If no row comes back,
    // the buffer keeps its values.
    if (w.stmt.fetch())
        applyReturned(w);
    w.stmt.closeCursor();
}

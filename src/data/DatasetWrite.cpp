// The statements that write a record back: the dataset's own insert, modify, delete and
// refresh texts, or those derived from the table's columns.

#include "data/Dataset.h"

#include "data/Database.h"
#include "data/DatasetInternal.h"
#include "data/DbError.h"
#include "data/Query.h"

using namespace DatasetDetail;

QVariant Dataset::paramValue(const QString &name) const
{
    if (name.startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive)) {
        if (Field *f = findField(name.mid(4)); f && f->kind() == Field::Kind::Data)
            return m_old[size_t(f->index())];
    }
    if (Field *f = findField(name)) {
        if (f->kind() == Field::Kind::Data)
            return m_buf[size_t(f->index())];
        return m_calcBuf.empty() ? QVariant() : m_calcBuf[size_t(f->index())];
    }
    if (const Param *p = m_params.find(name))
        return p->value();
    return {};
}

void Dataset::applyReturned(const Statement &stmt)
{
    const auto &outs = stmt.outputs();
    for (size_t i = 0; i < outs.size(); ++i) {
        Field *f = findField(outs[i].name);
        if (f && f->kind() == Field::Kind::Data)
            m_buf[size_t(f->index())] = Convert::toType(stmt.outputValue(unsigned(i), viva(m_tr)), f->dataType());
    }
}

Dataset::PreparedWrite &Dataset::preparedWrite(const QString &text)
{
    auto &slot = m_writes[text];
    if (!slot) {
        slot = std::make_unique<PreparedWrite>();
        slot->parsed = parseNamedParams(text, m_paramCheck);
    }
    if (slot->stmt.stale(database()))
        slot->stmt.prepare(viva(m_tr), slot->parsed.sql, text);
    return *slot;
}

void Dataset::bindWrite(PreparedWrite &w)
{
    for (int i = 0; i < w.parsed.markers.size(); ++i)
        w.stmt.setInput(unsigned(i), paramValue(w.parsed.markers[i]), viva(m_tr));
}

void Dataset::runWrite(const QStringList &sqlLines)
{
    PreparedWrite &w = preparedWrite(sqlLines.join(u'\n'));
    bindWrite(w);
    if (w.stmt.execute(viva(m_tr)))
        applyReturned(w.stmt);
}

void Dataset::generateTableInfo()
{
    if (!m_tableColumns.empty())
        return;
    Query q(viva(m_tr));
    q.setSql(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$COMPUTED_BLR FROM RDB$RELATION_FIELDS RF "
                            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                            "WHERE RF.RDB$RELATION_NAME = :T ORDER BY RF.RDB$FIELD_POSITION"));
    q.setParam(QStringLiteral("T"), m_table.toUpper());
    for (q.open(); !q.eof(); q.next())
        m_tableColumns.push_back({q.field(0).asString(), q.field(1).isNull()});
}

void Dataset::writeTable(bool isInsert)
{
    generateTableInfo();
    QStringList cols;
    QStringList returning;
    for (const TableColumn &tc : m_tableColumns) {
        Field *f = findField(tc.name);
        if (!f || f->kind() != Field::Kind::Data)
            continue;
        returning << tc.name;
        if (!tc.writable)
            continue;
        const QVariant &v = m_buf[size_t(f->index())];
        if (isInsert ? v.isValid() : !(v == m_old[size_t(f->index())] && v.isValid() == m_old[size_t(f->index())].isValid()))
            cols << tc.name;
    }
    QString quotedTable = m_table;
    QStringList lines;
    if (isInsert) {
        if (cols.isEmpty())
            lines << QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable);
        else {
            QStringList markers;
            for (const QString &c : cols)
                markers << u':' + c;
            lines << QStringLiteral("INSERT INTO %1 (%2)").arg(quotedTable, cols.join(QStringLiteral(", ")))
                  << QStringLiteral("VALUES (%1)").arg(markers.join(QStringLiteral(", ")));
        }
    } else {
        if (cols.isEmpty())
            return;
        QStringList sets;
        for (const QString &c : cols)
            sets << QStringLiteral("%1 = :%1").arg(c);
        lines << QStringLiteral("UPDATE %1 SET %2").arg(quotedTable, sets.join(QStringLiteral(", ")));
        lines << keyCondition();
    }
    if (!returning.isEmpty())
        lines << QStringLiteral("RETURNING ") + returning.join(QStringLiteral(", "));
    runWrite(lines);
}

// "WHERE" the key fields equal the values the record was read with.
QString Dataset::keyCondition() const
{
    QStringList where;
    for (const QString &k : m_keyFields)
        where << QStringLiteral("%1 = :OLD_%1").arg(k.toUpper());
    if (where.isEmpty())
        throw DataError(QStringLiteral("Tabela %1 sem campos chave").arg(m_table));
    return QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "));
}

void Dataset::runRefreshStatement()
{
    if (m_refreshSql.join(QString()).trimmed().isEmpty())
        return;
    PreparedWrite &w = preparedWrite(m_refreshSql.join(u'\n'));
    bindWrite(w);
    w.stmt.openCursor(viva(m_tr));
    if (w.stmt.fetch())
        applyReturned(w.stmt);
    w.stmt.closeCursor();
}

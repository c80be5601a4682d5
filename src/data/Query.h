#pragma once

#include "data/Field.h"
#include "data/Params.h"
#include "data/SqlText.h"
#include "data/Statement.h"
#include "data/Transaction.h"

#include <QStringList>

#include <deque>
#include <memory>

class Database;

// One statement with ":name" parameters, forward-only. Its SQL is a list of lines, so a
// screen can replace or add a single line of it; the statement is prepared again when the
// text changes. Values are bound by name, never pasted into the text.
//
//   Query q(sgbd.TransZelva());
//   q.setSql("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :NUMERO");
//   q.setParam("NUMERO", 42);
//   for (q.open(); !q.eof(); q.next())
//       names << q.fieldByName("A_NOME").asString();
class Query : public FieldOwner, private Transaction::Client {
public:
    explicit Query(Transaction &tr);
    explicit Query(Database &db);
    ~Query() override;
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Transaction &transaction() const { return *m_tr; }
    Database &database() const;
    void setTransaction(Transaction &tr);

    QStringList &sql() { return m_sql; }
    const QStringList &sql() const { return m_sql; }
    void setSql(const QString &text);
    QString sqlText() const { return m_sql.join(u'\n'); }
    // Off for PSQL blocks whose ":var" are variables.
    void setParamCheck(bool on) { m_paramCheck = on; }

    Params &params();
    Param &paramByName(const QString &name) { return params().byName(name); }
    void setParam(const QString &name, const QVariant &value) { params().setValue(name, value); }

    void prepare();
    // Runs a SELECT and stands on its first row (eof() when there is none).
    void open();
    void close();
    bool active() const { return m_active; }
    bool eof() const { return m_eof; }
    bool isEmpty() const { return m_active && m_eof && m_rowNo == 0; }
    void next();
    // Rows read so far.
    int rowNo() const { return m_rowNo; }

    // Runs any statement. A statement that returns one row (RETURNING, EXECUTE PROCEDURE,
    // a singleton SELECT) leaves it readable through the fields. Returns rows affected.
    qint64 exec();
    qint64 rowsAffected() const { return m_rowsAffected; }

    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int i) { return m_fields.at(size_t(i)); }
    // Names are compared without case; a literal is looked up as it stands.
    Field *findField(QAnyStringView name);
    // Throws DataError when the result has no such column.
    Field &fieldByName(QAnyStringView name);
    QVariant value(QAnyStringView name) { return fieldByName(name).value(); }
    QVariant value(int i) { return field(i).value(); }

    // First column of the first row, NULL when there is none.
    QVariant singleValue();

    QVariant fieldValue(const Field &f) const override;
    void setFieldValue(Field &f, const QVariant &v) override;

private:
    void transactionEnding() override;
    void transactionGone() override;
    void ensurePrepared();
    // Hands the statement to its database's cache for the next command of the same text.
    void recycle();
    void bindParams();
    void buildFields();
    void readRow();

    Transaction *m_tr;
    QStringList m_sql;
    bool m_paramCheck = true;
    QString m_parsedFor;
    ParsedSql m_parsed;
    Params m_params;
    std::unique_ptr<Statement> m_stmt;
    QString m_preparedFor;
    std::deque<Field> m_fields;
    std::vector<QVariant> m_row;
    bool m_active = false;
    bool m_eof = true;
    int m_rowNo = 0;
    qint64 m_rowsAffected = 0;
};

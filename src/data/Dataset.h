#pragma once

#include "data/Field.h"
#include "data/Hook.h"
#include "data/Params.h"
#include "data/SqlText.h"
#include "data/Statement.h"
#include "data/Transaction.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class Database;

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

// The editable record set that screens are written against. A select statement with
// ":name" parameters fills it; insert, modify, delete and refresh statements (or a table
// name with its key fields, from which they are derived) write it back. Rows are read from
// the cursor as they are needed and kept; a hard commit of the transaction first reads the
// rest. States and events follow the classic dataset:
//
//   open:    beforeOpen, afterOpen, afterScroll
//   append:  beforeInsert, beforeScroll, onNewRecord, afterInsert, afterScroll
//   edit:    beforeEdit, afterEdit
//   post:    beforePost, required-field check, statement, afterPost
//   cancel:  beforeCancel, afterCancel
//   delete:  beforeDelete, beforeScroll, statement, afterDelete, afterScroll
//   moves:   beforeScroll, afterScroll
//   close:   beforeClose, afterClose
//
// A hook vetoes by throwing (SilentAbort for a refusal without message). A failed post
// leaves the dataset in its state with the user's values. In the insert and modify
// statements ":FIELD" is the record's value and ":OLD_FIELD" the value it had when read.
//
//   Dataset produtos(sgbd.TransZelva());
//   produtos.setTable("PRODUTOS", "NUMERO");
//   produtos.setGenerator("NUMERO", "GEN_PRODUTO");
//   produtos.beforePost.add(this, [](Dataset &ds) { ... });
//   produtos.open();
//   produtos.append();
//   produtos.fieldByName("A_NOME").setAsString("DIPIRONA 500 MG");
//   produtos.post();   // NUMERO now holds the key the trigger gave
class Dataset : public QObject, public FieldOwner, private Transaction::Client {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert, CalcFields };
    using LocateOptions = ::LocateOptions;
    using Bookmark = quint64;

    explicit Dataset(Transaction &tr, QObject *parent = nullptr);
    explicit Dataset(Database &db, QObject *parent = nullptr);
    ~Dataset() override;

    Transaction &transaction() const { return *m_tr; }
    Database &database() const;
    void setTransaction(Transaction &tr);

    // --- statements
    QStringList &selectSql() { return m_selectSql; }
    const QStringList &selectSql() const { return m_selectSql; }
    void setSelectSql(const QString &text) { m_selectSql = text.split(u'\n'); }
    QStringList &insertSql() { return m_insertSql; }
    void setInsertSql(const QString &text) { m_insertSql = text.split(u'\n'); }
    QStringList &modifySql() { return m_modifySql; }
    void setModifySql(const QString &text) { m_modifySql = text.split(u'\n'); }
    QStringList &deleteSql() { return m_deleteSql; }
    void setDeleteSql(const QString &text) { m_deleteSql = text.split(u'\n'); }
    QStringList &refreshSql() { return m_refreshSql; }
    void setRefreshSql(const QString &text) { m_refreshSql = text.split(u'\n'); }
    // Works on one table: "SELECT * FROM table" unless a select is set, and writes derived
    // from its columns (only assigned columns are inserted, so the table's defaults apply;
    // only changed columns are updated; the row comes back through RETURNING).
    void setTable(const QString &table, const QString &keyFields);
    const QString &tableName() const { return m_table; }
    // ";"-separated key fields: used to return to the row after refresh().
    QStringList keyFields() const { return m_keyFields; }
    void setKeyFields(const QString &fields);
    void setParamCheck(bool on) { m_paramCheck = on; }

    Params &params();
    Param &paramByName(const QString &name) { return params().byName(name); }
    void setParam(const QString &name, const QVariant &value) { params().setValue(name, value); }

    // A new record gets the generator's current value + increment in `field` (the expected
    // key; the insert trigger assigns the real one, which the post reads back).
    void setGenerator(const QString &field, const QString &generator, int increment = 1);
    // When a post or a delete commits by itself (commit retaining, keeping cursors). A unit of
    // work around the write holds the commit, so the user's action still commits once.
    enum class CommitAfterWrite {
        Never,        // whoever edits the dataset commits
        BeforeEvents, // as soon as the row is written, before its after-events
        AfterEvents,  // once its after-post or after-delete events ran, with what they wrote
                      // (for events that read the row again or clear what it left elsewhere);
                      // an event that throws commits nothing
    };
    void setCommitAfterWrite(CommitAfterWrite onPost, CommitAfterWrite onDelete)
    {
        m_commitOnPost = onPost;
        m_commitOnDelete = onDelete;
    }
    // Each post and delete is committed at once, before its after-events.
    void setCommitAfterPost(bool on)
    {
        const CommitAfterWrite quando = on ? CommitAfterWrite::BeforeEvents : CommitAfterWrite::Never;
        setCommitAfterWrite(quando, quando);
    }
    bool commitAfterPost() const
    {
        return m_commitOnPost == CommitAfterWrite::BeforeEvents && m_commitOnDelete == CommitAfterWrite::BeforeEvents;
    }
    // From an after-post or after-delete event that also wrote to `other`: under AfterEvents
    // `other` is committed with the write, after the dataset's own transaction.
    void commitWithWrite(Transaction &other);
    // Runs each post and delete, with its after-events, inside `scope`, which calls the work
    // it is given once (a unit of work: it commits the row and what the handlers wrote, or
    // rolls all of it back). When the scope throws after the row was written, the dataset is
    // put back as the rollback leaves the table: a posted record is in edit or insert again
    // with what was typed, a deleted one back in its place.
    using WriteScope = std::function<void(Dataset &, const std::function<void()> &work)>;
    void setWriteScope(WriteScope scope) { m_writeScope = std::move(scope); }
    void setReadOnly(bool on) { m_readOnly = on; }
    bool readOnly() const { return m_readOnly; }

    // Detail of `master`: parameters named like a master field take its current value, and
    // the detail reopens when the master moves, opens, posts or refreshes.
    void setMaster(Dataset *master);
    Dataset *master() const { return m_master; }

    // --- fields
    // Declares a field before opening (required, label, format, hooks survive reopening).
    Field &addField(const QString &name, FieldType type = FieldType::Unknown, int size = 0);
    Field &addCalculatedField(const QString &name, FieldType type, int size = 0);
    Field &addLookupField(const QString &name, FieldType type, int size, Dataset &lookup, const QString &keyFields,
                          const QString &lookupKeyFields, const QString &resultField);
    int fieldCount() const { return int(m_fieldList.size()); }
    Field &field(int i) const { return *m_fieldList.at(size_t(i)); }
    const std::vector<Field *> &fields() const { return m_fieldList; }
    // Names are compared without case; a literal is looked up as it stands, fieldByName("A_NOME"),
    // without building a QString for it.
    Field *findField(QAnyStringView name) const;
    // Throws DataError when there is no such field.
    Field &fieldByName(QAnyStringView name) const;

    // --- life cycle
    void open();
    void close();
    bool active() const { return m_state != State::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    // Reads the rows again, standing on the same record (by key fields) where it still exists.
    void refresh();
    // Runs the select text as a statement (for datasets used to run an UPDATE or a procedure).
    qint64 execSql();
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }

    // --- cursor
    void first();
    void prior();
    void next();
    void last();
    int moveBy(int distance);
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const;
    // Reads every row first.
    int recordCount();
    // 1-based position, 0 when empty.
    int recNo() const { return m_cur + 1; }
    void setRecNo(int n);
    bool locate(const QString &fields, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {})
    {
        return locate(field, QVariantList{value}, options);
    }
    // The result field of the first row whose key fields match, without moving; NULL if none.
    QVariant lookup(const QString &keyFields, const QVariantList &values, const QString &resultField);
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const;
    void gotoBookmark(Bookmark b);

    // --- editing
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void remove();
    bool modified() const { return m_modified; }
    // The value the field had when the last post succeeded (as the database returned it): a
    // key the insert trigger gave stays readable after a rule has reopened the dataset.
    // Invalid before the first post.
    QVariant postedValue(const QString &fieldName) const;
    // Posts a modified record, cancels an unmodified one.
    void checkBrowseMode();

    // --- views
    void disableControls() { ++m_disabled; }
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }
    int rowCount() const { return int(m_rows.size()); }
    bool canFetchMore() const { return m_stmt.cursorOpen(); }
    void fetchMore(int count);
    int currentRow() const { return m_cur; }
    // While onCalcFields runs: the row whose calculated fields are being computed (from 0).
    int calcRow() const { return m_calcRow; }
    // Value of a field in any fetched row (the current row while editing shows the edits).
    QVariant valueAt(int row, const Field &f);

    // --- hooks
    // The module that owns the dataset adds rules, screens add receivers (see Hook).
    Hook<Dataset> beforeOpen, afterOpen, beforeClose, afterClose;
    Hook<Dataset> beforeInsert, afterInsert, onNewRecord;
    Hook<Dataset> beforeEdit, afterEdit, beforePost, afterPost;
    Hook<Dataset> beforeCancel, afterCancel, beforeDelete, afterDelete;
    Hook<Dataset> beforeScroll, afterScroll, beforeRefresh, afterRefresh;
    Hook<Dataset> onCalcFields;

    QVariant fieldValue(const Field &f) const override;
    void setFieldValue(Field &f, const QVariant &v) override;
    QVariant fieldOldValue(const Field &f) const override;

signals:
    // Asks bound widgets to write what the user typed into the record: sent before a post and
    // before leaving an edited record decides between posting and cancelling.
    void updateRecord();
    void reset();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted();
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved();
    void rowChanged(int row);
    void currentRowChanged(int row);
    void stateChanged();

private:
    struct Row {
        quint64 id = 0;
        const unsigned char *raw = nullptr;
        std::unique_ptr<std::vector<QVariant>> values;
        std::unique_ptr<std::vector<QVariant>> calc;
    };
    class Arena;

    void transactionEnding() override;
    void transactionGone() override;
    void setState(State s);
    void startReading(bool describeFields);
    void prepareSelect();
    void bindSelect();
    void buildFields();
    bool fetchOne();
    bool ensureRow(int index);
    void fetchAll();
    void storeFetched();
    QVariant rowValue(const Row &row, int column) const;
    std::vector<QVariant> rowValues(const Row &row) const;
    void computeCalc(int row, std::vector<QVariant> &target, bool fromBuffer);
    void ensureCalc(int row);
    void recalcBuffer();
    void moveTo(int row);
    void checkActive() const;
    void checkCanModify(const char *what) const;
    void checkRequired();
    void postRow();
    void removeRow();
    void runAfterEvents(CommitAfterWrite when, const std::function<void()> &events);
    void beginInsert(bool append);
    // A row holding `values` at `pos`, made current.
    void insertRowAt(int pos, std::vector<QVariant> values);
    void newRecordValues();
    // Where a write statement's parameter takes its value from.
    struct WriteSource {
        enum class Kind : unsigned char { Value, OldValue, Calculated, Param, None };
        Kind kind = Kind::None;
        int index = -1;
        QString name; // of the parameter, for Kind::Param
    };
    struct PreparedWrite {
        QString text;
        ParsedSql parsed;
        Statement stmt;
        // Resolved against the field list once per open, not by name on every post: the
        // source of each marker and the data column (or -1) each returned value goes to.
        quint64 resolvedFor = 0;
        std::vector<WriteSource> sources;
        std::vector<int> returnedTo;
    };
    // Write and refresh statements are prepared once per text and reused for every post.
    PreparedWrite &preparedWrite(const QString &text);
    PreparedWrite &readyWrite(PreparedWrite &w);
    WriteSource writeSource(const QString &name) const;
    void bindWrite(PreparedWrite &w);
    void runWrite(const QStringList &sqlLines);
    void runWrite(PreparedWrite &w);
    void writeTable(bool isInsert);
    QString tableWriteText(bool isInsert, const QByteArray &columns) const;
    QString keyCondition() const;
    void runRefreshStatement();
    void applyReturned(const PreparedWrite &w);
    void forgetWrites();
    void generateTableInfo();
    void notifyDetails();
    void masterChanged();
    void clearRows();
    bool emitting() const { return m_disabled == 0 && m_state != State::CalcFields; }

    Transaction *m_tr;
    QStringList m_selectSql, m_insertSql, m_modifySql, m_deleteSql, m_refreshSql;
    QString m_table;
    QStringList m_keyFields;
    struct TableColumn {
        QString name;
        bool writable;
    };
    std::vector<TableColumn> m_tableColumns;
    // The table's columns that are data fields of the open result, with their field's
    // position; the derived writes by the columns they write ('I'/'U' and one '0'/'1' per
    // such column).
    struct TableField {
        int column;
        int field;
    };
    std::vector<TableField> m_tableFields;
    quint64 m_tableFieldsFor = 0;
    std::map<QByteArray, PreparedWrite *> m_tableWrites;
    bool m_paramCheck = true;
    QString m_parsedFor;
    ParsedSql m_parsed;
    Params m_params;
    Statement m_stmt;
    QString m_preparedFor;
    std::map<QString, std::unique_ptr<PreparedWrite>> m_writes;
    std::unique_ptr<class Query> m_genQuery;
    QString m_genField, m_generator;
    int m_genIncrement = 1;
    CommitAfterWrite m_commitOnPost = CommitAfterWrite::Never;
    CommitAfterWrite m_commitOnDelete = CommitAfterWrite::Never;
    std::vector<Transaction *> m_commitWith;
    WriteScope m_writeScope;
    bool m_inWriteScope = false;
    bool m_readOnly = false;
    Dataset *m_master = nullptr;
    std::vector<Dataset *> m_details;

    std::vector<std::unique_ptr<Field>> m_allFields; // stable storage: references survive reopening
    std::vector<Field *> m_fieldList;                // fields of the open result, in order
    std::vector<Column> m_columns;                   // data columns as stored in rows
    quint64 m_fieldsGeneration = 1;                  // changes whenever the field list is built
    int m_calcCount = 0;
    bool m_hasBlobs = false;

    std::unique_ptr<Arena> m_arena;
    std::vector<Row> m_rows;
    quint64 m_nextId = 1;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    State m_state = State::Inactive;
    bool m_modified = false;
    std::vector<QVariant> m_buf, m_old, m_calcBuf;
    // The data fields' values at the last successful post (fields outlive reopening).
    std::vector<std::pair<const Field *, QVariant>> m_posted;
    // While calculated fields are computed: the row read and where the results go.
    int m_calcRow = -1;
    bool m_calcFromBuffer = false;
    std::vector<QVariant> *m_calcTarget = nullptr;
    int m_disabled = 0;
    bool m_pendingNotify = false;
};

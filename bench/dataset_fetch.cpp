// Fetches 100,000 rows of 8 mixed columns through Dataset (which keeps every row) and through
// the raw Firebird OO API (which only reads each value, the least any consumer does) in the
// same run, and prints both times and their ratio.

#include "data/Database.h"
#include "data/Dataset.h"
#include "data/FbApi.h"
#include "data/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <firebird/Interface.h>

#include <cstdio>
#include <cstring>

namespace {

// Sets both how many rows main inserts and how many each fetch expects, so changing it here keeps
// the three in step.
constexpr int Rows = 100000;

// Returns elapsed milliseconds for the whole round trip, from starting the transaction to
// committing it, so prepare and cursor costs count as well as the fetches.
double rawFetch(Database &db)
{
    using namespace Firebird;
    QElapsedTimer t;
    t.start();
    fb::Status st;
    IAttachment *att = db.attachment();
    ITransaction *tr = att->startTransaction(&st, 0, nullptr);
    // Must stay the same select as in datasetFetch, or the ratio compares different work. The
    // indexes 0 to 7 used below are positions in this column list.
    const char *sql = "SELECT NUMERO, A_NOME, PRECO, FATOR, DATA, ATIVO, QUANTIDADE, OBSERVACAO FROM BENCH";
    // Length 0 means the text is null-terminated, and 3 is the SQL dialect.
    IStatement *stmt = att->prepare(&st, tr, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *meta = stmt->getOutputMetadata(&st);
    // One message buffer holds a whole row and is overwritten by each fetchNext.
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    unsigned off[8], nul[8];
    for (unsigned i = 0; i < 8; ++i) {
        off[i] = meta->getOffset(&st, i);
        nul[i] = meta->getNullOffset(&st, i);
    }
    IResultSet *rs = stmt->openCursor(&st, tr, nullptr, nullptr, meta, 0);
    // The null indicator is a short stored apart from the value; nonzero means null.
    auto isNull = [&](int i) { return *reinterpret_cast<short *>(&buf[nul[i]]) != 0; };
    // A VARCHAR value starts with a two-byte length, so its size is known without touching the
    // characters. A null counts as 0.
    auto textLength = [&](int i) {
        std::uint16_t n = 0;
        if (!isNull(i))
            std::memcpy(&n, &buf[off[i]], 2);
        return n;
    };
    std::int64_t checksum = 0;
    size_t rows = 0;
    while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
        std::int32_t numero, data;
        std::int64_t preco, quantidade;
        double fator;
        // The numeric columns are copied without a null test because main fills them in every row.
        // PRECO arrives as a scaled integer: 1.2345 is read as 12345.
        std::memcpy(&numero, &buf[off[0]], 4);
        std::memcpy(&preco, &buf[off[2]], 8);
        std::memcpy(&fator, &buf[off[3]], 8);
        std::memcpy(&data, &buf[off[4]], 4);
        std::memcpy(&quantidade, &buf[off[6]], 8);
        // Summing the values, and testing the sum later, gives the reads a visible use, so the
        // compiler cannot drop them.
        checksum += numero + textLength(1) + preco + std::int64_t(fator) + data + textLength(5) + quantidade
                    + textLength(7);
        ++rows;
    }
    // The loop stops on any result but RESULT_OK, end of data and error alike, so the status is
    // examined here.
    st.check();
    rs->close(&st);
    stmt->free(&st);
    meta->release();
    tr->commit(&st);
    double ms = double(t.nsecsElapsed()) / 1e6;
    if (rows != size_t(Rows) || checksum == 0)
        std::fprintf(stderr, "raw fetch read %zu rows\n", rows);
    return ms;
}

// The time is taken before `ds` goes out of scope, so freeing the kept rows is not part of it.
double datasetFetch(Database &db)
{
    QElapsedTimer t;
    t.start();
    Transaction tr(db);
    Dataset ds(tr);
    ds.setSelectSql("SELECT NUMERO, A_NOME, PRECO, FATOR, DATA, ATIVO, QUANTIDADE, OBSERVACAO FROM BENCH");
    ds.open();
    int n = ds.recordCount();
    tr.commit();
    double ms = double(t.nsecsElapsed()) / 1e6;
    if (n != Rows)
        std::fprintf(stderr, "dataset read %d rows\n", n);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Database db(QStringLiteral("bench"));
    db.setPath(dir.filePath(QStringLiteral("bench.fdb")));
    db.create();
    db.executeImmediate("CREATE TABLE BENCH (NUMERO INTEGER NOT NULL PRIMARY KEY, A_NOME VARCHAR(100), "
                        "PRECO NUMERIC(18,4), FATOR DOUBLE PRECISION, DATA DATE, ATIVO CHAR(1), "
                        "QUANTIDADE BIGINT, OBSERVACAO VARCHAR(200))");
    db.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
        "INSERT INTO BENCH VALUES (:I, 'PRODUTO DE TESTE NÚMERO ' || :I, :I * 1.2345, :I / 7.0, "
        "DATEADD(MOD(:I, 3650) DAY TO DATE '2020-01-01'), 'S', :I * 3, "
        "IIF(MOD(:I, 5) = 0, NULL, 'OBSERVAÇÃO ' || :I)); I = I + 1; END END")
                            .arg(Rows));
    // Warm the page cache, then take the best of three runs of each.
    rawFetch(db);
    // Start value above any real time, so the first run always replaces it.
    double raw = 1e18, dataset = 1e18;
    for (int i = 0; i < 3; ++i) {
        raw = std::min(raw, rawFetch(db));
        dataset = std::min(dataset, datasetFetch(db));
    }
    std::printf("rows: %d\nraw OO API: %.1f ms\nDataset: %.1f ms\nratio: %.2f\n", Rows, raw, dataset, dataset / raw);
    db.drop();
    return 0;
}

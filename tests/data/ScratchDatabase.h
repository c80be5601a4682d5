/*
 * Gives each test its own database file in a temporary directory, dropped at the end, and one
 * transaction made on first use.
 */
#pragma once

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Transaction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh database file of the data-layer tests, with the tables a test declares.
class ScratchDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.setPath(dir.filePath(QStringLiteral("scratch.fdb")));
        db.create();
    }
    void TearDown() override
    {
        // The transaction is built on db, so it ends before the file is dropped.
        tr.reset();
        db.drop();
    }
    void ddl(const QString &sql)
    {
        try {
            db.executeImmediate(sql);
        } catch (const DbError &e) {
            // FAIL() returns from this helper only; the calling test goes on.
            FAIL() << e.message().toStdString() << "\n" << sql.toStdString();
        }
    }
    Transaction &transaction()
    {
        if (!tr)
            tr = std::make_unique<Transaction>(db);
        return *tr;
    }

    QTemporaryDir dir;
    Database db{QStringLiteral("scratch")};
    std::unique_ptr<Transaction> tr;
};

#pragma once

#include "data/Dataset.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <memory>

// A small document of its own on the schema's empty database: headers DOC_CAB (key CODIGO,
// stock STOK, generator GEN_DOC_CAB), lines DOC_LIN (key ID, QTDE NUMERIC(18,4)) and a log
// DOC_LOG (key ID) that the line handlers write to, so a second write can be made to fail.
class DocumentoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Database &db = dbs.zelva();
        for (const char *ddl : {"CREATE TABLE DOC_CAB (CODIGO INTEGER NOT NULL PRIMARY KEY, STOK INTEGER)",
                                "CREATE GENERATOR GEN_DOC_CAB",
                                "CREATE TABLE DOC_LIN (ID INTEGER NOT NULL PRIMARY KEY, QTDE NUMERIC(18,4))",
                                "CREATE TABLE DOC_LOG (ID INTEGER NOT NULL PRIMARY KEY)"})
            ASSERT_DB(db.executeImmediate(QString::fromLatin1(ddl)));
    }

    std::unique_ptr<Dataset> linhas(Transaction &t)
    {
        auto ds = std::make_unique<Dataset>(t);
        ds->setSelectSql(QStringLiteral("SELECT ID, QTDE FROM DOC_LIN ORDER BY ID"));
        ds->setTable(QStringLiteral("DOC_LIN"), QStringLiteral("ID"));
        return ds;
    }

    // What another workstation sees: its own attachment, committed rows only.
    int contaDeFora(const QString &tabela)
    {
        Database outra;
        outra.setPath(dbs.path(QStringLiteral("zelva")));
        Transaction t(outra);
        Query q(t);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
        return q.singleValue().toInt();
    }

    TestDatabases dbs;
    Transaction tr{dbs.zelva()};
    ScriptedPrompter prompter;
};

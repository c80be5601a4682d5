#pragma once

#include "data/Dataset.h"
#include "data/Query.h"
#include "data/ScratchDatabase.h"

#include <memory>

// A scratch database with a product table of `rows` records: NUMERO i, A_NOME
// "PRODUTO 001"..., PRECO i * 1.5, ATIVO "S" on odd and "N" on even numbers.
class ProdutosFixture : public ScratchDatabase {
protected:
    void SetUp() override
    {
        ScratchDatabase::SetUp();
        ddl("CREATE TABLE PROD (NUMERO INTEGER NOT NULL PRIMARY KEY, A_NOME VARCHAR(60) NOT NULL, "
            "PRECO NUMERIC(18,2), ATIVO CHAR(1) DEFAULT 'S', VALIDADE DATE, QTDE INTEGER, OBS VARCHAR(200))");
        ddl("CREATE GENERATOR GEN_PROD");
        ddl("CREATE TRIGGER PROD_BI FOR PROD BEFORE INSERT AS BEGIN NEW.NUMERO = GEN_ID(GEN_PROD, 1); END");
        ddl(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO PROD (A_NOME, PRECO, ATIVO) VALUES ('PRODUTO ' || LPAD(:I, 3, '0'), "
                           ":I * 1.5, IIF(MOD(:I, 2) = 0, 'N', 'S')); I = I + 1; END END")
                .arg(rows));
    }

    std::unique_ptr<Dataset> produtos()
    {
        auto ds = std::make_unique<Dataset>(transaction());
        ds->setTable("PROD", "NUMERO");
        ds->setSelectSql("SELECT * FROM PROD ORDER BY NUMERO");
        ds->setGenerator("NUMERO", "GEN_PROD");
        return ds;
    }

    // A column of one record as the database holds it (read in the test's transaction).
    QVariant stored(int numero, const QString &column)
    {
        Query q(transaction());
        q.setSql(QStringLiteral("SELECT %1 FROM PROD WHERE NUMERO = :N").arg(column));
        q.setParam("N", numero);
        return q.singleValue();
    }

    int rows = 5;
};

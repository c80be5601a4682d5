#include "ScratchDatabase.h"

#include "data/ContagemDeComandos.h"
#include "data/Dataset.h"
#include "data/Query.h"

#include <functional>
#include <optional>

namespace {

class DatasetTest : public ScratchDatabase {
protected:
    void SetUp() override
    {
        ScratchDatabase::SetUp();
        ddl("CREATE TABLE GRUPO (GRUPO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40) NOT NULL)");
        ddl("CREATE TABLE PROD (NUMERO INTEGER NOT NULL PRIMARY KEY, A_NOME VARCHAR(60) NOT NULL, "
            "GRUPO INTEGER, PRECO NUMERIC(18,4) DEFAULT 0, ATIVO CHAR(1) DEFAULT 'S', "
            "TOTAL COMPUTED BY (PRECO * 2))");
        ddl("CREATE GENERATOR GEN_PROD");
        ddl("CREATE TRIGGER PROD_BI FOR PROD BEFORE INSERT AS BEGIN NEW.NUMERO = GEN_ID(GEN_PROD, 1); END");
        ddl("CREATE TABLE LOTE (PRODUTO INTEGER NOT NULL, LOTE VARCHAR(20) NOT NULL, QTDE INTEGER, "
            "PRIMARY KEY (PRODUTO, LOTE))");
        db.executeImmediate("INSERT INTO GRUPO VALUES (1, 'MEDICAMENTOS')");
        db.executeImmediate("INSERT INTO GRUPO VALUES (2, 'MATERIAIS')");
        for (const char *name : {"DIPIRONA 500 MG", "SORO FISIOLÓGICO 0,9%", "LUVA DE PROCEDIMENTO M", "SERINGA 10 ML"})
            db.executeImmediate(QStringLiteral("INSERT INTO PROD (A_NOME, GRUPO, PRECO) VALUES ('%1', %2, 1.5)")
                                    .arg(QString::fromUtf8(name))
                                    .arg(QString::fromUtf8(name).startsWith(u'D') ? 1 : 2));
    }

    std::unique_ptr<Dataset> products()
    {
        auto ds = std::make_unique<Dataset>(transaction());
        ds->setTable("PROD", "NUMERO");
        ds->setSelectSql("SELECT * FROM PROD ORDER BY NUMERO");
        ds->setGenerator("NUMERO", "GEN_PROD");
        return ds;
    }

    static void record(Dataset &ds, QStringList &log)
    {
        auto hook = [&log](const char *name) { return [&log, name](Dataset &) { log << QString::fromLatin1(name); }; };
        ds.beforeOpen.add(hook("beforeOpen"));
        ds.afterOpen.add(hook("afterOpen"));
        ds.beforeClose.add(hook("beforeClose"));
        ds.afterClose.add(hook("afterClose"));
        ds.beforeInsert.add(hook("beforeInsert"));
        ds.onNewRecord.add(hook("onNewRecord"));
        ds.afterInsert.add(hook("afterInsert"));
        ds.beforeEdit.add(hook("beforeEdit"));
        ds.afterEdit.add(hook("afterEdit"));
        ds.beforePost.add(hook("beforePost"));
        ds.afterPost.add(hook("afterPost"));
        ds.beforeCancel.add(hook("beforeCancel"));
        ds.afterCancel.add(hook("afterCancel"));
        ds.beforeDelete.add(hook("beforeDelete"));
        ds.afterDelete.add(hook("afterDelete"));
        ds.beforeScroll.add(hook("beforeScroll"));
        ds.afterScroll.add(hook("afterScroll"));
    }
};

// An owner may declare its transaction after the datasets and commands on it, or keep them
// past it: whatever the order, destroying them touches no freed transaction (the sanitizer
// build reports it), what was read stays readable, and using them again is refused plainly.
TEST_F(DatasetTest, DatasetsAndCommandsOutliveTheirTransactionSafely)
{
    for (const bool cursorAberto : {false, true}) {
        auto tr = std::make_unique<Transaction>(db);
        auto ds = std::make_unique<Dataset>(*tr);
        ds->setSelectSql("SELECT * FROM PROD ORDER BY NUMERO");
        Query q(*tr);
        q.setSql("SELECT A_NOME FROM PROD ORDER BY NUMERO");
        Dataset detalhe(*tr);
        detalhe.setSelectSql("SELECT * FROM GRUPO");
        ASSERT_NO_THROW(ds->open());
        ASSERT_NO_THROW(q.open());
        if (!cursorAberto) {
            ASSERT_NO_THROW(ds->last());
            while (!q.eof())
                q.next();
        }

        tr.reset();
        ASSERT_NO_THROW(ds->first());
        EXPECT_EQ(ds->recordCount(), 4);
        EXPECT_EQ(ds->fieldByName("A_NOME").asString(), "DIPIRONA 500 MG");
        ds->close();
        try {
            ds->open();
            ADD_FAILURE() << "a dataset opened without its transaction";
        } catch (const DataError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("transação"))) << e.message().toStdString();
        }
        EXPECT_THROW(detalhe.open(), DataError);
        EXPECT_THROW(q.exec(), DataError);
        ds.reset();
    }
}

TEST_F(DatasetTest, EventsFireInTheClassicOrder)
{
    auto ds = products();
    QStringList log;
    record(*ds, log);
    ds->open();
    EXPECT_EQ(log, QStringList({"beforeOpen", "afterOpen", "afterScroll"}));
    log.clear();
    ds->next();
    EXPECT_EQ(log, QStringList({"beforeScroll", "afterScroll"}));
    log.clear();
    ds->append();
    EXPECT_EQ(log, QStringList({"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll"}));
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    log.clear();
    ds->fieldByName("A_NOME").setAsString("AMOXICILINA 500 MG");
    ds->post();
    EXPECT_EQ(log, QStringList({"beforePost", "afterPost"}));
    log.clear();
    ds->edit();
    ds->cancel();
    EXPECT_EQ(log, QStringList({"beforeEdit", "afterEdit", "beforeCancel", "afterCancel"}));
    log.clear();
    ds->remove();
    EXPECT_EQ(log, QStringList({"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"}));
    log.clear();
    ds->last();
    ds->next(); // already at the end: only the before-scroll event
    EXPECT_EQ(log, QStringList({"beforeScroll", "afterScroll", "beforeScroll"}));
    log.clear();
    ds->close();
    EXPECT_EQ(log, QStringList({"beforeClose", "afterClose"}));
}

TEST_F(DatasetTest, InsertGetsExpectedNumberThenTheRealKey)
{
    auto ds = products();
    ds->open();
    ds->append();
    EXPECT_EQ(ds->fieldByName("NUMERO").asInteger(), 5); // generator 4, expected 4 + 1
    // Another workstation saves first and takes number 5.
    db.executeImmediate("INSERT INTO PROD (A_NOME) VALUES ('OUTRA ESTAÇÃO')");
    ds->fieldByName("A_NOME").setAsString("DIPIRONA GOTAS");
    ds->post();
    EXPECT_EQ(ds->fieldByName("NUMERO").asInteger(), 6);
    EXPECT_EQ(ds->fieldByName("PRECO").asDecimal(), Decimal(0));  // the table default applied
    EXPECT_EQ(ds->fieldByName("ATIVO").asString(), QStringLiteral("S"));
    Query q(transaction());
    q.setSql("SELECT A_NOME FROM PROD WHERE NUMERO = 6");
    EXPECT_EQ(q.singleValue().toString(), QStringLiteral("DIPIRONA GOTAS"));
    EXPECT_EQ(ds->recordCount(), 5);
}

TEST_F(DatasetTest, RequiredFieldAndFailedPostKeepTheInput)
{
    auto ds = products();
    ds->addField("A_NOME").setDisplayLabel("Nome do produto");
    ds->open();
    ds->append();
    ds->fieldByName("PRECO").setAsString("12,50");
    try {
        ds->post();
        FAIL() << "posted without a name";
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Campo 'Nome do produto' deve possuir um valor"));
    }
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    EXPECT_EQ(ds->fieldByName("PRECO").asDecimal(), *Decimal::parse(u"12.5"));

    // A failing statement (unique key) leaves the edit as the user left it.
    ds->cancel();
    ds->first();
    ds->edit();
    ds->fieldByName("NUMERO").setAsInteger(2);
    ds->fieldByName("A_NOME").setAsString("NOVO NOME");
    EXPECT_THROW(ds->post(), DbError);
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_EQ(ds->fieldByName("A_NOME").asString(), QStringLiteral("NOVO NOME"));
    ds->cancel();
    EXPECT_EQ(ds->fieldByName("A_NOME").asString(), QStringLiteral("DIPIRONA 500 MG"));

    // A hook vetoes by throwing; nothing is written.
    ds->beforePost.add([](Dataset &) { throw SilentAbort(); });
    ds->edit();
    ds->fieldByName("A_NOME").setAsString("VETADO");
    EXPECT_THROW(ds->post(), SilentAbort);
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    Query q(transaction());
    q.setSql("SELECT COUNT(*) FROM PROD WHERE A_NOME = 'VETADO'");
    EXPECT_EQ(q.singleValue().toInt(), 0);
}

TEST_F(DatasetTest, FieldValidateAndChange)
{
    auto ds = products();
    QStringList changes;
    ds->addField("PRECO").onValidate.add([](Field &f) {
        if (f.asDecimal() < Decimal(0))
            throw DataError("Preço negativo");
    });
    ds->addField("PRECO").onChange.add([&](Field &f) { changes << f.asString(); });
    ds->open();
    ds->edit();
    EXPECT_THROW(ds->fieldByName("PRECO").setAsString("-1"), DataError);
    EXPECT_EQ(ds->fieldByName("PRECO").asDecimal(), *Decimal::parse(u"1.5"));
    ds->fieldByName("PRECO").setAsString("2,25");
    EXPECT_EQ(changes, QStringList({"2,25"}));
    // A computed column is read back but never written.
    ds->fieldByName("TOTAL").clear();
    ds->post();
    EXPECT_EQ(ds->fieldByName("TOTAL").asDecimal(), *Decimal::parse(u"4.5"));
}

TEST_F(DatasetTest, EditOutsideEditStateIsRefused)
{
    auto ds = products();
    ds->open();
    EXPECT_THROW(ds->fieldByName("A_NOME").setAsString("X"), DataError);
    Dataset ro(transaction());
    ro.setSelectSql("SELECT * FROM GRUPO");
    ro.open();
    EXPECT_THROW(ro.edit(), DataError);
}

TEST_F(DatasetTest, NavigationLocateAndBookmarks)
{
    auto ds = products();
    ds->open();
    EXPECT_TRUE(ds->bof());
    EXPECT_FALSE(ds->eof());
    QStringList names;
    for (ds->first(); !ds->eof(); ds->next())
        names << ds->fieldByName("A_NOME").asString();
    EXPECT_EQ(names.size(), 4);
    EXPECT_EQ(ds->recNo(), 4);
    EXPECT_TRUE(ds->locate("A_NOME", QStringLiteral("soro"), {true, true}));
    EXPECT_EQ(ds->fieldByName("NUMERO").asInteger(), 2);
    auto mark = ds->bookmark();
    EXPECT_FALSE(ds->locate("A_NOME", QStringLiteral("soro")));
    EXPECT_EQ(ds->fieldByName("NUMERO").asInteger(), 2); // a failed locate does not move
    EXPECT_TRUE(ds->locate("GRUPO;PRECO", {2, QStringLiteral("1,5")}));
    EXPECT_EQ(ds->fieldByName("NUMERO").asInteger(), 2);
    ds->last();
    ds->gotoBookmark(mark);
    EXPECT_EQ(ds->fieldByName("NUMERO").asInteger(), 2);
    EXPECT_EQ(ds->lookup("NUMERO", {4}, "A_NOME").toString(), QStringLiteral("SERINGA 10 ML"));
    EXPECT_EQ(ds->recNo(), 2);
    ds->prior();
    ds->prior();
    EXPECT_TRUE(ds->bof());
    EXPECT_EQ(ds->recNo(), 1);

    Dataset empty(transaction());
    empty.setSelectSql("SELECT * FROM PROD WHERE 1 = 0");
    empty.open();
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.recNo(), 0);
    EXPECT_TRUE(empty.fieldByName("A_NOME").isNull());
}

TEST_F(DatasetTest, MasterDetailFollowsTheMaster)
{
    db.executeImmediate("INSERT INTO LOTE VALUES (1, 'L1', 10)");
    db.executeImmediate("INSERT INTO LOTE VALUES (1, 'L2', 5)");
    db.executeImmediate("INSERT INTO LOTE VALUES (2, 'S1', 7)");
    auto master = products();
    Dataset lots(transaction());
    lots.setSelectSql("SELECT * FROM LOTE WHERE PRODUTO = :NUMERO ORDER BY LOTE");
    lots.setTable("LOTE", "PRODUTO;LOTE");
    lots.setMaster(master.get());
    master->open();
    lots.open();
    EXPECT_EQ(lots.recordCount(), 2);
    master->next();
    EXPECT_EQ(lots.recordCount(), 1);
    EXPECT_EQ(lots.fieldByName("LOTE").asString(), QStringLiteral("S1"));
    master->next();
    EXPECT_TRUE(lots.isEmpty());
    master->append(); // a new master row has no details yet
    EXPECT_TRUE(lots.isEmpty());
    master->cancel();
    master->first();
    EXPECT_EQ(lots.recordCount(), 2);
    master->close();
    EXPECT_FALSE(lots.active());
}

// While the master's views are held still, a detail reads once per change of the master: one
// opened after the master reopened is not read again when the views follow, one open while
// the master moves reads the master's latest row when they do, and the views are told.
TEST_F(DatasetTest, HeldMasterLetsItsDetailReadOncePerChange)
{
    db.executeImmediate("INSERT INTO LOTE VALUES (1, 'A1', 5)");
    db.executeImmediate("INSERT INTO LOTE VALUES (1, 'A2', 3)");
    db.executeImmediate("INSERT INTO LOTE VALUES (2, 'S1', 7)");
    Dataset master(transaction());
    master.setSelectSql("SELECT * FROM PROD WHERE NUMERO >= :DESDE ORDER BY NUMERO");
    Dataset lots(transaction());
    lots.setSelectSql("SELECT * FROM LOTE WHERE PRODUTO = :NUMERO ORDER BY LOTE");
    lots.setMaster(&master);
    int reads = 0;
    lots.afterScroll.add([&reads](Dataset &) { ++reads; });
    int masterResets = 0;
    QObject::connect(&master, &Dataset::reset, [&masterResets] { ++masterResets; });

    struct Case {
        const char *name;
        bool detailOpenBefore;
        std::function<void()> change;
        bool openDetailAfter;
        int reads;
        int number;
        int lots;
    };
    const Case cases[] = {
        {"reopened, detail opened after", false,
         [&] {
             master.close();
             master.setParam("DESDE", 2);
             master.open();
         },
         true, 1, 2, 1},
        {"moved, detail open", true, [&] { master.next(); }, false, 1, 3, 0},
        {"refreshed, detail open", true, [&] { master.refresh(); }, false, 1, 3, 0},
        {"reopened twice, detail opened between", false,
         [&] {
             master.close();
             master.setParam("DESDE", 1);
             master.open();
             lots.open();
             master.next();
         },
         false, 2, 2, 1},
    };
    master.setParam("DESDE", 1);
    master.open();
    master.next();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.detailOpenBefore)
            lots.open();
        else
            lots.close();
        reads = 0;
        masterResets = 0;
        master.disableControls();
        c.change();
        if (c.openDetailAfter)
            lots.open();
        master.enableControls();
        EXPECT_EQ(reads, c.reads);
        EXPECT_GE(masterResets, 1);
        EXPECT_EQ(master.fieldByName("NUMERO").asInteger(), c.number);
        EXPECT_EQ(lots.recordCount(), c.lots);
        if (c.lots > 0) {
            EXPECT_EQ(lots.fieldByName("PRODUTO").asInteger(), c.number);
        }
    }
}

TEST_F(DatasetTest, CalculatedAndLookupFields)
{
    Dataset groups(transaction());
    groups.setSelectSql("SELECT * FROM GRUPO");
    groups.open();
    auto ds = products();
    ds->addLookupField("NOMEGRUPO", FieldType::String, 40, groups, "GRUPO", "GRUPO", "NOME");
    ds->addCalculatedField("DOBRO", FieldType::Numeric);
    ds->onCalcFields.add([](Dataset &d) {
        d.fieldByName("DOBRO").setAsDecimal(d.fieldByName("PRECO").asDecimal() * Decimal(2));
    });
    ds->open();
    EXPECT_EQ(ds->fieldByName("NOMEGRUPO").asString(), QStringLiteral("MEDICAMENTOS"));
    EXPECT_EQ(ds->fieldByName("DOBRO").asDecimal(), Decimal(3));
    EXPECT_EQ(ds->valueAt(1, ds->fieldByName("NOMEGRUPO")).toString(), QStringLiteral("MATERIAIS"));
    ds->edit();
    ds->fieldByName("GRUPO").setAsInteger(2);
    ds->fieldByName("PRECO").setAsString("4");
    EXPECT_EQ(ds->fieldByName("NOMEGRUPO").asString(), QStringLiteral("MATERIAIS"));
    EXPECT_EQ(ds->fieldByName("DOBRO").asDecimal(), Decimal(8));
    ds->post();
    EXPECT_EQ(ds->fieldByName("DOBRO").asDecimal(), Decimal(8));
}

// A field holds what its column keeps: six decimals in a NUMERIC(18,6) column, four in a
// NUMERIC(18,4) one, so a value reads the same before and after it is posted and reread.
TEST_F(DatasetTest, NumericFieldsHoldTheirColumnsDecimals)
{
    ddl("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, UNITARIO NUMERIC(18,6), VALOR NUMERIC(18,4))");
    db.executeImmediate("INSERT INTO ITEM VALUES (1, 0, 0)");
    Dataset ds(transaction());
    ds.setTable("ITEM", "ID");
    ds.setSelectSql("SELECT * FROM ITEM");
    ds.open();
    const Decimal preco = *Decimal::parse(u"1.234567", Decimal::MaxScale);
    const struct {
        const char *caso, *campo;
        QVariant valor;
        const char *esperado;
    } casos[] = {
        {"typed price", "UNITARIO", QStringLiteral("1,2345675"), "1.234568"},
        {"price copied", "UNITARIO", QVariant::fromValue(preco), "1.234567"},
        {"double", "UNITARIO", 0.000001, "0.000001"},
        {"price into an amount column", "VALOR", QVariant::fromValue(preco), "1.2346"},
        {"typed into an amount column", "VALOR", QStringLiteral("1,23456"), "1.2346"},
    };
    for (const auto &c : casos) {
        ds.edit();
        ds.fieldByName(c.campo).setValue(c.valor);
        EXPECT_EQ(ds.fieldByName(c.campo).asDecimal().toString(), QString::fromLatin1(c.esperado)) << c.caso;
        ds.post();
        ds.refresh();
        EXPECT_EQ(ds.fieldByName(c.campo).asDecimal().toString(), QString::fromLatin1(c.esperado)) << c.caso << " reread";
    }
    EXPECT_EQ(ds.fieldByName("UNITARIO").displayText(), QStringLiteral("0,000001"));
    ds.fieldByName("UNITARIO").setDisplayFormat(QStringLiteral("#,##0.0000"));
    EXPECT_EQ(ds.fieldByName("UNITARIO").displayText(), QStringLiteral("0,0000")) << "a display format still rounds";
}

TEST_F(DatasetTest, CommitAfterPostAndHardCommitKeepRows)
{
    auto ds = products();
    ds->setCommitAfterPost(true);
    ds->open();
    ds->edit();
    ds->fieldByName("A_NOME").setAsString("DIPIRONA 1 G");
    ds->post();
    // Visible to another attachment at once.
    Database other;
    other.setPath(db.path());
    Transaction t2(other);
    Query q(t2);
    q.setSql("SELECT A_NOME FROM PROD WHERE NUMERO = 1");
    EXPECT_EQ(q.singleValue().toString(), QStringLiteral("DIPIRONA 1 G"));
    // A hard commit ends the cursor; the rows stay.
    transaction().commit();
    EXPECT_TRUE(ds->active());
    EXPECT_EQ(ds->recordCount(), 4);
    ds->last();
    EXPECT_EQ(ds->fieldByName("NUMERO").asInteger(), 4);
}

// When a write commits by itself: before its after-events (they see it committed) or once they
// ran, together with what they wrote on the dataset's transaction and on one they name; an event
// that throws commits nothing, and held commits (a unit of work) end nothing.
TEST_F(DatasetTest, CommitAfterWriteBeforeOrAfterTheEvents)
{
    using Quando = Dataset::CommitAfterWrite;
    Database other;
    other.setPath(db.path());
    const auto deFora = [&](const char *sql) {
        Transaction t(other);
        Query q(t);
        q.setSql(QString::fromLatin1(sql));
        return q.singleValue().toInt();
    };
    Transaction segunda(db);
    Transaction &tr = transaction();
    auto ds = products();
    int vistoNoEvento = -1;
    bool recusa = false;
    int grupo = 10;
    const auto escreve = [&](Dataset &d) {
        vistoNoEvento = deFora("SELECT COUNT(*) FROM PROD");
        Query q(d.transaction());
        q.setSql("INSERT INTO GRUPO (GRUPO, NOME) VALUES (:G, 'DO EVENTO')");
        q.setParam("G", grupo);
        q.exec();
        Query l(segunda);
        l.setSql("INSERT INTO LOTE (PRODUTO, LOTE, QTDE) VALUES (:G, 'L', 1)");
        l.setParam("G", grupo);
        l.exec();
        d.commitWithWrite(segunda);
        ++grupo;
        if (recusa)
            throw DataError("recusado depois de gravar");
    };
    ds->afterPost.add(escreve);
    ds->afterDelete.add(escreve);
    ds->open();
    const auto inclui = [&](const char *nome) {
        ds->append();
        ds->fieldByName("A_NOME").setAsString(nome);
        ds->post();
    };

    ds->setCommitAfterWrite(Quando::AfterEvents, Quando::Never);
    inclui("AGULHA 25X7");
    EXPECT_EQ(vistoNoEvento, 4) << "not committed while the events run";
    EXPECT_EQ(deFora("SELECT COUNT(*) FROM PROD"), 5);
    EXPECT_EQ(deFora("SELECT COUNT(*) FROM GRUPO"), 3) << "the event's own write goes with the row";
    EXPECT_EQ(deFora("SELECT COUNT(*) FROM LOTE"), 1) << "and the one on the transaction it named";

    // A delete under Never commits nothing, named transaction included.
    ds->first();
    ds->remove();
    EXPECT_EQ(deFora("SELECT COUNT(*) FROM PROD"), 5);
    EXPECT_EQ(deFora("SELECT COUNT(*) FROM LOTE"), 1);
    tr.commitRetaining();
    segunda.commitRetaining();

    // An event that throws commits nothing; the row stays written in the transaction.
    recusa = true;
    EXPECT_THROW(inclui("EQUIPO MACROGOTAS"), DataError);
    EXPECT_EQ(deFora("SELECT COUNT(*) FROM PROD"), 4);
    EXPECT_EQ(deFora("SELECT COUNT(*) FROM LOTE"), 2);
    tr.rollbackRetaining();
    segunda.rollbackRetaining();
    recusa = false;
    ds->close();
    ds->open();

    // Held commits end nothing, whichever moment the dataset commits at.
    for (const Quando quando : {Quando::BeforeEvents, Quando::AfterEvents}) {
        ds->setCommitAfterWrite(quando, quando);
        tr.holdCommits();
        segunda.holdCommits();
        inclui("GAZE ESTERIL");
        EXPECT_EQ(deFora("SELECT COUNT(*) FROM PROD"), 4);
        EXPECT_EQ(deFora("SELECT COUNT(*) FROM LOTE"), 2);
        tr.releaseCommits();
        segunda.releaseCommits();
        tr.rollbackRetaining();
        segunda.rollbackRetaining();
        ds->close();
        ds->open();
    }

    // Before the events: they see the row committed; what they write waits for a later commit,
    // and so does the transaction they name.
    ds->setCommitAfterPost(true);
    EXPECT_TRUE(ds->commitAfterPost());
    inclui("ALGODAO 500 G");
    EXPECT_EQ(vistoNoEvento, 5);
    EXPECT_EQ(deFora("SELECT COUNT(*) FROM GRUPO"), 4);
    EXPECT_EQ(deFora("SELECT COUNT(*) FROM LOTE"), 2);

    // After the delete's events: the delete and what they wrote.
    ds->setCommitAfterWrite(Quando::Never, Quando::AfterEvents);
    EXPECT_FALSE(ds->commitAfterPost());
    ds->last();
    ds->remove();
    EXPECT_EQ(vistoNoEvento, 5);
    EXPECT_EQ(deFora("SELECT COUNT(*) FROM PROD"), 4);
    EXPECT_EQ(deFora("SELECT COUNT(*) FROM LOTE"), 4);
}

TEST_F(DatasetTest, UserStatementsWithOldValues)
{
    Dataset ds(transaction());
    ds.setSelectSql("SELECT L.PRODUTO, L.LOTE, L.QTDE FROM LOTE L");
    ds.setInsertSql("INSERT INTO LOTE (PRODUTO, LOTE, QTDE) VALUES (:PRODUTO, :LOTE, :QTDE)");
    ds.setModifySql("UPDATE LOTE SET LOTE = :LOTE, QTDE = :QTDE WHERE PRODUTO = :OLD_PRODUTO AND LOTE = :OLD_LOTE");
    ds.setDeleteSql("DELETE FROM LOTE WHERE PRODUTO = :OLD_PRODUTO AND LOTE = :OLD_LOTE");
    ds.open();
    ds.append();
    ds.fieldByName("PRODUTO").setAsInteger(3);
    ds.fieldByName("LOTE").setAsString("A1");
    ds.fieldByName("QTDE").setAsInteger(4);
    ds.post();
    ds.edit();
    ds.fieldByName("LOTE").setAsString("A2");
    ds.post();
    Query q(transaction());
    q.setSql("SELECT LOTE FROM LOTE WHERE PRODUTO = 3");
    EXPECT_EQ(q.singleValue().toString(), QStringLiteral("A2"));
    ds.remove();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(q.singleValue().isNull());
}

TEST_F(DatasetTest, RefreshStaysOnTheRecord)
{
    auto ds = products();
    ds->open();
    ds->locate("NUMERO", 3);
    db.executeImmediate("UPDATE PROD SET A_NOME = 'LUVA G' WHERE NUMERO = 3");
    db.executeImmediate("DELETE FROM PROD WHERE NUMERO = 1");
    transaction().commit();
    ds->refresh();
    EXPECT_EQ(ds->fieldByName("NUMERO").asInteger(), 3);
    EXPECT_EQ(ds->fieldByName("A_NOME").asString(), QStringLiteral("LUVA G"));
    EXPECT_EQ(ds->recordCount(), 3);
}

TEST_F(DatasetTest, UnchangedNewRecordIsCancelledOnScroll)
{
    auto ds = products();
    ds->open();
    ds->append();
    ds->first(); // nothing typed: the new record goes away instead of posting
    EXPECT_EQ(ds->recordCount(), 4);
    ds->append();
    ds->fieldByName("A_NOME").setAsString("GAZE");
    ds->first(); // typed: posted
    EXPECT_EQ(ds->recordCount(), 5);
}

// A batch of rows written through a table dataset prepares its insert once and runs it once a
// row: the table is described at open, and nothing but the insert and the expected key's read
// of the generator goes to the database per row, while each row still comes back with what
// the database gave it.
TEST_F(DatasetTest, ABatchOfInsertsPreparesItsInsertOnceAndRunsNothingElsePerRow)
{
    auto ds = products();
    ds->open();
    constexpr int Linhas = 40;
    ContagemDeComandos contagem;
    for (int i = 0; i < Linhas; ++i) {
        ds->append();
        ds->fieldByName("A_NOME").setAsString(QStringLiteral("ITEM %1").arg(i));
        ds->fieldByName("GRUPO").setAsInteger(1 + i % 2);
        ds->post();
        EXPECT_EQ(ds->fieldByName("NUMERO").asInteger(), 5 + i);
        EXPECT_EQ(ds->fieldByName("PRECO").asDecimal(), Decimal(0));
        EXPECT_EQ(ds->fieldByName("ATIVO").asString(), QStringLiteral("S"));
    }
    EXPECT_EQ(contagem.vezes("INSERT INTO PROD"), Linhas);
    EXPECT_EQ(contagem.preparos("INSERT INTO PROD"), 1);
    EXPECT_EQ(contagem.vezes("GEN_ID(GEN_PROD"), Linhas);
    EXPECT_EQ(contagem.total(), 2 * Linhas);
    EXPECT_EQ(ds->recordCount(), 4 + Linhas);
}

// Rows of one batch that assign different columns: each is inserted with its own, so the
// table's defaults fill the others, and an edit writes only what it changed. A statement kept
// for one set of columns and run for another would write a NULL over a default or skip a value.
TEST_F(DatasetTest, RowsAssigningDifferentColumnsEachGetTheirOwnWrite)
{
    struct Caso {
        const char *nome;
        std::optional<Decimal> preco;
        const char *ativo; // null: not assigned
        Decimal precoGravado;
        const char *ativoGravado;
    };
    const Caso casos[] = {
        {"A", Decimal::fromScaled(25, 1), "N", Decimal::fromScaled(25, 1), "N"},
        {"B", std::nullopt, nullptr, Decimal(0), "S"},
        {"C", Decimal(3), nullptr, Decimal(3), "S"},
        {"D", std::nullopt, "N", Decimal(0), "N"},
        {"E", Decimal::fromScaled(25, 1), "N", Decimal::fromScaled(25, 1), "N"},
        {"F", std::nullopt, nullptr, Decimal(0), "S"},
    };
    auto ds = products();
    ds->open();
    ContagemDeComandos contagem;
    Query q(transaction());
    q.setSql("SELECT PRECO, ATIVO, TOTAL FROM PROD WHERE NUMERO = :N");
    for (const Caso &c : casos) {
        ds->append();
        ds->fieldByName("A_NOME").setAsString(QString::fromLatin1(c.nome));
        if (c.preco)
            ds->fieldByName("PRECO").setAsDecimal(*c.preco);
        if (c.ativo)
            ds->fieldByName("ATIVO").setAsString(QString::fromLatin1(c.ativo));
        ds->post();
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ds->fieldByName("PRECO").asDecimal(), c.precoGravado);
        EXPECT_EQ(ds->fieldByName("ATIVO").asString(), QString::fromLatin1(c.ativoGravado));
        EXPECT_EQ(ds->fieldByName("TOTAL").asDecimal(), c.precoGravado * Decimal(2));
        q.setParam("N", ds->fieldByName("NUMERO").value());
        q.open();
        EXPECT_EQ(q.field(0).asDecimal(), c.precoGravado);
        EXPECT_EQ(q.field(1).asString(), QString::fromLatin1(c.ativoGravado));
        q.close();
    }
    // Four sets of columns among the six rows.
    EXPECT_EQ(contagem.preparos("INSERT INTO PROD"), 4);

    // Edits that change one column, then another, then the first again.
    struct Edicao {
        const char *coluna;
        QVariant valor;
    };
    const Edicao edicoes[] = {{"PRECO", QVariant::fromValue(Decimal(7))},
                              {"ATIVO", QStringLiteral("N")},
                              {"PRECO", QVariant::fromValue(Decimal(9))}};
    ASSERT_TRUE(ds->locate("A_NOME", QStringLiteral("B")));
    const QVariant numero = ds->fieldByName("NUMERO").value();
    for (const Edicao &e : edicoes) {
        // The row is renamed behind the dataset's back between the edits: an edit that wrote
        // columns it did not change would put the old name back.
        db.executeImmediate(QStringLiteral("UPDATE PROD SET A_NOME = 'B %1' WHERE NUMERO = %2")
                                .arg(QString::fromLatin1(e.coluna), numero.toString()),
                            transaction());
        ds->edit();
        ds->fieldByName(QString::fromLatin1(e.coluna)).setValue(e.valor);
        ds->post();
    }
    Query b(transaction());
    b.setSql("SELECT A_NOME, PRECO, ATIVO FROM PROD WHERE NUMERO = :N");
    b.setParam("N", numero);
    b.open();
    EXPECT_EQ(b.field(0).asString(), QStringLiteral("B PRECO"));
    EXPECT_EQ(b.field(1).asDecimal(), Decimal(9));
    EXPECT_EQ(b.field(2).asString(), QStringLiteral("N"));
}

// Reopened with other columns, or the same in another order, the dataset binds and reads back
// by the new field list: positions kept from the first open would write a value into another
// column and put the key the trigger gave into another field.
TEST_F(DatasetTest, ReopenedWithOtherColumnsWritesByTheNewFieldList)
{
    auto ds = products();
    ds->open();
    ds->append();
    ds->fieldByName("A_NOME").setAsString("PRIMEIRO");
    ds->fieldByName("GRUPO").setAsInteger(2);
    ds->fieldByName("PRECO").setAsDecimal(Decimal(2));
    ds->post();
    ds->close();
    ds->setSelectSql("SELECT PRECO, ATIVO, A_NOME, NUMERO FROM PROD ORDER BY NUMERO");
    ds->open();
    ds->append();
    ds->fieldByName("A_NOME").setAsString("SEGUNDO");
    ds->fieldByName("PRECO").setAsDecimal(Decimal(4));
    ds->post();
    EXPECT_EQ(ds->fieldByName("NUMERO").asInteger(), 6);
    EXPECT_EQ(ds->postedValue("numero").toInt(), 6);
    EXPECT_EQ(ds->fieldByName("ATIVO").asString(), QStringLiteral("S"));
    ds->edit();
    ds->fieldByName("PRECO").setAsDecimal(Decimal(5));
    ds->post();
    Query q(transaction());
    q.setSql("SELECT NUMERO, A_NOME, GRUPO, PRECO FROM PROD WHERE NUMERO >= 5 ORDER BY NUMERO");
    q.open();
    EXPECT_EQ(q.field(1).asString(), QStringLiteral("PRIMEIRO"));
    EXPECT_EQ(q.field(2).asInteger(), 2);
    EXPECT_EQ(q.field(3).asDecimal(), Decimal(2));
    q.next();
    EXPECT_EQ(q.field(0).asInteger(), 6);
    EXPECT_EQ(q.field(1).asString(), QStringLiteral("SEGUNDO"));
    EXPECT_TRUE(q.field(2).isNull());
    EXPECT_EQ(q.field(3).asDecimal(), Decimal(5));

    // The dataset's own statements, with the record's old values, the same way.
    Dataset lotes(transaction());
    lotes.setInsertSql("INSERT INTO LOTE (PRODUTO, LOTE, QTDE) VALUES (:PRODUTO, :LOTE, :QTDE)");
    lotes.setModifySql("UPDATE LOTE SET QTDE = :QTDE WHERE PRODUTO = :OLD_PRODUTO AND LOTE = :OLD_LOTE");
    const char *selects[] = {"SELECT PRODUTO, LOTE, QTDE FROM LOTE ORDER BY PRODUTO, LOTE",
                             "SELECT QTDE, LOTE, PRODUTO FROM LOTE ORDER BY PRODUTO, LOTE"};
    for (int i = 0; i < 2; ++i) {
        lotes.close();
        lotes.setSelectSql(QString::fromLatin1(selects[i]));
        lotes.open();
        lotes.append();
        lotes.fieldByName("PRODUTO").setAsInteger(10 + i);
        lotes.fieldByName("LOTE").setAsString(QStringLiteral("L%1").arg(i));
        lotes.fieldByName("QTDE").setAsInteger(100 + i);
        lotes.post();
        lotes.edit();
        lotes.fieldByName("QTDE").setAsInteger(200 + i);
        lotes.post();
    }
    Query l(transaction());
    l.setSql("SELECT PRODUTO, LOTE, QTDE FROM LOTE ORDER BY PRODUTO");
    l.open();
    for (int i = 0; i < 2; ++i, l.next()) {
        EXPECT_EQ(l.field(0).asInteger(), 10 + i);
        EXPECT_EQ(l.field(1).asString(), QStringLiteral("L%1").arg(i));
        EXPECT_EQ(l.field(2).asInteger(), 200 + i);
    }
}

// The key named after a first write is the one the next modify finds its row by: two rows
// share the product, so a modify by the product alone cannot stand for one of them.
TEST_F(DatasetTest, ModifyFollowsAChangedKey)
{
    for (const char *sql : {"INSERT INTO LOTE VALUES (1, 'A', 1)", "INSERT INTO LOTE VALUES (1, 'B', 1)"})
        db.executeImmediate(sql);
    Dataset ds(transaction());
    ds.setTable("LOTE", "PRODUTO");
    ds.setSelectSql("SELECT * FROM LOTE ORDER BY LOTE");
    ds.open();
    ds.edit();
    ds.fieldByName("QTDE").setAsInteger(2);
    EXPECT_THROW(ds.post(), DbError);
    ds.setKeyFields("PRODUTO;LOTE");
    ds.post();
    Query q(transaction());
    q.setSql("SELECT LIST(LOTE || '=' || QTDE) FROM (SELECT LOTE, QTDE FROM LOTE ORDER BY LOTE)");
    EXPECT_EQ(q.singleValue().toString(), QStringLiteral("A=2,B=1"));
}

// Rows of a batch holding a few moments in turn, more than are kept decoded: each row reads
// back its own, as the date and time built anew give it.
TEST_F(DatasetTest, MomentsReadBackAsWrittenWhateverCameBefore)
{
    ddl("CREATE TABLE EVENTO (ID INTEGER NOT NULL PRIMARY KEY, MOMENTO TIMESTAMP, DIA DATE)");
    QList<QDateTime> momentos;
    for (int i = 0; i < 11; ++i)
        momentos << QDateTime(QDate(2024, 3, 1).addDays(i * 17), QTime(i, i * 5, i, i * 10));
    momentos << QDateTime(QDate(1899, 12, 30), QTime(11, 0)) << QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    Dataset ds(transaction());
    ds.setTable("EVENTO", "ID");
    ds.setSelectSql("SELECT * FROM EVENTO ORDER BY ID");
    ds.open();
    constexpr int Linhas = 60;
    for (int i = 0; i < Linhas; ++i) {
        const QDateTime &m = momentos[(i * 7) % momentos.size()];
        ds.append();
        ds.fieldByName("ID").setAsInteger(i);
        ds.fieldByName("MOMENTO").setValue(m);
        ds.fieldByName("DIA").setValue(m.date());
        ds.post();
        ASSERT_EQ(ds.fieldByName("MOMENTO").asDateTime(), m) << i;
    }
    ds.close();
    ds.open();
    for (int i = 0; i < Linhas; ++i, ds.next()) {
        const QDateTime &m = momentos[(i * 7) % momentos.size()];
        EXPECT_EQ(ds.fieldByName("MOMENTO").asDateTime(), QDateTime(m.date(), m.time())) << i;
        EXPECT_EQ(ds.fieldByName("MOMENTO").asDateTime().time(), m.time()) << i;
        EXPECT_EQ(ds.fieldByName("DIA").asDateTime(), QDateTime(m.date(), QTime(0, 0))) << i;
    }
    for (const QDateTime &m : momentos)
        EXPECT_EQ(Convert::toDateTime(QVariant(m.time())), QDateTime(QDate(1899, 12, 30), m.time()));
}

// Rules name fields in any case and spelling of string: a name is found whatever its case and
// its kind of string, accents included, and a name that only starts like a field's is not it.
TEST_F(DatasetTest, FieldsAreFoundByNameInAnyCaseAndKindOfString)
{
    Dataset ds(transaction());
    ds.setSelectSql(QString::fromUtf8("SELECT A_NOME AS \"Descrição\", NUMERO AS N, PRECO AS \"PREÇO_UNITÁRIO\", "
                                      "GRUPO FROM PROD ORDER BY NUMERO"));
    ds.open();
    struct Caso {
        QAnyStringView nome;
        const char *campo; // null: no such field
    };
    const QString descricaoMinuscula = QString::fromUtf8("descrição");
    const Caso casos[] = {
        {u8"Descrição", "Descrição"},
        {descricaoMinuscula, "Descrição"},
        {QLatin1StringView("DESCRI\xC7\xC3O"), "Descrição"},
        {u"preço_unitário", "PREÇO_UNITÁRIO"},
        {"n", "N"},
        {"grupo", "GRUPO"},
        {"GRUP", nullptr},
        {"GRUPOS", nullptr},
        {"Descricao", nullptr},
        {"", nullptr},
    };
    for (const Caso &c : casos) {
        const Field *f = ds.findField(c.nome);
        SCOPED_TRACE(c.nome.toString().toStdString());
        if (!c.campo) {
            EXPECT_EQ(f, nullptr);
            continue;
        }
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->fieldName(), QString::fromUtf8(c.campo));
    }
    EXPECT_EQ(ds.fieldByName(u8"DESCRIÇÃO").asString(), QStringLiteral("DIPIRONA 500 MG"));
}

} // namespace

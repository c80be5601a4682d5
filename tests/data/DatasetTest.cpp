#include "ScratchDatabase.h"

#include "data/Dataset.h"
#include "data/Query.h"

#include <functional>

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

} // namespace

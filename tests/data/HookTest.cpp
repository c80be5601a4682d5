// Dataset and field hooks with many receivers: module rules that screens cannot take away,
// receivers that go with their owner, veto by exception, changes while a hook runs.

#include "ScratchDatabase.h"
#include "core/TDadosAmbiente.h"

#include "data/Dataset.h"
#include "data/Hook.h"

#include <type_traits>

namespace {

static_assert(!std::is_assignable_v<Hook<Dataset> &, Hook<Dataset>::Fn>,
              "assigning a function would replace the rules and receivers");
// Assigning nullptr must not compile either; receivers are taken away through their connection or
// their owner.
static_assert(!std::is_assignable_v<Hook<Field> &, std::nullptr_t>);

// Gives each test a PROD table with two rows and a closed Dataset over it, ordered by NUMERO, so
// that opening lands on record 1 and next() reaches record 2.
class HookTest : public ScratchDatabase {
protected:
    void SetUp() override
    {
        // The base comes first: the lines below already use its database, its ddl() helper and its
        // transaction.
        ScratchDatabase::SetUp();
        ddl("CREATE TABLE PROD (NUMERO INTEGER NOT NULL PRIMARY KEY, A_NOME VARCHAR(60) NOT NULL)");
        db.executeImmediate("INSERT INTO PROD VALUES (1, 'DIPIRONA 500 MG')");
        db.executeImmediate("INSERT INTO PROD VALUES (2, 'SERINGA 10 ML')");
        ds = std::make_unique<Dataset>(transaction());
        ds->setTable("PROD", "NUMERO");
        ds->setSelectSql("SELECT * FROM PROD ORDER BY NUMERO");
    }
    void TearDown() override
    {
        // The dataset was built on the base fixture's transaction, so it must go before the base
        // tears down.
        ds.reset();
        ScratchDatabase::TearDown();
    }

    // Counts through a transaction of its own, so it sees only what the dataset's transaction has
    // committed.
    int count(const QString &where)
    {
        Transaction other(db);
        Query q(other);
        q.setSql("SELECT COUNT(*) FROM PROD WHERE " + where);
        return q.singleValue().toInt();
    }

    // Held by pointer so that a test can destroy the dataset, and its hooks with it, before the
    // test ends.
    std::unique_ptr<Dataset> ds;
};

TEST_F(HookTest, RulesRunFirstThenReceiversInTheOrderAdded)
{
    // The receivers are added with rules and screens interleaved, which shows that the order
    // within each group is kept while all rules move to the front.
    QStringList log;
    auto screen = std::make_unique<QObject>();
    ds->afterScroll.add(screen.get(), [&](Dataset &) { log << "screen 1"; });
    ds->afterScroll.addRule([&](Dataset &) { log << "rule 1"; });
    HookConnection c = ds->afterScroll.add([&](Dataset &) { log << "free"; });
    ds->afterScroll.add(screen.get(), [&](Dataset &) { log << "screen 2"; });
    ds->afterScroll.addRule([&](Dataset &) { log << "rule 2"; });
    ds->open();
    EXPECT_EQ(log, QStringList({"rule 1", "rule 2", "screen 1", "free", "screen 2"}));

    log.clear();
    // Disconnecting twice must do no harm; the second call finds the receiver already gone.
    c.disconnect();
    EXPECT_FALSE(c.connected());
    c.disconnect();
    // Deleting the owner removes both receivers added under it, so the next scroll reaches just
    // the two rules.
    screen.reset();
    ds->next();
    EXPECT_EQ(log, QStringList({"rule 1", "rule 2"}));
    EXPECT_FALSE(ds->afterScroll.empty()) << "rules stay";
}

TEST_F(HookTest, AReceiverWhoseOwnerWasDeletedIsNeverCalled)
{
    int calls = 0;
    auto screen = std::make_unique<QObject>();
    HookConnection c = ds->beforePost.add(screen.get(), [&](Dataset &) { ++calls; });
    // The field is created before the dataset opens, so its onChange hook can take a receiver now
    // and is still in use for the edit below.
    Field &nome = ds->addField("A_NOME");
    nome.onChange.add(screen.get(), [&](Field &) { ++calls; });
    EXPECT_TRUE(c.connected());
    screen.reset();
    EXPECT_FALSE(c.connected());
    // The hooks count as empty as soon as the owner dies, without having to fire first.
    EXPECT_TRUE(ds->beforePost.empty());
    EXPECT_TRUE(nome.onChange.empty());

    ds->open();
    ds->edit();
    // This change and the post would have fired onChange and beforePost, so a count of zero shows
    // that neither dead receiver was called.
    nome.setAsString("DIPIRONA 1 G");
    ds->post();
    EXPECT_EQ(calls, 0);
}

TEST_F(HookTest, HookAndOwnerMayGoInEitherOrder)
{
    int calls = 0;
    auto screen = std::make_unique<QObject>();
    HookConnection c = ds->afterOpen.add(screen.get(), [&](Dataset &) { ++calls; });
    // Here the hook dies first. The connection outlives it and must report itself as closed rather
    // than look into the destroyed hook.
    ds.reset();
    EXPECT_FALSE(c.connected());
    screen.reset(); // the dataset's hook is gone: the owner's destruction must not reach it
    c.disconnect();

    // The same order with a bare Hook on the stack: it ends with the block, and deleting its owner
    // afterwards must neither call the receiver nor touch the hook.
    auto lasting = std::make_unique<QObject>();
    {
        Hook<Dataset> shortLived;
        shortLived.add(lasting.get(), [&](Dataset &) { ++calls; });
    }
    lasting.reset();
    EXPECT_EQ(calls, 0);
}

TEST_F(HookTest, AnExceptionVetoesTheOperationAndStopsLaterReceivers)
{
    QStringList log;
    ds->beforePost.add([&](Dataset &) { log << "first"; });
    // Throwing from a beforePost receiver is how a post is refused: the exception leaves post()
    // and the receivers after this one do not run.
    ds->beforePost.add([&](Dataset &d) {
        log << "veto";
        if (d.fieldByName("A_NOME").asString().contains(u'\''))
            throw DataError("Nome inválido");
    });
    ds->beforePost.add([&](Dataset &) { log << "after veto"; });
    ds->open();
    ds->append();
    ds->fieldByName("NUMERO").setAsInteger(3);
    ds->fieldByName("A_NOME").setAsString("SORO D'ÁGUA");
    EXPECT_THROW(ds->post(), DataError);
    EXPECT_EQ(log, QStringList({"first", "veto"}));
    EXPECT_EQ(ds->state(), Dataset::State::Insert) << "the user's record stays for correction";
    EXPECT_EQ(ds->fieldByName("A_NOME").asString(), QStringLiteral("SORO D'ÁGUA"));

    log.clear();
    // The refused record is still in Insert state, so correcting the field and posting again is
    // enough, with no second append(). All three receivers run this time.
    ds->fieldByName("A_NOME").setAsString("SORO FISIOLÓGICO");
    ds->post();
    EXPECT_EQ(log, QStringList({"first", "veto", "after veto"}));
    ds->close();
    // Without this commit, count(), which reads in another transaction, would not see the new row.
    ds->transaction().commit();
    EXPECT_EQ(count("NUMERO = 3"), 1);

    // A field's validation refuses the value the same way: the old value stays, no change.
    int changes = 0;
    ds->open();
    Field &nome = ds->fieldByName("A_NOME");
    // The receiver reads the proposed value from the field itself, so validation runs with the new
    // value in place, and the old one must be back after the throw.
    nome.onValidate.add([](Field &f) {
        if (f.asString().isEmpty())
            throw DataError("Nome obrigatório");
    });
    nome.onChange.add([&](Field &) { ++changes; });
    ds->edit();
    EXPECT_THROW(nome.setAsString(QString()), DataError);
    EXPECT_EQ(nome.asString(), QStringLiteral("DIPIRONA 500 MG"));
    EXPECT_EQ(changes, 0);
}

TEST_F(HookTest, ReceiversAddedOrRemovedWhileTheHookRuns)
{
    QStringList log;
    // Declared before the receivers because the first lambda captures second by reference and uses
    // it when the hook fires, after it has been assigned.
    HookConnection second, third;
    auto owner = std::make_unique<QObject>();
    ds->afterScroll.add([&](Dataset &) {
        log << "first";
        // Removes itself, the next receiver and the owner of the one after; adds a new one.
        second.disconnect();
        owner.reset();
        // Each run of the first receiver adds one more of these, which explains the growing number
        // of "added" entries further down.
        ds->afterScroll.add([&](Dataset &) { log << "added"; });
    });
    second = ds->afterScroll.add([&](Dataset &) { log << "second"; });
    third = ds->afterScroll.add(owner.get(), [&](Dataset &) { log << "third"; });
    ds->afterScroll.add([&](Dataset &) { log << "last"; });
    ds->open();
    // The second and third receivers were removed during this very run, before their turn, and
    // must be skipped at once.
    EXPECT_EQ(log, QStringList({"first", "last"})) << "a receiver added during the call waits for the next";
    EXPECT_FALSE(third.connected());

    log.clear();
    HookConnection self;
    self = ds->afterScroll.add([&](Dataset &) {
        log << "once";
        self.disconnect(); // its own function must survive until it returns
        log << "still here";
    });
    ds->next();
    ds->prior();
    // next() logs first, last, the one "added" from open(), then once and still here. Meanwhile
    // the first receiver adds another, so prior() logs two "added" and no longer finds the
    // self-removing receiver.
    EXPECT_EQ(log, QStringList({"first", "last", "added", "once", "still here", "first", "last", "added", "added"}));
}

TEST_F(HookTest, AReceiverMayReenterTheDataset)
{
    // A receiver moving the dataset fires the hook again inside the running call.
    int depth = 0, deepest = 0, calls = 0;
    ds->afterScroll.add([&](Dataset &d) {
        ++calls;
        deepest = std::max(deepest, ++depth);
        // Only the outer call moves the dataset. Opening gives call 1 at depth 1, whose next()
        // gives call 2 at depth 2 and stops there, leaving record 2 current.
        if (depth == 1)
            d.next();
        --depth;
    });
    ds->open();
    EXPECT_EQ(deepest, 2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ds->recNo(), 2);
}

TEST_F(HookTest, AScopedConnectionServesOneOperation)
{
    int calls = 0;
    ds->open();
    {
        // The receiver is disconnected when this object leaves the block, so the edit() after it
        // is not counted.
        ScopedHookConnection once(ds->beforeEdit.add([&](Dataset &) { ++calls; }));
        ds->edit();
        // Leaves edit mode, so that the later edit() starts a new edit and would fire beforeEdit
        // again if a receiver were left.
        ds->cancel();
    }
    ds->edit();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ds->beforeEdit.empty());
}

// The central data module commits each post of its datasets by a rule: a screen's own receiver
// on the same dataset must not take the commit away, before or after the screen closes.
TEST(HookTDados, AScreensReceiverKeepsTheModulesCommitAfterPost)
{
    AmbienteDados a(TestDatabases::Content::Demo);
    a.ctx.UsuarioEmUso = QStringLiteral("1");
    ASSERT_DB(a.cria());
    // A second Database on the same file: it can see a post only after the data module has
    // committed it.
    Database outra;
    outra.setPath(a.dbs.path(QStringLiteral("zelva")));
    auto gravados = [&outra](const QString &nome) {
        // A new transaction for each call, so that the count includes commits made since the last
        // one.
        Transaction tr(outra);
        Query q(tr);
        // The name is bound as a parameter, so the apostrophe in D'OESTE needs no escaping.
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE NOME = :NOME"));
        q.setParam(QStringLiteral("NOME"), nome);
        return q.singleValue().toInt();
    };

    Dataset &fornec = a.dados->Fornec();
    auto tela = std::make_unique<QObject>();
    QVariantList vistos;
    fornec.afterPost.add(tela.get(), [&vistos](Dataset &d) { vistos << d.postedValue(QStringLiteral("FORNECEDOR")); });
    // Opens the dataset only when it is closed, so the helper works for both posts. It never
    // commits by itself.
    auto grava = [&fornec](const QString &nome) {
        if (!fornec.active())
            fornec.open();
        fornec.append();
        fornec.fieldByName("NOME").setAsString(nome);
        fornec.fieldByName("CODIGO").setAsInteger(1);
        fornec.fieldByName("A_CODIGO1").setAsInteger(1);
        fornec.post();
    };

    ASSERT_DB(grava(QStringLiteral("DISTRIBUIDORA D'OESTE")));
    // Nothing in the test commits, so finding the row from the other connection proves that the
    // module's rule ran beside the screen's receiver.
    EXPECT_EQ(gravados(QStringLiteral("DISTRIBUIDORA D'OESTE")), 1);
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_GT(vistos.at(0).toInt(), 0) << "the key the insert trigger gave";

    tela.reset();
    ASSERT_DB(grava(QStringLiteral("FARMA NORTE")));
    EXPECT_EQ(gravados(QStringLiteral("FARMA NORTE")), 1);
    // The count stays at one: the second post was committed, but the deleted screen's receiver did
    // not see it.
    EXPECT_EQ(vistos.size(), 1);
}

} // namespace

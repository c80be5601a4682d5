/*
 * Drives a DatasetModel over a dataset of 250 product rows and checks that its rows, cell text,
 * flags and colours follow that dataset. Each test opens the dataset and builds the model on it,
 * then works from one side and looks at the other: fetchMore and setData go in through the model,
 * while setRecNo, insert, remove and locate go in through the dataset. The dataset reads rows
 * lazily, so a fresh model has one row and grows as either side asks for more. Model rows count
 * from 0 and recNo from 1, so record 3 is row 2.
 */
#include "ProdutosFixture.h"

#include "support/ScriptedPrompter.h"
#include "ui/DatasetModel.h"

#include <QBrush>

namespace {

// Checks what a view relies on: the row count a signal announces is the count before it,
// and the count after it has the rows added or taken.
class ModelWatcher : public QObject {
public:
    // The watcher keeps a reference to the model, so it is declared after the model in each test
    // and destroyed before it.
    explicit ModelWatcher(DatasetModel &m) : model(m)
    {
        // The first row may equal the count, which is an append at the end. Both ends are
        // inclusive: with 1 row held, first 1 and last 3 announce three rows, so 4 are expected.
        connect(&m, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex &, int first, int last) {
            EXPECT_LE(first, model.rowCount());
            before = model.rowCount();
            expected = before + (last - first + 1);
        });
        connect(&m, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int, int last) {
            EXPECT_EQ(model.rowCount(), expected);
            EXPECT_LT(last, model.rowCount());
            ++changes;
        });
        // A removal is stricter than an insertion: the last row announced must still exist at this
        // point.
        connect(&m, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &, int first, int last) {
            EXPECT_LT(last, model.rowCount());
            expected = model.rowCount() - (last - first + 1);
        });
        connect(&m, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int, int) {
            EXPECT_EQ(model.rowCount(), expected);
            ++changes;
        });
    }
    DatasetModel &model;
    int before = 0;
    // Carried from an "about to" signal to its matching "done" signal. There is one slot, so
    // changes must come one after another and not nested.
    int expected = 0;
    int changes = 0;
};

class DatasetModelTest : public ProdutosFixture {
protected:
    // Set in the constructor so the size is in place before a test body asks for its dataset.
    DatasetModelTest() { rows = 250; }

    static QString text(const DatasetModel &m, int row, const QString &field, int role = Qt::DisplayRole)
    {
        return m.data(m.index(row, m.columnOf(field)), role).toString();
    }
};

TEST_F(DatasetModelTest, ColumnsAreTheVisibleFieldsWithLabelsFormatsAndAlignment)
{
    // Fields added before opening only adjust how they appear. The others still become columns, in
    // the order of the query, and hidden OBS drops out.
    auto ds = produtos();
    ds->addField("PRECO").setDisplayLabel(QString::fromUtf8("Preço"));
    ds->fieldByName("PRECO").setDisplayFormat("#,##0.00");
    ds->addField("OBS").setVisible(false);
    ds->open();
    DatasetModel m(*ds);

    QStringList headers;
    for (int c = 0; c < m.columnCount(); ++c)
        headers << m.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({"NUMERO", "A_NOME", QString::fromUtf8("Preço"), "ATIVO", "VALIDADE", "QTDE"}));
    EXPECT_EQ(text(m, 0, "A_NOME"), "PRODUTO 001");
    // The display role applies the format and the edit role does not, so 1.5 reads "1,50" in the
    // cell and "1,5" in an editor.
    EXPECT_EQ(text(m, 0, "PRECO"), "1,50");
    EXPECT_EQ(text(m, 0, "PRECO", Qt::EditRole), "1,5");
    EXPECT_EQ(m.data(m.index(0, m.columnOf("PRECO")), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(m.data(m.index(0, m.columnOf("NUMERO")), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(m.data(m.index(0, m.columnOf("A_NOME")), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignLeft | Qt::AlignVCenter));

    // An explicit list sets the order, matches names whatever their case and skips unknown ones,
    // so three names give two columns.
    m.setColumns({"A_NOME", "preco", "NAO_EXISTE"});
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.columnOf("PRECO"), 1);
    EXPECT_EQ(m.fieldAt(0), &ds->fieldByName("A_NOME"));

    // Reopened on other SQL, the model shows the new field list.
    ds->close();
    // An empty list drops the explicit choice, and the columns follow the dataset's visible fields
    // again.
    m.setColumns({});
    ds->setSelectSql("SELECT NUMERO, A_NOME FROM PROD ORDER BY NUMERO DESC");
    ds->open();
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(text(m, 0, "A_NOME"), "PRODUTO 250");
}

TEST_F(DatasetModelTest, RowsAreFetchedAsTheViewAsks)
{
    auto ds = produtos();
    ds->open();
    DatasetModel m(*ds);
    ModelWatcher watch(m);

    EXPECT_EQ(m.rowCount(), 1);
    ASSERT_TRUE(m.canFetchMore());
    m.fetchMore();
    EXPECT_EQ(m.rowCount(), 1 + DatasetModel::FetchBatch);
    while (m.canFetchMore())
        m.fetchMore();
    EXPECT_EQ(m.rowCount(), 250);
    EXPECT_EQ(text(m, 249, "A_NOME"), "PRODUTO 250");
    // One insertion comes from the first fetch and two from the loop. That holds for batch sizes
    // from 83 to 124; another size changes this count.
    EXPECT_EQ(watch.changes, 3);
}

TEST_F(DatasetModelTest, RowsTheDatasetReadsOnItsOwnReachTheModel)
{
    auto ds = produtos();
    ds->open();
    DatasetModel m(*ds);
    ModelWatcher watch(m);

    // recordCount() reads every row without telling anyone.
    EXPECT_EQ(ds->recordCount(), 250);
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_TRUE(m.canFetchMore());
    // One fetch hands over all 249 rows the dataset already holds, not just a batch.
    m.fetchMore();
    EXPECT_EQ(m.rowCount(), 250);
    EXPECT_FALSE(m.canFetchMore());

    auto other = produtos();
    other->open();
    DatasetModel m2(*other);
    ModelWatcher watch2(m2);
    ASSERT_TRUE(other->locate("A_NOME", "PRODUTO 120"));
    EXPECT_EQ(m2.rowCount(), 250);
    EXPECT_EQ(text(m2, 119, "A_NOME"), "PRODUTO 120");

    // Rows read silently, then a record inserted before the current one.
    auto third = produtos();
    third->open();
    DatasetModel m3(*third);
    ModelWatcher watch3(m3);
    third->recordCount();
    // The model is 249 rows behind when the insert arrives, so it has to take those in as well as
    // the new row: 250 + 1 = 251. The blank record takes row 0 and the old rows move down by one.
    third->insert();
    EXPECT_EQ(m3.rowCount(), 251);
    EXPECT_EQ(text(m3, 0, "A_NOME"), "");
    EXPECT_EQ(text(m3, 1, "A_NOME"), "PRODUTO 001");
    EXPECT_EQ(text(m3, 250, "A_NOME"), "PRODUTO 250");
}

TEST_F(DatasetModelTest, InsertCancelAndDeleteReachTheModel)
{
    auto ds = produtos();
    ds->open();
    DatasetModel m(*ds);
    ModelWatcher watch(m);
    std::vector<int> changedRows;
    QObject::connect(&m, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &topLeft, const QModelIndex &) { changedRows.push_back(topLeft.row()); });

    // Moving to record 3 reads just far enough to reach it, which gives the model three rows.
    ds->setRecNo(3);
    ASSERT_EQ(m.rowCount(), 3);
    ds->insert();
    ASSERT_EQ(m.rowCount(), 4);
    EXPECT_EQ(text(m, 2, "A_NOME"), "");
    EXPECT_EQ(text(m, 3, "A_NOME"), "PRODUTO 003");
    // Forgets the signals of the steps above, so that the check below sees the field assignment
    // alone: one signal, for row 2.
    changedRows.clear();
    ds->fieldByName("A_NOME").setAsString("NOVO");
    EXPECT_EQ(changedRows, std::vector<int>{2});
    EXPECT_EQ(text(m, 2, "A_NOME"), "NOVO");
    ds->cancel();
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(text(m, 2, "A_NOME"), "PRODUTO 003");

    // The count stays at 3 because record 4 is read in to take the place of the deleted one.
    ds->remove();
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(text(m, 2, "A_NOME"), "PRODUTO 004");
    EXPECT_FALSE(stored(3, "A_NOME").isValid());

    // Appending reads the rest first: 249 records are left after the deletion, and the new one
    // makes 250, at row 249. Its number is 251, so the deleted 3 is not reused.
    ds->append();
    EXPECT_EQ(m.rowCount(), 250);
    EXPECT_EQ(ds->currentRow(), 249);
    ds->fieldByName("A_NOME").setAsString("ULTIMO");
    ds->post();
    EXPECT_EQ(text(m, 249, "A_NOME"), "ULTIMO");
    EXPECT_EQ(text(m, 249, "NUMERO"), "251");
}

TEST_F(DatasetModelTest, EditingACellEditsTheRecordThroughTheDataset)
{
    ScriptedPrompter prompter;
    auto ds = produtos();
    ds->open();
    // Going to record 5 and back loads the rows edited below while leaving record 1 current.
    ds->setRecNo(5);
    ds->first();
    DatasetModel m(*ds);
    const int nome = m.columnOf("A_NOME");
    const int preco = m.columnOf("PRECO");

    // An editor closed without a change leaves the record alone.
    EXPECT_TRUE(m.setData(m.index(1, nome), "PRODUTO 002"));
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_EQ(ds->recNo(), 1);

    // A changed value moves the dataset to that row and puts it in edit state; nothing is posted
    // yet. Clearing a numeric cell then stores null, not zero.
    EXPECT_TRUE(m.setData(m.index(1, nome), "ALTERADO"));
    EXPECT_EQ(ds->recNo(), 2);
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_EQ(text(m, 1, "A_NOME"), "ALTERADO");
    EXPECT_TRUE(m.setData(m.index(1, preco), ""));
    EXPECT_TRUE(ds->fieldByName("PRECO").isNull());

    // Another row: the edited record is posted first.
    EXPECT_TRUE(m.setData(m.index(3, preco), "2,25"));
    EXPECT_EQ(stored(2, "A_NOME").toString(), "ALTERADO");
    EXPECT_FALSE(stored(2, "PRECO").isValid());
    EXPECT_EQ(ds->recNo(), 4);
    ds->post();
    EXPECT_EQ(stored(4, "PRECO").value<Decimal>(), *Decimal::parse(u"2.25"));

    // Text that is not a number is refused with a warning, and the cell keeps its value. The count
    // of one message also shows that the earlier edits raised none.
    EXPECT_FALSE(m.setData(m.index(3, preco), "abc"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Warning);
    EXPECT_EQ(prompter.shown[0].text, QString::fromUtf8("'abc' não é um valor numérico válido"));
    EXPECT_EQ(text(m, 3, "PRECO"), "2,25");
}

TEST_F(DatasetModelTest, ReadOnlyFieldsAndDatasetsAreNotEditable)
{
    auto ds = produtos();
    ds->addField("QTDE").setReadOnly(true);
    ds->addCalculatedField("DOBRO", FieldType::Integer);
    ds->onCalcFields.add([](Dataset &d) { d.fieldByName("DOBRO").setAsInteger(d.fieldByName("NUMERO").asInteger() * 2); });
    ds->open();
    DatasetModel m(*ds);
    EXPECT_TRUE(m.flags(m.index(0, m.columnOf("A_NOME"))) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(0, m.columnOf("QTDE"))) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(0, m.columnOf("DOBRO"))) & Qt::ItemIsEditable);
    EXPECT_EQ(text(m, 0, "DOBRO"), "2");
    // The flags follow the dataset's state at the time of the call, so this takes effect without
    // reopening.
    ds->setReadOnly(true);
    EXPECT_FALSE(m.flags(m.index(0, m.columnOf("A_NOME"))) & Qt::ItemIsEditable);
}

TEST_F(DatasetModelTest, RowColourHookPaintsTheBackground)
{
    auto ds = produtos();
    ds->open();
    ds->setRecNo(4);
    DatasetModel m(*ds);
    const QColor listra(0xEC, 0xEC, 0xEC);
    // The hook gets the model row and applies to the whole row, whatever the column. No colour
    // gives an invalid variant, which leaves the background to the view.
    m.setRowColor([&](int row) -> std::optional<QColor> {
        if (row % 2 == 0)
            return listra;
        return std::nullopt;
    });
    EXPECT_EQ(m.data(m.index(0, 1), Qt::BackgroundRole).value<QBrush>().color(), listra);
    EXPECT_FALSE(m.data(m.index(1, 1), Qt::BackgroundRole).isValid());
    EXPECT_EQ(m.data(m.index(2, 3), Qt::BackgroundRole).value<QBrush>().color(), listra);
}

TEST_F(DatasetModelTest, ClosedOrDestroyedDatasetLeavesTheModelEmpty)
{
    auto ds = produtos();
    ds->open();
    DatasetModel m(*ds);
    ds->close();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_FALSE(m.canFetchMore());
    ds->open();
    EXPECT_EQ(m.rowCount(), 1);
    // The model outlives its dataset here, so it must let go of it on destruction and answer as an
    // empty table, without columns.
    ds.reset();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.columnCount(), 0);
    EXPECT_FALSE(m.data(m.index(0, 0)).isValid());
}

} // namespace

#include "ProdutosFixture.h"

#include "data/DbError.h"
#include "support/ScriptedPrompter.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class DBGridTest : public ProdutosFixture {
protected:
    DBGridTest() { rows = 250; }

    void SetUp() override
    {
        ProdutosFixture::SetUp();
        ds = produtos();
        ds->afterScroll.add([this](Dataset &) { ++scrolls; });
        ds->open();
        grid.resize(600, 300);
        grid.setDataset(ds.get());
        grid.show();
    }
    void TearDown() override
    {
        grid.setDataset(nullptr);
        ds.reset();
        ProdutosFixture::TearDown();
    }

    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(&grid, &press);
    }
    int gridRow() const { return grid.currentIndex().row(); }
    QString nome() const { return ds->fieldByName("A_NOME").asString(); }
    QModelIndex cell(int row, const char *field) const
    {
        return grid.datasetModel()->index(row, grid.datasetModel()->columnOf(field));
    }

    std::unique_ptr<Dataset> ds;
    DBGrid grid;
    int scrolls = 0;
};

TEST_F(DBGridTest, SelectsOneWholeRow)
{
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(gridRow(), 0);
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1);
}

TEST_F(DBGridTest, GridFollowsTheDataset)
{
    ds->next();
    EXPECT_EQ(gridRow(), 1);
    ASSERT_TRUE(ds->locate("A_NOME", "PRODUTO 200"));
    EXPECT_EQ(gridRow(), 199);
    EXPECT_EQ(grid.datasetModel()->data(grid.currentIndex()).toString().isEmpty(), false);
    EXPECT_EQ(grid.selectionModel()->selectedRows().constFirst().row(), 199);
    ds->first();
    EXPECT_EQ(gridRow(), 0);
    ds->last();
    EXPECT_EQ(gridRow(), 249);

    ds->close();
    EXPECT_FALSE(grid.currentIndex().isValid());
    EXPECT_EQ(grid.model()->rowCount(), 0);
    ds->open();
    EXPECT_EQ(gridRow(), 0);
}

TEST_F(DBGridTest, DatasetFollowsTheGrid)
{
    grid.datasetModel()->fetchMore();
    scrolls = 0;
    grid.setCurrentIndex(cell(3, "A_NOME"));
    EXPECT_EQ(ds->recNo(), 4);
    EXPECT_EQ(nome(), "PRODUTO 004");
    EXPECT_EQ(scrolls, 1);

    key(Qt::Key_Down);
    EXPECT_EQ(ds->recNo(), 5);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(ds->recNo(), 3);
    EXPECT_EQ(gridRow(), 2);
    // Changing column in the same row does not move the record.
    scrolls = 0;
    grid.setCurrentIndex(cell(2, "PRECO"));
    EXPECT_EQ(scrolls, 0);
}

TEST_F(DBGridTest, MovingDownFetchesButNeverAppends)
{
    const int loaded = grid.model()->rowCount();
    ds->setRecNo(loaded);
    ASSERT_EQ(gridRow(), loaded - 1);
    key(Qt::Key_Down);
    EXPECT_EQ(ds->recNo(), loaded + 1);
    EXPECT_GT(grid.model()->rowCount(), loaded);

    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(ds->recNo(), 250);
    key(Qt::Key_Down);
    EXPECT_EQ(ds->recNo(), 250);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_EQ(grid.model()->rowCount(), 250);
}

TEST_F(DBGridTest, CellEditIsPostedWhenTheUserLeavesTheRow)
{
    ds->setRecNo(5);
    ds->setRecNo(2);
    grid.setCurrentIndex(cell(1, "A_NOME"));
    grid.edit(cell(1, "A_NOME"));
    auto *editor = grid.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "PRODUTO 002");
    editor->setText("EDITADO NA GRADE");

    key(Qt::Key_Down);
    EXPECT_EQ(ds->recNo(), 3);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_EQ(stored(2, "A_NOME").toString(), "EDITADO NA GRADE");
    EXPECT_EQ(grid.datasetModel()->data(cell(1, "A_NOME")).toString(), "EDITADO NA GRADE");
}

TEST_F(DBGridTest, RefusedPostKeepsTheUserOnTheRecord)
{
    ScriptedPrompter prompter;
    ds->fieldByName("A_NOME").setRequired(true);
    ds->fieldByName("A_NOME").setDisplayLabel("Nome");
    ds->setRecNo(5);
    ds->first();
    ASSERT_TRUE(grid.datasetModel()->setData(cell(0, "A_NOME"), ""));
    EXPECT_EQ(ds->state(), Dataset::State::Edit);

    key(Qt::Key_Down);
    ASSERT_EQ(prompter.texts(), QStringList{"Campo 'Nome' deve possuir um valor"});
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_EQ(gridRow(), 0);
    EXPECT_EQ(stored(1, "A_NOME").toString(), "PRODUTO 001");
}

TEST_F(DBGridTest, LeavingAnEmptyInsertedRecordLandsOnTheRowClicked)
{
    ds->setRecNo(8);
    ds->setRecNo(3);
    ds->insert();
    ASSERT_EQ(gridRow(), 2);
    // Rows now: 001, 002, (new), 003, 004, 005 ...
    ASSERT_EQ(grid.datasetModel()->data(cell(5, "A_NOME")).toString(), "PRODUTO 005");
    grid.setCurrentIndex(cell(5, "A_NOME"));
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_EQ(nome(), "PRODUTO 005");
    EXPECT_EQ(grid.datasetModel()->data(cell(gridRow(), "A_NOME")).toString(), "PRODUTO 005");
}

TEST_F(DBGridTest, EscapeCancelsThePendingRecord)
{
    ds->append();
    EXPECT_EQ(grid.model()->rowCount(), 251);
    key(Qt::Key_Escape);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_EQ(grid.model()->rowCount(), 250);
    EXPECT_EQ(gridRow(), ds->currentRow());
}

TEST_F(DBGridTest, ReadOnlyGridOpensNoEditor)
{
    grid.setReadOnly(true);
    grid.setCurrentIndex(cell(0, "A_NOME"));
    key(Qt::Key_F2);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "X");
    QApplication::sendEvent(&grid, &letter);
    EXPECT_EQ(grid.viewport()->findChild<QLineEdit *>(), nullptr);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
}

// Tab and Shift+Tab go from one column the user may type into to the next, passing over those
// shown only for reading, and on to the next row past the last one.
TEST_F(DBGridTest, TabPassesOverReadOnlyColumns)
{
    grid.setColumns({"PRECO", "A_NOME", "NUMERO", "QTDE"});
    ds->fieldByName("A_NOME").setReadOnly(true);
    ds->fieldByName("NUMERO").setReadOnly(true);
    ds->first();
    grid.setFocus();
    grid.setCurrentIndex(cell(0, "PRECO"));
    key(Qt::Key_Tab);
    EXPECT_EQ(grid.currentIndex(), cell(0, "QTDE"));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid.currentIndex(), cell(0, "PRECO"));
    grid.setCurrentIndex(cell(0, "QTDE"));
    key(Qt::Key_Tab);
    EXPECT_EQ(grid.currentIndex(), cell(1, "PRECO"));
}

// Any grid takes a date typed as its eight digits or with its slashes.
TEST_F(DBGridTest, DateIsTypedAsDigitsOrWithSlashes)
{
    ds->first();
    for (const char *digitado : {"30062028", "30/06/2028"}) {
        SCOPED_TRACE(digitado);
        grid.setFocus();
        grid.setCurrentIndex(cell(0, "VALIDADE"));
        grid.edit(cell(0, "VALIDADE"));
        auto *editor = grid.viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText(digitado);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        if (ds->isEditing())
            ds->post();
        EXPECT_EQ(stored(1, "VALIDADE").toDate(), QDate(2028, 6, 30));
        ASSERT_TRUE(grid.datasetModel()->setData(cell(0, "VALIDADE"), ""));
        ds->post();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A value the field refuses leaves the cursor in its cell, whichever key or click left it.
TEST_F(DBGridTest, RefusedValueKeepsTheCursorInItsCell)
{
    ScriptedPrompter prompter;
    grid.setColumns({"A_NOME", "QTDE", "VALIDADE", "OBS"});
    ds->fieldByName("QTDE").onValidate.add([](Field &f) {
        if (f.asInteger() < 0)
            throw DataError("Quantidade negativa");
    });
    ds->first();
    enum class Saida { Tab, Enter, Clique };
    qsizetype avisos = 0;
    for (Saida saida : {Saida::Tab, Saida::Enter, Saida::Clique}) {
        SCOPED_TRACE(int(saida));
        grid.setFocus();
        grid.setCurrentIndex(cell(0, "QTDE"));
        grid.edit(cell(0, "QTDE"));
        auto *editor = grid.viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText("-5");
        if (saida == Saida::Clique) {
            grid.setCurrentIndex(cell(2, "OBS"));
        } else {
            QKeyEvent tecla(QEvent::KeyPress, saida == Saida::Tab ? Qt::Key_Tab : Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(editor, &tecla);
        }
        QApplication::processEvents();
        EXPECT_EQ(prompter.texts().size(), ++avisos) << "the refusal is told once";
        EXPECT_EQ(grid.currentIndex(), cell(0, "QTDE"));
        EXPECT_EQ(ds->recNo(), 1);
        if (ds->isEditing())
            ds->cancel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

namespace {

// A column set narrower than its title, by the screen or by a width in characters, shows with
// room for the whole title once the grid shows, and again after the dataset reopens.
TEST_F(DBGridTest, AColumnIsNeverNarrowerThanItsTitle)
{
    DBGrid outra;
    ds->fieldByName("A_NOME").setDisplayLabel(QStringLiteral("Nome do Produto Cadastrado"));
    ds->fieldByName("NUMERO").setDisplayWidth(1);
    outra.setDataset(ds.get());
    outra.setColumns({QStringLiteral("NUMERO"), QStringLiteral("A_NOME")});
    outra.setColumnWidth(1, 20);
    outra.show();
    const QFontMetrics fm(outra.horizontalHeader()->font());
    for (int c : {0, 1})
        EXPECT_GT(outra.columnWidth(c), fm.horizontalAdvance(outra.model()->headerData(c, Qt::Horizontal).toString()))
            << c;
    outra.setColumnWidth(1, 20);
    ds->close();
    ds->open();
    EXPECT_GT(outra.columnWidth(1), fm.horizontalAdvance(QStringLiteral("Nome do Produto Cadastrado")));
    outra.setDataset(nullptr);
}

} // namespace

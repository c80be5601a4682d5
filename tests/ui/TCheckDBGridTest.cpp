/*
 * Drives a grid with check columns over a test database and compares what clicks and keys leave in
 * the table, in the dataset's state and on the screen. The fixture prepares six product records;
 * abre() then writes the wanted ATIVO values, opens the dataset and attaches the grid, so each
 * test calls it before anything else. Input is sent as Qt events straight to the grid or its
 * viewport and is handled before the helper returns. Results are read back with stored(), by
 * record number, which shows whether a change was really posted and not just held in the edit
 * buffer.
 */
#include "ui/TCheckDBGrid.h"

#include "ProdutosFixture.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace {

// The product table with ATIVO as a check column: "S" on odd and "N" on even records.
class TCheckDBGridTest : public ProdutosFixture {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp. The tests count on six
    // records: the last one is row index 5, and an append makes seven rows.
    TCheckDBGridTest() { rows = 6; }

    void SetUp() override
    {
        // The base fixture goes first, since PROD must exist before it can be altered. FLAG is
        // added without a default, so it is NULL in the existing records.
        ProdutosFixture::SetUp();
        ddl(u"ALTER TABLE PROD ADD FLAG BOOLEAN"_s);
    }
    void TearDown() override
    {
        // The grid is a member and outlives `ds`, so it lets go of the dataset before that is
        // destroyed; the dataset in turn goes before the base fixture is taken down.
        grid.setDataset(nullptr);
        ds.reset();
        ProdutosFixture::TearDown();
    }

    // Writes the ATIVO values of records 1, 2, ... (an absent value is NULL), then shows the grid.
    void abre(const std::vector<std::optional<QString>> &ativos = {})
    {
        // Index 0 belongs to record 1, hence i + 1 in the condition: "x" at index 1 gives SET
        // ATIVO = 'x' WHERE NUMERO = 2. With an empty list no record is touched and the
        // alternating S and N remain.
        for (size_t i = 0; i < ativos.size(); ++i) {
            ddl(u"UPDATE PROD SET ATIVO = %1 WHERE NUMERO = %2"_s
                    .arg(ativos[i] ? u"'%1'"_s.arg(*ativos[i]) : u"NULL"_s)
                    .arg(i + 1));
        }
        ds = produtos();
        ASSERT_DB(ds->open());
        grid.resize(700, 300);
        grid.setDataset(ds.get());
        grid.setColumns({u"NUMERO"_s, u"A_NOME"_s, u"ATIVO"_s, u"FLAG"_s});
        // The column was named "ATIVO" and is looked up as "ativo", so this also relies on the
        // lookup ignoring case. FLAG stays an ordinary column until a test makes it a check
        // column.
        grid.Columns(u"ativo"_s).setCheck(true);
        grid.show();
        QApplication::processEvents();
    }

    // Rows count from 0 and records from 1, so cell(1, ...) is record 2.
    QModelIndex cell(int row, const QString &field) const
    {
        return grid.datasetModel()->index(row, grid.datasetModel()->columnOf(field));
    }
    void key(int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_Space ? u" "_s : QString());
        QApplication::sendEvent(&grid, &press);
    }
    void click(const QModelIndex &index)
    {
        // visualRect answers in viewport coordinates, so the mouse events go to the viewport and
        // not to the grid itself.
        const QPointF pos = grid.visualRect(index).center();
        const QPointF global = grid.viewport()->mapToGlobal(pos);
        QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &press);
        // Qt reports the buttons still held after the event, so the release names the left button
        // as its cause and none as held.
        QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &release);
    }
    QImage image(const QModelIndex &index)
    {
        return grid.viewport()->grab(grid.visualRect(index)).toImage();
    }
    QString ativo() const { return ds->fieldByName(u"ATIVO"_s).asString(); }

    std::unique_ptr<Dataset> ds;
    TCheckDBGrid grid;
};

TEST_F(TCheckDBGridTest, ClickTogglesTheFieldAndPostsAtOnce)
{
    abre();
    // Record 2 is not the current one yet: a single click must both move the cursor there and
    // toggle its "N" to "S". The Browse state shows that no edit is left pending.
    click(cell(1, u"ATIVO"_s));
    EXPECT_EQ(ds->recNo(), 2);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_EQ(stored(2, u"ATIVO"_s).toString(), u"S"_s);

    click(cell(1, u"ATIVO"_s));
    EXPECT_EQ(stored(2, u"ATIVO"_s).toString(), u"N"_s);

    // Another column only moves the cursor.
    click(cell(2, u"A_NOME"_s));
    EXPECT_EQ(ds->recNo(), 3);
    EXPECT_EQ(stored(3, u"ATIVO"_s).toString(), u"S"_s);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
}

TEST_F(TCheckDBGridTest, SpaceTogglesTheCurrentCheckCell)
{
    abre();
    grid.setCurrentIndex(cell(0, u"ATIVO"_s));
    key(Qt::Key_Space);
    EXPECT_EQ(stored(1, u"ATIVO"_s).toString(), u"N"_s);
    key(Qt::Key_Space);
    EXPECT_EQ(stored(1, u"ATIVO"_s).toString(), u"S"_s);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);

    // Outside a check column the space bar is no toggle.
    grid.setCurrentIndex(cell(0, u"NUMERO"_s));
    grid.setReadOnly(true);
    key(Qt::Key_Space);
    EXPECT_EQ(stored(1, u"ATIVO"_s).toString(), u"S"_s);
}

TEST_F(TCheckDBGridTest, TogglingAndDrawingFollowTheSameMatchRule)
{
    abre({u"S"_s, u"x"_s, u"s"_s, u"Z"_s, std::nullopt, u"Q"_s});
    // Each list is split at the semicolon. All its entries count when a value is matched, but
    // toggling writes only the first, so "X" is read as checked yet never stored.
    grid.Columns(u"ATIVO"_s).setValueChecked(u"S;X"_s);
    grid.Columns(u"ATIVO"_s).setValueUnchecked(u"N;Z"_s);
    // Moves the cursor to record 6, so that the rows compared as images below are drawn without
    // the current row's highlight.
    ds->last();

    const struct {
        int numero;
        bool marcado;
        const char *depois;
    } casos[] = {
        {1, true, "N"},  // the first checked value
        {2, true, "N"},  // the second checked value, other case
        {3, true, "N"},  // lower case
        {4, false, "S"}, // an unchecked value that is not the first
        {5, false, "S"}, // NULL
        {6, false, "S"}, // any other text
    };
    // Rows 1 to 4 are not the current one: drawn without selection on the same background.
    const QImage marcada = image(cell(0, u"ATIVO"_s));
    const QImage desmarcada = image(cell(3, u"ATIVO"_s));
    // Without this check the image comparisons below would also pass if both states were drawn
    // alike.
    EXPECT_NE(marcada, desmarcada);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        const QModelIndex idx = cell(c.numero - 1, u"ATIVO"_s);
        EXPECT_EQ(grid.isChecked(idx), c.marcado);
        if (c.numero <= 4) {
            EXPECT_EQ(image(idx), c.marcado ? marcada : desmarcada);
        }
    }
    // Toggling changes the stored values and moves the cursor, so it waits until the loop above
    // has checked every case in its first state.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        grid.setCurrentIndex(cell(c.numero - 1, u"ATIVO"_s));
        // toggleCurrent takes no cell and works on the current one, so the test stops here if the
        // dataset did not follow the grid's selection.
        ASSERT_EQ(ds->recNo(), c.numero);
        grid.toggleCurrent();
        EXPECT_EQ(stored(c.numero, u"ATIVO"_s).toString(), QString::fromLatin1(c.depois));
        // Record 2 shows the round trip: "x" is checked, toggling stores "N", and the cell must
        // then read as unchecked. Record 5 goes the other way, from NULL to "S".
        EXPECT_EQ(grid.isChecked(cell(c.numero - 1, u"ATIVO"_s)), !c.marcado);
    }
}

TEST_F(TCheckDBGridTest, BooleanFieldIsInverted)
{
    abre();
    grid.Columns(u"FLAG"_s).setCheck(true);
    const QModelIndex flag = cell(0, u"FLAG"_s);
    // The field is still NULL here, which counts as unchecked. The first click stores true and the
    // second false, so it does not go back to NULL.
    EXPECT_FALSE(grid.isChecked(flag));
    click(flag);
    EXPECT_EQ(stored(1, u"FLAG"_s).toBool(), true);
    EXPECT_TRUE(grid.isChecked(flag));
    click(flag);
    EXPECT_EQ(stored(1, u"FLAG"_s).toBool(), false);
}

TEST_F(TCheckDBGridTest, ReadOnlyColumnOrGridChangesNothing)
{
    abre();
    ds->fieldByName(u"ATIVO"_s).setReadOnly(true);
    click(cell(1, u"ATIVO"_s));
    EXPECT_EQ(stored(2, u"ATIVO"_s).toString(), u"N"_s);
    // The field's lock is lifted so that the second half tests the grid's own read-only setting
    // alone.
    ds->fieldByName(u"ATIVO"_s).setReadOnly(false);

    grid.setReadOnly(true);
    click(cell(1, u"ATIVO"_s));
    key(Qt::Key_Space);
    EXPECT_EQ(stored(2, u"ATIVO"_s).toString(), u"N"_s);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
}

TEST_F(TCheckDBGridTest, CheckCellNeverOpensATextEditor)
{
    abre();
    grid.setCurrentIndex(cell(0, u"ATIVO"_s));
    key(Qt::Key_F2);
    // F2 and a typed letter are two different ways to start editing in a Qt item view, so both are
    // tried.
    QKeyEvent letra(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
    QApplication::sendEvent(&grid, &letra);
    // Qt item views create their editors as children of the viewport, so an open text editor would
    // be found there.
    EXPECT_EQ(grid.viewport()->findChild<QLineEdit *>(), nullptr);
    EXPECT_EQ(stored(1, u"ATIVO"_s).toString(), u"S"_s);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
}

TEST_F(TCheckDBGridTest, DownOnTheLastRowAppendsOnlyWhenAllowed)
{
    abre();
    grid.setAllowAppend(false);
    ds->last();
    // Row 5 is record 6, the last one, so Down has no further row to go to and can only append or
    // stay.
    grid.setCurrentIndex(cell(5, u"A_NOME"_s));
    key(Qt::Key_Down);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_EQ(grid.model()->rowCount(), 6);
    EXPECT_EQ(ds->recNo(), 6);

    grid.setAllowAppend(true);
    key(Qt::Key_Down);
    // The seventh row exists only in the grid and the dataset's insert buffer; cancel below drops
    // it and the count returns to 6.
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    EXPECT_EQ(grid.model()->rowCount(), 7);
    // A second press stays on the untouched new record.
    key(Qt::Key_Down);
    EXPECT_EQ(grid.model()->rowCount(), 7);
    ds->cancel();
    EXPECT_EQ(grid.model()->rowCount(), 6);
}

} // namespace

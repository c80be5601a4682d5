// The "..." button of the grid's lookup columns: drawn on the current cell only, and a click on
// it (not elsewhere in the cell) tells the field.

#include "ProdutosFixture.h"

#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

namespace {

class DBGridBotaoTest : public ProdutosFixture {
protected:
    void SetUp() override
    {
        ProdutosFixture::SetUp();
        ds = produtos();
        ds->open();
        grid.resize(600, 300);
        grid.setDataset(ds.get());
        grid.setColumns({"NUMERO", "A_NOME", "PRECO"});
        grid.setButtonColumns({"a_nome"});
        grid.show();
        while (grid.datasetModel()->canFetchMore())
            grid.datasetModel()->fetchMore();
    }
    void TearDown() override
    {
        grid.setDataset(nullptr);
        ds.reset();
        ProdutosFixture::TearDown();
    }
    QModelIndex cell(int row, int column) const { return grid.datasetModel()->index(row, column); }
    void click(const QPoint &p)
    {
        QMouseEvent press(QEvent::MouseButtonPress, p, grid.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &press);
    }

    std::unique_ptr<Dataset> ds;
    DBGrid grid;
};

TEST_F(DBGridBotaoTest, ButtonOnlyOnTheCurrentCellOfItsColumns)
{
    grid.setCurrentIndex(cell(1, 1));
    const QRect r = grid.buttonRect(cell(1, 1));
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.right(), grid.visualRect(cell(1, 1)).right());
    EXPECT_LE(r.width(), grid.visualRect(cell(1, 1)).height());
    EXPECT_TRUE(grid.buttonRect(cell(2, 1)).isEmpty()) << "not the current row";
    EXPECT_TRUE(grid.buttonRect(cell(1, 0)).isEmpty()) << "a column without the button";
    grid.setReadOnly(true);
    EXPECT_TRUE(grid.buttonRect(cell(1, 1)).isEmpty()) << "a read-only grid offers no lookups";
}

TEST_F(DBGridBotaoTest, ClickOnTheButtonTellsTheFieldAndKeepsTheRow)
{
    QStringList clicks;
    QObject::connect(&grid, &DBGrid::buttonClicked, [&](const QString &f) { clicks << f; });
    grid.setCurrentIndex(cell(2, 1));
    const QRect r = grid.buttonRect(cell(2, 1));
    click(r.center());
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0), QStringLiteral("A_NOME"));
    EXPECT_EQ(grid.currentIndex(), cell(2, 1));

    // Left of the button the cell is an ordinary cell; the first click on another row moves there.
    click(QPoint(grid.visualRect(cell(2, 1)).left() + 2, r.center().y()));
    click(grid.visualRect(cell(3, 1)).center() + QPoint(grid.visualRect(cell(3, 1)).width() / 2 - 2, 0));
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(grid.currentIndex().row(), 3);
}

// A number is drawn at the right of its cell: on the current cell it moves left of the button
// instead of being hidden under it.
TEST_F(DBGridBotaoTest, NumberOfTheCurrentCellShowsLeftOfTheButton)
{
    grid.setButtonColumns({"numero"});
    grid.setCurrentIndex(cell(1, 0));
    const QRect r = grid.buttonRect(cell(1, 0));
    ASSERT_FALSE(r.isEmpty());
    QApplication::processEvents();
    const QImage imagem = grid.viewport()->grab().toImage();
    const QRect esquerda = grid.visualRect(cell(1, 0)).adjusted(4, 4, 0, -4).intersected(QRect(0, 0, r.left() - 3, imagem.height()));
    ASSERT_FALSE(esquerda.isEmpty());
    // Text shows as pixels far from the cell's background (a selected cell is shaded, not flat).
    const int fundo = qGray(imagem.pixel(esquerda.topLeft()));
    int texto = 0;
    for (int x = esquerda.left(); x <= esquerda.right(); ++x)
        for (int y = esquerda.top(); y <= esquerda.bottom(); ++y)
            texto += std::abs(qGray(imagem.pixel(x, y)) - fundo) > 60;
    EXPECT_GT(texto, 5) << "the number is drawn beside the button, not only the cell's background";
}

} // namespace

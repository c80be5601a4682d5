/*
 * Checks that a DBGrid and its Dataset stay on the same record whichever of them moves, and that
 * what is typed into a cell is posted, refused or dropped when the user leaves the row. The first
 * fixture shows a grid over 250 products and sends keys straight to it. The second builds an
 * active window with a master and a detail grid, where a move of the master closes the detail,
 * changes its parameter and opens it again. Results are compared in the grid's model, in the
 * dataset and, through stored() or a query, in the table itself.
 */
#include "ProdutosFixture.h"

#include "data/DbError.h"
#include "support/ScriptedPrompter.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include "ui/EventosGrade.h"
#include "ui/LinhaDaGrade.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

class DBGridTest : public ProdutosFixture {
protected:
    // Set in the constructor, before SetUp runs. 250 is more than the grid loads at first, which
    // the test on fetching needs.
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
        // The grid is a member and outlives ds, so it has to let go of the dataset before ds is
        // destroyed.
        grid.setDataset(nullptr);
        ds.reset();
        ProdutosFixture::TearDown();
    }

    // Hands the key to the grid within the call, so it needs neither focus nor an active window.
    // The event carries no text, so it cannot serve for typing a letter.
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
    // Grid rows count from 0, so product 200 is row 199. The grid must have loaded that far by the
    // time locate returns.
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
    // One move, one scroll: the grid moves the dataset, the dataset tells the grid, and that
    // answer must not start a second move. Row 3 is record 4, as recNo counts from 1.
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
    // The rows loaded so far, fewer than 250. Record number loaded is the last of them, at row
    // loaded - 1, so Down has to fetch more to reach record loaded + 1.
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

    // The editor is still open and its text has not reached the field. The key goes to the grid,
    // so leaving the row must take the text from the editor, write it to the field and post the
    // record.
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
    // Writing through the model puts the dataset in Edit with an empty required field. The value
    // is accepted here and refused at the post that Down brings on.
    ASSERT_TRUE(grid.datasetModel()->setData(cell(0, "A_NOME"), ""));
    EXPECT_EQ(ds->state(), Dataset::State::Edit);

    key(Qt::Key_Down);
    ASSERT_EQ(prompter.texts(), QStringList{"Campo 'Nome' deve possuir um valor"});
    // The refusal stops the move on both sides: the dataset stays on record 1, still in Edit, the
    // grid on row 0, and the table keeps the old name.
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
    // Product 005 was at row 4 and the new record at row 2 pushed it to row 5. Leaving drops the
    // empty record and puts it back at row 4, so the target has to be kept as a record; row 5
    // would by then be product 006.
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
    // This event carries the text X, as typing does, which is one way to open an editor in a grid
    // that may be edited; F2 above is another.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "X");
    QApplication::sendEvent(&grid, &letter);
    EXPECT_EQ(grid.viewport()->findChild<QLineEdit *>(), nullptr);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
}

// Tab and Shift+Tab go from one column the user may type into to the next, passing over those
// shown only for reading, and on to the next row past the last one.
TEST_F(DBGridTest, TabPassesOverReadOnlyColumns)
{
    // Columns 1 and 2 are made read-only below, so Tab goes from column 0 to column 3, and from
    // there to column 0 of the next row.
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
        // Empties the date again, so the second way of typing cannot pass on what the first one
        // stored.
        ASSERT_TRUE(grid.datasetModel()->setData(cell(0, "VALIDADE"), ""));
        ds->post();
        // A closed editor waits for deferred deletion, which needs an event loop the test body
        // does not return to. Without this the next findChild could return the old editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Screens read their list again after each save: the cursor stays in the column the user was
// typing in, whether the dataset was refreshed in place or closed and opened again.
TEST_F(DBGridTest, ReopenedDatasetKeepsTheCursorsColumn)
{
    const std::pair<const char *, std::function<void()>> maneiras[] = {
        {"refresh", [this] { ds->refresh(); }},
        {"close+open", [this] {
             ds->close();
             ds->open();
         }},
    };
    for (const auto &[nome, reabre] : maneiras) {
        SCOPED_TRACE(nome);
        ds->first();
        grid.datasetModel()->fetchMore({});
        grid.setCurrentIndex(cell(2, "PRECO"));
        ASSERT_TRUE(grid.currentIndex().isValid());
        ASSERT_EQ(grid.currentIndex(), cell(2, "PRECO"));
        reabre();
        ASSERT_TRUE(grid.currentIndex().isValid());
        EXPECT_EQ(grid.currentIndex().column(), grid.datasetModel()->columnOf("PRECO"));
        // The row is compared with the dataset's and not with 2, because a reopened dataset may
        // stand on another record; the column is what must last.
        EXPECT_EQ(grid.currentIndex().row(), ds->currentRow());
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
    // Messages expected so far. The prompter is not cleared between cases, so the total must go 1,
    // 2, 3; a refusal told twice would break the count.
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
            // Setting the current index to another row takes the place of the click. The grid must
            // come back from row 2 to the refused cell.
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
    // Narrowed again after the grid is shown, so the width checked at the end comes from the
    // reopening.
    outra.setColumnWidth(1, 20);
    ds->close();
    ds->open();
    EXPECT_GT(outra.columnWidth(1), fm.horizontalAdvance(QStringLiteral("Nome do Produto Cadastrado")));
    outra.setDataset(nullptr);
}

} // namespace

namespace {

// A screen's two grids as the user meets them: quotes under a master line, read again (closed
// and opened) whenever the master line moves, and a tool button that moves it without taking
// the focus. Keys and clicks go to the real widgets of an active window.
class DBGridMestreTest : public ProdutosFixture {
protected:
    void SetUp() override
    {
        ProdutosFixture::SetUp();
        mestre = produtos();
        mestre->setReadOnly(true);
        detalhe = produtos();
        // Both datasets read the same table. On master record k the detail lists the products from
        // k up, so its last line is the same product as the master moves.
        detalhe->setSelectSql("SELECT * FROM PROD WHERE NUMERO >= :N ORDER BY NUMERO");
        detalhe->setParam("N", 1);
        mestre->afterScroll.add([this](Dataset &m) {
            detalhe->close();
            detalhe->setParam("N", m.fieldByName("NUMERO").value());
            detalhe->open();
        });
        mestre->open();
        detalhe->open();
        auto *layout = new QVBoxLayout(&janela);
        gradeMestre = new DBGrid(&janela);
        gradeMestre->setDataset(mestre.get());
        gradeMestre->setColumns({"NUMERO", "A_NOME"});
        gradeMestre->setReadOnly(true);
        gradeDetalhe = new DBGrid(&janela);
        gradeDetalhe->setDataset(detalhe.get());
        gradeDetalhe->setColumns({"NUMERO", "A_NOME", "PRECO"});
        // Makes the name, column 1, the first column the user may type into, which the test of the
        // Insert key relies on.
        detalhe->fieldByName("NUMERO").setReadOnly(true);
        proxima = new QToolButton(&janela);
        // A click on the button takes no focus from the detail grid or its open cell, so saving
        // cannot depend on a loss of focus.
        proxima->setFocusPolicy(Qt::NoFocus);
        QObject::connect(proxima, &QToolButton::clicked, [this] { mestre->next(); });
        layout->addWidget(gradeMestre);
        layout->addWidget(gradeDetalhe);
        layout->addWidget(proxima);
        janela.resize(600, 500);
        janela.show();
        janela.activateWindow();
        // digita and tecla send to the focused widget, and there is one only while a window of the
        // program is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
    void TearDown() override
    {
        gradeMestre->setDataset(nullptr);
        gradeDetalhe->setDataset(nullptr);
        detalhe.reset();
        mestre.reset();
        ProdutosFixture::TearDown();
    }

    void clica(DBGrid *g, int linha, int coluna)
    {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(linha, coluna)).center());
    }
    // Each character goes where the keyboard is, as typing does: the first opens the cell.
    void digita(const QString &texto)
    {
        for (QChar c : texto)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    void tecla(int k) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); }
    QString celula(DBGrid *g, int linha, const char *campo)
    {
        return g->model()->index(linha, g->datasetModel()->columnOf(campo)).data().toString();
    }

    QWidget janela;
    std::unique_ptr<Dataset> mestre, detalhe;
    DBGrid *gradeMestre = nullptr;
    DBGrid *gradeDetalhe = nullptr;
    QToolButton *proxima = nullptr;
};

// The price typed into the last quote shows on screen; whether the user then clicks another
// master line (the cell still open or already closed by Enter) or moves it by a tool button
// that takes no focus, the price is in the table.
TEST_F(DBGridMestreTest, APriceTypedIsSavedWhenTheMasterLineChanges)
{
    enum class Como { CliqueComCelulaAberta, CliqueDepoisDoEnter, BotaoSemFoco };
    // The three cases write to the same last product, so each has its own price; the value of an
    // earlier case cannot satisfy a later one.
    const std::pair<Como, const char *> casos[] = {
        {Como::CliqueComCelulaAberta, "11"}, {Como::CliqueDepoisDoEnter, "22"}, {Como::BotaoSemFoco, "33"}};
    for (const auto &[como, preco] : casos) {
        SCOPED_TRACE(preco);
        ScriptedPrompter prompter;
        const int ultima = gradeDetalhe->model()->rowCount() - 1;
        const int numero = celula(gradeDetalhe, ultima, "NUMERO").toInt();
        clica(gradeDetalhe, ultima, 2);
        digita(QString::fromLatin1(preco).left(1));
        // End puts the caret after the first digit and clears any selection, so the second digit
        // is added to it and 22 does not end as 2.
        tecla(Qt::Key_End);
        digita(QString::fromLatin1(preco).mid(1));
        if (como != Como::CliqueComCelulaAberta)
            tecla(Qt::Key_Return);
        ASSERT_EQ(detalhe->state(), como == Como::CliqueComCelulaAberta ? Dataset::State::Browse : Dataset::State::Edit)
            << "Enter closes the cell and leaves the record typed";
        // recNo counts from 1 and grid rows from 0: from record 1 the next is record 2, clicked at
        // row 1.
        const int proximaLinha = mestre->recNo() + 1;
        if (como == Como::BotaoSemFoco)
            QTest::mouseClick(proxima, Qt::LeftButton);
        else
            clica(gradeMestre, proximaLinha - 1, 1);
        ASSERT_EQ(mestre->recNo(), proximaLinha);
        EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('|').toStdString();
        EXPECT_EQ(stored(numero, "CAST(PRECO AS INTEGER)").toInt(), QString::fromLatin1(preco).toInt());
        EXPECT_EQ(detalhe->state(), Dataset::State::Browse);
    }
}

// The entry grid's typing: Insert begins a line in its first typed column, whichever column the
// cursor was in; Down on the line typed saves it and begins the next; Escape then drops only
// the new empty line.
TEST_F(DBGridMestreTest, DownOnATypedNewLineSavesItAndBeginsTheNext)
{
    ScriptedPrompter prompter;
    // Passes the grid's key presses to teclaDeLinhas together with the step that begins a line.
    // The type is tested first because the cast holds for key events alone.
    Escuta insert(gradeDetalhe, [this](QEvent *e) {
        return e->type() == QEvent::KeyPress
               && teclaDeLinhas(static_cast<QKeyEvent *>(e), gradeDetalhe, [this] { detalhe->append(); }, "Excluir?");
    });
    const int antes = gradeDetalhe->model()->rowCount();
    // The cursor starts in the price, column 2, so ending in column 1 shows that Insert chose the
    // column.
    clica(gradeDetalhe, 1, 2);
    ASSERT_EQ(gradeDetalhe->currentIndex().column(), 2);
    tecla(Qt::Key_Insert);
    ASSERT_EQ(detalhe->state(), Dataset::State::Insert);
    EXPECT_EQ(gradeDetalhe->currentIndex(), gradeDetalhe->model()->index(antes, 1)) << "the name, not the price";

    digita("NOVO");
    tecla(Qt::Key_Tab);
    digita("3");
    tecla(Qt::Key_Down);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(detalhe->state(), Dataset::State::Insert) << "the next line begun";
    // The line just saved and the one just begun make antes + 2 rows, the new one at index antes +
    // 1.
    EXPECT_EQ(gradeDetalhe->model()->rowCount(), antes + 2);
    EXPECT_EQ(gradeDetalhe->currentIndex(), gradeDetalhe->model()->index(antes + 1, 1));
    Query q(transaction());
    q.setSql("SELECT CAST(PRECO AS INTEGER) FROM PROD WHERE A_NOME = 'NOVO'");
    EXPECT_EQ(q.singleValue().toInt(), 3);

    tecla(Qt::Key_Escape);
    EXPECT_EQ(detalhe->state(), Dataset::State::Browse);
    EXPECT_EQ(gradeDetalhe->model()->rowCount(), antes + 1);
    EXPECT_EQ(celula(gradeDetalhe, antes, "A_NOME"), "NOVO");

    // Down on a new line left empty neither saves nor begins another.
    tecla(Qt::Key_Insert);
    tecla(Qt::Key_Down);
    // Insert added one row to antes + 1; saving it and beginning another would have made antes +
    // 3.
    EXPECT_EQ(gradeDetalhe->model()->rowCount(), antes + 2);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('|').toStdString();
}

} // namespace

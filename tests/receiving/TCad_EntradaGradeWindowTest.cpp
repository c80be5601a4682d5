// The entry screen's lines grid driven by its keys, offscreen: a line added with the product
// lookup and a typed quantity moves the stock; Ctrl+Del takes it back; F4 finds a product by
// its public code.

#include "EntradaAmbiente.h"

#include "receiving/TCad_EntradaWindow.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/LookupProvider.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Stands in for the product list: answers with a fixed code and keeps the requests.
class ProdutoEscolhido : public LookupProvider {
public:
    // Registers itself as the current provider for as long as it lives. A test must therefore
    // create it before pressing F1 and keep it in scope, and two of them must not overlap, since
    // the first one destroyed clears the registration for both.
    explicit ProdutoEscolhido(QVariant codigo) : m_codigo(std::move(codigo)) { setCurrent(this); }
    ~ProdutoEscolhido() override { setCurrent(nullptr); }
    std::optional<QVariant> choose(QWidget *, const LookupRequest &r) override
    {
        // Kept before answering, so novaLinha can tell from the growth of this list that F1 really
        // reached the lookup, and read which kind was asked for.
        pedidos.push_back(r);
        return m_codigo;
    }
    std::optional<QVariantMap> describe(const LookupRequest &, const QVariant &) override { return std::nullopt; }
    std::vector<LookupRequest> pedidos;

private:
    QVariant m_codigo;
};

// Opens the window on an empty entry of stock 1 with the grid focused and its dataset open, so
// that each test starts directly with key presses. The helpers act on the grid and read the
// results back from the database, not from the screen.
class GradeEntrada : public EntradaAmbiente {
protected:
    void SetUp() override
    {
        EntradaAmbiente::SetUp();
        executa(a.dbs.zelva(), "INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (1, 'CAIXA')");
        // The product is made active and given a package unit before the window exists. The public
        // code NEB01 is the one that the F4 test types.
        executa(a.dbs.zelva(), "UPDATE PRODUTOS SET COD_EMBALAGEM = 1, ATIVO = 'S', CODPUBLICO = 'NEB01'");
        // The same stock as the entry created next and as the STOK = 1 that saldo() sums. If one
        // of the three differed, the balance checks would look at the wrong stock.
        a.ctx.EstoqueAtual = QStringLiteral("1");
        numero = entrada("1");
        w = std::make_unique<TCad_EntradaWindow>();
        w->show();
        ASSERT_TRUE(w->logica()->AbreEntrada(numero));
        grade = w->findChild<DBGrid *>("GridProdutos");
        ASSERT_NE(grade, nullptr);
        grade->setFocus();
        // Opening the entry does not have to open its lines dataset, and the Insert key needs it
        // open.
        if (!w->logica()->Entra2.active())
            w->logica()->Entra2.open();
    }
    void TearDown() override
    {
        // The window goes first, while the databases and context of the base fixture that its
        // datasets work on still exist.
        w.reset();
        EntradaAmbiente::TearDown();
    }
    // Sends the key straight to the grid and returns once it has been handled, whatever widget has
    // the focus. An open cell editor does not get it, so tests that type into a cell send their
    // events to the editor instead.
    void tecla(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, k, m);
        QCoreApplication::sendEvent(grade, &e);
    }
    int coluna(const char *campo) const
    {
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (grade->datasetModel()->fieldAt(c)->fieldName() == QLatin1String(campo))
                return c;
        // With no such column the result is -1, which makes an invalid index in vaiPara, so a
        // misspelt field name leaves the grid without a current cell.
        return -1;
    }
    void vaiPara(const char *campo)
    {
        // An invalid current index has row -1. It is raised to 0, so the first row is used when
        // nothing is selected yet.
        const int linha = std::max(0, grade->currentIndex().row());
        grade->setCurrentIndex(grade->model()->index(linha, coluna(campo)));
    }
    // Writes through the model and not through a cell editor, after checking that the cell is
    // editable. It tests the field's rules but not the typing, which other tests do key by key. A
    // failing ASSERT leaves only this helper, and the calling test goes on.
    void digita(const char *campo, const QVariant &valor)
    {
        vaiPara(campo);
        ASSERT_TRUE(grade->model()->flags(grade->currentIndex()) & Qt::ItemIsEditable) << campo;
        ASSERT_TRUE(grade->model()->setData(grade->currentIndex(), valor, Qt::EditRole)) << campo;
    }
    // A line added as the user does: Insert, F1 on the code, the quantity typed, Enter.
    void novaLinha(ProdutoEscolhido &lista, int quantidade)
    {
        tecla(Qt::Key_Insert);
        ASSERT_TRUE(w->logica()->Entra2.isEditing()) << mensagens().join("|").toStdString();
        vaiPara("NUMERO");
        // Counting from here lets the same provider serve several lines in one test: each F1 must
        // add exactly one request.
        const size_t antes = lista.pedidos.size();
        tecla(Qt::Key_F1);
        ASSERT_EQ(lista.pedidos.size(), antes + 1);
        EXPECT_EQ(lista.pedidos.back().kind, "Produtos");
        digita("QUANTIDADE", quantidade);
        // Return on the grid posts the line. The check after it catches a line that was refused
        // and is still being edited, and prints the messages shown.
        tecla(Qt::Key_Return);
        ASSERT_FALSE(w->logica()->Entra2.isEditing()) << mensagens().join("|").toStdString();
    }
    // The balance of the fixture's product in stock 1. COALESCE turns the missing sum into 0 when
    // no stock row exists yet.
    Decimal saldo() { return Convert::toDecimal(le(a.dbs.zelva(), QString("SELECT COALESCE(SUM(SALDO), 0) FROM PRODSTOK WHERE PRODUTO = %1 AND STOK = 1").arg(produto))); }
    QVariant linhas() { return le(a.dbs.zelva(), QString("SELECT COUNT(*) FROM ENTRA2 WHERE ENTRADA = %1").arg(numero)); }

    qint64 numero = 0;
    std::unique_ptr<TCad_EntradaWindow> w;
    DBGrid *grade = nullptr;
};

// Follows one line of 5 units through its life: added, the stock goes from 0 to 5, a refused
// deletion leaves it there, and a confirmed one brings it back to 0.
TEST_F(GradeEntrada, LineAddedThroughTheGridMovesTheStockAndCtrlDelTakesItBack)
{
    ProdutoEscolhido lista(produto);
    novaLinha(lista, 5);
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT NUMERO FROM ENTRA2 WHERE ENTRADA = %1").arg(numero)).toInt(), produto);
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CAST(QUANTIDADE AS INTEGER) FROM ENTRA2 WHERE ENTRADA = %1").arg(numero)).toInt(), 5);
    EXPECT_EQ(saldo(), Decimal(5));
    EXPECT_EQ(w->findChild<QLabel *>("StatusLinhas")->text(), "Itens: 1");

    // Read-only columns cannot be typed into.
    for (const char *campo : {"A_NOME", "LIQUIDO", "SEQUENCIA"}) {
        vaiPara(campo);
        const QModelIndex i = grade->currentIndex();
        // Asks the delegate directly for an editor. Null means that the column cannot be opened
        // for typing by any key or click that goes through the delegate.
        EXPECT_EQ(grade->itemDelegateForIndex(i)->createEditor(grade->viewport(), QStyleOptionViewItem(), i), nullptr) << campo;
    }
    vaiPara("QUANTIDADE");
    const QModelIndex q = grade->currentIndex();
    // The counterpart of the loop above: an editable column must give an editor, otherwise the
    // null results would prove nothing.
    QWidget *editor = grade->itemDelegateForIndex(q)->createEditor(grade->viewport(), QStyleOptionViewItem(), q);
    EXPECT_NE(editor, nullptr);
    // The delegate hands the widget over to the caller. Left alive under the viewport, it could be
    // taken for a real cell editor by a later search.
    delete editor;

    // A refused confirmation keeps the line.
    a.prompter.answers = {Prompter::mrNo};
    tecla(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(linhas().toInt(), 1);
    a.prompter.answers = {Prompter::mrYes};
    tecla(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(linhas().toInt(), 0) << mensagens().join("|").toStdString();
    EXPECT_EQ(saldo(), Decimal(0));
}

TEST_F(GradeEntrada, F4FindsTheProductByItsPublicCode)
{
    // This test finds its product through the prompter's text input, so the provider's own answer
    // is empty and plays no part.
    ProdutoEscolhido lista(QVariant{});
    tecla(Qt::Key_Insert);
    ASSERT_TRUE(w->logica()->Entra2.isEditing());
    a.prompter.inputs = {QStringLiteral("NADA")};
    tecla(Qt::Key_F4);
    // NADA matches no public code, so the new line must still have no product, which reads as 0.
    EXPECT_EQ(w->logica()->Entra2.fieldByName("NUMERO").asInteger(), 0);
    a.prompter.inputs = {QStringLiteral("NEB01")};
    tecla(Qt::Key_F4);
    // Guards the call to back() on the next line, which is undefined on an empty list.
    ASSERT_FALSE(a.prompter.asked.empty());
    EXPECT_EQ(a.prompter.asked.back().caption, "Cód Público");
    EXPECT_EQ(w->logica()->Entra2.fieldByName("NUMERO").asInteger(), produto);
    digita("QUANTIDADE", 2);
    tecla(Qt::Key_Return);
    EXPECT_EQ(linhas().toInt(), 1) << mensagens().join("|").toStdString();
    EXPECT_EQ(saldo(), Decimal(2));
}

// A saved line's quantity corrected as a user does it: the cell clicked, the digit typed, Enter:
// the line is saved with the new quantity, and the stock follows it.
TEST_F(GradeEntrada, QuantityTypedIntoASavedLineIsStored)
{
    ProdutoEscolhido lista(produto);
    novaLinha(lista, 3);
    novaLinha(lista, 4);
    w->activateWindow();
    grade->setFocus();
    // Row 0 is the first line added, the one with quantity 3.
    const QModelIndex celula = grade->model()->index(0, coluna("QUANTIDADE"));
    grade->setCurrentIndex(celula);
    // Moving the grid's cell must also move the dataset, whose record numbers start at 1.
    // Otherwise the edit would land on the line of 4 added last.
    ASSERT_EQ(w->logica()->Entra2.recNo(), 1);
    QKeyEvent cinco(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QCoreApplication::sendEvent(grade, &cinco);
    // The first key goes to the grid, which opens the editor and passes the digit on. The text
    // must be 5 and not 35: typing replaces the old quantity.
    auto *editor = grade->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr) << "the key opened the cell";
    EXPECT_EQ(editor->text(), "5");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // From here on the editor has the keyboard, so Enter goes to it and not to the grid.
    QCoreApplication::sendEvent(editor, &enter);
    // Lets any work that Enter put in the event queue run before the cell and the database are
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(grade->model()->data(celula).toString().toDouble(), 5.0);
    EXPECT_FALSE(w->logica()->Entra2.isEditing()) << "Enter saved the line " << mensagens().join("|").toStdString();
    // The inner query fixes the order that LIST joins in. Getting 5,4 shows that the first line
    // changed and the second did not; the stock goes from 3 + 4 = 7 to 5 + 4 = 9.
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT LIST(CAST(QUANTIDADE AS INTEGER)) FROM (SELECT QUANTIDADE FROM ENTRA2 WHERE ENTRADA = %1 "
                         "ORDER BY SEQUENCIA)")
                     .arg(numero))
                  .toString(),
              "5,4");
    EXPECT_EQ(saldo(), Decimal(9));
}

TEST_F(GradeEntrada, ThreeLinesShown)
{
    ProdutoEscolhido lista(produto);
    for (int q : {1, 2, 3})
        novaLinha(lista, q);
    EXPECT_EQ(grade->model()->rowCount(), 3);
    EXPECT_EQ(saldo(), Decimal(6));
    // When this variable names a file, a picture of the window is saved there for looking at. The
    // test passes or fails the same way without it.
    const QString arquivo = qEnvironmentVariable("ZELVARO_GRADE_PNG");
    if (!arquivo.isEmpty())
        w->grab().save(arquivo);
}

} // namespace

// A quantity beyond what a line takes (0,0001 to 999999 packages), typed into a new line's cell
// key by key and Enter: refused in Portuguese, the line is not written and the stock stays.
TEST_F(GradeEntrada, QuantityBeyondTheLinesLimitTypedIsRefusedAndNothingIsPosted)
{
    ProdutoEscolhido lista(produto);
    tecla(Qt::Key_Insert);
    ASSERT_TRUE(w->logica()->Entra2.isEditing()) << mensagens().join("|").toStdString();
    vaiPara("NUMERO");
    tecla(Qt::Key_F1);
    ASSERT_EQ(w->logica()->Entra2.fieldByName("NUMERO").asInteger(), produto);
    // Walks with Tab as a user would instead of jumping to the column. Six steps at most, so a
    // grid that never gets there fails the next check instead of looping for ever.
    for (int i = 0; i < 6 && grade->currentIndex().column() != coluna("QUANTIDADE"); ++i)
        tecla(Qt::Key_Tab);
    ASSERT_EQ(grade->currentIndex().column(), coluna("QUANTIDADE"));
    a.prompter.shown.clear();
    for (const QChar c : QStringLiteral("9999999")) {
        // Looked up again for every character, because the first one finds no editor and goes to
        // the grid, which opens it. A hidden editor left from another cell is passed over.
        QWidget *alvo = grade->viewport()->findChild<QLineEdit *>();
        QKeyEvent k(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(alvo && alvo->isVisible() ? static_cast<QWidget *>(alvo) : grade, &k);
    }
    auto *editor = grade->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "9999999");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &enter);
    QCoreApplication::processEvents();
    // Enter in the editor may only close the cell. This second Return goes to the grid, where it
    // would post the line, so the refusal is tested against a real attempt to save.
    tecla(Qt::Key_Return);
    QCoreApplication::processEvents();
    const QStringList textos = mensagens();
    // Only the beginning and the end are compared, since the field's label stands between them.
    // The value is shown with Brazilian thousands separators, 9999999 as 9.999.999.
    EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [](const QString &t) {
        return t.startsWith(QStringLiteral("'9.999.999' não é um valor válido para o campo '"))
               && t.endsWith(QStringLiteral("'.\rO intervalo permitido é de 0,0001 a 999.999."));
    })) << textos.join("|").toStdString();
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT COUNT(*) FROM ENTRA2 WHERE ENTRADA = %1 AND QUANTIDADE > 999999").arg(numero))
                  .toInt(),
              0);
    // The bound is 1 and not 0: the refused quantity must not reach the stock, while a single unit
    // is tolerated.
    EXPECT_LE(saldo(), Decimal(1));
}

// The header's total of an entry of a hundred million shows whole in its box, none of its
// digits scrolled out of sight.
TEST_F(GradeEntrada, TheHeadersTotalShowsItsWholeValue)
{
    // A fixed window size, so that the width the layout gives to the box does not depend on the
    // default size.
    w->resize(1200, 800);
    Dataset &cab = w->logica()->Entra1;
    cab.edit();
    // Parsed as a Decimal and not written as a floating-point literal, so the cents are exact.
    // Setting the field fills the box through the same binding the user sees.
    cab.fieldByName("TOTAL").setValue(QVariant::fromValue(Decimal::parse(u"125000302.50").value()));
    QCoreApplication::processEvents();
    auto *total = w->findChild<QLineEdit *>("w_TOTAL");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(), "125.000.302,50");
    QStyleOptionFrame op;
    op.initFrom(total);
    // The room for text is the style's contents rectangle less 4 pixels, since QLineEdit keeps a
    // margin of 2 on each side of its text.
    const int cabe = total->style()->subElementRect(QStyle::SE_LineEditContents, &op, total).width() - 4;
    EXPECT_LE(total->fontMetrics().horizontalAdvance(total->text()), cabe);
    // The total was only put there to be displayed, so the edit is dropped and never posted.
    cab.cancel();
}

// A package price whose product with the line's quantity the database cannot multiply (1.000
// packages at 1.000.000,00 each: beyond 922.337.203,68), typed key by key into the new line's
// "Preço Caixa" and Enter: refused in Portuguese before anything is written; a price within it
// is taken and the line posted.
TEST_F(GradeEntrada, PackagePriceWhoseLineTotalTheDatabaseCannotHoldIsRefusedAsTyped)
{
    ProdutoEscolhido lista(produto);
    tecla(Qt::Key_Insert);
    ASSERT_TRUE(w->logica()->Entra2.isEditing()) << mensagens().join("|").toStdString();
    vaiPara("NUMERO");
    tecla(Qt::Key_F1);
    ASSERT_EQ(w->logica()->Entra2.fieldByName("NUMERO").asInteger(), produto);
    // Types a text into a cell of the current row: the first key opens the editor through the
    // grid, the others go to it, and Enter closes it. Characters that are not digits are sent as
    // the full stop key, so only digits and dots can be typed.
    auto digitaNaCelula = [&](const char *campo, const QString &texto) {
        vaiPara(campo);
        for (const QChar c : texto) {
            QWidget *alvo = grade->viewport()->findChild<QLineEdit *>();
            QKeyEvent k(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_Period, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(alvo && alvo->isVisible() ? static_cast<QWidget *>(alvo) : grade, &k);
        }
        auto *editor = grade->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr) << campo;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
        QCoreApplication::processEvents();
    };
    digitaNaCelula("QUANTIDADE", QStringLiteral("1.000"));
    // Proves that the dot is read as a thousands separator. Were 1.000 taken as 1, the total below
    // would stay within the limit and the refusal would not be tested.
    ASSERT_EQ(w->logica()->Entra2.fieldByName("QUANTIDADE").asDecimal(), Decimal(1000)) << mensagens().join("|").toStdString();
    a.prompter.shown.clear();
    digitaNaCelula("PRECOCOMPRA", QStringLiteral("1.000.000"));
    tecla(Qt::Key_Return);
    QCoreApplication::processEvents();
    const QStringList textos = mensagens();
    EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [](const QString &t) {
        return t == QStringLiteral("O total da linha (1.000 x 1.000.000) ultrapassa o maior valor permitido, 922.337.203,68.");
    })) << textos.join("|").toStdString();
    // The price must not stay in the line being edited either, or the next save would meet it
    // again.
    EXPECT_NE(w->logica()->Entra2.fieldByName("PRECOCOMPRA").asDecimal(), Decimal(1000000));
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT COUNT(*) FROM ENTRA2 WHERE ENTRADA = %1 AND PRECOCOMPRA >= 1000000").arg(numero)).toInt(), 0);

    a.prompter.shown.clear();
    // 1.000 x 900.000 is 900.000.000, just under the limit, so the same line can now be posted.
    digitaNaCelula("PRECOCOMPRA", QStringLiteral("900.000"));
    // Enter in the editor may already have posted the line. Return is pressed only while it is
    // still being edited, so it does nothing else to a saved line.
    if (w->logica()->Entra2.isEditing())
        tecla(Qt::Key_Return);
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CAST(LIQUIDO AS INTEGER) FROM ENTRA2 WHERE ENTRADA = %1").arg(numero)).toLongLong(), 900000000LL)
        << mensagens().join("|").toStdString();
}

// The windows of the small registers, offscreen: the coded and by-name lists write codes and
// show the current row's item, the sub-group grid saves a group being typed when it takes the
// focus, and the D.E.F. name button shows the entry chosen in its lookup.

#include "AmbienteRegistros.h"

#include "registers/CadastroSimplesWindow.h"
#include "registers/ListagemCadastroWindow.h"
#include "registers/TelasCadastrosSimples.h"
#include "ui/MenuPrincipal.h"
#include "registers/TCad_Grupo1.h"
#include "registers/TConsultaDefWindow.h"
#include "registers/TConsultaDescDEFDialog.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/TelaFilha.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// Builds register windows by class name over a test database environment, drives them as a user
// would and checks the result on three levels: the control, the window's Dataset and the stored
// column. Edits made through a box or grid cell land in logica().Tabela, Acoes.executa or a
// toolbar button saves or cancels them, and le() then reads the table with SQL of its own.
// Messages shown on the way gather in amb.prompter, which also supplies the answers. The helper
// below emits activated itself because setCurrentIndex does not: Qt sends that signal only for a
// user's choice.
void escolhe(QComboBox *combo, int indice)
{
    combo->setCurrentIndex(indice);
    emit combo->activated(indice);
}

TEST(CadastroSimplesWindow, CodedListWritesTheCodeAndShowsTheItemOfEachRow)
{
    AmbienteRegistros amb;
    // Written before the window is built, so the row it loads already holds a code that no item of
    // the list carries.
    executa(amb.a.dbs.zelva(), QStringList{"UPDATE CLASSES SET AGRUPAMENTO = '12345678' WHERE CLASSE = 2"});
    CadastroSimplesWindow w(QStringLiteral("TTipoProduto"));
    auto *agrupamento = qobject_cast<QComboBox *>(w.controle("AGRUPAMENTO"));
    ASSERT_NE(agrupamento, nullptr);
    Dataset &ds = w.logica().Tabela;
    // Moving the dataset is enough to change the box: no control is touched between the two locate
    // calls, so the texts checked here come from the row alone.
    ASSERT_TRUE(ds.locate("CLASSE", 4));
    EXPECT_EQ(agrupamento->currentText(), "72000008 Ortese/Protese");
    ASSERT_TRUE(ds.locate("CLASSE", 2));
    EXPECT_EQ(agrupamento->currentIndex(), -1) << "a code outside the list shows an empty box";

    // Choosing an item puts the dataset in edit by itself, and the field takes only the code:
    // "72000002 Med. Especial" becomes "72000002".
    escolhe(agrupamento, agrupamento->findText("72000002 Med. Especial"));
    EXPECT_EQ(ds.state(), Dataset::State::Edit);
    EXPECT_EQ(ds.fieldByName("AGRUPAMENTO").asString().trimmed(), "72000002");
    auto *bionexo = qobject_cast<QComboBox *>(w.controle("BIONEXO_COD"));
    escolhe(bionexo, bionexo->findText("1300 - Serviços"));
    // One save covers both boxes, since the second choice is made in the edit the first one
    // opened. The SQL read then shows that "1300" was stored and not the whole item text.
    w.logica().Acoes.executa(AcoesCadastro::Salvar);
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT BIONEXO_COD FROM CLASSES WHERE CLASSE = 2").toString(), "1300");
    EXPECT_EQ(bionexo->currentText(), "1300 - Serviços");
}

// The classes grid edits the same coded columns in place: its cells offer the lists and store
// the codes, so a row saved from the grid fits its columns.
TEST(CadastroSimplesWindow, CodedColumnsOfTheGridOfferTheListAndStoreTheCode)
{
    AmbienteRegistros amb;
    CadastroSimplesWindow w(QStringLiteral("TTipoProduto"));
    w.show();
    auto *grade = w.findChild<DBGrid *>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grade, nullptr);
    Dataset &ds = w.logica().Tabela;
    ASSERT_TRUE(ds.locate("CLASSE", 2));
    struct Caso {
        const char *campo;
        const char *item;
        const char *gravado;
    };
    // Each pass handles one column of the same row and saves it before the next begins, so a
    // failure in one is reported under its own field name.
    for (const Caso &caso : {Caso{"AGRUPAMENTO", "72000002 Med. Especial", "72000002"},
                             Caso{"BIONEXO_COD", "1300 - Serviços", "1300"}}) {
        SCOPED_TRACE(caso.campo);
        int coluna = -1;
        // The column is looked up by field name, so the test does not depend on the order of the
        // grid's columns. -1 stays when none matches, and the assertion stops the test before an
        // invalid index is used.
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (grade->datasetModel()->fieldAt(c)->fieldName() == QString::fromUtf8(caso.campo))
                coluna = c;
        ASSERT_GE(coluna, 0);
        // The grid's current row has to be the one locate reached, because the SQL below reads
        // class 2 whatever row was edited.
        const QModelIndex celula = grade->model()->index(grade->currentIndex().row(), coluna);
        grade->setCurrentIndex(celula);
        grade->edit(celula);
        // Qt makes a cell's editor a child of the view's viewport, so a combo box found there is
        // the one edit() has just opened.
        auto *combo = grade->viewport()->findChild<QComboBox *>();
        ASSERT_NE(combo, nullptr) << "the cell offers the list";
        ASSERT_GE(combo->findText(QString::fromUtf8(caso.item)), 0);
        combo->setCurrentIndex(combo->findText(QString::fromUtf8(caso.item)));
        // Return ends the cell's edit as a user would. The events are then processed so that
        // whatever the key press queued has run before the dataset is checked.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(combo, &enter);
        QApplication::processEvents();
        // Saves only if the dataset is still in edit after the cell was committed; either way the
        // SQL below sees the final value.
        if (ds.isEditing())
            w.logica().Acoes.executa(AcoesCadastro::Salvar);
        EXPECT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("SELECT %1 FROM CLASSES WHERE CLASSE = 2").arg(QString::fromUtf8(caso.campo)))
                      .toString()
                      .trimmed(),
                  QString::fromUtf8(caso.gravado));
    }
}

// A key the register takes from its generator is shown in the grid but not typed there, as in
// its code box: "1180" typed into the first row's key cell and Return leave the class (or centre)
// with its number, so the products and groups that name it still find it. A key the user types
// himself (the ABC curve's letter) stays editable in its grid.
TEST(CadastroSimplesWindow, AKeyTheProgramGivesIsNotRenumberedFromTheGrid)
{
    AmbienteRegistros amb;
    struct Caso {
        const char *tela, *tabela, *chave;
        bool digitavel;
    };
    // The last field tells whether the key cell may be typed into: false for the two keys that
    // come from a generator, true for the letter.
    for (const Caso &caso : {Caso{"TTipoProduto", "CLASSES", "CLASSE", false}, Caso{"TCad_CCusto", "CCUSTO", "CCUSTO", false},
                             Caso{"TCad_CurvaABC", "CLASSEABC", "ABC", true}}) {
        SCOPED_TRACE(caso.tela);
        CadastroSimplesWindow w(QString::fromLatin1(caso.tela));
        w.show();
        w.activateWindow();
        // Keys are sent further down to QApplication::focusWidget(), which is null while no window
        // of the program is active, so the test stops here if activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        auto *grade = w.findChild<DBGrid *>(QStringLiteral("DBGrid1"));
        ASSERT_NE(grade, nullptr);
        const int coluna = grade->datasetModel()->columnOf(QString::fromLatin1(caso.chave));
        ASSERT_GE(coluna, 0);
        // A table without rows has no key cell to try, so that register is passed over.
        if (grade->datasetModel()->rowCount() == 0)
            continue;
        const QModelIndex celula = grade->datasetModel()->index(0, coluna);
        EXPECT_EQ(bool(grade->datasetModel()->flags(celula) & Qt::ItemIsEditable), caso.digitavel);
        // For a key the user types, the editable flag is the whole check; what follows tries to
        // break a key that must stay as it is.
        if (caso.digitavel)
            continue;
        const QString antes = grade->datasetModel()->data(celula).toString();
        // The two-argument arg() fills %1 and %2 and leaves %3 for the later calls, which put in a
        // key value. For the first case the text becomes "SELECT COUNT(*) FROM CLASSES WHERE
        // CLASSE = %3".
        const QString contagem = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(QString::fromLatin1(caso.tabela), QString::fromLatin1(caso.chave));
        const int comOMesmo = le(amb.a.dbs.zelva(), contagem.arg(antes)).toInt();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
        // The keys go to whichever widget has the focus: an editor if the double click opened one,
        // otherwise the one that kept the focus. A refusal is thus tested with the same keys that
        // would have renumbered the row.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1180"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        // If the typing did open an edit, it is saved, so that a changed key reaches the table and
        // the two counts below can show it.
        if (w.logica().Tabela.isEditing())
            w.logica().Acoes.executa(AcoesCadastro::Salvar);
        // Both counts are needed: no row may have taken 1180, and the old number must still be on
        // as many rows as before.
        EXPECT_EQ(le(amb.a.dbs.zelva(), contagem.arg(1180)).toInt(), 0) << "the key was renumbered from the grid";
        EXPECT_EQ(le(amb.a.dbs.zelva(), contagem.arg(antes)).toInt(), comOMesmo);
    }
}

// The class's selling index is a percentage with decimals: "12,5" typed into its cell, Return,
// is stored as 12,5 and shown as "12,50".
TEST(CadastroSimplesWindow, TheClassSellingIndexTakesAPercentageWithDecimals)
{
    AmbienteRegistros amb;
    CadastroSimplesWindow w(QStringLiteral("TTipoProduto"));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *grade = w.findChild<DBGrid *>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grade, nullptr);
    const int coluna = grade->datasetModel()->columnOf(QStringLiteral("INDICE"));
    ASSERT_GE(coluna, 0);
    ASSERT_GT(grade->datasetModel()->rowCount(), 0);
    const QModelIndex celula = grade->datasetModel()->index(0, coluna);
    // The class number is read from the same row 0 as the cell, so the SQL at the end looks at the
    // row that was typed into.
    const int classe = grade->datasetModel()->data(grade->datasetModel()->index(0, grade->datasetModel()->columnOf(QStringLiteral("CLASSE")))).toInt();
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
    // Selects what the editor already holds, so that "12,5" replaces the old value and is not
    // added to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12,5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    if (w.logica().Tabela.isEditing())
        w.logica().Acoes.executa(AcoesCadastro::Salvar);
    // An empty list means that no message was shown: the comma was accepted as the decimal
    // separator.
    EXPECT_EQ(amb.a.prompter.texts(), QStringList());
    // 12.5 has an exact binary form, so the stored value can be compared directly; the grid pads
    // the same number to two decimals.
    EXPECT_DOUBLE_EQ(le(amb.a.dbs.zelva(), QStringLiteral("SELECT INDICE FROM CLASSES WHERE CLASSE = %1").arg(classe)).toDouble(), 12.5);
    EXPECT_EQ(grade->datasetModel()->data(celula).toString(), QStringLiteral("12,50"));
}

// The box shows names while the field holds the stock's number. The name for stock 2 is read from
// the database, so the test does not rely on its wording, and choosing it must put 2 in the field.
// Ctrl+Del must then leave the field null, not 0, and the box with no item selected.
TEST(CadastroSimplesWindow, StockIsChosenByNameAndCtrlDelClearsIt)
{
    AmbienteRegistros amb;
    CadastroSimplesWindow w(QStringLiteral("TCad_CCusto"));
    auto *estoque = qobject_cast<QComboBox *>(w.controle("ESTOQUE"));
    ASSERT_NE(estoque, nullptr);
    ASSERT_GT(estoque->count(), 1);
    const QString nome = le(amb.a.dbs.zelva(), "SELECT A_NOME FROM ESTOQUE WHERE ESTOQUE = 2").toString();
    escolhe(estoque, estoque->findText(nome));
    Dataset &ds = w.logica().Tabela;
    EXPECT_EQ(ds.fieldByName("ESTOQUE").asInteger(), 2);
    QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    // sendEvent delivers the key straight to the box, so the window need not be shown or active
    // here.
    QApplication::sendEvent(estoque, &ctrlDel);
    EXPECT_TRUE(ds.fieldByName("ESTOQUE").isNull());
    EXPECT_EQ(estoque->currentIndex(), -1);
    // Drops the pending change, so the cleared stock is never written.
    w.logica().Acoes.executa(AcoesCadastro::Cancelar);
}

TEST(CadastroSimplesWindow, EnteringTheSubGroupGridSavesTheGroupBeingTyped)
{
    AmbienteRegistros amb;
    CadastroSimplesWindow w(QStringLiteral("TCad_Grupo1"));
    w.show();
    // The cast is unchecked: it holds only because the window was built with this same class name.
    auto &grupos = static_cast<TCad_Grupo1 &>(w.logica());
    grupos.Acoes.executa(AcoesCadastro::Incluir);
    auto *nome = qobject_cast<QLineEdit *>(w.controle("A_NOME"));
    nome->setText(QStringLiteral("GRUPO NOVO"));
    // setText does not emit textEdited, which Qt keeps for typing, so the signal is sent by hand
    // to make the new name count as typed.
    emit nome->textEdited(nome->text());
    auto *sub = w.findChild<DBGrid *>(QStringLiteral("DBGrid1"));
    ASSERT_NE(sub, nullptr);
    // The focus event is sent directly, so the result does not hang on the window being active.
    // sendEvent returns once it is handled, and the state can be checked on the next line.
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(sub, &entra);
    EXPECT_EQ(grupos.Tabela.state(), Dataset::State::Browse);
    EXPECT_EQ(grupos.Tabela.fieldByName("A_NOME").asString(), "GRUPO NOVO");
    // GEN_ID with a step of 0 reads the generator without advancing it, so this is the last number
    // given out: the code the new group must show after the save.
    EXPECT_EQ(w.codigo()->text(), le(amb.a.dbs.zelva(), "SELECT GEN_ID(GEN_GRUPO1, 0) FROM RDB$DATABASE").toString());
}

// The cost centre's quantities to dispense by prescription are whole units, typed into their
// boxes after Alterar: a letter, a negative, a fraction and a count past the bound are refused
// with their messages; 10 is stored as typed.
TEST(CadastroSimplesWindow, CostCentreQuantitiesToDispenseAreWholeUnits)
{
    AmbienteRegistros amb;
    CadastroSimplesWindow w(QStringLiteral("TCad_CCusto"));
    w.resize(1200, 800);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Dataset &ds = w.logica().Tabela;
    ASSERT_TRUE(ds.locate("CCUSTO", 5));
    // Finds a toolbar button by its action's text with the '&' of the shortcut removed, or returns
    // null. text() gives a copy, so removing the mark leaves the action as it is.
    auto botao = [&](const char *texto) -> QToolButton * {
        for (auto *b : w.findChildren<QToolButton *>())
            if (b->defaultAction() && b->defaultAction()->text().remove(u'&') == QLatin1String(texto))
                return b;
        return nullptr;
    };
    ASSERT_TRUE(botao("Alterar") && botao("Confirmar"));
    QTest::mouseClick(botao("Alterar"), Qt::LeftButton);
    ASSERT_EQ(ds.state(), Dataset::State::Edit);
    for (const char *campo : {"ACRITERIO", "SENECESSARIO"}) {
        SCOPED_TRACE(campo);
        auto *caixa = qobject_cast<QLineEdit *>(w.controle(QLatin1String(campo)));
        ASSERT_NE(caixa, nullptr);
        ASSERT_TRUE(caixa->isVisible());
        // Each entry pairs what is typed with the one message it must bring up. 1000000 is the
        // first whole number past the bound of 999999.
        const struct {
            const char *digitado, *recusa;
        } recusados[] = {{"a", "'a' não é um valor numérico válido"},
                         {"-7", "A quantidade não pode ser negativa."},
                         {"1,5", "'1,5' não é um valor inteiro válido"},
                         {"1000000", "A quantidade deve estar entre 0 e 999999"}};
        for (const auto &r : recusados) {
            SCOPED_TRACE(r.digitado);
            // Cleared before each entry, so the comparison below sees only the messages of this
            // one.
            amb.prompter.shown.clear();
            QTest::mouseClick(caixa, Qt::LeftButton);
            QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(caixa, QString::fromLatin1(r.digitado));
            // Tab takes the focus out of the box, and the message is expected by then, without
            // waiting for Confirmar.
            QTest::keyClick(caixa, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(amb.prompter.texts(), QStringList{QString::fromUtf8(r.recusa)});
            // The refused text must not reach the dataset: the field is still null, as no accepted
            // value has been typed into it yet.
            EXPECT_TRUE(ds.fieldByName(QLatin1String(campo)).isNull());
        }
        amb.prompter.shown.clear();
        QTest::mouseClick(caixa, Qt::LeftButton);
        QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
        // Typed in the same edit as the refusals, which shows that a refused entry does not block
        // a good one. Both fields hold 10 when Confirmar saves them together.
        QTest::keyClicks(caixa, QStringLiteral("10"));
        QTest::keyClick(caixa, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(amb.prompter.texts(), QStringList());
    }
    QTest::mouseClick(botao("Confirmar"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(amb.prompter.texts(), QStringList());
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT ACRITERIO FROM CCUSTO WHERE CCUSTO = 5").toInt(), 10);
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT SENECESSARIO FROM CCUSTO WHERE CCUSTO = 5").toInt(), 10);
}

// A name typed into the cost centres' grid after Alterar, the register's window then closed in
// the workspace as its title bar's close button closes it: nothing is written without
// Confirmar, as with the same name typed into the "Nome" box.
TEST(CadastroSimplesWindow, ClosingTheWindowWritesNoNameTypedIntoTheGrid)
{
    AmbienteRegistros amb;
    QMdiArea area;
    area.resize(1400, 900);
    // A second child window, so the workspace still has another one when the register's is closed.
    auto *outra = new QLineEdit;
    QMdiSubWindow *deFundo = area.addSubWindow(outra);
    deFundo->show();
    auto *w = new CadastroSimplesWindow(QStringLiteral("TCad_CCusto"));
    QMdiSubWindow *sub = adicionaTelaFilha(area, w);
    sub->resize(1200, 700);
    area.show();
    sub->show();
    area.setActiveSubWindow(sub);
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    // Read before any typing; the test compares with this value at the end, so it does not depend
    // on the name in the test data.
    const QString antes = le(amb.a.dbs.zelva(), "SELECT A_NOME FROM CCUSTO WHERE CCUSTO = 5").toString();
    ASSERT_TRUE(w->logica().Tabela.locate("CCUSTO", 5));
    QToolButton *alterar = nullptr;
    for (auto *b : w->findChildren<QToolButton *>())
        if (b->defaultAction() && b->defaultAction()->text().remove(u'&') == u"Alterar")
            alterar = b;
    ASSERT_NE(alterar, nullptr);
    QTest::mouseClick(alterar, Qt::LeftButton);
    ASSERT_TRUE(w->logica().Tabela.isEditing());
    DBGrid *grade = w->grade();
    // The cell is taken at the dataset's current row, which locate set to centre 5, the same row
    // the SQL reads before and after.
    const QModelIndex celula = grade->datasetModel()->index(w->logica().Tabela.currentRow(),
                                                            grade->datasetModel()->columnOf(QStringLiteral("A_NOME")));
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    // No Return or Tab follows, so the name is still in the cell's open editor when the window is
    // closed.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NOME NA GRADE"));
    QApplication::processEvents();
    // Closed as its title bar's close button closes it.
    sub->close();
    // Closing can queue further work, and that work can queue more, so several rounds are run
    // before the table is read.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // processEvents does not always carry out deleteLater, so pending deletions are forced here
    // and anything written while the window is destroyed would show. The window may be gone
    // afterwards, so only the database is used from here on.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT A_NOME FROM CCUSTO WHERE CCUSTO = 5").toString(), antes);
}

// A quantity refused in the cost centres' grid ("a Crit." typed -7 after Alterar), then the
// toolbar's Cancelar: the cell is dropped with the change, not refused a second time, and the
// record leaves edit as it is stored.
TEST(CadastroSimplesWindow, CancelDropsAValueTheGridRefused)
{
    AmbienteRegistros amb;
    CadastroSimplesWindow w(QStringLiteral("TCad_CCusto"));
    w.resize(1200, 800);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Dataset &ds = w.logica().Tabela;
    ASSERT_TRUE(ds.locate("CCUSTO", 5));
    auto botao = [&](const char *texto) -> QToolButton * {
        for (auto *b : w.findChildren<QToolButton *>())
            if (b->defaultAction() && b->defaultAction()->text().remove(u'&') == QLatin1String(texto))
                return b;
        return nullptr;
    };
    QTest::mouseClick(botao("Alterar"), Qt::LeftButton);
    ASSERT_EQ(ds.state(), Dataset::State::Edit);
    DBGrid *grade = w.grade();
    const QModelIndex celula =
        grade->datasetModel()->index(ds.currentRow(), grade->datasetModel()->columnOf(QStringLiteral("ACRITERIO")));
    ASSERT_TRUE(celula.isValid());
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-7"));
    // Tab commits the cell, and that is when the negative number is refused. The message is
    // checked first, so the rest of the test starts from a value that really was turned down.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(amb.prompter.texts(), QStringList{QStringLiteral("A quantidade não pode ser negativa.")});
    amb.prompter.shown.clear();
    // Answers yes to a question that Cancelar may ask, so the cancel goes through. The earlier
    // messages were cleared, so a repeated refusal would stand out.
    amb.prompter.answers = {Prompter::mrYes};
    QTest::mouseClick(botao("Cancelar"), Qt::LeftButton);
    QApplication::processEvents();
    QApplication::processEvents();
    // Tests for the absence of the refusal and not for an empty list, since a question asked by
    // Cancelar is allowed to appear.
    EXPECT_FALSE(amb.prompter.texts().contains(QStringLiteral("A quantidade não pode ser negativa.")))
        << amb.prompter.texts().join(u'|').toStdString();
    EXPECT_FALSE(ds.isEditing());
    EXPECT_TRUE(le(amb.a.dbs.zelva(), "SELECT ACRITERIO FROM CCUSTO WHERE CCUSTO = 5").isNull());
}

// BotaoNomeClick does not return until its lookup dialog closes, so each step inside the dialog is
// scheduled beforehand with a zero-delay timer, which fires in the dialog's own event loop. The
// three rounds accept a row, cancel, and search by typing.
TEST(TConsultaDefWindow, NameButtonShowsTheEntryChosenInTheLookup)
{
    AmbienteRegistros amb;
    TConsultaDefWindow w;
    TConsultaDescDEFDialog &d = w.consultaNome();
    ASSERT_GT(d.grade()->rowCount(), 2);
    QTimer::singleShot(0, &d, [&d] {
        // Row 1 is chosen and not row 0, so the result cannot come from a lookup that simply
        // returns its first row.
        d.grade()->selectRow(1);
        d.accept();
    });
    w.BotaoNomeClick();
    const QString escolhido = d.grade()->item(1, 0)->text();
    EXPECT_EQ(w.def().Tabela.fieldByName("DESCRICAO").asString().trimmed(), escolhido);
    EXPECT_FALSE(d.Timer1()->isActive()) << "closing stops the search timer";

    QTimer::singleShot(0, &d, [&d] { d.reject(); });
    w.BotaoNomeClick();
    EXPECT_EQ(w.def().Tabela.fieldByName("DESCRICAO").asString().trimmed(), escolhido) << "cancelled: unchanged";

    // Typed into the box, the text is searched once the lookup's timer has rested, and the
    // grid shows what it found.
    QString primeira;
    // primeira is captured by reference, which works because the callback ends before
    // BotaoNomeClick returns to this scope.
    QTimer::singleShot(0, &d, [&d, &primeira] {
        for (const char c : {'H', 'E', 'P'}) {
            // Qt numbers its letter keys in sequence, so the offset from 'A' gives the key: 'H' is
            // 7 places on, and Key_A + 7 is Key_H. The text is passed too, since a line edit
            // inserts the event's text and not its key code.
            QKeyEvent k(QEvent::KeyPress, Qt::Key_A + (c - 'A'), Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(d.w_Busca(), &k);
        }
        // A nested event loop waits without blocking, so the lookup's timer can go on ticking. The
        // wait is three times the interval multiplied by the ticks needed before a search, which
        // leaves room for a slow run.
        QEventLoop espera;
        QTimer::singleShot(3 * TConsultaDescDEF::IntervaloTimer * ConsultaIncremental::TicksAteBuscar, &espera,
                           &QEventLoop::quit);
        espera.exec();
        primeira = d.grade()->item(0, 0)->text();
        d.reject();
    });
    w.BotaoNomeClick();
    EXPECT_EQ(primeira, QStringLiteral("HEPARINA SÓDICA 5.000 UI/ML"));
}

} // namespace

namespace {

// The listing the "Listagem" menu opens chooses its rows and previews them each time.
TEST(ListagemCadastroWindow, MenuListingAsksAndPreviewsEachTime)
{
    AmbienteRegistros amb;
    // The screens must be registered before fabrica() is asked for one, or the lookup by name has
    // nothing to find.
    RegistraTelasCadastrosSimples();
    const MenuPrincipal::Fabrica *f = MenuPrincipal::fabrica(QStringLiteral("TListaClasse"));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->mostra);
    std::unique_ptr<QWidget> tela(f->cria(nullptr));
    auto *lista = static_cast<ListagemCadastroWindow *>(tela.get());
    int previas = 0;
    // The same window is used for both answers, so the second pass also shows that the filter of
    // the first one does not stay behind.
    for (int resposta : {Prompter::mrYes, Prompter::mrNo}) {
        amb.prompter.answers = {resposta};
        // The preview holds up mostra() while it is open, so its closing is scheduled before the
        // call. The counter goes up only if a modal window was really there.
        QTimer::singleShot(0, [&previas] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                ++previas;
                w->close();
            }
        });
        f->mostra(tela.get());
        // The second line of the SQL carries the condition for active rows: filled after a yes,
        // blank after a no. value(1) gives an empty string when there is no such line.
        EXPECT_EQ(lista->listagem().sql().value(1).trimmed().isEmpty(), resposta == Prompter::mrNo);
        // The query must be closed once the preview ends, so the next listing runs it again.
        EXPECT_FALSE(lista->listagem().Consulta.active());
    }
    EXPECT_EQ(previas, 2);
    EXPECT_EQ(amb.prompter.texts(), (QStringList{"Somente Ativos?", "Somente Ativos?"}));
}

} // namespace

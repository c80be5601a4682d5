// The kit register window over the demo databases: its pages and bindings, the material rows
// drawn in red, the insurer filter's bar and hidden columns, the label button's hook and the
// keys that choose pages.

#include "PacoteAmbiente.h"

#include "registers/TCad_PacoteWindow.h"
#include "registers/TFiltroPacotes.h"
#include "registers/TFiltroPacotesDialog.h"
#include "ui/AcoesCadastro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Adds nothing to PacoteAmbiente but a suite name. Each test builds a real window and finds its
// widgets by object name, title or dataset, then checks the window against the register behind it,
// reached through w.logica(), and against the stored rows.
class TCad_PacoteWindowTest : public PacoteAmbiente {};

TEST_F(TCad_PacoteWindowTest, OpensOnTheNewestKitWithItsListsAndDrawsInactiveMaterialsInRed)
{
    // Done before the window exists, so the materials of kit 1 are read with this product already
    // inactive.
    executa(a.dbs.zelva(), "UPDATE PRODUTOS SET ATIVO = 'N' WHERE NUMERO = 138");
    TCad_PacoteWindow w;
    w.resize(1280, 860);
    w.show();
    QApplication::processEvents();
    // Opening must be silent: any message shown so far would be in this list.
    EXPECT_EQ(a.prompter.texts(), QStringList());
    EXPECT_EQ(w.windowTitle(), "Cadastro de Kits");
    ASSERT_EQ(w.paginas()->count(), 3);
    EXPECT_EQ(w.paginas()->tabText(0), "Dados - F7");
    EXPECT_EQ(w.paginas()->tabText(1), "Lista de Pacotes - F8");
    EXPECT_EQ(w.conteudo()->count(), 5);
    ASSERT_TRUE(w.logica().MostraPacote(1));
    QApplication::processEvents();
    EXPECT_EQ(w.findChild<QLineEdit *>("w_Nome")->text(), w.logica().Pacotes1.fieldByName("NOME").asString());

    auto *materiais = w.findChild<DBGrid *>("GradeMateriais");
    ASSERT_NE(materiais, nullptr);
    ASSERT_GT(materiais->model()->rowCount(), 1);
    // The selection and the current cell are cleared first, because their highlight can change the
    // colours of the row being measured.
    materiais->clearSelection();
    materiais->setCurrentIndex({});
    const QImage imagem = materiais->viewport()->grab().toImage();
    int vermelhos = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            // A true comparison adds 1. Pure red (255, 0, 0) counts; black text and the pale
            // pixels at a letter's edge, such as (255, 128, 128), do not. That is why the limit
            // below is a low one.
            vermelhos += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_GT(vermelhos, 20) << "the inactive product's row is written in red";
    // A picture is kept only when the variable is set. Its value is the start of the file name, to
    // which "-dados.png" is added.
    if (qEnvironmentVariableIsSet("ZELVARO_TELA_PACOTE"))
        w.grab().save(qEnvironmentVariable("ZELVARO_TELA_PACOTE") + "-dados.png");

    // The key goes straight to the window and is handled before sendEvent returns, so the test
    // does not depend on which widget has the focus.
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    QApplication::sendEvent(&w, &f8);
    EXPECT_EQ(w.paginas()->currentIndex(), 1);
    EXPECT_TRUE(w.logica().ListaPacotes.active()) << "entering the page reads the list";
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    QApplication::sendEvent(&w, &f7);
    EXPECT_EQ(w.paginas()->currentIndex(), 0);
    // Leaving the page closes the list again, so the next visit has to read it afresh.
    EXPECT_FALSE(w.logica().ListaPacotes.active());
}

TEST_F(TCad_PacoteWindowTest, TheFilterShowsItsBarAndHidesTheExtraListsInsurerColumns)
{
    TCad_PacoteWindow w;
    w.show();
    QApplication::processEvents();
    auto *convenio = w.findChild<QComboBox *>("w_Convenio");
    ASSERT_NE(convenio, nullptr);
    ASSERT_GT(convenio->count(), 1);
    // Looks for the insurer by the code stored with the item, not by its row in the box.
    convenio->setCurrentIndex(convenio->findData(2));
    w.findChild<QPushButton *>("BotaoFiltrar")->click();
    EXPECT_EQ(w.logica().ConvenioFiltrado(), 2);
    // isVisible() holds only while a widget and all its parents are shown, so the page is chosen
    // before visibility is checked.
    w.conteudo()->setCurrentIndex(2);
    QApplication::processEvents();
    auto *barra = w.findChild<QLabel *>("BarraFiltro");
    EXPECT_TRUE(barra->isVisible());
    EXPECT_EQ(barra->text(), convenio->currentText());
    auto *extras = w.findChild<DBGrid *>("GradeExtras");
    // The bar already names the one insurer being shown, so the two columns that would repeat it
    // on each row are hidden.
    EXPECT_TRUE(extras->isColumnHidden(0));
    EXPECT_TRUE(extras->isColumnHidden(1));
    w.findChild<QPushButton *>("BotaoCancelarFiltro")->click();
    QApplication::processEvents();
    EXPECT_FALSE(barra->isVisible());
    EXPECT_FALSE(extras->isColumnHidden(0));
}

TEST_F(TCad_PacoteWindowTest, TheBarcodePageKeepsTheKitInViewAndBuildsAUnit)
{
    TCad_PacoteWindow w;
    w.resize(1280, 860);
    w.show();
    ASSERT_TRUE(w.logica().MostraPacote(1));
    // The pointer is taken once and used on both pages. The kit's fields are not duplicated: the
    // same widget changes parent, which the isAncestorOf checks show in both directions.
    auto *codigo = w.findChild<QLineEdit *>("w_Codigo");
    w.paginas()->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_EQ(w.paginas()->tabText(2), QStringLiteral("Cód. Barra"));
    EXPECT_TRUE(w.paginas()->widget(2)->isAncestorOf(codigo));
    EXPECT_TRUE(codigo->isVisible());
    ASSERT_TRUE(w.logica().PacoteBarra.active());
    // No card reader here: the items go without barcode.
    w.logica().LeCodigoDeBarras = nullptr;
    w.logica().PacoteBarra.append();
    // Posting the unit is what creates its items; the test adds none itself. Materials with
    // quantities 2 and 3 would give five rows, hence the SUM in the check below.
    w.logica().PacoteBarra.post();
    QApplication::processEvents();
    EXPECT_EQ(w.findChild<DBGrid *>("GradeItensBarra")->model()->rowCount(),
              le(a.dbs.fatura(), "SELECT SUM(QUANTIDADE) FROM PACOTE2 WHERE PACOTE = 1").toInt());
    if (qEnvironmentVariableIsSet("ZELVARO_TELA_PACOTE"))
        w.grab().save(qEnvironmentVariable("ZELVARO_TELA_PACOTE") + "-barras.png");
    w.paginas()->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_TRUE(w.paginas()->widget(0)->isAncestorOf(codigo));
    EXPECT_TRUE(codigo->isVisible());
    // The units are open only while their page is shown.
    EXPECT_FALSE(w.logica().PacoteBarra.active());
}

// A procedure's quantity typed as the user types it: its page clicked, a line begun by Insert,
// the quantity's cell clicked and a digit typed. The cell's editor taking the keys is no leaving
// of the list: nothing asks to save the line while it is being typed.
TEST_F(TCad_PacoteWindowTest, AProceduresQuantityIsTypedWithoutBeingAskedToSaveTheLine)
{
    TCad_PacoteWindow w;
    w.resize(1280, 860);
    w.show();
    w.activateWindow();
    // Keys are sent below to whatever widget has the focus, and Qt gives the focus to a widget
    // only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(w.logica().MostraPacote(1));
    QApplication::processEvents();
    auto *lado = w.findChild<QTabWidget *>("PageControl3");
    ASSERT_NE(lado, nullptr);
    // The page is found by its title and chosen with a real click, so the focus moves as it does
    // for a user. If no tab had that title, the check on the grid's visibility would stop the
    // test.
    for (int i = 0; i < lado->count(); ++i)
        if (lado->tabText(i) == u"Procedimento")
            QTest::mouseClick(lado->tabBar(), Qt::LeftButton, {}, lado->tabBar()->tabRect(i).center());
    QApplication::processEvents();
    auto *g = w.findChild<DBGrid *>("GradeProcedimentos");
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->isVisible());
    // The click puts the focus in the grid before Insert begins the new line.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->rect().center());
    QTest::keyClick(g, Qt::Key_Insert);
    QApplication::processEvents();
    Dataset &linhas = w.logica().Procedimentos.ds;
    ASSERT_EQ(linhas.state(), Dataset::State::Insert);
    // The row is the line just inserted and the column is found by field name, so moving columns
    // around does not break the test.
    const QModelIndex celula =
        g->datasetModel()->index(g->currentIndex().row(), g->datasetModel()->columnOf(QStringLiteral("QUANTIDADE")));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celula).center());
    QApplication::processEvents();
    // Cleared just before the digit, so a message found afterwards can only come from the cell's
    // editor opening.
    a.prompter.shown.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
    QApplication::processEvents();
    EXPECT_EQ(a.prompter.texts(), QStringList()) << "asked to save the line as its cell opened";
    // If the focus had stayed on the grid the cast would give null, which tells a digit that
    // opened no editor from one that did.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "the digit opened no editor";
    EXPECT_TRUE(g->isAncestorOf(editor));
    // The key that opens the editor must also reach it: the digit is neither lost nor entered
    // twice.
    EXPECT_EQ(editor->text(), "3");
    EXPECT_EQ(linhas.state(), Dataset::State::Insert);
}

// Insert in the unit grid and, before anything else, "Importar Mat/Med", the reader left with
// Esc for every item: the unit is stored with one item per unit of each material, none lost.
TEST_F(TCad_PacoteWindowTest, AUnitInsertedAndImportedAtOnceIsSavedWithItsItems)
{
    TCad_PacoteWindow w;
    w.resize(1280, 860);
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.logica().MostraPacote(1));
    w.paginas()->setCurrentIndex(2);
    QApplication::processEvents();
    // Counts how many times the reader is asked for a barcode. Returning no value stands for
    // leaving it with Esc.
    int leituras = 0;
    w.logica().LeCodigoDeBarras = [&leituras](const QString &) -> std::optional<QString> {
        ++leituras;
        return std::nullopt;
    };
    auto *unidades = w.findChild<DBGrid *>("GradeUnidades");
    ASSERT_NE(unidades, nullptr);
    unidades->setFocus();
    QKeyEvent insere(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(unidades, &insere);
    QApplication::processEvents();
    // The unit is still unsaved when the button is clicked, so the import has to store it before
    // its items can refer to it.
    ASSERT_EQ(w.logica().PacoteBarra.state(), Dataset::State::Insert);
    QTest::mouseClick(w.findChild<QPushButton *>("BotaoImportarMatMed"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(a.prompter.texts(), QStringList());
    const int materiais = le(a.dbs.fatura(), "SELECT SUM(QUANTIDADE) FROM PACOTE2 WHERE PACOTE = 1").toInt();
    // With a total of zero the comparisons below would hold although nothing had been imported.
    ASSERT_GT(materiais, 0);
    // One reading for each item: Esc skips the barcode of that item and does not end the import.
    EXPECT_EQ(leituras, materiais);
    EXPECT_EQ(le(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTEBARRA WHERE PACOTE = 1").toInt(), 1);
    // Joining through the unit counts only items that hang from a stored unit of kit 1, so items
    // left without their unit would show up as a shortfall.
    EXPECT_EQ(le(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTEBARRAITEM I JOIN PACOTEBARRA U ON U.INDICE = I.PACOTEBARRA "
                                 "WHERE U.PACOTE = 1")
                  .toInt(),
              materiais);
    EXPECT_EQ(w.findChild<DBGrid *>("GradeItensBarra")->model()->rowCount(), materiais);
}

TEST_F(TCad_PacoteWindowTest, TheLabelButtonHandsTheKitToTheLabelScreen)
{
    // Starts at 0, which is not the kit shown, so a hook that was not called cannot pass the
    // check.
    qint64 pacote = 0;
    QString nome;
    TCad_PacoteWindow::AbreEtiqueta = [&](QWidget *, qint64 p, const QString &n) {
        pacote = p;
        nome = n;
    };
    TCad_PacoteWindow w;
    w.show();
    ASSERT_TRUE(w.logica().MostraPacote(2));
    w.findChild<QPushButton *>("BotaoEtiqueta")->click();
    // The hook is static and holds references to this test's locals, so it is cleared before they
    // go out of scope and before another test builds a window.
    TCad_PacoteWindow::AbreEtiqueta = nullptr;
    EXPECT_EQ(pacote, 2);
    EXPECT_EQ(nome, w.logica().Pacotes1.fieldByName("NOME").asString());
}

TEST_F(TCad_PacoteWindowTest, TheOutputButtonsOpenTheKitFilterPresetForEachReport)
{
    TCad_PacoteWindow w;
    w.resize(1280, 860);
    w.show();
    ASSERT_TRUE(w.logica().MostraPacote(2));
    QApplication::processEvents();

    struct Caso {
        // Null means that the filter is opened by the Imprimir command instead of a button.
        const char *botao;
        QString tipo;
        // Expected twice over: as the visibility of the all-kits check box and as the value of
        // ListarTodosPacotes in the filter.
        bool todosPacotes;
    };
    for (const Caso &c : {Caso{nullptr, QStringLiteral("1"), false}, Caso{"BotaoListaConvenio", QStringLiteral("2"), true}}) {
        SCOPED_TRACE(c.tipo.toStdString());
        TFiltroPacotesDialog *visto = nullptr;
        // The call that opens the dialog does not return until the dialog closes, so the checks
        // are queued beforehand. The timer of zero fires inside the dialog's own event loop, and
        // the pointer it stores is examined after the call returns.
        QTimer::singleShot(0, &w, [&] {
            visto = w.findChild<TFiltroPacotesDialog *>();
            if (!visto)
                return;
            if (qEnvironmentVariableIsSet("ZELVARO_TELA_PACOTE"))
                visto->grab().save(qEnvironmentVariable("ZELVARO_TELA_PACOTE") + "-filtro" + c.tipo + ".png");
            EXPECT_EQ(visto->windowTitle(), QStringLiteral("Filtro de Pacotes"));
            EXPECT_EQ(visto->findChild<QCheckBox *>("w_TodosPacotes")->isVisible(), c.todosPacotes);
            // Closing the dialog from here is what lets the click or command below return.
            visto->reject();
        });
        if (c.botao)
            w.findChild<QPushButton *>(c.botao)->click();
        else
            w.logica().Acoes.executa(AcoesCadastro::Imprimir);
        ASSERT_NE(visto, nullptr);
        // The filter is read after the dialog was rejected: closing hides it but does not destroy
        // it, and the preset values remain.
        EXPECT_EQ(visto->filtro().w_Tipo, c.tipo);
        EXPECT_EQ(visto->filtro().w_Pacote, QStringLiteral("2"));
        EXPECT_EQ(visto->filtro().ListarTodosPacotes, c.todosPacotes);
    }
    // Two openings leave a single child, so the second pass reused the dialog and set new values
    // in it.
    EXPECT_EQ(w.findChildren<TFiltroPacotesDialog *>().size(), 1) << "one filter for the window's life";
    EXPECT_NE(w.findChild<QPushButton *>("BotaoListaMatMed"), nullptr);
}

} // namespace

namespace {

// Kit 1, "Quant." of its first material typed -7 and the row left with the arrow key: the
// column's rule (1 to 32000) is told in Portuguese before any write, the stored quantity stays,
// and no engine text reaches the user.
TEST_F(TCad_PacoteWindowTest, AMaterialsQuantityOutsideItsRuleIsRefusedInPortugueseBeforeTheWrite)
{
    TCad_PacoteWindow w;
    w.resize(1280, 860);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(w.logica().MostraPacote(1));
    QApplication::processEvents();
    Dataset &linhas = w.logica().Materiais.ds;
    DBGrid *g = nullptr;
    // The grid is identified by the dataset it shows, so the test does not rely on its object
    // name.
    for (DBGrid *d : w.findChildren<DBGrid *>())
        if (d->datasetModel() && d->datasetModel()->dataset() == &linhas)
            g = d;
    ASSERT_NE(g, nullptr);
    // The arrow key needs a second row to move to; leaving the first row is what sets off the
    // attempt to save.
    ASSERT_GE(linhas.recordCount(), 2);
    // Taken while the dataset stands on the row to be edited, so the stored value can be read by
    // key whatever row is current later.
    const qint64 indice = linhas.fieldByName("INDICE").asLargeInt();
    // Reads the table on each call, not the dataset, which may hold the refused value at that
    // moment.
    auto guardada = [&] {
        return le(a.dbs.fatura(), QStringLiteral("SELECT QUANTIDADE FROM PACOTE2 WHERE INDICE = %1").arg(indice));
    };
    const QVariant antes = guardada();
    // Two values below the range, one of them the nearest, 0, and the first value above it, 32001.
    for (const char *digitado : {"-7", "32001", "0"}) {
        SCOPED_TRACE(digitado);
        // Worked out anew on each pass, since the cancel at the end of the previous one may have
        // refreshed the grid.
        const QModelIndex celula = g->datasetModel()->index(0, g->datasetModel()->columnOf(QStringLiteral("QUANTIDADE")));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celula).center());
        QApplication::processEvents();
        a.prompter.shown.clear();
        // Each key where the focus is when it is struck: the first opens the cell's editor.
        for (QChar c : QString::fromLatin1(digitado)) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QApplication::processEvents();
        }
        // Moving down commits the editor's text and leaves the row, which is where the column's
        // rule is applied.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QApplication::processEvents();
        const QStringList textos = a.prompter.texts();
        EXPECT_TRUE(textos.contains(QStringLiteral("A quantidade deve estar entre 1 e 32000"))) << textos.join(u'|').toStdString();
        // The Portuguese message must not be followed by the engine's own text, which would mean
        // that the value had reached the database.
        for (const QString &t : textos)
            EXPECT_FALSE(t.contains(QLatin1String("CHECK")) || t.startsWith(QLatin1String("Erro não controlado"))) << t.toStdString();
        EXPECT_EQ(guardada(), antes);
        // The refused value may still be pending in the row. It is dropped so that the next one
        // starts from the stored quantity.
        if (linhas.isEditing())
            linhas.cancel();
        QApplication::processEvents();
    }
}

} // namespace

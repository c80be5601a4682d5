// The product register window over the demo databases: its pages, its bindings and the
// per-stock grid follow the logic.

#include "ProdutosAmbiente.h"

#include "registers/TCad_ProdutosWindow.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTabBar>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest/QTest>

namespace {

class TCad_ProdutosWindowTest : public ProdutosAmbiente {};

TEST_F(TCad_ProdutosWindowTest, OpensWithItsNinePagesOnTheLastProductAndShowsTheStockRows)
{
    TCad_ProdutosWindow w;
    w.resize(1100, 700);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(a.prompter.texts(), QStringList());
    QTabWidget *p = w.paginas();
    ASSERT_EQ(p->count(), 9);
    EXPECT_EQ(p->tabText(0), "Dados do Produto - F7");
    EXPECT_EQ(p->tabText(7), "Saldos");
    EXPECT_EQ(p->tabPosition(), QTabWidget::South);
    EXPECT_EQ(w.logica().NumeroAtual(), 1) << "the product numbered 1 first";
    auto *nome = w.findChild<QLineEdit *>("w_Nome");
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(nome->text(), w.logica().Produtos.fieldByName("A_NOME").asString());
    EXPECT_EQ(nome->maxLength(), 40);

    p->setCurrentIndex(7);
    QApplication::processEvents();
    auto *grade = w.findChild<DBGrid *>("DBGridProdStok");
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->model()->rowCount(), 3) << "one row per active stock after the recalculation";
    const QModelIndex ativo = grade->model()->index(0, grade->datasetModel()->columnOf("ATIVO"));
    grade->setCurrentIndex(ativo);
    grade->edit(ativo);
    auto *lista = grade->viewport()->findChild<QComboBox *>();
    ASSERT_NE(lista, nullptr) << "the stock's active flag is chosen from its list";
    EXPECT_EQ(lista->count(), 2);
    EXPECT_EQ(lista->currentText(), grade->model()->data(ativo, Qt::EditRole).toString().trimmed());
    grade->setCurrentIndex(grade->model()->index(0, 0));

    // The lot-control flag takes one letter, in upper case; a digit does not go in.
    const QModelIndex lote = grade->model()->index(0, grade->datasetModel()->columnOf("LOTEVALIDADE"));
    grade->setCurrentIndex(lote);
    grade->edit(lote);
    auto *letra = grade->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(letra, nullptr);
    for (const auto &[tecla, texto] : {std::pair{Qt::Key_1, "1"}, std::pair{Qt::Key_S, "s"}}) {
        QKeyEvent k(QEvent::KeyPress, tecla, Qt::NoModifier, QString::fromLatin1(texto));
        QApplication::sendEvent(letra, &k);
    }
    EXPECT_EQ(letra->text(), "S");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(letra, &enter);
    QApplication::processEvents();
    EXPECT_EQ(w.logica().ProdStok.fieldByName("LOTEVALIDADE").asString().trimmed(), "S");
    if (qEnvironmentVariableIsSet("ZELVARO_TELA_PRODUTOS")) {
        w.grab().save(qEnvironmentVariable("ZELVARO_TELA_PRODUTOS") + "-saldos.png");
        p->setCurrentIndex(0);
        QApplication::processEvents();
        w.grab().save(qEnvironmentVariable("ZELVARO_TELA_PRODUTOS") + "-dados.png");
    }
}

// F7 to F10 choose the first four pages while browsing, wherever the keyboard is on the screen,
// the page tabs included.
TEST_F(TCad_ProdutosWindowTest, PageKeysWorkFromTheTabs)
{
    TCad_ProdutosWindow w;
    w.resize(1100, 700);
    w.show();
    QApplication::processEvents();
    QTabWidget *p = w.paginas();
    QTabBar *abas = p->tabBar();
    abas->setFocus();
    QApplication::processEvents();
    for (auto [tecla, pagina] : {std::pair{Qt::Key_F8, 1}, {Qt::Key_F10, 3}, {Qt::Key_F9, 2}, {Qt::Key_F7, 0}}) {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : abas, &e);
        QApplication::processEvents();
        EXPECT_EQ(p->currentIndex(), pagina) << "key " << tecla;
    }
}

// The controlled-drug class is chosen in a list bound to its field, shown with its caption only
// for a controlled product.
TEST_F(TCad_ProdutosWindowTest, ControlledListIsShownWithItsCaptionForAControlledProduct)
{
    TCad_ProdutosWindow w;
    w.resize(1100, 700);
    w.show();
    QApplication::processEvents();
    Dataset &ds = w.logica().Produtos;
    auto *lista = w.findChild<QComboBox *>("TIPOMC");
    ASSERT_NE(lista, nullptr);
    w.paginas()->setCurrentWidget(lista->parentWidget());
    QLabel *rotulo = nullptr;
    for (QLabel *l : lista->parentWidget()->findChildren<QLabel *>())
        if (l->text() == u"Controlado (lista)")
            rotulo = l;
    ASSERT_NE(rotulo, nullptr);
    for (const char *controlado : {"S", "N"}) {
        SCOPED_TRACE(controlado);
        ds.edit();
        ds.fieldByName("CONTROLADO").setValue(QString::fromLatin1(controlado));
        if (*controlado == 'S') {
            ds.fieldByName("TIPOMC").setValue(QStringLiteral("B1"));
        }
        ds.post();
        QApplication::processEvents();
        const bool mostra = *controlado == 'S';
        EXPECT_EQ(lista->isVisible(), mostra);
        EXPECT_EQ(rotulo->isVisible(), mostra) << "the caption goes with its list";
        if (mostra) {
            EXPECT_EQ(lista->currentText(), "B1");
        }
    }
}

} // namespace

namespace {

// Letters in the "Simpro" box are refused as in every number box, on leaving it and on Ctrl+G,
// before anything is written: the product stays in edit with the billing name typed beside it,
// and the save that follows the correction writes both to the billing mirror. "Valor Ult.
// Compra" is the entries' to write, and takes no typing.
TEST_F(TCad_ProdutosWindowTest, LettersInTheSimproBoxAreRefusedAndTheBillingNameIsKept)
{
    const qint64 numero = criaProduto(QStringLiteral("GAZE ESTERIL"));
    TCad_ProdutosWindow w;
    w.resize(1100, 700);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.logica().AbreProduto(numero);
    QApplication::processEvents();
    auto tecla = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
        QApplication::processEvents();
    };
    auto *nome = w.findChild<QLineEdit *>("w_Nome");
    auto *faturamento = w.findChild<QLineEdit *>("NomeFaturamento");
    auto *simpro = w.findChild<QLineEdit *>("Simpro");
    auto *ultimaCompra = w.findChild<QLineEdit *>("PRECOULTCOMPRA");
    ASSERT_TRUE(nome && faturamento && simpro && ultimaCompra);
    QTest::mouseClick(nome, Qt::LeftButton);
    tecla(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(w.logica().Produtos.isEditing()) << a.prompter.texts().join(u'|').toStdString();
    EXPECT_TRUE(ultimaCompra->isReadOnly()) << "the last purchase price is not typed";

    QTest::mouseClick(faturamento, Qt::LeftButton);
    faturamento->selectAll();
    QTest::keyClicks(faturamento, QStringLiteral("GAZE ESTERIL 7,5 X 7,5 CM"));
    QTest::mouseClick(simpro, Qt::LeftButton);
    QTest::keyClicks(simpro, QStringLiteral("MED"));
    a.prompter.shown.clear();
    tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(a.prompter.texts(), QStringList{"'MED' não é um valor numérico válido"});
    EXPECT_TRUE(w.logica().Produtos.isEditing()) << "the typed record is kept";
    EXPECT_EQ(faturamento->text(), "GAZE ESTERIL 7,5 X 7,5 CM");
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT A_NOME FROM MATMED WHERE CODIGOMM = %1").arg(numero)).toString(),
              "GAZE ESTERIL");

    // Leaving the box with letters is refused as well, and the box keeps the focus.
    a.prompter.shown.clear();
    QTest::mouseClick(faturamento, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(a.prompter.texts(), QStringList{"'MED' não é um valor numérico válido"});
    EXPECT_EQ(QApplication::focusWidget(), simpro);

    a.prompter.shown.clear();
    simpro->selectAll();
    QTest::keyClicks(simpro, QStringLiteral("1.234"));
    tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(a.prompter.texts(), QStringList());
    EXPECT_FALSE(w.logica().Produtos.isEditing());
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT A_NOME FROM MATMED WHERE CODIGOMM = %1").arg(numero)).toString(),
              "GAZE ESTERIL 7,5 X 7,5 CM");
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT SIMPRO FROM MATMED WHERE CODIGOMM = %1").arg(numero)).toInt(), 1234);
}

} // namespace

namespace {

// A name typed with accented capitals is stored as typed, letter for letter.
TEST_F(TCad_ProdutosWindowTest, ANameTypedWithAccentedCapitalsIsStoredAsTyped)
{
    const qint64 numero = criaProduto(QStringLiteral("SORO"));
    TCad_ProdutosWindow w;
    w.resize(1100, 700);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.logica().AbreProduto(numero);
    QApplication::processEvents();
    auto *nome = w.findChild<QLineEdit *>("w_Nome");
    ASSERT_NE(nome, nullptr);
    QTest::mouseClick(nome, Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_TRUE(w.logica().Produtos.isEditing()) << a.prompter.texts().join(u'|').toStdString();
    a.prompter.defaultAnswer = Prompter::mrNo;
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("SORO FISIOLÓGICO ÇÃ TESTE"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(w.logica().Produtos.isEditing()) << a.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = %1").arg(numero)).toString(),
              "SORO FISIOLÓGICO ÇÃ TESTE");
}

} // namespace

namespace {

// A new product whose name is one already registered, whatever the case and accents of
// either (names are stored as typed; older ones were upper-cased without accents), is found
// as the name box is left, and the register offers to go to it.
TEST_F(TCad_ProdutosWindowTest, ANameAlreadyRegisteredIsFoundWhateverItsCaseAndAccents)
{
    struct Caso {
        const char *guardado;
        const char *digitado;
    };
    const Caso casos[] = {
        {"soro fisiológico çãé teste", "soro fisiológico çãé teste"},
        {"Soro Fisiológico ÇÃÉ Teste", "SORO FISIOLÓGICO çãé teste"},
        {"SORO FISIOLOGICO CAE TESTE", "soro fisiológico çãé teste"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.guardado);
        const qint64 existente = criaProduto(QString::fromUtf8(c.guardado));
        TCad_ProdutosWindow w;
        w.resize(1100, 700);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QApplication::processEvents();
        auto *nome = w.findChild<QLineEdit *>("w_Nome");
        ASSERT_NE(nome, nullptr);
        QTest::mouseClick(nome, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(w.logica().Produtos.state(), Dataset::State::Insert) << a.prompter.texts().join(u'|').toStdString();
        a.prompter.shown.clear();
        a.prompter.answers = {Prompter::mrYes};
        // Each letter as the keyboard gives it, accented small letters included (a key
        // event with its text: QTest's own table has none of them).
        for (const QChar ch : QString::fromUtf8(c.digitado)) {
            QWidget *foco = QApplication::focusWidget();
            QKeyEvent aperta(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(foco, &aperta);
            QKeyEvent solta(QEvent::KeyRelease, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(foco, &solta);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_FALSE(a.prompter.shown.empty()) << "the duplicate was not found";
        EXPECT_TRUE(a.prompter.shown[0].text.startsWith(
            QStringLiteral("Produto já Cadastrado\rProduto nº: %1\rDescrição.: %2").arg(existente).arg(QString::fromUtf8(c.guardado))))
            << a.prompter.shown[0].text.toStdString();
        EXPECT_EQ(w.logica().Produtos.state(), Dataset::State::Browse);
        EXPECT_EQ(w.logica().NumeroAtual(), existente);
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET A_NOME = 'OUTRO %1' WHERE NUMERO = %1").arg(existente));
    }
}

} // namespace

// The entry screen's lower tabs "Serviços" and "C. Custos/Nat. de Operação" and its
// cost-centre key, offscreen, driven by their keys.

#include "PaginasEntradaAmbiente.h"

#include "receiving/TCad_EntradaWindow.h"
#include "ui/DBGrid.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace {

// Stands in for the lookup dialogs: answers each kind with a fixed key and keeps the requests.
class ConsultaPorTipo : public LookupProvider {
public:
    // Registers itself as the current provider for as long as it lives, so a lookup the screen
    // opens through the current provider is answered here without a dialog.
    ConsultaPorTipo() { setCurrent(this); }
    ~ConsultaPorTipo() override { setCurrent(nullptr); }
    // The request is kept before it is answered, so `pedidos` also holds lookups whose kind has no
    // entry in `respostas`; those return nullopt, as when nothing is chosen.
    std::optional<QVariant> choose(QWidget *, const LookupRequest &r) override
    {
        pedidos.push_back(r);
        return respostas.contains(r.kind) ? std::optional<QVariant>(respostas.value(r.kind)) : std::nullopt;
    }
    // Returns an empty map rather than nullopt: there is a description, but it has no fields.
    std::optional<QVariantMap> describe(const LookupRequest &, const QVariant &) override { return QVariantMap{}; }
    QVariantMap respostas;
    std::vector<LookupRequest> pedidos;
};

// A message box as the user meets it: a window of its own that takes the activation from the
// screen until it is closed.
class CaixaQueTomaAJanela : public ScriptedPrompter {
public:
    int message(Kind kind, const QString &text, Buttons buttons, const QString &caption, Button padrao) override
    {
        QWidget caixa;
        caixa.show();
        caixa.activateWindow();
        // Like a real message box, it takes the focus; whether the platform activates it does not matter.
        (void)QTest::qWaitForWindowActive(&caixa);
        // `caixa` is a local, so it stays open while the base class gives the scripted answer and
        // closes only as this method returns.
        return ScriptedPrompter::message(kind, text, buttons, caption, padrao);
    }
};

class PaginasEntradaWindowTest : public PaginasEntradaAmbiente {
protected:
    // Must run before `mostraAba`, which uses the `abas` found here. Called again, it builds the
    // new window first and then destroys the old one, so widget pointers taken from the old one
    // must be looked up afresh.
    void abreJanela(qint64 numero)
    {
        w = std::make_unique<TCad_EntradaWindow>();
        w->show();
        ASSERT_TRUE(w->logica()->AbreEntrada(numero));
        abas = w->findChild<QTabWidget *>("PageControl2");
        ASSERT_NE(abas, nullptr);
    }
    // A title that no tab has leaves the current tab as it was, and the assertion after the loop
    // then reports it.
    void mostraAba(const QString &titulo)
    {
        for (int i = 0; i < abas->count(); ++i)
            if (abas->tabText(i) == titulo)
                abas->setCurrentIndex(i);
        ASSERT_EQ(abas->tabText(abas->currentIndex()), titulo);
    }
    // Delivers the key press straight to `alvo`, whatever has the focus, and its handlers have run
    // when this returns. The event carries no text, so it suits command keys, not typing into an
    // edit.
    static void tecla(QWidget *alvo, int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, k, m);
        QApplication::sendEvent(alvo, &e);
    }
    // Finds a column by its header text, so tests do not depend on column order; -1 when no header
    // matches.
    static int coluna(DBGrid *g, const QString &titulo)
    {
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->model()->headerData(c, Qt::Horizontal).toString() == titulo)
                return c;
        return -1;
    }
    // The window goes first, while the environment it works on still stands. Left to the member's
    // destructor, it would go only after the base TearDown.
    void TearDown() override
    {
        w.reset();
        PaginasEntradaAmbiente::TearDown();
    }

    // Declared before `w`, so it is destroyed after the window that asks it.
    ConsultaPorTipo consultas;
    std::unique_ptr<TCad_EntradaWindow> w;
    // Owned by the window in `w`; null until `abreJanela` finds it.
    QTabWidget *abas = nullptr;
};

TEST_F(PaginasEntradaWindowTest, ServiceLineTypedInTheGridWithTheActivityLookupAndTheTaxPanel)
{
    const qint64 e = entrada();
    abreJanela(e);
    mostraAba(QStringLiteral("Serviços"));
    auto *grade = w->findChild<DBGrid *>("GridServicos");
    ASSERT_NE(grade, nullptr);
    Dataset &s = w->logica()->Servicos;
    ASSERT_TRUE(s.active());
    EXPECT_EQ(coluna(grade, "Cod. da Atividade"), 1);
    EXPECT_EQ(coluna(grade, "Descrição do Serviço"), 2);

    tecla(grade, Qt::Key_Insert);
    ASSERT_EQ(s.state(), Dataset::State::Insert);
    // The answer must be in place before F1 is sent. It is given as "14.01" and the field is
    // expected to hold "1401", without the dot.
    consultas.respostas.insert("ATIVIDADEFEDERAL", QStringLiteral("14.01"));
    grade->setCurrentIndex(grade->model()->index(0, coluna(grade, "Cod. da Atividade")));
    tecla(grade, Qt::Key_F1);
    ASSERT_EQ(consultas.pedidos.size(), 1u);
    EXPECT_EQ(consultas.pedidos[0].kind, "ATIVIDADEFEDERAL");
    EXPECT_EQ(s.fieldByName("ATIVIDADEFEDERAL").asString(), "1401");
    // The price is set through the dataset, not typed; Return in the grid then posts the row, and
    // the query below reads it back from the table, 80 giving "80.0000".
    s.fieldByName("UNITARIO").setValue(80);
    tecla(grade, Qt::Key_Return);
    EXPECT_EQ(s.state(), Dataset::State::Browse);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT ATIVIDADEFEDERAL || '/' || LIQUIDO FROM ENTRA_SERVICOS WHERE ENTRADA = %1").arg(e))
                  .toString(),
              "1401/80.0000");

    auto *inss = w->findChild<QLineEdit *>("w_ServicoINSS");
    auto *valor = w->findChild<QLineEdit *>("w_ServicoLIQUIDO");
    ASSERT_TRUE(inss && valor);
    EXPECT_EQ(inss->toolTip(), "I.N.S.S.");
    EXPECT_TRUE(valor->isReadOnly());
    w->logica()->ActEditarExecute();
    inss->setFocus();
    // Twelve and a half as it is written here: the comma starts the decimals.
    for (const QChar c : QStringLiteral("12,5")) {
        // A line edit inserts the event's text, so unlike `tecla` this passes the character along.
        // For '1' the key is Key_0 + 1; the comma has no digit value and needs its own key.
        QKeyEvent k(QEvent::KeyPress, c == u',' ? Qt::Key_Comma : Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(inss, &k);
    }
    w->logica()->ActGravarExecute();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(INSS AS VARCHAR(20)) FROM ENTRA1 WHERE NUMERO = %1").arg(e)).toString(), "12.5000");
    EXPECT_EQ(inss->text(), "12,50") << "an amount of money, shown as the header's others";
}

TEST_F(PaginasEntradaWindowTest, ApportionmentTabShowsNamesOrTheDistributionAsTheCompanyAsks)
{
    const qint64 e = entrada("30");
    linha(e, remedio, "30");
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA4 (SEQUENCIA, NUMEROCPR, CUSTOS, DEPTO, VALOR) VALUES (0, %1, 31, 7, 30)").arg(e));
    // Each pass sets the company parameter and then opens a new window, so the page shown is
    // chosen under that pass's value.
    for (const bool distribuicao : {false, true}) {
        SCOPED_TRACE(distribuicao);
        parametroEmpresa("MostraCalcEntrada", distribuicao ? "S" : "N");
        abreJanela(e);
        mostraAba(QStringLiteral("C. Custos/Nat. de Operação"));
        auto *pilha = w->findChild<QStackedWidget *>("PaginaCCustos");
        ASSERT_NE(pilha, nullptr);
        // The page shown is the grid itself or the panel that holds it with its tool row.
        auto *grade = qobject_cast<DBGrid *>(pilha->currentWidget());
        if (!grade)
            grade = pilha->currentWidget()->findChild<DBGrid *>();
        ASSERT_NE(grade, nullptr);
        EXPECT_EQ(grade->objectName(), distribuicao ? "GridDistribuicao" : "GridCCustos");
        if (distribuicao) {
            EXPECT_EQ(grade->model()->index(0, coluna(grade, "Descrição da Natureza")).data().toString(), "MEDICAMENTOS");
            // The cost-centre lookup below is tried only on GridCCustos, in the first pass.
            continue;
        }
        EXPECT_EQ(grade->model()->index(0, coluna(grade, "Descrição Nat. Op.")).data().toString(), "MEDICAMENTOS");
        EXPECT_EQ(grade->model()->index(0, coluna(grade, "Descrição Centro de Custos")).data().toString(), "ALMOXARIFADO");
        // F1 on the cost-centre column edits the row with the department chosen.
        consultas.respostas.insert("DEPTO", 7);
        grade->setCurrentIndex(grade->model()->index(0, coluna(grade, "C. Custos")));
        tecla(grade, Qt::Key_F1);
        EXPECT_EQ(consultas.pedidos.back().kind, "DEPTO");
        EXPECT_EQ(w->logica()->Entra4.state(), Dataset::State::Edit);
        // Drops the pending edit before the next pass replaces the window.
        w->logica()->Entra4.cancel();
    }
}

TEST_F(PaginasEntradaWindowTest, F1InTheCostCentreBoxOpensTheListOnTheHeadersCostCentre)
{
    abreJanela(entrada());
    auto *ccusto = w->findChild<QLineEdit *>("w_CCusto");
    ASSERT_NE(ccusto, nullptr);
    // The answer, 9, differs from the 7 expected as preset, so the checks tell the value the list
    // opened on from the one chosen.
    consultas.respostas.insert("CCUSTO", 9);
    w->logica()->ActEditarExecute();
    tecla(ccusto, Qt::Key_F1);
    ASSERT_FALSE(consultas.pedidos.empty());
    EXPECT_EQ(consultas.pedidos.back().kind, "CCUSTO");
    EXPECT_EQ(consultas.pedidos.back().preset.toLongLong(), 7);
    EXPECT_EQ(w->logica()->Entra1.fieldByName("CCUSTO").asInteger(), 9);
    EXPECT_NE(w->findChild<QPushButton *>("BotaoAjuda"), nullptr);
    w->logica()->ActCancelarExecute();
}

} // namespace

TEST_F(PaginasEntradaWindowTest, RefusedCodeTypedInTheApportionmentGridLeavesTheKeyboardInTheGrid)
{
    const qint64 e = entrada("30");
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA4 (SEQUENCIA, NUMEROCPR, CUSTOS, DEPTO, VALOR) VALUES (0, %1, 31, 7, 30)").arg(e));
    abreJanela(e);
    w->activateWindow();
    // `QApplication::focusWidget()` reports a widget only while the application has an active
    // window, so the steps below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    mostraAba(QStringLiteral("C. Custos/Nat. de Operação"));
    auto *grade = w->findChild<DBGrid *>("GridCCustos");
    ASSERT_NE(grade, nullptr);
    grade->setFocus();
    const QModelIndex celula = grade->model()->index(0, coluna(grade, "Nat. Operação"));
    grade->setCurrentIndex(celula);
    grade->edit(celula);
    // Opening the cell's editor gives it the focus, which is how it is found here.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("999"));
    CaixaQueTomaAJanela caixa;
    // Tab makes the grid commit the editor's text; 999 is refused, and the message box takes the
    // activation during this call.
    QTest::keyClick(editor, Qt::Key_Tab);
    // The box took the activation, so the window is made active again before the focus is read.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_TRUE(caixa.texts().contains("Natureza de Operação não Cadastrada"));
    QWidget *foco = QApplication::focusWidget();
    // The focus may be on the grid or on a widget inside it, such as a cell editor; no focus at
    // all fails too.
    EXPECT_TRUE(foco == grade || grade->isAncestorOf(foco)) << (foco ? foco->metaObject()->className() : "nothing") << " " << (foco ? foco->objectName().toStdString() : "");
    // The refused code must not have reached the table: the row keeps the 31 it was inserted with.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CUSTOS FROM ENTRA4 WHERE NUMEROCPR = %1").arg(e)).toInt(), 31);
}

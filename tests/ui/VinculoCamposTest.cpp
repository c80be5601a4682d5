// Names checked when a screen opens (widgets, grid columns, lookups) and code boxes bound to a
// lookup, over a product table; the lookup dialog is a scripted provider.

#include "ProdutosFixture.h"

#include "data/DbError.h"
#include "support/ScriptedPrompter.h"
#include "ui/DBGrid.h"
#include "ui/FieldBinder.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Answers every lookup with `escolha` and knows the codes of `linhas`.
class ConsultaRoteirizada : public LookupProvider {
public:
    // Makes this object the provider that lookups find, since no test hands it to a binder. The
    // destructor clears it, so only one can be in use at a time.
    ConsultaRoteirizada() { LookupProvider::setCurrent(this); }
    ~ConsultaRoteirizada() override { LookupProvider::setCurrent(nullptr); }

    std::optional<QVariant> choose(QWidget *, const LookupRequest &request) override
    {
        // Recorded before answering, so a lookup that is cancelled counts as well.
        pedidos.push_back(request);
        return escolha;
    }
    // A code absent from linhas gives an empty optional, which the binding treats as an unknown
    // code.
    std::optional<QVariantMap> describe(const LookupRequest &, const QVariant &key) override
    {
        const auto it = linhas.find(key.toInt());
        return it == linhas.end() ? std::nullopt : std::optional<QVariantMap>(it->second);
    }

    std::optional<QVariant> escolha;
    std::map<int, QVariantMap> linhas;
    std::vector<LookupRequest> pedidos;
};

// Stands for the user tabbing out. sendEvent() delivers at once, so the handlers have finished
// when this returns, and the widget needs neither a visible window nor real focus.
void leave(QWidget *w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

class VinculoCamposTest : public ProdutosFixture {
protected:
    void SetUp() override
    {
        ProdutosFixture::SetUp();
        ds = produtos();
        ds->setObjectName("Produtos");
    }
    // The dataset comes from the fixture, so it is released before the fixture is taken down.
    void TearDown() override
    {
        ds.reset();
        ProdutosFixture::TearDown();
    }

    ScriptedPrompter prompter;
    ConsultaRoteirizada consulta;
    std::unique_ptr<Dataset> ds;
    // The screen: messages name its class.
    QFrame tela;
};

TEST_F(VinculoCamposTest, MisspelledFieldFailsAtOpenNamingScreenDatasetAndField)
{
    FieldBinder binder(*ds);
    auto *nome = new QLineEdit(&tela);
    // The dataset is still closed, so binding a wrong name raises nothing here; the check waits
    // for open().
    binder.bind(nome, "A_NOMEE");
    try {
        ds->open();
        FAIL() << "opened with a widget bound to a missing field";
    } catch (const CampoInexistente &e) {
        EXPECT_EQ(e.message(), "Tela QFrame: o conjunto de dados Produtos não tem o campo A_NOMEE");
    }
    // Bound while open: at once.
    FieldBinder outro(*ds);
    // Relies on the dataset being open even though open() threw above. The correct name must pass,
    // which shows that the name alone causes the refusal.
    EXPECT_THROW(outro.bind(new QLineEdit(&tela), "PRECOO"), CampoInexistente);
    EXPECT_NO_THROW(outro.bind(new QLineEdit(&tela), "PRECO"));
}

TEST_F(VinculoCamposTest, MisspelledGridColumnFailsAtOpen)
{
    auto *grade = new DBGrid(&tela);
    grade->setDataset(ds.get());
    grade->setColumns({"NUMERO", "A_NOME", "VALIDAD"});
    try {
        ds->open();
        FAIL() << "opened with a grid column for a missing field";
    } catch (const CampoInexistente &e) {
        EXPECT_TRUE(e.message().contains("QFrame"));
        EXPECT_TRUE(e.message().contains("Produtos"));
        EXPECT_TRUE(e.message().endsWith("VALIDAD"));
    }
    // With the dataset open, new columns are checked inside setColumns() itself.
    EXPECT_THROW(grade->setColumns({"NUMERO", "XYZ"}), CampoInexistente);
}

TEST_F(VinculoCamposTest, LookupBoundToAMissingFieldFailsAtOpen)
{
    FieldBinder binder(*ds);
    // The second value is the field of this dataset that holds the code; the product table has no
    // CODIGO_PRODUTO.
    binder.bindLookup(new QLineEdit(&tela), {"PRODUTOS", "CODIGO_PRODUTO", {}, {}, {}});
    EXPECT_THROW(ds->open(), CampoInexistente);
}

TEST_F(VinculoCamposTest, F2AndTheSearchButtonOpenTheLookupAndWriteTheChosenKey)
{
    ds->open();
    ds->locate("NUMERO", 1);
    FieldBinder binder(*ds);
    auto *codigo = new QLineEdit(&tela);
    auto *descricao = new QLabel(&tela);
    auto *botao = new QToolButton(&tela);
    consulta.linhas = {{42, {{"NOME", "GAZE ESTÉRIL"}}}};
    // Order of the values: the kind of lookup, the field written here (QTDE), the key field on the
    // looked-up side (NUMERO), the columns shown with their labels, and the filter.
    binder.bindLookup(codigo, {"PRODUTOS", "QTDE", "NUMERO", {{"NOME", descricao}}, "ATIVO = 'S'"}, botao);

    consulta.escolha = 42;
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // The test never calls edit(): choosing 42 must put the dataset in Edit by itself, write QTDE,
    // and fill the label from row 42 of the provider.
    QApplication::sendEvent(codigo, &f2);
    ASSERT_EQ(consulta.pedidos.size(), 1u);
    EXPECT_EQ(consulta.pedidos[0].kind, "PRODUTOS");
    EXPECT_EQ(consulta.pedidos[0].filter, "ATIVO = 'S'");
    EXPECT_EQ(consulta.pedidos[0].keyField, "NUMERO");
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_EQ(ds->fieldByName("QTDE").asInteger(), 42);
    EXPECT_EQ(codigo->text(), "42");
    EXPECT_EQ(descricao->text(), "GAZE ESTÉRIL");

    // Cancelled: nothing changes.
    consulta.escolha.reset();
    // An empty escolha is a dialog closed without a choice. The request count rises to two, which
    // proves the button did open it, and QTDE keeps 42.
    botao->click();
    EXPECT_EQ(consulta.pedidos.size(), 2u);
    EXPECT_EQ(ds->fieldByName("QTDE").asInteger(), 42);
}

TEST_F(VinculoCamposTest, LeavingTheCodeBoxFillsTheShownColumnsOrRefusesAnUnknownCode)
{
    ds->open();
    FieldBinder binder(*ds);
    auto *codigo = new QLineEdit(&tela);
    auto *descricao = new QLabel(&tela);
    consulta.linhas = {{7, {{"NOME", "SERINGA 10 ML"}}}};
    LookupBinding vinculo{"PRODUTOS", "QTDE", {}, {{"NOME", descricao}}, {}};
    vinculo.mensagemDesconhecido = "Produto não cadastrado!";
    binder.bindLookup(codigo, vinculo);

    ds->edit();
    codigo->setText("7");
    // setText() doesn't emit textEdited, which Qt keeps for the user's own typing, so the test
    // emits it to have the text count as typed.
    emit codigo->textEdited("7");
    leave(codigo);
    EXPECT_EQ(ds->fieldByName("QTDE").asInteger(), 7);
    EXPECT_EQ(descricao->text(), "SERINGA 10 ML");
    EXPECT_TRUE(prompter.shown.empty());

    codigo->setText("8");
    emit codigo->textEdited("8");
    leave(codigo);
    // An unknown code is not kept: after the message the field becomes NULL and both the box and
    // the label are emptied, so 8 can't be posted.
    EXPECT_EQ(prompter.texts(), QStringList{"Produto não cadastrado!"});
    EXPECT_TRUE(ds->fieldByName("QTDE").isNull());
    EXPECT_EQ(descricao->text(), "");
    EXPECT_EQ(codigo->text(), "");

    // Moving to another record shows its description.
    ds->cancel();
    ds->edit();
    ds->fieldByName("QTDE").setAsInteger(7);
    ds->post();
    // Leaves the record and comes back, so the label is filled by the move and not by typing in
    // the box.
    ds->next();
    ds->prior();
    EXPECT_EQ(descricao->text(), "SERINGA 10 ML");
}

TEST_F(VinculoCamposTest, WithoutAutoEditOnlyTheEditActionOpensTheWidgets)
{
    ds->open();
    FieldBinder binder(*ds);
    // Without auto edit the widgets follow the dataset's state: read-only in Browse, writable once
    // edit() is called, read-only again after cancel().
    binder.setAutoEdit(false);
    auto *nome = new QLineEdit(&tela);
    binder.bind(nome, "A_NOME");
    EXPECT_TRUE(nome->isReadOnly());
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "X");
    // A key typed into the read-only box must not start an edit, so the dataset stays in Browse.
    QApplication::sendEvent(nome, &tecla);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    ds->edit();
    EXPECT_FALSE(nome->isReadOnly());
    ds->cancel();
    EXPECT_TRUE(nome->isReadOnly());
}

} // namespace

namespace {

// While a record is typed, the columns beside a code box follow its code: a new record clears
// what the previous one showed, and a code set by the screen's own rules is described at once.
TEST_F(VinculoCamposTest, ShownColumnsFollowTheCodeWhileARecordIsTyped)
{
    ds->open();
    ds->edit();
    ds->fieldByName("QTDE").setAsInteger(7);
    ds->post();
    FieldBinder binder(*ds);
    auto *codigo = new QLineEdit(&tela);
    auto *descricao = new QLabel(&tela);
    consulta.linhas = {{7, {{"NOME", "SERINGA 10 ML"}}}, {9, {{"NOME", "GAZE ESTÉRIL"}}}};
    binder.bindLookup(codigo, LookupBinding{"PRODUTOS", "QTDE", {}, {{"NOME", descricao}}, {}});
    // Binding on an open dataset describes the current record's code at once. This is asserted
    // because the later steps start from this text.
    ASSERT_EQ(descricao->text(), "SERINGA 10 ML");

    ds->insert();
    EXPECT_EQ(descricao->text(), "");
    ds->fieldByName("QTDE").setAsInteger(9);
    EXPECT_EQ(descricao->text(), "GAZE ESTÉRIL");
    // Changing another field must leave the description alone.
    ds->fieldByName("A_NOME").setAsString("GAZE");
    EXPECT_EQ(descricao->text(), "GAZE ESTÉRIL");
    // Drops the new record and returns to the one holding code 7, whose description has to come
    // back.
    ds->cancel();
    EXPECT_EQ(descricao->text(), "SERINGA 10 ML");
}

} // namespace

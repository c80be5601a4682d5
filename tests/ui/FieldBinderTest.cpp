#include "ProdutosFixture.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "data/DbError.h"
#include "support/ScriptedPrompter.h"
#include "ui/FieldBinder.h"
#include "ui/ValorDigitado.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QtTest/QTest>

namespace {

void typeInto(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

void replaceText(QLineEdit *w, const QString &text)
{
    w->selectAll();
    typeInto(w, text);
}

void leave(QWidget *w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

class FieldBinderTest : public ProdutosFixture {
protected:
    void SetUp() override
    {
        ProdutosFixture::SetUp();
        ds = produtos();
        ds->addField("PRECO").setDisplayFormat("#,##0.00");
    }
    void TearDown() override
    {
        ds.reset();
        ProdutosFixture::TearDown();
    }
    QString nome() const { return ds->fieldByName("A_NOME").asString(); }

    std::unique_ptr<Dataset> ds;
    QLineEdit nomeEdit, precoEdit;
    QCheckBox ativo;
};

TEST_F(FieldBinderTest, WidgetsShowTheCurrentRecordAndFollowIt)
{
    FieldBinder binder(*ds);
    binder.bind(&nomeEdit, "A_NOME");
    binder.bind(&precoEdit, "PRECO");
    binder.bind(&ativo, "ATIVO");
    // Closed: empty and read-only.
    EXPECT_EQ(nomeEdit.text(), "");
    EXPECT_TRUE(nomeEdit.isReadOnly());

    ds->open();
    EXPECT_EQ(nomeEdit.text(), "PRODUTO 001");
    EXPECT_EQ(precoEdit.text(), "1,50");
    EXPECT_TRUE(ativo.isChecked());
    EXPECT_FALSE(nomeEdit.isReadOnly());
    EXPECT_EQ(nomeEdit.maxLength(), 60);

    ds->next();
    EXPECT_EQ(nomeEdit.text(), "PRODUTO 002");
    EXPECT_EQ(precoEdit.text(), "3,00");
    EXPECT_FALSE(ativo.isChecked());

    // A value set by the screen logic shows at once.
    ds->edit();
    ds->fieldByName("PRECO").setAsString("1234,5");
    EXPECT_EQ(precoEdit.text(), "1.234,50");
    ds->cancel();
    EXPECT_EQ(precoEdit.text(), "3,00");
}

TEST_F(FieldBinderTest, TypingEditsTheDatasetAndPostTakesTheTypedText)
{
    QStringList seenByLogic;
    ds->beforePost.add([&](Dataset &d) { seenByLogic << d.fieldByName("A_NOME").asString(); });
    FieldBinder binder(*ds);
    binder.bind(&nomeEdit, "A_NOME");
    ds->open();

    replaceText(&nomeEdit, "DIPIRONA 500 MG");
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_EQ(nomeEdit.text(), "DIPIRONA 500 MG");
    EXPECT_EQ(nome(), "PRODUTO 001");

    ds->post();
    EXPECT_EQ(seenByLogic, QStringList{"DIPIRONA 500 MG"});
    EXPECT_EQ(stored(1, "A_NOME").toString(), "DIPIRONA 500 MG");
    EXPECT_EQ(nomeEdit.text(), "DIPIRONA 500 MG");
}

TEST_F(FieldBinderTest, LeavingTheBoxWritesAndCancelRestores)
{
    FieldBinder binder(*ds);
    binder.bind(&nomeEdit, "A_NOME");
    binder.bind(&precoEdit, "PRECO");
    ds->open();

    replaceText(&precoEdit, "12,5");
    EXPECT_EQ(ds->fieldByName("PRECO").asDecimal(), *Decimal::parse(u"1.5"));
    leave(&precoEdit);
    EXPECT_EQ(ds->fieldByName("PRECO").asDecimal(), *Decimal::parse(u"12.5"));
    EXPECT_EQ(precoEdit.text(), "12,50");

    replaceText(&nomeEdit, "DESCARTADO");
    ds->cancel();
    EXPECT_EQ(nomeEdit.text(), "PRODUTO 001");
    EXPECT_EQ(precoEdit.text(), "1,50");
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
}

TEST_F(FieldBinderTest, EmptiedBoxWritesNullAndAFailedPostKeepsTheInput)
{
    ScriptedPrompter prompter;
    ds->addField("A_NOME").setRequired(true);
    FieldBinder binder(*ds);
    binder.bind(&nomeEdit, "A_NOME");
    binder.bind(&precoEdit, "PRECO");
    ds->open();

    replaceText(&precoEdit, "12,5x");
    EXPECT_THROW(ds->post(), DataError);
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_EQ(precoEdit.text(), "12,5x");

    // Leaving the box with it reports the error and keeps the text.
    leave(&precoEdit);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QString::fromUtf8("'12,5x' não é um valor numérico válido"));
    EXPECT_EQ(precoEdit.text(), "12,5x");

    replaceText(&precoEdit, "7,25");
    nomeEdit.selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&nomeEdit, &del);
    ASSERT_EQ(nomeEdit.text(), "");
    try {
        ds->post();
        FAIL() << "posted without the required name";
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(), "Campo 'A_NOME' deve possuir um valor");
    }
    EXPECT_TRUE(ds->fieldByName("A_NOME").isNull());

    typeInto(&nomeEdit, "SORO");
    ds->post();
    EXPECT_EQ(stored(1, "A_NOME").toString(), "SORO");
    EXPECT_EQ(stored(1, "PRECO").value<Decimal>(), *Decimal::parse(u"7.25"));
}

// A required field left empty is refused by the caption the user reads beside its box (its
// label's or its form row's), not by the column's name; a field with a label of its own keeps it.
TEST_F(FieldBinderTest, ARequiredFieldIsRefusedByItsBoxsCaption)
{
    ds->addField("A_NOME").setRequired(true);
    ds->addField("PRECO").setRequired(true);
    ds->fieldByName("PRECO").setDisplayLabel(QStringLiteral("Preço de custo"));
    QWidget tela;
    auto *form = new QFormLayout(&tela);
    auto *nome = new QLineEdit(&tela);
    auto *rotulo = new QLabel(QStringLiteral("&Nome do Produto:"), &tela);
    rotulo->setBuddy(nome);
    auto *linha = new QHBoxLayout;
    linha->addWidget(rotulo);
    linha->addWidget(nome);
    form->addRow(linha);
    auto *preco = new QLineEdit(&tela);
    form->addRow(QStringLiteral("Preço:"), preco);
    FieldBinder binder(*ds);
    binder.bind(nome, "A_NOME");
    binder.bind(preco, "PRECO");
    ds->open();
    ds->edit();
    ds->fieldByName("A_NOME").clear();
    try {
        ds->post();
        FAIL() << "posted without the required name";
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(), "Campo 'Nome do Produto' deve possuir um valor");
    }
    ds->fieldByName("A_NOME").setValue(QStringLiteral("SORO"));
    ds->fieldByName("PRECO").clear();
    try {
        ds->post();
        FAIL() << "posted without the required price";
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(), "Campo 'Preço de custo' deve possuir um valor");
    }
    ds->cancel();
}

TEST_F(FieldBinderTest, CheckBoxWritesItsValuesAtOnce)
{
    QCheckBox outro;
    FieldBinder binder(*ds);
    binder.bind(&ativo, "ATIVO");
    binder.bind(&outro, "ATIVO", "X;s", "N;F");
    ds->open();
    EXPECT_TRUE(ativo.isChecked());
    EXPECT_TRUE(outro.isChecked());

    ativo.click();
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_EQ(ds->fieldByName("ATIVO").asString(), "N");
    EXPECT_FALSE(outro.isChecked());
    outro.click();
    EXPECT_EQ(ds->fieldByName("ATIVO").asString(), "X");
    EXPECT_FALSE(ativo.isChecked());
    ativo.click();
    ds->post();
    EXPECT_EQ(stored(1, "ATIVO").toString(), "S");

    ds->next();
    EXPECT_FALSE(ativo.isChecked());
    ds->edit();
    ds->fieldByName("ATIVO").setAsString("F");
    EXPECT_FALSE(outro.isChecked());
    ds->fieldByName("ATIVO").clear();
    EXPECT_FALSE(ativo.isChecked());
    ativo.click();
    EXPECT_EQ(ds->fieldByName("ATIVO").asString(), "S");
}

TEST_F(FieldBinderTest, ReadOnlyFieldsAndDatasetsRefuseChanges)
{
    ds->addField("QTDE").setReadOnly(true);
    QSpinBox qtde;
    FieldBinder binder(*ds);
    binder.bind(&nomeEdit, "A_NOME");
    binder.bind(&qtde, "QTDE");
    binder.bind(&ativo, "ATIVO");
    ds->open();
    EXPECT_FALSE(nomeEdit.isReadOnly());
    EXPECT_TRUE(qtde.isReadOnly());

    ds->close();
    ds->setReadOnly(true);
    ds->open();
    EXPECT_TRUE(nomeEdit.isReadOnly());
    ativo.click();
    EXPECT_TRUE(ativo.isChecked());
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
}

// A box its screen made read-only before binding it (a total the program works out) stays so in
// every state of its record, and keys typed into it write nothing; its neighbour opens as usual.
TEST_F(FieldBinderTest, ABoxItsScreenMadeReadOnlyStaysSoWhileItsRecordIsEdited)
{
    precoEdit.setReadOnly(true);
    FieldBinder binder(*ds);
    binder.bind(&nomeEdit, "A_NOME");
    binder.bind(&precoEdit, "PRECO");
    ds->open();
    for (auto [comeca, estado] : {std::pair{+[](Dataset &d) { d.edit(); }, Dataset::State::Edit},
                                  std::pair{+[](Dataset &d) { d.append(); }, Dataset::State::Insert}}) {
        comeca(*ds);
        ASSERT_EQ(ds->state(), estado);
        EXPECT_FALSE(nomeEdit.isReadOnly());
        EXPECT_TRUE(precoEdit.isReadOnly());
        const QVariant antes = ds->fieldByName("PRECO").value();
        replaceText(&precoEdit, "1.180");
        leave(&precoEdit);
        EXPECT_EQ(ds->fieldByName("PRECO").value(), antes);
        ds->cancel();
        EXPECT_TRUE(precoEdit.isReadOnly());
    }
}

// A date box the screen left plain: an empty date shows a blank, not 14/09/1752, and stays
// empty when the record is saved untouched.
TEST_F(FieldBinderTest, EmptyDateShowsBlankAndWritesNull)
{
    QDateEdit validade;
    validade.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    FieldBinder binder(*ds);
    binder.bind(&validade, "VALIDADE");
    ds->open();
    ASSERT_TRUE(ds->fieldByName("VALIDADE").isNull());
    EXPECT_EQ(validade.text().trimmed(), "");
    ds->edit();
    ds->fieldByName("A_NOME").setAsString(QStringLiteral("SEM VALIDADE"));
    binder.updateRecord();
    EXPECT_TRUE(ds->fieldByName("VALIDADE").isNull());
    validade.setDate(QDate(2027, 3, 31));
    binder.updateRecord();
    EXPECT_EQ(ds->fieldByName("VALIDADE").asDate(), QDate(2027, 3, 31));
}

TEST_F(FieldBinderTest, OtherWidgetKinds)
{
    QPlainTextEdit obs;
    QComboBox lista;
    lista.addItems({"S", "N"});
    QComboBox livre;
    livre.setEditable(true);
    QDateEdit validade;
    validade.setMinimumDate(QDate(2000, 1, 1));
    validade.setSpecialValueText(" ");
    QSpinBox qtde;
    qtde.setRange(0, 100000);
    QDoubleSpinBox preco;
    preco.setRange(0, 100000);
    preco.setDecimals(2);

    FieldBinder binder(*ds);
    binder.bind(&obs, "OBS");
    binder.bind(&lista, "ATIVO");
    binder.bind(&livre, "A_NOME");
    binder.bind(&validade, "VALIDADE");
    binder.bind(&qtde, "QTDE");
    binder.bind(&preco, "PRECO");
    ds->open();
    EXPECT_EQ(lista.currentText(), "S");
    EXPECT_EQ(livre.currentText(), "PRODUTO 001");
    EXPECT_EQ(validade.date(), QDate(2000, 1, 1));
    EXPECT_EQ(qtde.value(), 0);
    EXPECT_DOUBLE_EQ(preco.value(), 1.5);

    obs.setPlainText("Guardar em geladeira");
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&lista, &down);
    EXPECT_EQ(ds->fieldByName("ATIVO").asString(), "N");
    livre.setEditText("AMOXICILINA");
    validade.setDate(QDate(2030, 1, 31));
    qtde.setValue(12);
    preco.setValue(9.99);
    ds->post();

    EXPECT_EQ(stored(1, "OBS").toString(), "Guardar em geladeira");
    EXPECT_EQ(stored(1, "ATIVO").toString(), "N");
    EXPECT_EQ(stored(1, "A_NOME").toString(), "AMOXICILINA");
    EXPECT_EQ(stored(1, "VALIDADE").toDate(), QDate(2030, 1, 31));
    EXPECT_EQ(stored(1, "QTDE").toInt(), 12);
    EXPECT_EQ(stored(1, "PRECO").value<Decimal>(), *Decimal::parse(u"9.99"));

    // Back to the minimum date with a special text writes NULL.
    ds->edit();
    validade.setDate(QDate(2000, 1, 1));
    ds->post();
    EXPECT_FALSE(stored(1, "VALIDADE").isValid());

    ds->next();
    EXPECT_EQ(obs.toPlainText(), "");
    EXPECT_EQ(livre.currentText(), "PRODUTO 002");
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
}

TEST_F(FieldBinderTest, BinderMayGoBeforeTheDataset)
{
    ds->open();
    {
        FieldBinder binder(*ds);
        binder.bind(&nomeEdit, "A_NOME");
    }
    ds->edit();
    ds->fieldByName("A_NOME").setAsString("SEM TELA");
    ds->post();
    EXPECT_EQ(stored(1, "A_NOME").toString(), "SEM TELA");
}

} // namespace

namespace {

// A window closed while one of its bound boxes has the focus: the box loses the focus from
// within its own destruction, when it is no longer a line edit, and is left alone then (a
// call into it would be undefined behaviour, which the sanitizer build reports).
TEST_F(FieldBinderTest, BoxDestroyedWithTheFocusIsNotReadAnyMore)
{
    FieldBinder binder(*ds);
    auto *janela = new QWidget;
    auto *preco = new QLineEdit(janela);
    binder.bind(preco, "PRECO");
    ds->open();
    janela->show();
    janela->activateWindow();
    QApplication::processEvents();
    preco->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), preco);
    replaceText(preco, "12,5");
    const Decimal antes = ds->fieldByName("PRECO").asDecimal();
    delete janela;
    EXPECT_EQ(ds->fieldByName("PRECO").asDecimal(), antes);
}

} // namespace

namespace {

// An empty date box takes a date typed as digits, and one only passed through stays empty.
TEST_F(FieldBinderTest, EmptyDateBoxTakesTypedDigitsAndStaysEmptyWhenOnlyPassed)
{
    FieldBinder binder(*ds);
    QWidget janela;
    auto *validade = new QDateEdit(&janela);
    validade->setDisplayFormat("dd/MM/yyyy");
    validade->setMinimumDate(QDate(1900, 1, 1));
    validade->setSpecialValueText(" ");
    auto *nome = new QLineEdit(&janela);
    binder.bind(validade, "VALIDADE");
    binder.bind(nome, "A_NOME");
    ds->open();
    janela.show();
    janela.activateWindow();
    QApplication::processEvents();

    validade->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(validade->date(), QDate::currentDate());
    nome->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(validade->text(), " ");
    EXPECT_TRUE(ds->fieldByName("VALIDADE").isNull());

    validade->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    typeInto(validade, "10122026");
    nome->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(ds->fieldByName("VALIDADE").asDate(), QDate(2026, 12, 10));
    EXPECT_EQ(validade->text(), "10/12/2026");

    // A click into the box, wherever it falls, starts the typing at the day.
    ds->cancel();
    ds->next();
    validade->setFocus(Qt::MouseFocusReason);
    const QPoint ano(validade->width() - 30, validade->height() / 2);
    QMouseEvent aperta(QEvent::MouseButtonPress, ano, validade->mapToGlobal(ano), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent solta(QEvent::MouseButtonRelease, ano, validade->mapToGlobal(ano), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(validade, &aperta);
    QApplication::sendEvent(validade, &solta);
    QApplication::processEvents();
    typeInto(validade, "01022027");
    nome->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(ds->fieldByName("VALIDADE").asDate(), QDate(2027, 2, 1));
}

// A time-of-day box over a timestamp shown "hh:nn" takes the time as people type it and keeps
// it; what is not a time is refused with the box's text left for correction.
TEST_F(FieldBinderTest, TimeOfDayIsTypedAsATime)
{
    ScriptedPrompter prompter;
    ddl("ALTER TABLE PROD ADD HORA TIMESTAMP");
    ds->addField("HORA").setDisplayFormat("hh:nn");
    ds->open();
    QLineEdit hora;
    FieldBinder binder(*ds);
    binder.bind(&hora, "HORA");
    const struct {
        const char *digitado;
        const char *guardado;
    } casos[] = {{"1030", "10:30"}, {"10:30", "10:30"}, {"930", "09:30"}, {"9:05", "09:05"}, {"2359", "23:59"},
                 {"0000", "00:00"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        hora.setFocus();
        replaceText(&hora, QString::fromLatin1(c.digitado));
        leave(&hora);
        EXPECT_EQ(prompter.texts(), QStringList());
        EXPECT_EQ(ds->fieldByName("HORA").asDateTime(), QDateTime(QDate(1899, 12, 30),
                                                                  QTime::fromString(c.guardado, "HH:mm")));
        EXPECT_EQ(hora.text(), c.guardado);
    }
    ds->post();
    EXPECT_EQ(stored(1, "CAST(HORA AS TIME)").toTime(), QTime(0, 0));
    for (const char *errado : {"2561", "10:75", "abc"}) {
        SCOPED_TRACE(errado);
        prompter.shown.clear();
        replaceText(&hora, QString::fromLatin1(errado));
        leave(&hora);
        EXPECT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(hora.text(), errado);
    }
}

// A date chosen in the calendar of a record that may not be edited: the refusal is shown once,
// the box shows the stored date again, and moving to another record says nothing more.
TEST_F(FieldBinderTest, RefusedEditPutsTheChosenDateBack)
{
    ScriptedPrompter prompter;
    ds->open();
    ds->first();
    ds->edit();
    ds->fieldByName("VALIDADE").setValue(QDate(2027, 5, 1));
    ds->post();
    ds->beforeEdit.add([](Dataset &) {
        Prompter::current().warning(QStringLiteral("Entrada Travada"));
        throw SilentAbort();
    });
    QDateEdit validade;
    validade.setCalendarPopup(true);
    validade.setMinimumDate(QDate(1900, 1, 1));
    validade.setSpecialValueText(QStringLiteral(" "));
    FieldBinder binder(*ds);
    binder.bind(&validade, "VALIDADE");
    // As the calendar does it: the selection moves, then the day is clicked.
    QCalendarWidget *calendario = validade.calendarWidget();
    ASSERT_NE(calendario, nullptr);
    calendario->setSelectedDate(QDate(2030, 1, 1));
    QMetaObject::invokeMethod(calendario, "clicked", Q_ARG(QDate, QDate(2030, 1, 1)));
    QApplication::processEvents();
    EXPECT_EQ(prompter.texts(), QStringList{"Entrada Travada"});
    EXPECT_EQ(validade.date(), QDate(2027, 5, 1));
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    ds->next();
    ds->prior();
    EXPECT_EQ(prompter.texts(), QStringList{"Entrada Travada"}) << "no second refusal";
    EXPECT_EQ(validade.date(), QDate(2027, 5, 1));
}

// A date box that Tab leaves, as a document header's does.
class DataDeCabecalho : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    bool focusNextPrevChild(bool proximo) override { return QWidget::focusNextPrevChild(proximo); }
};

// A date box between two other boxes of a window, bound to VALIDADE, which refuses a date before
// 01/12/2026 as a stock lock does; keys and clicks go where the user's would.
class DataDigitadaTest : public FieldBinderTest {
protected:
    void SetUp() override
    {
        FieldBinderTest::SetUp();
        ds->addField("VALIDADE").onValidate.add([](Field &f) {
            if (!f.isNull() && f.asDate() < QDate(2026, 12, 1))
                recusa(Prompter::Kind::Warning, QStringLiteral("Data travada"));
        });
        antes = new QLineEdit(&janela);
        validade = new DataDeCabecalho(&janela);
        validade->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        validade->setMinimumDate(QDate(1900, 1, 1));
        validade->setCalendarPopup(true);
        depois = new QLineEdit(&janela);
        auto *l = new QHBoxLayout(&janela);
        for (QWidget *w : {static_cast<QWidget *>(antes), static_cast<QWidget *>(validade), static_cast<QWidget *>(depois)})
            l->addWidget(w);
        binder = std::make_unique<FieldBinder>(*ds);
        binder->bind(validade, "VALIDADE");
        binder->bind(antes, "A_NOME");
        ds->open();
        ds->edit();
        ds->fieldByName("VALIDADE").setValue(QDate(2027, 5, 1));
        ds->post();
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
    void TearDown() override
    {
        binder.reset();
        FieldBinderTest::TearDown();
    }
    // A click on a box, where the mouse falls: on a date box's text, over its character
    // `caractere` (the year's third digit unless told).
    static void clica(QWidget *w, int caractere = 8)
    {
        QPoint onde = w->rect().center();
        if (auto *d = qobject_cast<QDateEdit *>(w)) {
            auto *texto = d->findChild<QLineEdit *>();
            const QFontMetrics fm(texto->font());
            const QString t = texto->text();
            onde.setX(3 + fm.horizontalAdvance(t.left(caractere)) + fm.horizontalAdvance(t.at(caractere)) / 2);
            onde.setY(texto->height() / 2);
            w = texto;
        }
        QTest::mouseClick(w, Qt::LeftButton, {}, onde);
        QApplication::processEvents();
    }
    static void tecla(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    static void digita(const QString &texto)
    {
        QTest::keyClicks(QApplication::focusWidget(), texto);
        QApplication::processEvents();
    }

    QWidget janela;
    QLineEdit *antes = nullptr;
    QDateEdit *validade = nullptr;
    QLineEdit *depois = nullptr;
    std::unique_ptr<FieldBinder> binder;
};

// Entered by a click or by Tab, the box takes a date typed with or without its separators, and
// the day or month of one digit ended by its separator; a click inside the box it is in starts
// the typing at the day.
TEST_F(DataDigitadaTest, ADateTypedAsWrittenIsTaken)
{
    ScriptedPrompter prompter;
    const struct {
        bool peloMouse;
        const char *digitado;
        QDate data;
    } casos[] = {{true, "15122026", QDate(2026, 12, 15)}, {true, "16/12/2026", QDate(2026, 12, 16)},
                 {false, "17/12/2026", QDate(2026, 12, 17)}, {false, "18122026", QDate(2026, 12, 18)},
                 {true, "4/1/2027", QDate(2027, 1, 4)}, {false, "05-02-2027", QDate(2027, 2, 5)},
                 {true, "2.3.2027", QDate(2027, 3, 2)}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        if (c.peloMouse) {
            clica(antes);
            clica(validade);
        } else {
            antes->setFocus(Qt::TabFocusReason);
            tecla(Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), validade);
        digita(QString::fromLatin1(c.digitado));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), depois);
        EXPECT_EQ(ds->fieldByName("VALIDADE").asDate(), c.data);
    }
    // A click inside the box it is in, on the year, starts the typing at the day too.
    antes->setFocus(Qt::TabFocusReason);
    tecla(Qt::Key_Tab);
    clica(validade);
    digita(QStringLiteral("09032028"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(ds->fieldByName("VALIDADE").asDate(), QDate(2028, 3, 9));
    EXPECT_EQ(prompter.texts(), QStringList());
}

// A refused date is told once: leaving the box again, by Tab or by a click, goes on with the
// date the record holds, which the box shows again; the next date typed is taken.
TEST_F(DataDigitadaTest, ARefusedDateIsToldOnceAndTheBoxShowsTheDateKept)
{
    ScriptedPrompter prompter;
    for (const bool peloMouse : {true, false}) {
        SCOPED_TRACE(peloMouse ? "mouse" : "Tab");
        prompter.shown.clear();
        clica(validade);
        digita(QStringLiteral("20/11/2026"));
        for (int i = 0; i < 3; ++i) {
            if (peloMouse)
                clica(depois);
            else
                tecla(Qt::Key_Tab);
            if (i == 0) {
                EXPECT_EQ(QApplication::focusWidget(), validade) << "the user is brought back to the date";
            }
        }
        EXPECT_EQ(prompter.texts(), QStringList{"Data travada"});
        EXPECT_EQ(validade->date(), QDate(2027, 5, 1));
        EXPECT_EQ(ds->fieldByName("VALIDADE").asDate(), QDate(2027, 5, 1));
        EXPECT_NE(QApplication::focusWidget(), validade);
    }
    // Brought back to the box, the user types the next date straight away.
    prompter.shown.clear();
    clica(validade);
    digita(QStringLiteral("01112026"));
    tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), validade);
    digita(QStringLiteral("02122026"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(prompter.texts(), QStringList{"Data travada"});
    EXPECT_EQ(ds->fieldByName("VALIDADE").asDate(), QDate(2026, 12, 2));
    ds->post();
    EXPECT_EQ(stored(1, "VALIDADE").toDate(), QDate(2026, 12, 2));
}

// Saving straight after a refused date, the box not left again, is refused: the date the box
// went back to was never the user's. Leaving the box takes it; a record that is let go (cancel)
// carries nothing of the refusal to the next one.
TEST_F(DataDigitadaTest, ARefusedDateNotLeftAgainKeepsTheRecordUnsaved)
{
    ScriptedPrompter prompter;
    for (const bool sai : {false, true}) {
        SCOPED_TRACE(sai ? "box left again" : "record cancelled");
        prompter.shown.clear();
        clica(validade);
        digita(QStringLiteral("20/11/2026"));
        tecla(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), validade);
        ds->fieldByName("A_NOME").setValue(QStringLiteral("ALTERADO"));
        try {
            ds->post();
            ADD_FAILURE() << "the record was saved";
        } catch (const Recusa &r) {
            EXPECT_EQ(r.texto, QStringLiteral("A data digitada em \"VALIDADE\" foi recusada.\rInforme a data antes de gravar."));
        }
        EXPECT_TRUE(ds->isEditing());
        EXPECT_NE(stored(1, "A_NOME").toString(), QStringLiteral("ALTERADO"));
        if (sai) {
            tecla(Qt::Key_Tab);
            ds->post();
            EXPECT_EQ(stored(1, "A_NOME").toString(), QStringLiteral("ALTERADO"));
            EXPECT_EQ(stored(1, "VALIDADE").toDate(), QDate(2027, 5, 1));
        } else {
            ds->cancel();
            ds->edit();
            ds->post();
        }
    }
}

// A window that acts on the date box's leaving puts its own filter on the box and the binder's
// back on top (the filter installed last sees an event first), after the box was shown: what it
// reads on leaving is the date typed, taken once, and a refused one is told once.
TEST_F(DataDigitadaTest, AWindowFilterOnTheBoxSeesTheDateTypedOnLeaving)
{
    struct Janela : QObject {
        QDateEdit *caixa = nullptr;
        Dataset *ds = nullptr;
        QList<QDate> vistas;
        bool eventFilter(QObject *w, QEvent *e) override
        {
            if (w == caixa && e->type() == QEvent::FocusOut)
                vistas << ds->fieldByName("VALIDADE").asDate();
            return false;
        }
    } filtro;
    filtro.caixa = validade;
    filtro.ds = ds.get();
    validade->removeEventFilter(binder.get());
    validade->installEventFilter(&filtro);
    validade->installEventFilter(binder.get());
    ScriptedPrompter prompter;
    const struct {
        bool peloMouse;
        const char *digitado;
        QDate guardada;
        QStringList mensagens;
    } casos[] = {{true, "03022027", QDate(2027, 2, 3), {}},
                 {false, "04/02/2027", QDate(2027, 2, 4), {}},
                 {true, "20112026", QDate(2027, 2, 4), {"Data travada"}},
                 {false, "21/11/2026", QDate(2027, 2, 4), {"Data travada"}}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        prompter.shown.clear();
        filtro.vistas.clear();
        clica(antes);
        clica(validade);
        digita(QString::fromLatin1(c.digitado));
        for (int i = 0; i < 2; ++i)
            c.peloMouse ? clica(depois) : tecla(Qt::Key_Tab);
        EXPECT_EQ(prompter.texts(), c.mensagens);
        EXPECT_EQ(ds->fieldByName("VALIDADE").asDate(), c.guardada);
        EXPECT_EQ(validade->date(), c.guardada);
        ASSERT_FALSE(filtro.vistas.isEmpty());
        EXPECT_EQ(filtro.vistas.first(), c.guardada) << "the window saw the date typed, or the one kept";
        EXPECT_NE(QApplication::focusWidget(), validade);
    }
}

// An impossible date typed whole, wherever the click put the cursor, is refused with its message
// and the box shows the date it had; nothing is written, and the next date typed is taken.
TEST_F(DataDigitadaTest, AnImpossibleDateIsRefusedAndTheBoxKeepsItsDate)
{
    ScriptedPrompter prompter;
    for (const int caractere : {0, 4, 8}) {
        SCOPED_TRACE(caractere);
        prompter.shown.clear();
        clica(antes);
        clica(validade, caractere);
        digita(QStringLiteral("31/02/2027"));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(prompter.texts(), QStringList{"'31/02/2027' não é um valor de data e hora válido"});
        EXPECT_EQ(QApplication::focusWidget(), validade);
        EXPECT_EQ(validade->text(), "01/05/2027");
        EXPECT_EQ(ds->fieldByName("VALIDADE").asDate(), QDate(2027, 5, 1));
        EXPECT_EQ(ds->state(), Dataset::State::Browse) << "nothing was written";
    }
    prompter.shown.clear();
    digita(QStringLiteral("01082027"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(prompter.texts(), QStringList());
    EXPECT_EQ(ds->fieldByName("VALIDADE").asDate(), QDate(2027, 8, 1));
}

// A date shown in a plain text box (no date box of its own): clicked at its start, in its middle
// or at its end, the date typed replaces the one shown instead of landing beside it
// ("01/05/202701/08/2027"); an impossible date is refused and the box goes back to the date kept.
TEST_F(DataDigitadaTest, APlainTextDateBoxClickedAnywhereTakesTheWholeDateTyped)
{
    ScriptedPrompter prompter;
    auto *texto = new QLineEdit(&janela);
    janela.layout()->addWidget(texto);
    binder->bind(texto, "VALIDADE");
    texto->show();
    QApplication::processEvents();
    ASSERT_EQ(texto->text(), "01/05/2027");
    auto clicaNoCaractere = [&](int caractere) {
        clica(antes);
        const QFontMetrics fm(texto->font());
        const QPoint onde(4 + fm.horizontalAdvance(texto->text().left(caractere)), texto->height() / 2);
        QTest::mouseClick(texto, Qt::LeftButton, {}, onde);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), texto);
    };
    const struct {
        int caractere;
        const char *digitado;
        QDate data;
    } casos[] = {{0, "01/08/2027", QDate(2027, 8, 1)}, {5, "02/08/2027", QDate(2027, 8, 2)}, {10, "03082027", QDate(2027, 8, 3)}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        clicaNoCaractere(c.caractere);
        digita(QString::fromLatin1(c.digitado));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(prompter.texts(), QStringList());
        EXPECT_EQ(ds->fieldByName("VALIDADE").asDate(), c.data);
        EXPECT_EQ(texto->text(), c.data.toString(QStringLiteral("dd/MM/yyyy")));
    }
    if (ds->isEditing())
        ds->post();
    clicaNoCaractere(5);
    digita(QStringLiteral("31/02/2027"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(prompter.texts(), QStringList{"'31/02/2027' não é um valor de data e hora válido"});
    EXPECT_EQ(texto->text(), "03/08/2027");
    EXPECT_EQ(ds->fieldByName("VALIDADE").asDate(), QDate(2027, 8, 3));
}

// Number boxes read "1.180" as a thousand one hundred and eighty and "1,5" as one and a half;
// letters or a value the column cannot hold are refused with the user's message, the text left
// in the box to be corrected and nothing written.
TEST_F(FieldBinderTest, NumberBoxesTakeNumbersAsTheyAreWritten)
{
    ScriptedPrompter prompter;
    ds->fieldByName("PRECO").setDisplayLabel(QStringLiteral("Preço"));
    ds->addField("QTDE").setDisplayLabel(QStringLiteral("Qtde"));
    QWidget janela;
    auto *preco = new QLineEdit(&janela);
    auto *qtde = new QLineEdit(&janela);
    auto *nome = new QLineEdit(&janela);
    auto *l = new QHBoxLayout(&janela);
    for (QWidget *w : {static_cast<QWidget *>(preco), static_cast<QWidget *>(qtde), static_cast<QWidget *>(nome)})
        l->addWidget(w);
    FieldBinder binder(*ds);
    binder.bind(preco, "PRECO");
    binder.bind(qtde, "QTDE");
    binder.bind(nome, "A_NOME");
    ds->open();
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    auto digitaEmSai = [](QLineEdit *caixa, const QString &texto) {
        QTest::mouseClick(caixa, Qt::LeftButton);
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Tab);
        QApplication::processEvents();
    };
    const struct {
        QLineEdit *caixa;
        const char *campo;
        const char *digitado;
        const char *guardado;
    } aceitos[] = {{preco, "PRECO", "1.180", "1180"}, {preco, "PRECO", "1,5", "1.5"}, {preco, "PRECO", "1.180,55", "1180.55"},
                   {qtde, "QTDE", "1.180", "1180"}, {qtde, "QTDE", "7", "7"}};
    for (const auto &c : aceitos) {
        SCOPED_TRACE(c.digitado);
        digitaEmSai(c.caixa, QString::fromLatin1(c.digitado));
        EXPECT_EQ(prompter.texts(), QStringList());
        EXPECT_EQ(ds->fieldByName(c.campo).asDecimal().toString().toStdString(), c.guardado);
        // Entering the box again offers the value in a form that reads back the same.
        QTest::mouseClick(c.caixa, Qt::LeftButton);
        EXPECT_EQ(ValorDigitado::valor(ds->fieldByName(c.campo), c.caixa->text()).toString(),
                  ds->fieldByName(c.campo).value().toString());
        QTest::keyClick(c.caixa, Qt::Key_Tab);
    }
    ds->post();
    EXPECT_EQ(stored(1, "CAST(QTDE AS VARCHAR(20))").toString(), "7");

    const struct {
        QLineEdit *caixa;
        const char *campo;
        const char *digitado;
        const char *recusa;
    } recusados[] = {
        {preco, "PRECO", "abc", "'abc' não é um valor numérico válido"},
        {preco, "PRECO", "1.5", "'1.5' não é um valor numérico válido"},
        {qtde, "QTDE", "MED", "'MED' não é um valor numérico válido"},
        {qtde, "QTDE", "1,5", "'1,5' não é um valor inteiro válido"},
        {qtde, "QTDE", "3.000.000.000",
         "'3000000000' não é um valor válido para o campo 'Qtde'. O intervalo permitido é de -2.147.483.648 a 2.147.483.647"},
    };
    for (const auto &c : recusados) {
        SCOPED_TRACE(c.digitado);
        prompter.shown.clear();
        const QString antes = ds->fieldByName(c.campo).value().toString();
        digitaEmSai(c.caixa, QString::fromLatin1(c.digitado));
        EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf8(c.recusa)});
        EXPECT_EQ(QApplication::focusWidget(), c.caixa) << "the user is brought back to the box";
        EXPECT_EQ(c.caixa->text(), QString::fromLatin1(c.digitado));
        EXPECT_EQ(ds->fieldByName(c.campo).value().toString(), antes);
        c.caixa->selectAll();
        QTest::keyClicks(c.caixa, QStringLiteral("2"));
        QTest::keyClick(c.caixa, Qt::Key_Tab);
        QApplication::processEvents();
    }
    ds->cancel();
}

// A window that acts on leaving a box (fills the document from the typed order number) has its
// own filter on the box, installed after the binding. Letters typed there are refused once, by
// the box, and the window does not act on them; a number typed then is written before the window
// sees the leave.
TEST_F(FieldBinderTest, ARefusedNumberIsToldOnceThoughTheWindowWatchesTheBoxToo)
{
    ScriptedPrompter prompter;
    QWidget janela;
    auto *qtde = new QLineEdit(&janela);
    auto *nome = new QLineEdit(&janela);
    auto *l = new QHBoxLayout(&janela);
    l->addWidget(qtde);
    l->addWidget(nome);
    ds->addField("QTDE");
    FieldBinder binder(*ds);
    binder.bind(qtde, "QTDE");
    binder.bind(nome, "A_NOME");
    struct Janela : QObject {
        QLineEdit *caixa = nullptr;
        Dataset *ds = nullptr;
        QStringList vistos;
        bool eventFilter(QObject *w, QEvent *e) override
        {
            if (w == caixa && e->type() == QEvent::FocusOut) {
                try {
                    ds->updateRecord();
                    vistos << ds->fieldByName("QTDE").value().toString();
                } catch (...) {
                    ControleDeErroException(std::current_exception());
                }
            }
            return false;
        }
    } filtro;
    filtro.caixa = qtde;
    filtro.ds = ds.get();
    qtde->installEventFilter(&filtro);
    ds->open();
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));

    QTest::mouseClick(qtde, Qt::LeftButton);
    QApplication::processEvents();
    qtde->selectAll();
    QTest::keyClicks(qtde, QStringLiteral("abc"));
    QTest::keyClick(qtde, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("'abc' não é um valor numérico válido")});
    EXPECT_EQ(filtro.vistos, QStringList()) << "the window did not act on a refused box";
    EXPECT_EQ(QApplication::focusWidget(), qtde);

    prompter.shown.clear();
    qtde->selectAll();
    QTest::keyClicks(qtde, QStringLiteral("1.180"));
    QTest::keyClick(qtde, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(prompter.texts(), QStringList());
    EXPECT_EQ(filtro.vistos, QStringList{QStringLiteral("1180")});
    EXPECT_EQ(QApplication::focusWidget(), nome);
    ds->cancel();
}

// A fixed list whose items carry codes shows the item of each record's code, follows the record
// after a save and a move, and writes the code of the item chosen.
TEST_F(FieldBinderTest, ListOfCodedItemsShowsAndWritesTheCode)
{
    ds->open();
    QComboBox ativo;
    ativo.addItem(QStringLiteral("S - Ativo"), QStringLiteral("S"));
    ativo.addItem(QStringLiteral("N - Inativo"), QStringLiteral("N"));
    FieldBinder binder(*ds);
    binder.bind(&ativo, "ATIVO");
    ds->first();
    EXPECT_EQ(ativo.currentText(), "S - Ativo");
    ds->next();
    EXPECT_EQ(ativo.currentText(), "N - Inativo");
    ds->edit();
    ativo.setCurrentIndex(0);
    emit ativo.activated(0);
    EXPECT_EQ(ds->fieldByName("ATIVO").asString(), "S");
    ds->post();
    EXPECT_EQ(ativo.currentText(), "S - Ativo") << "still shown after the save";
    EXPECT_EQ(stored(2, "ATIVO").toString(), "S");
    ds->prior();
    ds->next();
    EXPECT_EQ(ativo.currentText(), "S - Ativo");
}

} // namespace

// A table with no record: the first key typed into a box begins a new record, whose defaults
// fill the other fields. The box keeps what is being typed and that is what is written; a
// refused value is told once, stays in the box to be corrected and is not written.
TEST_F(FieldBinderTest, TypingIntoAnEmptyTableBeginsARecordAndTheTypedValueWinsOverItsDefaults)
{
    ScriptedPrompter prompter;
    ds->setSelectSql("SELECT * FROM PROD WHERE NUMERO < 0");
    ds->fieldByName("PRECO").setDisplayLabel(QStringLiteral("Preço"));
    ds->addField("QTDE").setDisplayLabel(QStringLiteral("Qtde"));
    ds->addField("OBS");
    ds->addField("VALIDADE");
    ds->onNewRecord.add([](Dataset &d) {
        d.fieldByName("A_NOME").setValue(QStringLiteral("NOVO"));
        d.fieldByName("QTDE").setValue(1);
        d.fieldByName("PRECO").setValue(QStringLiteral("2.5"));
        d.fieldByName("OBS").setValue(QStringLiteral("PADRAO"));
        d.fieldByName("VALIDADE").setValue(QDate::currentDate());
    });
    QWidget janela;
    auto *qtde = new QLineEdit(&janela);
    auto *preco = new QLineEdit(&janela);
    auto *obs = new QLineEdit(&janela);
    auto *validade = new QDateEdit(&janela);
    validade->setMinimumDate(QDate(1900, 1, 1));
    auto *depois = new QLineEdit(&janela);
    auto *l = new QHBoxLayout(&janela);
    for (QWidget *w : std::initializer_list<QWidget *>{qtde, preco, obs, validade, depois})
        l->addWidget(w);
    FieldBinder binder(*ds);
    binder.bind(qtde, "QTDE");
    binder.bind(preco, "PRECO");
    binder.bind(obs, "OBS");
    binder.bind(validade, "VALIDADE");
    // A window that moves the focus to its first box as a record is included, as soon as the
    // table says so (before the defaults are set); it leaves the user in a box being typed into,
    // and a date box's typing, taken as it is left, begins the record as the focus goes.
    QWidget *roubaFoco = nullptr;
    QObject::connect(ds.get(), &Dataset::stateChanged, &janela, [&] {
        if (ds->state() == Dataset::State::Insert && (!FieldBinder::boxBeginningARecord() || roubaFoco))
            depois->setFocus(Qt::OtherFocusReason);
    });
    ds->open();
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    const struct {
        QWidget *caixa;
        const char *campo;
        const char *digitado;
        QVariant guardado;
        QStringList mensagens;
    } casos[] = {
        {qtde, "QTDE", "7", QStringLiteral("7"), {}},
        {qtde, "QTDE", "1.180", QStringLiteral("1180"), {}},
        {preco, "PRECO", "1,5", QStringLiteral("1.5"), {}},
        {obs, "OBS", "ESCRITO", QStringLiteral("ESCRITO"), {}},
        {validade, "VALIDADE", "01/08/2026", QDate(2026, 8, 1), {}},
        {validade, "VALIDADE", "01082026", QDate(2026, 8, 1), {}},
        {qtde, "QTDE", "abc", QStringLiteral("1"), {"'abc' não é um valor numérico válido"}},
        {preco, "PRECO", "1.5", QStringLiteral("2.5"), {"'1.5' não é um valor numérico válido"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        prompter.shown.clear();
        roubaFoco = qobject_cast<QDateEdit *>(c.caixa);
        depois->setFocus();
        QTest::mouseClick(c.caixa, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), c.caixa);
        QTest::keyClicks(c.caixa, QString::fromLatin1(c.digitado));
        QApplication::processEvents();
        QTest::keyClick(c.caixa, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(ds->state(), Dataset::State::Insert) << "typing began the record";
        EXPECT_EQ(prompter.texts(), c.mensagens);
        Field &f = ds->fieldByName(c.campo);
        if (auto *data = qobject_cast<QDateEdit *>(c.caixa)) {
            EXPECT_EQ(f.asDate(), c.guardado.toDate());
            EXPECT_EQ(data->date(), c.guardado.toDate());
        } else {
            EXPECT_EQ(isNumericType(f.dataType()) ? f.asDecimal().toString() : f.asString(), c.guardado.toString());
            // Left, the box shows the value written; refused, the text typed, to be corrected.
            EXPECT_EQ(qobject_cast<QLineEdit *>(c.caixa)->text(),
                      c.mensagens.isEmpty() ? f.displayText() : QString::fromLatin1(c.digitado));
        }
        EXPECT_EQ(ds->fieldByName("A_NOME").asString(), "NOVO") << "the other fields have their defaults";
        if (c.mensagens.isEmpty()) {
            EXPECT_NE(QApplication::focusWidget(), c.caixa);
        } else {
            EXPECT_EQ(QApplication::focusWidget(), c.caixa) << "the user is brought back to the box";
        }
        ds->cancel();
        QApplication::processEvents();
    }
}

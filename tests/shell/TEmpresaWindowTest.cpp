// The company register window offscreen: its bindings, the tabs that open and close the
// parameter list, and the activation that must not drop an edit.

#include "EmpresaTeste.h"

#include "shell/TEmpresaParametrosWindow.h"
#include "shell/TEmpresaWindow.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QToolButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Runs the event loop in short slices until the condition holds or `ms` milliseconds pass. Timers
// and posted events are served only while events are processed, so a plain sleep would leave a
// pending search pending. The condition is tested once more at the end, so the result is its final
// state and false means the time ran out.
template <class Condicao>
bool espera(Condicao c, int ms = 4000)
{
    QElapsedTimer t;
    t.start();
    while (!c() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return c();
}

// The help button shows this screen's topic in the program's on-line help window.
TEST(EmpresaWindow, HelpButtonOpensTheScreensTopicInTheHelpWindow)
{
    AmbienteEmpresa e;
    // The address stops at "INDICE=" and the window adds its topic number to it, which is why the
    // link expected below ends in 1.
    e.a.ctx.EnderecoAjuda = QStringLiteral("http://127.0.0.1:9/index.asp?INDICE=");
    QList<QUrl> ajuda;
    // Takes the place of the real opener, so the click records the address and no help window
    // appears. The function holds a reference to the local list.
    setAbridorAjudaOnline([&ajuda](const QUrl &u) {
        ajuda << u;
        return true;
    });
    TEmpresaWindow w;
    auto *botao = w.findChild<QToolButton *>(QStringLiteral("Ajuda"));
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(botao->toolTip(), "Ajuda do Sistema");
    botao->click();
    // The opener is set outside the window and refers to `ajuda`, so it has to go before that list
    // leaves scope.
    setAbridorAjudaOnline({});
    EXPECT_EQ(ajuda, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/index.asp?INDICE=1"))});
    EXPECT_TRUE(e.a.prompter.shown.empty()) << e.a.prompter.texts().join(u'|').toStdString();
}

// Covers text that exists only in the box: it is inserted without leaving the field, so the record
// does not hold it yet when the activation handler is called.
TEST(EmpresaWindow, ShowsTheCompanyAndKeepsAnEditAcrossActivations)
{
    AmbienteEmpresa e;
    TEmpresaWindow w;
    w.show();
    auto *razao = w.findChild<QLineEdit *>(QStringLiteral("RAZAOSOCIAL"));
    auto *bairro = w.findChild<QLineEdit *>(QStringLiteral("BAIRRO"));
    ASSERT_TRUE(razao && bairro);
    EXPECT_EQ(razao->text(), QStringLiteral("HOSPITAL SÃO LUCAS LTDA"));
    EXPECT_TRUE(bairro->isReadOnly()) << "typing never starts an edit";
    ASSERT_TRUE(w.botao(TEmpresa::Editar)->isEnabled());
    EXPECT_FALSE(w.botao(TEmpresa::Salvar)->isEnabled());
    w.botao(TEmpresa::Editar)->click();
    EXPECT_TRUE(w.botao(TEmpresa::Salvar)->isEnabled());
    EXPECT_FALSE(w.botao(TEmpresa::Editar)->isEnabled());
    bairro->selectAll();
    bairro->insert(QStringLiteral("SAVASSI")); // as typed: not yet in the record

    // A reload at this point would put the stored district back into the box and end the edit. The
    // checks cover both, and the save afterwards must itself carry the text from the box into the
    // record.
    w.ativada();
    EXPECT_EQ(bairro->text(), "SAVASSI");
    EXPECT_TRUE(w.logica().Empresa.isEditing());
    w.botao(TEmpresa::Salvar)->click();
    // Read from the table and not from the form's record, to prove that the save reached the
    // database.
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT BAIRRO FROM EMPRESAS WHERE CODIGO = 1")).toString(), "SAVASSI");
    EXPECT_TRUE(e.a.prompter.shown.empty()) << e.a.prompter.texts().join(u'|').toStdString();
}

TEST(EmpresaWindow, ParameterTabFiltersByTheTreeAndSearchesAfterTyping)
{
    AmbienteEmpresa e;
    TEmpresaWindow w;
    w.show();
    // The parameter list stays closed until its tab is shown, so opening the window does not run
    // its query.
    EXPECT_FALSE(w.logica().Parametros.active());
    w.abas()->setCurrentIndex(1);
    ASSERT_TRUE(w.logica().Parametros.active());
    ASSERT_GT(w.parametros()->arvore()->topLevelItemCount(), 1);
    EXPECT_EQ(w.parametros()->arvore()->topLevelItem(0)->text(0), "Todos");
    // The unfiltered count, compared again at the end to show that reopening the tab drops the
    // filter.
    const int todos = w.logica().Parametros.recordCount();

    QTreeWidgetItem *etiquetas = w.parametros()->arvore()->findItems(QStringLiteral("Etiquetas"), Qt::MatchExactly).value(0);
    ASSERT_NE(etiquetas, nullptr);
    // Emitted by hand because selecting a tree item from code does not raise itemClicked, the
    // signal this test relies on.
    emit w.parametros()->arvore()->itemClicked(etiquetas, 0);
    EXPECT_TRUE(w.parametros()->grade()->isColumnHidden(3));
    EXPECT_EQ(w.logica().Parametros.recordCount(), 1);
    emit w.parametros()->arvore()->itemClicked(w.parametros()->arvore()->topLevelItem(0), 0);
    EXPECT_FALSE(w.parametros()->grade()->isColumnHidden(3));

    w.parametros()->busca()->setText(QStringLiteral("farma"));
    // Setting the text starts TimerBusca and the search runs when it fires. Counting rows before
    // the timer has stopped would still see the full list.
    EXPECT_TRUE(espera([&] { return !w.logica().TimerBusca.isActive(); }));
    EXPECT_EQ(w.logica().Parametros.recordCount(), 2);

    // Leaving the tab closes the list. When it opens again the count is the full one and not the 2
    // rows found for "farma".
    w.abas()->setCurrentIndex(0);
    EXPECT_FALSE(w.logica().Parametros.active());
    w.abas()->setCurrentIndex(1);
    EXPECT_EQ(w.logica().Parametros.recordCount(), todos);
}

TEST(EmpresaWindow, ActivitiesGridIsOpenOnlyOnItsTab)
{
    AmbienteEmpresa e;
    TEmpresaWindow w;
    w.show();
    // The grid's dataset exists from the start but is closed. Page 2 opens it and moving on to
    // page 3 closes it again.
    ASSERT_NE(w.logica().Atividades(), nullptr);
    EXPECT_FALSE(w.logica().Atividades()->active());
    w.abasCadastro()->setCurrentIndex(2);
    EXPECT_TRUE(w.logica().Atividades()->active());
    w.abasCadastro()->setCurrentIndex(3);
    EXPECT_FALSE(w.logica().Atividades()->active());
}

} // namespace

namespace {

// Answers every lookup with `escolha` and records the kinds asked for.
class ConsultaFixa : public LookupProvider {
public:
    // Creating the object makes it the current provider, so a test declares it before the window
    // and the lookups stay answered for as long as the window lives.
    ConsultaFixa() { LookupProvider::setCurrent(this); }
    // Clears the registration so that no later lookup reaches a destroyed object.
    ~ConsultaFixa() override { LookupProvider::setCurrent(nullptr); }
    // Gives the same answer whatever is asked and ignores the parent widget, so no dialog opens
    // and the test does not block.
    std::optional<QVariant> choose(QWidget *, const LookupRequest &r) override
    {
        tipos << r.kind;
        return escolha;
    }
    // Returns no description for any code.
    std::optional<QVariantMap> describe(const LookupRequest &, const QVariant &) override { return std::nullopt; }
    // Invalid until a test sets it. Even then choose() returns a filled optional, which is not the
    // same as a cancelled lookup with no value.
    QVariant escolha;
    // Kept in the order asked. An empty list proves that the provider was not called, which the
    // field's unchanged text alone could not show.
    QStringList tipos;
};

// The widget's own shortcut for the key, as pressed while the widget has the focus.
void teclaEm(QWidget *w, Qt::Key tecla)
{
    // Fires the matching shortcuts directly, so the test depends neither on focus nor on window
    // activation. The search includes shortcuts of child widgets, and a key without a shortcut
    // does nothing.
    for (QShortcut *s : w->findChildren<QShortcut *>())
        if (s->key() == QKeySequence(tecla))
            emit s->activated();
}

// Delivers a lone double click near the widget's top left corner, with no press or release before
// it. sendEvent handles it before returning, so the effect can be checked on the next line, and
// the event may live on the stack.
void duploClique(QWidget *w)
{
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(EmpresaWindow, DropDownsAndBoxesStoreTheirCodes)
{
    AmbienteEmpresa e;
    TEmpresaWindow w;
    w.show();
    auto *uf = w.findChild<QComboBox *>(QStringLiteral("UF"));
    auto *assinatura = w.findChild<QComboBox *>(QStringLiteral("ASSINATURA"));
    auto *glosa = w.findChild<QCheckBox *>(QStringLiteral("EXPCPSGLOSA"));
    ASSERT_TRUE(uf && assinatura && glosa);
    EXPECT_EQ(uf->currentText(), QStringLiteral("MG-MINAS GERAIS"));
    EXPECT_EQ(assinatura->currentText(), QStringLiteral("Não"));
    w.botao(TEmpresa::Editar)->click();

    // Changing the index from code does not raise activated, which Qt keeps for a choice by the
    // user, so it is emitted separately. The text "SE-SERGIPE" must end up in the record as the
    // code "SE".
    uf->setCurrentIndex(uf->findText(QStringLiteral("SE-SERGIPE")));
    emit uf->activated(uf->currentIndex());
    EXPECT_EQ(w.logica().Empresa.fieldByName("UF").asString(), "SE");
    assinatura->setCurrentIndex(0);
    emit assinatura->activated(0);
    EXPECT_EQ(w.logica().Empresa.fieldByName("ASSINATURA").asString(), "S");
    // This box is inverted: N is shown ticked. The first click removes the tick and stores S, the
    // second puts it back and stores N.
    EXPECT_TRUE(glosa->isChecked()) << "N shows ticked";
    glosa->click();
    EXPECT_EQ(w.logica().Empresa.fieldByName("EXPCPSGLOSA").asString(), "S");
    glosa->click();
    EXPECT_EQ(w.logica().Empresa.fieldByName("EXPCPSGLOSA").asString(), "N") << "ticked stores N";
    w.botao(TEmpresa::Salvar)->click();
    // One read checks three columns: "SE", "S" and "N" joined give "SESN". A null in one of them
    // would make the whole result null and fail the comparison.
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT UF || ASSINATURA || EXPCPSGLOSA FROM EMPRESAS WHERE CODIGO = 1")).toString(),
              "SESN");
}

TEST(EmpresaWindow, LookupsWriteTheirCodesOnlyWhileEditing)
{
    AmbienteEmpresa e;
    ConsultaFixa consulta;
    TEmpresaWindow w;
    w.show();
    auto *ibge = w.findChild<QLineEdit *>(QStringLiteral("CIDADEIBGE"));
    auto *medico = w.findChild<QLineEdit *>(QStringLiteral("A_MEDICO"));
    ASSERT_TRUE(ibge && medico);
    // The answer is ready before the first key press, so an untouched list of kinds means the
    // lookup was held back and not that it had nothing to return.
    consulta.escolha = QStringLiteral("3106705");
    teclaEm(ibge, Qt::Key_F1);
    EXPECT_TRUE(consulta.tipos.isEmpty()) << "not while browsing";
    w.botao(TEmpresa::Editar)->click();
    teclaEm(ibge, Qt::Key_F1);
    // A single entry also confirms that the earlier press, made while browsing, asked for nothing.
    EXPECT_EQ(consulta.tipos, QStringList{"LocalizarIBGEMun"});
    EXPECT_EQ(w.logica().Empresa.fieldByName("CIDADEIBGE").asString(), "3106705");
    w.abasCadastro()->setCurrentIndex(1);
    // The answer changes from text to a number and the key from F1 to Space, so both kinds of
    // value and both shortcuts are covered.
    consulta.escolha = 7;
    teclaEm(medico, Qt::Key_Space);
    EXPECT_EQ(w.logica().Empresa.fieldByName("A_MEDICO").asInteger(), 7);
}

TEST(EmpresaWindow, ColourTextAndLogoNeedAnEditOrTheEditRight)
{
    // The N in second place withholds the right to edit, as the refusal further down shows.
    AmbienteEmpresa e(TestDatabases::Content::Demo, QStringLiteral("2"), QStringLiteral("SNSS"));
    // Replaces the colour dialog with a fixed answer, dark blue with 128 in the blue channel.
    setEscolhedorDeCor([](QWidget *, const QColor &) { return QColor(0, 0, 128); });
    TEmpresaWindow w;
    w.show();
    auto *titulo = w.findChild<QLineEdit *>(QStringLiteral("CORTITULO"));
    auto *logo = w.findChild<QLabel *>(QStringLiteral("LOGO"));
    ASSERT_TRUE(titulo && logo);
    // The chooser would answer at once, so an empty box shows that the double click was ignored
    // before any colour was asked for.
    duploClique(titulo);
    EXPECT_EQ(titulo->text(), QString()) << "the row is not being edited";
    EXPECT_EQ(w.logica().Empresa.state(), Dataset::State::Browse);

    // Unlike the colour text, the logo tries to start an edit by itself, and the missing right
    // stops it. The exact message list below also shows that the earlier double click on the
    // colour text raised no message.
    e.a.prompter.files = {QStringLiteral("/nao/existe.bmp")};
    duploClique(logo);
    EXPECT_EQ(w.logica().Empresa.state(), Dataset::State::Browse);
    EXPECT_EQ(e.a.prompter.texts(), QStringList{"Usuário não tem acesso para editar."});
    setEscolhedorDeCor({});
}

TEST(EmpresaWindow, ColourTextChosenWhileEditingIsSaved)
{
    AmbienteEmpresa e;
    setEscolhedorDeCor([](QWidget *, const QColor &) { return QColor(0, 0, 128); });
    TEmpresaWindow w;
    w.show();
    auto *titulo = w.findChild<QLineEdit *>(QStringLiteral("CORTITULO"));
    ASSERT_NE(titulo, nullptr);
    // The edit must come first, since the double click on a colour text does not start one.
    w.botao(TEmpresa::Editar)->click();
    duploClique(titulo);
    // The colour 0, 0, 128 is written as its name and not as numbers.
    EXPECT_EQ(titulo->text(), "clNavy");
    w.botao(TEmpresa::Salvar)->click();
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT CORTITULO FROM EMPRESAS WHERE CODIGO = 1")).toString(), "clNavy");
    setEscolhedorDeCor({});
}

} // namespace

namespace {

TEST(EmpresaWindow, DoubleClickOnTheLogoLoadsABitmapIntoAnEdit)
{
    // All four rights are granted here, because the double click on the logo has to start the
    // edit.
    AmbienteEmpresa e(TestDatabases::Content::Demo, QStringLiteral("2"), QStringLiteral("SSSS"));
    const QString arquivo = QDir(e.a.dbs.folder()).filePath(QStringLiteral("logo.bmp"));
    // Width and height differ, so the size check at the end would notice swapped sides.
    QImage imagem(8, 4, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    ASSERT_TRUE(imagem.save(arquivo, "BMP"));
    TEmpresaWindow w;
    w.show();
    // Queued before the double click, as the prompter hands out this name when a file is asked
    // for.
    e.a.prompter.files = {arquivo};
    duploClique(w.findChild<QLabel *>(QStringLiteral("LOGO")));
    // Editar was not pressed: loading the picture put the record in edit.
    EXPECT_EQ(w.logica().Empresa.state(), Dataset::State::Edit);
    w.botao(TEmpresa::Salvar)->click();
    // The format is recognised from the stored bytes. Bytes that are no picture, or an empty
    // column, give a null image whose size is not 8 by 4.
    const QImage guardada = QImage::fromData(le(e.a.dbs.fatura(), QStringLiteral("SELECT LOGO FROM EMPRESAS WHERE CODIGO = 1")).toByteArray());
    EXPECT_EQ(guardada.size(), QSize(8, 4));
    EXPECT_TRUE(e.a.prompter.shown.empty()) << e.a.prompter.texts().join(u'|').toStdString();
}

} // namespace

namespace {

TEST(EmpresaWindow, TypedStateIsStoredInCapitalsByTheNextSave)
{
    AmbienteEmpresa e;
    TEmpresaWindow w;
    w.show();
    auto *uf = w.findChild<QComboBox *>(QStringLiteral("UF"));
    ASSERT_NE(uf, nullptr);
    // Selecting all and inserting replaces the text as typing would. Outside an edit the box must
    // go back to the record's state at once.
    uf->lineEdit()->selectAll();
    uf->lineEdit()->insert(QStringLiteral("sp"));
    EXPECT_EQ(uf->currentText(), QStringLiteral("MG-MINAS GERAIS")) << "typing while browsing changes nothing";
    w.botao(TEmpresa::Editar)->click();
    uf->lineEdit()->selectAll();
    uf->lineEdit()->insert(QStringLiteral("df"));
    // The capitals appear while typing, before the save.
    EXPECT_EQ(uf->lineEdit()->text(), QStringLiteral("DF"));
    w.botao(TEmpresa::Salvar)->click();
    // No item was chosen from the list, so the save has to take the code from the typed text.
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT UF FROM EMPRESAS WHERE CODIGO = 1")).toString(), "DF");
}

} // namespace

namespace {

TEST(EmpresaWindow, ActivationInTheWorkspaceReloadsOnlyWhenNotEditing)
{
    AmbienteEmpresa e;
    // A second register to move to, so that a return to code 1 gives the reload away.
    executa(e.a.dbs.fatura(), QStringLiteral("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL, CNPJ) VALUES (3, 'FILIAL TRÊS', '11222333000181')"));
    // Declared after the environment and so destroyed before it, taking the company window along
    // while the database is still there.
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    auto *w = new TEmpresaWindow;
    QMdiSubWindow *empresa = area.addSubWindow(w);
    // An empty window whose job is to take the activation away.
    QMdiSubWindow *outra = area.addSubWindow(new QWidget);
    empresa->show();
    outra->show();
    area.setActiveSubWindow(empresa);
    QApplication::processEvents();

    w->botao(TEmpresa::Proximo)->click();
    ASSERT_EQ(w->logica().Empresa.fieldByName("CODIGO").asInteger(), 3);
    // Leaving and coming back raises a real activation, where an earlier test calls the handler
    // directly.
    area.setActiveSubWindow(outra);
    area.setActiveSubWindow(empresa);
    EXPECT_EQ(w->logica().Empresa.fieldByName("CODIGO").asInteger(), 1) << "read again, first row";

    w->botao(TEmpresa::Editar)->click();
    auto *bairro = w->findChild<QLineEdit *>(QStringLiteral("BAIRRO"));
    bairro->selectAll();
    bairro->insert(QStringLiteral("LOURDES"));
    // The same switch with an edit open: a reload would bring back the stored district and lose
    // LOURDES.
    area.setActiveSubWindow(outra);
    area.setActiveSubWindow(empresa);
    EXPECT_TRUE(w->logica().Empresa.isEditing());
    EXPECT_EQ(bairro->text(), QStringLiteral("LOURDES"));
    w->botao(TEmpresa::Salvar)->click();
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT BAIRRO FROM EMPRESAS WHERE CODIGO = 1")).toString(), "LOURDES");
}

} // namespace

namespace {

// Editar, "Limite p/ Retirada…" typed 1.180,5 and left: refused, as a whole number is asked.
// Cancelar then discards it at once: no second refusal, the record leaves edit and keeps the
// value it had.
TEST(EmpresaWindow, CancelDiscardsARefusedValueInsteadOfRefusingItAgain)
{
    AmbienteEmpresa e;
    TEmpresaWindow w;
    w.resize(1200, 800);
    w.show();
    w.activateWindow();
    // The refusal is raised when the box loses the focus, and that happens as for a user only in
    // an active window. This is also why the test uses mouse and key events in place of direct
    // calls.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *limite = w.findChild<QLineEdit *>(QStringLiteral("MAXTEMPOREL"));
    ASSERT_NE(limite, nullptr);
    // Kept as a variant so that a null stays a null when it is compared with the value after the
    // cancel.
    const QVariant antes = le(e.a.dbs.fatura(), QStringLiteral("SELECT MAXTEMPOREL FROM EMPRESAS WHERE CODIGO = 1"));
    QTest::mouseClick(w.botao(TEmpresa::Editar), Qt::LeftButton);
    ASSERT_TRUE(w.logica().Empresa.isEditing());
    // The box's own tab, as the user clicks it.
    for (QWidget *p = limite->parentWidget(); p; p = p->parentWidget())
        if (auto *abas = qobject_cast<QTabWidget *>(p))
            for (int i = 0; i < abas->count(); ++i)
                if (abas->widget(i)->isAncestorOf(limite) && abas->currentIndex() != i)
                    QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(i).center());
    // The walk above goes from the box outwards, so nested tabs are handled too, and clicks those
    // whose current page does not hold the box. Pending events then lay out the page before the
    // box is clicked.
    QApplication::processEvents();
    ASSERT_TRUE(limite->isVisible());
    QTest::mouseClick(limite, Qt::LeftButton);
    // Selects the old value so that the typed text replaces it instead of joining it.
    QTest::keyClick(limite, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(limite, QStringLiteral("1.180,5"));
    // Tab takes the focus away and so triggers the check. The point groups thousands and the comma
    // marks decimals, so 1.180,5 has a fraction and is not whole.
    QTest::keyClick(limite, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(e.a.prompter.texts(), QStringList{"'1.180,5' não é um valor inteiro válido"});
    // Emptied so that the next check sees just what Cancelar causes.
    e.a.prompter.shown.clear();
    // A real click can move the focus, the step that raised the first refusal. Calling click()
    // would leave the focus alone and miss the case.
    QTest::mouseClick(w.botao(TEmpresa::Cancelar), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(e.a.prompter.shown.empty()) << e.a.prompter.texts().join(u'|').toStdString();
    EXPECT_FALSE(w.logica().Empresa.isEditing());
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT MAXTEMPOREL FROM EMPRESAS WHERE CODIGO = 1")), antes);
    // A null shows as an empty box and a number as bare digits, so 1180 would read "1180" without
    // a separator.
    EXPECT_EQ(limite->text(), antes.isNull() ? QString() : QString::number(antes.toLongLong()));
}

} // namespace

// The adjustment window offscreen: its boxes bound to the header, the columns each user sees,
// the reason kept as rich text, and a whole round of an adjustment counted by three users.

#include "inventory/AmbienteAjuste.h"
#include "inventory/TCad_AjusteWindow.h"
#include "inventory/TFormAjusteEscolhaDialog.h"
#include "inventory/TFormAjusteEscolha.h"
#include "inventory/TelasInventario.h"
#include "rtf/TextoRtf.h"
#include "support/ListaDeConsulta.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/EditorRtf.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <string_view>

namespace {

// Drives the real adjustment window with mouse and key events and checks the result in three
// places: the grid, the logic behind it reached through logica(), and the stored rows. abreJanela
// sets the user in use and replaces the previous window, so one test can play several users in
// turn; what a user sees depends on the manager parameter, on his rights and on his rank among the
// adjustment's counters, all stored before his window opens. References into a window or its logic
// end with the next abreJanela. Messages are collected by the prompter and compared after each
// step.
class TCad_AjusteWindowTest : public AmbienteAjuste {
protected:
    // The window goes first, while the environment it works on still exists. Objects released with
    // deleteLater are then destroyed by hand, because processEvents does not deliver deferred
    // deletes, and only after that is the environment taken down.
    void TearDown() override
    {
        janela.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AmbienteAjuste::TearDown();
    }
    // Destroys the previous window before changing the user, so no two users' windows are alive
    // together. A reference kept from an earlier call dangles from here on.
    TCad_AjusteWindow &abreJanela(const QString &usuario)
    {
        janela.reset();
        // Set before the window is built, so that the window opens as this user from the start.
        a.ctx.UsuarioEmUso = usuario;
        janela = std::make_unique<TCad_AjusteWindow>();
        janela->resize(1280, 760);
        janela->show();
        // Lets the show and layout events run, since the tests take cell positions and widget
        // geometry right after this returns.
        QApplication::processEvents();
        return *janela;
    }
    // Gives the field names of the columns not hidden, in the model's order. It would not notice
    // columns dragged to another place on the header.
    QStringList colunasVisiveis()
    {
        auto *g = janela->findChild<DBGrid *>("DBGridItens");
        QStringList c;
        for (int i = 0; i < g->datasetModel()->columnCount(); ++i)
            if (!g->isColumnHidden(i))
                c << g->datasetModel()->fieldAt(i)->fieldName();
        return c;
    }
    // Saves a picture of the window only when the environment variable names a folder; in an
    // ordinary run it does nothing.
    void captura(const char *nome)
    {
        const QByteArray pasta = qgetenv("ZELVARO_CAPTURA");
        if (!pasta.isEmpty())
            janela->grab().save(QString::fromLocal8Bit(pasta) + u'/' + QLatin1String(nome) + QStringLiteral(".png"));
    }

    // Owned by the fixture so that TearDown can destroy it before the environment.
    std::unique_ptr<TCad_AjusteWindow> janela;
};

TEST_F(TCad_AjusteWindowTest, AnAdjustmentCountedByThreeUsers)
{
    // User 1 is made a manager, while users 2 and 3 get plain rights. All of it is stored before
    // Acesso() is opened below, so it is there to be found.
    parametroUsuario(1, "GerenciarAjuste", "S");
    for (int usuario : {2, 3})
        gravaDireito(a.dbs.fatura(), usuario, "Ajuste de Estoque", "SSNN");
    a.dados->Acesso().open();
    for (const char *nome : {"ALCOOL 70", "ATADURA", "COMPRESSA"})
        produto({QString::fromLatin1(nome), 6, 6});

    TCad_AjusteWindow &g = abreJanela("1");
    // Valid only until the next abreJanela, as is g; the counters' loop below must not touch
    // either.
    TCad_Ajuste &l = *g.logica();
    ASSERT_TRUE(l.Gerente);
    ASSERT_NE(g.findChild<QWidget *>("w_CONT01"), nullptr);
    l.Incluir();
    EXPECT_EQ(g.findChild<QComboBox *>("bd_CCusto")->currentData().toInt(), 1);
    l.Gravar();
    const qint64 numero = l.AjusteMostrado();
    ASSERT_GT(numero, 0);
    // The return value is the number of items included: one for each of the three products created
    // above.
    EXPECT_EQ(l.InclusaoAutomatica(classe, grupo, false), 3);
    EXPECT_EQ(l.Itens.AjusteItem.recordCount(), 3);
    captura("ajuste-gerente");
    l.Alterar();
    // Ranks 1, 2 and 3 go to users 2, 3 and 1, so the manager is also the third counter.
    l.DefineContador(1, 2);
    l.DefineContador(2, 3);
    l.DefineContador(3, 1);
    g.findChild<EditorRtf *>("w_Motivo")->setRtf(
        TextoRtf::deDocumento({{{TextoRtf::Trecho{"Inventário anual", true}}, TextoRtf::Alinhamento::Centro, false}}));
    // Inserts more text after the formatted one; bold and centring are expected to survive it in
    // what is saved.
    g.findChild<EditorRtf *>("w_Motivo")->insertPlainText(QStringLiteral(" "));
    l.Gravar();
    // The reason is read from the database and not from the editor, so the checks cover what was
    // really stored.
    const QString motivo = le(a.dbs.zelva(), "SELECT MOTIVO FROM AJUSTE WHERE NUMERO = :N", {{"N", numero}}).toString();
    ASSERT_TRUE(TextoRtf::ehRtf(motivo));
    EXPECT_TRUE(TextoRtf::documento(motivo).value(0).trechos.value(0).negrito);
    EXPECT_EQ(TextoRtf::documento(motivo).value(0).alinhamento, TextoRtf::Alinhamento::Centro);
    auto *paginas = g.findChild<QTabWidget *>("PageControl1");
    paginas->setCurrentIndex(1);
    captura("ajuste-motivo");
    paginas->setCurrentIndex(3);
    l.SelecionaFiltro();
    captura("ajuste-filtro");
    paginas->setCurrentIndex(0);

    // Each counter finds every item to count into, with his own count column and neither the
    // other counts, the quantity nor the balances.
    for (int rank = 1; rank <= 3; ++rank) {
        // Turns the rank back into its user: 1 gives "2", 2 gives "3" and 3 gives "1". Each pass
        // destroys the window of the one before.
        TCad_AjusteWindow &c = abreJanela(rank == 3 ? "1" : QString::number(rank + 1));
        ASSERT_EQ(c.logica()->OrdemDoUsuario(), rank);
        // Holds for rank 3 too, whose user is the manager: while he is a counter of the adjustment
        // he gets a counter's columns.
        EXPECT_EQ(colunasVisiveis(), (QStringList{"SEQUENCIA", "CODIGO", "A_NOME", "NOMEMEDIDA", QStringLiteral("CONT0%1").arg(rank)}));
        EXPECT_EQ(c.logica()->Itens.AjusteItem.recordCount(), 3);
        if (rank == 2)
            captura("ajuste-segundo-contador");
    }

    // The manager, no longer a counter of it, types the three counts of each item.
    TCad_AjusteWindow &m = abreJanela("1");
    m.logica()->Alterar();
    // User 0 empties the rank. After the save the manager has no rank, which the assertion on
    // OrdemDoUsuario confirms before he types counts for all three.
    m.logica()->DefineContador(3, 0);
    m.logica()->Gravar();
    ASSERT_EQ(m.logica()->OrdemDoUsuario(), 0);
    // One row per rank, one column per item. The first item gets 10, 12, 12 and settles on 12; the
    // second 4, 4, 5 on 4; the third 6, 6, 7 on 6. Agreement is thus tried both between the last
    // two counts and between the first two.
    const int quantidades[3][3] = {{10, 4, 6}, {12, 4, 6}, {12, 5, 7}};
    const QStringList nomes{"ALCOOL 70", "ATADURA", "COMPRESSA"};
    ItensAjuste &it = m.logica()->Itens;
    for (int i = 0; i < 3; ++i) {
        // Moves the dataset to the product's row; without it the counts would land on whichever
        // item is current.
        ASSERT_TRUE(it.Busca(le(a.dbs.zelva(), "SELECT NUMERO FROM PRODUTOS WHERE A_NOME = :N", {{"N", nomes[i]}}).toLongLong()));
        for (int rank = 1; rank <= 3; ++rank)
            it.DefineContagem(rank, Decimal(quantidades[rank - 1][i]));
        // The three counts of an item are saved by a single post, so the quantity comes from all
        // of them together.
        it.AjusteItem.post();
    }
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :N", {{"N", numero}}), 3);
    // The inner query orders the items by SEQUENCIA, so the list follows the order of inclusion,
    // and the casts drop the decimals to keep the expected text short.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT LIST(CAST(QUANTIDADE AS INTEGER), ',') FROM (SELECT QUANTIDADE FROM AJUSTEITEM "
                 "WHERE NUMERO = :N ORDER BY SEQUENCIA)",
                 {{"N", numero}})
                  .toString(),
              "12,4,6");
}

// A product the adjustment already has, counted by anybody, is refused when a counter types it
// as a new item, as any user's would be: its row is in his list to count into.
TEST_F(TCad_AjusteWindowTest, ACounterTypingAProductAlreadyInTheAdjustmentIsRefused)
{
    const int luva = produto({"LUVA DE PROCEDIMENTO", 0, 30});
    // Users 2 and 3 take ranks 1 and 2, so user 3 below is the second counter.
    const qint64 numero = criaAjuste(1, {2, 3});
    // The row already has the first counter's 10 and no second count, which is what the final
    // check expects to find untouched.
    le(a.dbs.zelva(), "INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO, CONT01) "
       "VALUES (0, :N, :P, 10, 30, 10) RETURNING SEQUENCIA",
       {{"N", numero}, {"P", luva}});
    gravaDireito(a.dbs.fatura(), 3, "Ajuste de Estoque", "SSNN");
    a.dados->Acesso().open();
    TCad_AjusteWindow &w = abreJanela("3");
    ASSERT_EQ(w.logica()->OrdemDoUsuario(), 2);
    ASSERT_EQ(w.logica()->Itens.AjusteItem.recordCount(), 1);
    // The keys below are sent to the application's focus widget, which is null while the window is
    // not active.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    a.prompter.shown.clear();
    QTest::mouseClick(w.findChild<QPushButton *>("BotaoNovoItem"), Qt::LeftButton);
    QApplication::processEvents();
    // Sent one by one, asking for the focus widget each time: the first key can open a cell editor
    // that takes the focus, and the remaining digits must go to it.
    for (QChar c : QString::number(luva)) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QApplication::processEvents();
    }
    // Leaving the cell is what hands the typed product to the dataset, and the refusal comes from
    // there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(a.prompter.texts(), QStringList{"Produto já incluso na listagem para ajuste."});
    // Drops whatever is left of the refused item, so the counts below concern stored rows alone.
    w.logica()->Cancelar();
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :N", {{"N", numero}}), 1);
    // The refused typing must not have turned into an empty or zero count on the existing row.
    EXPECT_TRUE(le(a.dbs.zelva(), "SELECT CONT02 FROM AJUSTEITEM WHERE NUMERO = :N", {{"N", numero}}).isNull());
}

// A counter's new item with its product typed, F1 looks another product up and Esc leaves the
// lookup: the item is still the one being typed, not saved behind the lookup.
TEST_F(TCad_AjusteWindowTest, ALookupOpenedFromAnItemBeingTypedDoesNotSaveIt)
{
    const int luva = produto({"LUVA DE PROCEDIMENTO", 0, 30});
    const qint64 numero = criaAjuste(1, {2, 3});
    gravaDireito(a.dbs.fatura(), 3, "Ajuste de Estoque", "SSNN");
    a.dados->Acesso().open();
    // Supplies the product lookup for this test. It counts its openings and calls aoAbrir as it
    // opens, which is how the item's state can be read during the lookup.
    ListaDeConsulta lista(QStringLiteral("zelva"), QStringLiteral("SELECT NUMERO, A_NOME FROM PRODUTOS"),
                          QStringLiteral("NUMERO"), QStringLiteral("A_NOME"));
    TCad_AjusteWindow &w = abreJanela("3");
    ASSERT_EQ(w.logica()->OrdemDoUsuario(), 2);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Dataset &itens = w.logica()->Itens.AjusteItem;

    a.prompter.shown.clear();
    QTest::mouseClick(w.findChild<QPushButton *>("BotaoNovoItem"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(itens.state(), Dataset::State::Insert);
    for (QChar c : QString::number(luva)) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QApplication::processEvents();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    auto *grade = w.findChild<DBGrid *>("DBGridItens");
    // After Tab the focus may sit in an editor opened on the next cell. Escape is sent only in
    // that case, and the assertions below make sure that it closed the editor without cancelling
    // the insert or losing the product.
    if (QApplication::focusWidget() != grade)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), grade);
    ASSERT_EQ(itens.state(), Dataset::State::Insert);
    ASSERT_EQ(itens.fieldByName("CODIGO").asInteger(), luva);

    // Starts as Inactive, which differs from the expected Insert, so the check fails if the
    // callback never runs.
    Dataset::State durante = Dataset::State::Inactive;
    // Sampled while the lookup is opening, because the state afterwards would not tell at which
    // moment an item had been saved.
    lista.aoAbrir = [&] { durante = itens.state(); };
    QTest::keyClick(grade, Qt::Key_F1);
    QApplication::processEvents();
    ASSERT_EQ(lista.aberturas, 1);
    EXPECT_EQ(durante, Dataset::State::Insert) << "the item was saved as the lookup opened";
    EXPECT_EQ(itens.state(), Dataset::State::Insert);
    // The item exists only in the dataset being edited; a row here would mean that opening or
    // leaving the lookup had posted it.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :N", {{"N", numero}}), 0);
    EXPECT_EQ(a.prompter.texts(), QStringList());
}

// After the automatic inclusion, the three counters open the adjustment one after another. Each
// finds every included item with his own count column alone, clicks his cell on the row of the
// same product and types his count; the counts land on that one row, and the quantity follows
// them (the first, then the last while two, then the value two of three agree on).
TEST_F(TCad_AjusteWindowTest, EachCounterTypesHisCountOnTheRowTheInclusionMade)
{
    parametroUsuario(1, "GerenciarAjuste", "S");
    for (int usuario : {2, 3})
        gravaDireito(a.dbs.fatura(), usuario, "Ajuste de Estoque", "SSNN");
    a.dados->Acesso().open();
    // Remembers the product the counters will type on, the second of the three, so that counts
    // landing on the first row by default would show.
    int atadura = 0;
    for (const char *nome : {"ALCOOL 70", "ATADURA", "COMPRESSA"}) {
        const int p = produto({QString::fromLatin1(nome), 6, 6});
        if (qstrcmp(nome, "ATADURA") == 0)
            atadura = p;
    }
    // Refers into the manager's window and must not be used once the first counter's window opens.
    TCad_Ajuste &l = *abreJanela("1").logica();
    l.Incluir();
    l.Gravar();
    const qint64 numero = l.AjusteMostrado();
    ASSERT_GT(numero, 0);
    ASSERT_EQ(l.InclusaoAutomatica(classe, grupo, false), 3);
    l.Alterar();
    l.DefineContador(1, 2);
    l.DefineContador(2, 3);
    l.DefineContador(3, 1);
    l.Gravar();

    // Reads the product's three counts and its quantity as one text. In SQL a null makes a whole
    // concatenation null, so a missing count is turned into -1, which also keeps it apart from a
    // count of zero.
    auto linha = [&] {
        return le(a.dbs.zelva(), "SELECT COALESCE(CAST(CONT01 AS INTEGER), -1) || '/' || COALESCE(CAST(CONT02 AS INTEGER), -1) "
                  "|| '/' || COALESCE(CAST(CONT03 AS INTEGER), -1) || '=' || CAST(QUANTIDADE AS INTEGER) FROM AJUSTEITEM "
                  "WHERE NUMERO = :N AND CODIGO = :P",
                  {{"N", numero}, {"P", atadura}})
            .toString();
    };
    // Each line starts from the row the previous one left: 10 alone gives quantity 10; 10 and 12
    // disagree, so the last, 12, stands; the third count, 10, agrees with the first and brings the
    // quantity back to 10. The order of the entries therefore matters.
    const struct {
        const char *usuario;
        int ordem;
        const char *contagem;
        const char *linha; // the row afterwards: counts 1/2/3 (-1: none) = quantity
        bool peloDialogo;  // typed in the count dialog (double click) instead of the cell
    } contadores[] = {
        {"2", 1, "10", "10/-1/-1=10", false},
        {"3", 2, "12", "10/12/-1=12", true},
        {"1", 3, "10", "10/12/10=10", true},
    };
    for (const auto &c : contadores) {
        SCOPED_TRACE(c.usuario);
        TCad_AjusteWindow &w = abreJanela(QString::fromLatin1(c.usuario));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_EQ(w.logica()->OrdemDoUsuario(), c.ordem);
        auto *grade = w.findChild<DBGrid *>("DBGridItens");
        const QString minha = QStringLiteral("CONT0%1").arg(c.ordem);
        EXPECT_EQ(colunasVisiveis(), (QStringList{"SEQUENCIA", "CODIGO", "A_NOME", "NOMEMEDIDA", minha}));
        Dataset &itens = w.logica()->Itens.AjusteItem;
        ASSERT_EQ(itens.recordCount(), 3) << "every item of the adjustment";
        QApplication::processEvents();
        ASSERT_EQ(grade->model()->rowCount(), 3);
        const int colCodigo = grade->datasetModel()->columnOf(QStringLiteral("CODIGO"));
        int linhaAtadura = -1;
        // The row is found by its product code and not by position, so the test does not depend on
        // how the grid is sorted.
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            if (grade->model()->index(r, colCodigo).data().toInt() == atadura)
                linhaAtadura = r;
        ASSERT_GE(linhaAtadura, 0);
        // What the others counted never reaches his screen.
        for (int r = 0; r < itens.recordCount(); ++r)
            for (const char *campo : {"CONT01", "CONT02", "CONT03", "QUANTIDADE", "SALDO"})
                if (QLatin1String(campo) != minha)
                    EXPECT_TRUE(itens.valueAt(r, itens.fieldByName(QLatin1String(campo))).isNull()) << campo;
        if (c.ordem == 2)
            captura("ajuste-segundo-contador");

        a.prompter.shown.clear();
        // visualRect answers in viewport coordinates, so the clicks are sent to the viewport and
        // not to the grid itself.
        const QRect celula = grade->visualRect(grade->model()->index(linhaAtadura, grade->datasetModel()->columnOf(minha)));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        QApplication::processEvents();
        // Stays null when the count is typed in the cell; the keys then follow the focus, which
        // moves to the cell's editor. With the dialog they go straight to its box.
        QWidget *onde = nullptr;
        if (c.peloDialogo) {
            // The dialog keeps his own count, the only one his writes carry.
            QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
            QApplication::processEvents();
            auto *caixa = w.findChild<QLineEdit *>("EditContagem");
            ASSERT_TRUE(caixa && caixa->isVisible());
            EXPECT_EQ(caixa->text(), QString()) << "his count is not there yet";
            onde = caixa;
        }
        for (QChar ch : QString::fromLatin1(c.contagem)) {
            QTest::keyClicks(onde ? onde : QApplication::focusWidget(), QString(ch));
            QApplication::processEvents();
        }
        // Return alone must save: the checks below find the dataset out of edit and the count
        // already in the database.
        QTest::keyClick(onde ? onde : QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(a.prompter.texts().isEmpty()) << a.prompter.texts().join(u'|').toStdString();
        EXPECT_FALSE(itens.isEditing());
        EXPECT_EQ(linha(), QString::fromLatin1(c.linha));
        EXPECT_EQ(grade->model()->rowCount(), 3);
    }
    // Typing on an included item must update its row and not add another, so the total stays at
    // three.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :N", {{"N", numero}}), 3);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :N AND (CONT01 IS NOT NULL OR "
                    "CONT02 IS NOT NULL OR CONT03 IS NOT NULL)", {{"N", numero}}),
              1)
        << "only the product typed was counted";
}

// Items go under a saved adjustment: a new one being typed is saved as the user clicks into
// the items or on "Inclusão automática", which then offers its choice of classes.
TEST_F(TCad_AjusteWindowTest, ANewAdjustmentIsSavedAsTheUserEntersItsItems)
{
    parametroUsuario(1, "GerenciarAjuste", "S");
    // Two ways into the items, each with a fresh window and a fresh unsaved header.
    for (const char *entrada : {"DBGridItens", "BotaoInclusaoAutomatica"}) {
        SCOPED_TRACE(entrada);
        TCad_AjusteWindow &w = abreJanela("1");
        TCad_Ajuste &l = *w.logica();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Taken in each pass, because the adjustment saved by the first one is still there in the
        // second.
        const int antes = conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTE");
        w.findChild<BarraCadastro *>()->acao(AcoesCadastro::Incluir)->trigger();
        ASSERT_EQ(l.Ajuste.state(), Dataset::State::Insert);

        bool escolhaAberta = false;
        if (std::string_view(entrada) == "DBGridItens") {
            auto *grade = w.findChild<DBGrid *>(entrada);
            // The new adjustment has no items and so no cell to aim at; a point inside the
            // viewport is enough to enter the grid.
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        } else {
            // Queued before the click, because the choice dialog is modal and the click does not
            // return until it closes. The timer fires inside the dialog's own event loop and
            // rejects it. If no dialog opens, the cast gives null and the flag stays false.
            QTimer::singleShot(0, &w, [&escolhaAberta] {
                if (auto *d = qobject_cast<TFormAjusteEscolhaDialog *>(QApplication::activeModalWidget())) {
                    escolhaAberta = true;
                    d->reject();
                }
            });
            QTest::mouseClick(w.findChild<QPushButton *>(entrada), Qt::LeftButton);
        }
        QApplication::processEvents();
        EXPECT_EQ(a.prompter.texts(), QStringList());
        EXPECT_EQ(l.Ajuste.state(), Dataset::State::Browse);
        EXPECT_GT(l.AjusteMostrado(), 0);
        EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTE"), antes + 1);
        // True for the button alone: clicking into the grid must save the header without offering
        // the choice of classes.
        EXPECT_EQ(escolhaAberta, std::string_view(entrada) == "BotaoInclusaoAutomatica");
    }
}

// The manager's view on a 1280x800 display, where the program's menu, title band and status
// line leave a maximized screen 1280 by 686 pixels: every tool of the counting panel must be
// there, not cut off or scrolled away.
TEST_F(TCad_AjusteWindowTest, TheManagersViewFitsA1280By800Display)
{
    parametroUsuario(1, "GerenciarAjuste", "S");
    TCad_AjusteWindow &g = abreJanela("1");
    ASSERT_TRUE(g.logica()->Gerente);
    // Checked before resizing: a minimum larger than the space available would mean cut-off
    // controls whatever size is asked for.
    const QSize minimo = g.minimumSizeHint();
    EXPECT_LE(minimo.width(), 1280);
    EXPECT_LE(minimo.height(), 686);
    g.resize(1280, 686);
    QApplication::processEvents();
    for (const char *nome : {"ComboFiltroContagem", "BotaoPrimeiraContagem", "ComboFiltroQuantidade", "BotaoRelContagem",
                             "BotaoRelFiltro", "chkOrdemDigitacao", "BotaoInclusaoAutomatica", "BotaoProcessar"}) {
        auto *w = g.findChild<QWidget *>(QLatin1String(nome));
        ASSERT_NE(w, nullptr) << nome;
        // Asks about visibility relative to the window, so a control on a page that is not showing
        // fails here even if it was never hidden itself.
        EXPECT_TRUE(w->isVisibleTo(&g)) << nome;
        // The control's rectangle is moved into the window's coordinates, since its own position
        // is relative to its parent. It must lie wholly inside; a partial overlap fails.
        const QRect r(w->mapTo(&g, QPoint(0, 0)), w->size());
        EXPECT_TRUE(g.rect().contains(r)) << nome << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                          << r.height();
    }
}

TEST_F(TCad_AjusteWindowTest, ProcessingFromTheScreenWithAQuantityFilterInForce)
{
    RegistraTelasInventario();
    // Has 10 in stock and 6 counted, so 4 are missing; the other product is counted at exactly its
    // balance and needs no correction.
    const int falta = produto({"FALTA NA TELA", 0, 10});
    const int certo = produto({"CERTO NA TELA", 0, 4});
    const qint64 numero = criaAjuste();
    le(a.dbs.zelva(), "INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO) VALUES (0, :N, :P, 6, 10) RETURNING SEQUENCIA",
       {{"N", numero}, {"P", falta}});
    le(a.dbs.zelva(), "INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO) VALUES (0, :N, :P, 4, 4) RETURNING SEQUENCIA",
       {{"N", numero}, {"P", certo}});
    TCad_AjusteWindow &w = abreJanela("1");
    auto *filtro = w.findChild<QComboBox *>("ComboFiltroQuantidade");
    ASSERT_NE(filtro, nullptr);
    ASSERT_EQ(filtro->count(), 4);
    filtro->setCurrentIndex(1);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand to put the filter in force.
    emit filtro->activated(1);
    // One of the two items is now out of the grid. Processing has to work on the adjustment's
    // stored items and not on the rows left showing.
    ASSERT_EQ(w.logica()->Itens.AjusteItem.recordCount(), 1);
    captura("ajuste_antes_de_processar");

    auto *processar = w.findChild<QPushButton *>("BotaoProcessar");
    ASSERT_TRUE(processar->isEnabled());
    a.prompter.answers = {Prompter::mrYes};
    a.prompter.shown.clear();
    processar->click();
    QApplication::processEvents();
    // The whole list is compared, so an extra question or warning during processing would fail as
    // well.
    EXPECT_EQ(a.prompter.texts(), (QStringList{"Deseja realmente corrigir o estoque?", "Ajuste Realizado com sucesso!"}));
    EXPECT_TRUE(w.findChild<QCheckBox *>("chk_Concluido")->isChecked());
    // The missing 10 - 6 = 4 must have left the stock as an exit line, reached through the exit
    // code that processing wrote on the adjustment.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM SAIDA2 S2 JOIN AJUSTE A ON A.CODSAIDA = S2.CODSAIDA "
                    "WHERE A.NUMERO = :N AND S2.CODIGOMM = :P AND S2.QUANTIDADE = 4",
                    {{"N", numero}, {"P", falta}}),
              1);
    captura("ajuste_processado");
}

// The count dialog opened by a double-click on an item: one Return in its box is one save, so a
// count the dataset refuses is told once, and a good one is written and closes the dialog.
TEST_F(TCad_AjusteWindowTest, ReturnInTheCountDialogSavesOnce)
{
    parametroUsuario(1, "GerenciarAjuste", "S");
    const int gaze = produto({"GAZE ESTERIL", 0, 12});
    const qint64 numero = criaAjuste();
    le(a.dbs.zelva(), "INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO) "
       "VALUES (0, :N, :P, 0, 12) RETURNING SEQUENCIA",
       {{"N", numero}, {"P", gaze}});
    TCad_AjusteWindow &w = abreJanela("1");
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *grade = w.findChild<DBGrid *>("DBGridItens");
    ASSERT_EQ(grade->model()->rowCount(), 1);
    const QRect celula = grade->visualRect(grade->model()->index(0, 2));
    // The single click makes the row current before the double click that opens the dialog on it.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    QApplication::processEvents();
    auto *contagem = w.findChild<QLineEdit *>("EditContagem");
    ASSERT_NE(contagem, nullptr);
    ASSERT_TRUE(contagem->isVisible());

    a.prompter.shown.clear();
    // Selects the text already in the box, so that the typed characters replace it instead of
    // being added to it.
    contagem->selectAll();
    QTest::keyClicks(contagem, QStringLiteral("abc"));
    QTest::keyClick(contagem, Qt::Key_Return);
    QApplication::processEvents();
    // Comparing with a list of exactly one message is the point: a Return handled twice, by the
    // box and again by the dialog, would show it twice.
    EXPECT_EQ(a.prompter.texts(), QStringList{"'abc' não é um valor numérico válido"});
    // The dialog stays open after the refusal, so the user can correct the count where he typed
    // it.
    EXPECT_TRUE(contagem->isVisible());

    a.prompter.shown.clear();
    contagem->selectAll();
    QTest::keyClicks(contagem, QStringLiteral("7"));
    QTest::keyClick(contagem, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(a.prompter.texts().isEmpty()) << a.prompter.texts().join(u'|').toStdString();
    EXPECT_FALSE(contagem->isVisible());
    // The manager has no rank in this adjustment, and his count goes to the first count column.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(CONT01 AS INTEGER) FROM AJUSTEITEM WHERE NUMERO = :N", {{"N", numero}}).toInt(), 7);
}

// A count is typed as every number is: "1.180" is a thousand one hundred and eighty, "1,18"
// one and eighteen hundredths; the dialog shows a stored count in a form that Return saves
// back unchanged, never its grouped display.
TEST_F(TCad_AjusteWindowTest, TheCountDialogTakesAndShowsCountsAsTheyAreWritten)
{
    parametroUsuario(1, "GerenciarAjuste", "S");
    const int gaze = produto({"GAZE ESTERIL", 0, 1200});
    const qint64 numero = criaAjuste();
    // Stores a count above a thousand, the size at which a grouped display, 1.180, would differ
    // from the plain 1180.
    le(a.dbs.zelva(), "INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO, CONT01) "
       "VALUES (0, :N, :P, 0, 1200, 1180) RETURNING SEQUENCIA",
       {{"N", numero}, {"P", gaze}});
    TCad_AjusteWindow &w = abreJanela("1");
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *grade = w.findChild<DBGrid *>("DBGridItens");
    ASSERT_EQ(grade->model()->rowCount(), 1);
    // Cast to text so that the comparison covers the stored decimals exactly, with no rounding on
    // the way.
    auto contagemGravada = [&] {
        return le(a.dbs.zelva(), "SELECT CAST(CONT01 AS VARCHAR(30)) FROM AJUSTEITEM WHERE NUMERO = :N", {{"N", numero}}).toString();
    };
    // Opens the dialog afresh for each count. The check inside is an EXPECT because the lambda
    // returns a value, which ASSERT does not allow; callers assert the pointer themselves before
    // using it.
    auto abreContagem = [&] {
        const QRect celula = grade->visualRect(grade->model()->index(0, 2));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        QApplication::processEvents();
        auto *contagem = w.findChild<QLineEdit *>("EditContagem");
        EXPECT_TRUE(contagem && contagem->isVisible());
        return contagem;
    };

    QLineEdit *contagem = abreContagem();
    ASSERT_NE(contagem, nullptr);
    EXPECT_EQ(contagem->text(), "1180");
    // Return on the untouched text must give back the same number. A box showing a form that reads
    // back differently would change a count just by being opened and confirmed.
    QTest::keyClick(contagem, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(contagemGravada(), "1180.0000") << "the count shown and saved back unchanged";

    // The dot groups thousands and the comma starts the decimals: "100.570" is 100570 and not
    // 100.57, and "1.180,5" uses both marks and gives 1180.5.
    const struct {
        const char *digitado;
        const char *gravado;
    } casos[] = {{"1.180", "1180.0000"}, {"100.570", "100570.0000"}, {"1,18", "1.1800"}, {"1.180,5", "1180.5000"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        a.prompter.shown.clear();
        contagem = abreContagem();
        ASSERT_NE(contagem, nullptr);
        // Nothing is selected here first: the test relies on the first key replacing the count the
        // dialog opened with.
        QTest::keyClicks(contagem, QString::fromLatin1(c.digitado));
        QTest::keyClick(contagem, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(a.prompter.texts().isEmpty()) << a.prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(contagemGravada(), c.gravado);
    }
}

// A count is a quantity found on a shelf: zero or more, within the line's limit. Typed into the
// count dialog or the manager's "Inserir Contagem" cell, -7 and a count past 999999 are refused
// as typed and nothing of them is stored.
TEST_F(TCad_AjusteWindowTest, ANegativeOrHugeCountIsRefusedWhereverItIsTyped)
{
    parametroUsuario(1, "GerenciarAjuste", "S");
    const int gaze = produto({"GAZE ESTERIL", 0, 583});
    const qint64 numero = criaAjuste();
    // The count and the quantity both start at 474, away from the balance of 583, so a change to
    // either of them shows.
    le(a.dbs.zelva(), "INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO, CONT01) "
       "VALUES (0, :N, :P, 474, 583, 474) RETURNING SEQUENCIA",
       {{"N", numero}, {"P", gaze}});
    TCad_AjusteWindow &w = abreJanela("1");
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *grade = w.findChild<DBGrid *>("DBGridItens");
    ASSERT_EQ(grade->model()->rowCount(), 1);
    // Reads both columns together, since a refused entry must change neither the count nor the
    // quantity derived from it.
    auto gravado = [&] {
        return le(a.dbs.zelva(), "SELECT CAST(CONT01 AS INTEGER) || '/' || CAST(QUANTIDADE AS INTEGER) FROM AJUSTEITEM "
                  "WHERE NUMERO = :N", {{"N", numero}}).toString();
    };
    Dataset &itens = w.logica()->Itens.AjusteItem;
    // 1.000.000 is the first whole number past the limit of 999999. The last entry has no expected
    // text: some message must appear, but its wording is left open.
    const struct {
        const char *digitado;
        const char *recusa;
    } casos[] = {{"-7", "A quantidade não pode ser negativa."},
                 {"1.000.000", "A quantidade deve estar entre 0 e 999999"},
                 {"99999999999999", nullptr}};
    // The column chooses the way in: CONT01 is typed in the count dialog, QUANTIDADE directly in
    // the grid's cell.
    for (const char *coluna : {"CONT01", "QUANTIDADE"}) {
        const int col = grade->datasetModel()->columnOf(QLatin1String(coluna));
        ASSERT_GE(col, 0);
        // A hidden column has no cell rectangle to click on, so it is shown first.
        if (grade->isColumnHidden(col))
            grade->setColumnHidden(col, false);
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(coluna) + " " + c.digitado);
            // Repeated in each pass, because typing in the cell depends on the window being active
            // and holding the focus.
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            a.prompter.shown.clear();
            const QRect celula = grade->visualRect(grade->model()->index(0, col));
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
            QWidget *onde = nullptr;
            if (QLatin1String(coluna) == QLatin1String("CONT01")) {
                QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
                QApplication::processEvents();
                auto *caixa = w.findChild<QLineEdit *>("EditContagem");
                ASSERT_TRUE(caixa && caixa->isVisible());
                caixa->selectAll();
                onde = caixa;
            }
            QApplication::processEvents();
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            for (QChar ch : QString::fromLatin1(c.digitado)) {
                QTest::keyClicks(onde ? onde : QApplication::focusWidget(), QString(ch));
                QApplication::processEvents();
            }
            QTest::keyClick(onde ? onde : QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            const QStringList textos = a.prompter.texts();
            // Checked before the texts are looked at: an empty list means that the value was
            // accepted without a word.
            ASSERT_FALSE(textos.isEmpty()) << "taken";
            if (c.recusa)
                EXPECT_TRUE(textos.contains(QString::fromUtf8(c.recusa))) << textos.join(u'|').toStdString();
            EXPECT_EQ(gravado(), "474/474");
            // A refusal can leave the dialog open and the item in edit. The dialog is closed first
            // and the edit cancelled after it, so that the next pass starts from a browsing grid
            // with nothing pending.
            if (onde && onde->isVisible())
                QTest::keyClick(onde, Qt::Key_Escape);
            if (itens.isEditing())
                itens.cancel();
            QApplication::processEvents();
        }
    }
}

} // namespace

// The item grid's lookups in the running program, offscreen, with the real dialogs: kits added
// by Insert, the dialog each key opens by column, the lot picker, the lookup the workstation's
// setting names, and ordering by a column title.

#include "ProgramaSaida.h"

#include "core/IniFile.h"
#include "issuing/TCad_SaidaGradeWindow.h"
#include "lookups/ConsultasEstoqueWindow.h"
#include "lookups/TConsulta.h"
#include "lookups/TConsultaMatMed.h"
#include "lookups/TConsultaMatMedCCWindow.h"
#include "lookups/TConsultaMatMedWindow.h"
#include "lookups/TConsultaWindow.h"
#include "estoque/TSelecionaLoteValidadeDialog.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

namespace {

// Runs `passos` on the modal dialog once it shows; a dialog the steps leave open is left (2).
// Nothing runs when no dialog opened.
void quandoAberto(std::function<void(QDialog &)> passos)
{
    // The timer does not fire here. It is queued, and the nested event loop of the modal dialog
    // runs it, so this call has to come before the key or click that opens the dialog. Steps that
    // capture locals by reference need those locals alive until the timer has run.
    QTimer::singleShot(0, [passos = std::move(passos)] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        passos(*d);
        // Steps may return early or leave the dialog untouched. Closing it here ends its event
        // loop and lets the blocked key press return. The 2 is neither QDialog::Rejected (0) nor
        // QDialog::Accepted (1).
        if (d->isVisible())
            d->done(2);
    });
}

// The exit screen on a cost centre's new exit, two products of stock 2 with a balance of 50.
struct GradeSaida {
    // An early return leaves `g` null and `codsaida` 0, so pronto() answers false. Each test
    // asserts pronto() before it touches the grid.
    GradeSaida()
    {
        if (!p.pronto)
            return;
        // The program's lookups, as main() installs them.
        LookupProvider::setCurrent(&consultas);
        // The hook and the lookup provider are static state shared by the whole process, so the
        // destructor takes both back for the next test.
        TCad_SaidaGradeWindow::escolheKit = &TConsultaWindow::escolheKit;
        RegistraConsultasEstoque();
        // Lines without lot and expiry: a stock without manual lot choice.
        executa(p.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET RASTROMANUAL = 'N' WHERE ESTOQUE = 2"));
        p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
        w = p.tela();
        if (!w)
            return;
        s = &w->logica();
        auto *barra = w->findChild<BarraCadastro *>();
        barra->acao(AcoesCadastro::Incluir)->trigger();
        digita(w, "w_CCusto", QStringLiteral("8"));
        barra->acao(AcoesCadastro::Salvar)->trigger();
        // Read after the save. linhas() filters SAIDA2 by this number, and pronto() takes a value
        // of 0 as a failed setup.
        codsaida = s->Saida1.fieldByName("CODSAIDA").asLargeInt();
        // The first and the last unit names among the stock's products, so that ordering shows.
        const QString porUnidade = QStringLiteral(
            "SELECT FIRST 1 PS.PRODUTO FROM PRODSTOK PS JOIN PRODUTOS P ON P.NUMERO = PS.PRODUTO "
            "JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM WHERE PS.STOK = 2 ORDER BY M.NOME %1, PS.PRODUTO");
        // The same query is run in both directions. The tie-break on PRODUTO stays ascending in
        // both, so if all products shared one unit name the two reads would give the same product
        // and pronto() would fail instead of the ordering test passing by chance.
        primeiro = le(p.dbs.zelva(), porUnidade.arg(QStringLiteral("ASC"))).toLongLong();
        segundo = le(p.dbs.zelva(), porUnidade.arg(QStringLiteral("DESC"))).toLongLong();
        // The opening balance is worked back from the movements. With ENTRADA 30, SAIDA 10 and
        // DEVOLUCAO 5 the net is 25, so SALDOANTERIOR becomes 25 and the sum is 50 whatever the
        // products had moved before.
        executa(p.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET SALDOANTERIOR = 50 - (ENTRADA - SAIDA + DEVOLUCAO) "
                                                          "WHERE STOK = 2 AND PRODUTO IN (%1, %2)")
                                               .arg(primeiro)
                                               .arg(segundo));
        itens = w->findChild<TCad_SaidaGradeWindow *>();
        g = itens ? itens->grade() : nullptr;
        if (g)
            g->setFocus();
        // Messages from the setup are dropped so that a test sees its own. The early returns above
        // skip this, which leaves their messages for the text printed when pronto() fails.
        p.prompter.shown.clear();
    }
    // This body runs before the members are destroyed, so the provider pointer is cleared while
    // `consultas` still exists and the lookup windows are discarded while the program `p` is still
    // up.
    ~GradeSaida()
    {
        LookupProvider::setCurrent(nullptr);
        TCad_SaidaGradeWindow::escolheKit = nullptr;
        TConsultaWindow::descarta();
        TConsultaMatMedWindow::descarta();
        TConsultaMatMedCCWindow::descarta();
    }
    bool pronto() const { return g && codsaida > 0 && primeiro > 0 && primeiro != segundo; }

    // Counts rows in the database, not in the grid, so a line still being typed is not included.
    // `onde` is pasted after the WHERE condition and has to start with AND.
    int linhas(const QString &onde = {})
    {
        return le(p.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = %1 %2").arg(codsaida).arg(onde))
            .toInt();
    }
    // A saved line of `produto`, typed through the logic.
    void linha(qint64 produto, double quantidade)
    {
        // post() saves at once. Tests that need a line still being written open it with edit() or
        // with the new-item button instead.
        s->Saida2.append();
        s->Saida2.fieldByName("CODIGOMM").setValue(produto);
        s->Saida2.fieldByName("QUANTIDADE").setValue(quantidade);
        s->Saida2.post();
    }
    // sendEvent is synchronous: when the key opens a modal dialog, this returns after that dialog
    // has closed. What the steps given to quandoAberto recorded can therefore be checked on the
    // next line.
    void aperta(int k, const QString &texto = {})
    {
        QKeyEvent ev(QEvent::KeyPress, k, Qt::NoModifier, texto);
        QApplication::sendEvent(g, &ev);
    }
    int coluna(const char *campo) const { return g->datasetModel()->columnOf(QLatin1String(campo)); }
    void vaiPara(const char *campo)
    {
        // With no current cell the row is -1, which is raised to 0. Otherwise the row is kept and
        // the column alone changes, so a new line stays the current one.
        g->setCurrentIndex(g->datasetModel()->index(std::max(g->currentIndex().row(), 0), coluna(campo)));
    }
    // Trimmed so that blank padding around a stored value does not disturb the comparisons.
    QString campo(const char *nome) const { return s->Saida2.fieldByName(QLatin1String(nome)).asString().trimmed(); }

    // Declared first and so destroyed last, after `consultas`. The pointers below are borrowed
    // from the program's window and are not deleted here.
    Programa p;
    TConsultaWindow::Provedor consultas;
    TCad_SaidaWindow *w = nullptr;
    TCad_Saida *s = nullptr;
    TCad_SaidaGradeWindow *itens = nullptr;
    DBGrid *g = nullptr;
    qint64 codsaida = 0, primeiro = 0, segundo = 0;
};

// The count typed beside the kit is one byte wide in the kit rules: a count that does not fit
// is refused whole instead of wrapping round to another number of kits.
TEST(TCad_SaidaGradeConsultas, InsertAddsTheKitsItemsAsManyTimesAsTyped)
{
    GradeSaida t;
    ASSERT_TRUE(t.pronto()) << t.p.prompter.texts().join(u'\n').toStdString();
    executa(t.p.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, 'AAA KIT DA GRADE', 'S')"));
    // The row was inserted with PACOTE 0, so the key it really has is read back by its name before
    // the items refer to it.
    const int kit = le(t.p.dbs.fatura(), QStringLiteral("SELECT PACOTE FROM PACOTE1 WHERE NOME = 'AAA KIT DA GRADE'")).toInt();
    executa(t.p.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE, DISPENSAR) "
                                                         "VALUES (0, %1, %2, 1, 'S')").arg(kit).arg(t.primeiro));
    executa(t.p.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE, DISPENSAR) "
                                                         "VALUES (0, %1, %2, 2, 'N')").arg(kit).arg(t.segundo));
    const QString recusa = QStringLiteral("A quantidade de kits deve estar entre 1 e 255.");
    // In one byte 256 would become 0 kits and 257 would become 1, so both sides of the wrap are
    // tried. The accepted case is 2 kits of two items each, which makes 4 lines.
    const struct {
        int vezes;
        int linhas;
        QStringList mensagens;
    } casos[] = {{256, 0, {recusa}}, {257, 0, {recusa}}, {2, 4, {}}};
    // Lines pile up on the same exit from case to case, so each case is measured by the difference
    // from the count before it.
    int antes = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.vezes);
        t.p.prompter.shown.clear();
        QString classe;
        bool kitVisivel = false, soAtivo = false;
        quandoAberto([&](QDialog &d) {
            classe = QLatin1String(d.metaObject()->className());
            auto &j = static_cast<TConsultaWindow &>(d);
            // Visibility is read before the click on BitBtn1, because a closed dialog reports its
            // children as not visible.
            kitVisivel = j.pnKit->isVisible();
            soAtivo = j.CheckBox1->isVisible() && j.CheckBox1->isChecked();
            // A failed ASSERT leaves this lambda and not the test. quandoAberto then closes the
            // dialog and the checks below still run.
            ASSERT_TRUE(j.consulta().grade()->locate(QStringLiteral("PACOTE"), kit));
            j.edKit->setValue(c.vezes);
            j.BitBtn1->click();
        });
        t.aperta(Qt::Key_Insert);
        EXPECT_EQ(classe, QStringLiteral("TConsultaWindow"));
        EXPECT_TRUE(kitVisivel);
        EXPECT_TRUE(soAtivo);
        EXPECT_EQ(t.p.prompter.texts(), c.mensagens);
        EXPECT_EQ(t.linhas() - antes, c.linhas);
        antes = t.linhas();
    }
    // Two kits give two separate lines of 2, not one line of 4. The item with DISPENSAR 'N' is
    // written too, marked in its LOTE.
    EXPECT_EQ(t.linhas(QStringLiteral("AND LOTE = 'Não Dispensar' AND CODIGOMM = %1 AND QUANTIDADE = 2").arg(t.segundo)), 2);
    EXPECT_EQ(t.linhas(QStringLiteral("AND LOTE IS NULL AND CODIGOMM = %1 AND QUANTIDADE = 1").arg(t.primeiro)), 2);
    EXPECT_EQ(t.linhas(QStringLiteral("AND COD_KIT IS NOT NULL")), 0) << "plain lines, no kit tag";
    EXPECT_EQ(t.s->Saida2.state(), Dataset::State::Browse);
    EXPECT_TRUE(t.p.erros.isEmpty()) << t.p.erros.join(u'\n').toStdString();
}

// Runs each key both on the saved line, which has a product, and on a new line without one. The
// dialogs are closed without a choice, so the saved line serves all the cases.
TEST(TCad_SaidaGradeConsultas, EachColumnsKeyOpensItsDialog)
{
    GradeSaida t;
    ASSERT_TRUE(t.pronto()) << t.p.prompter.texts().join(u'\n').toStdString();
    t.linha(t.primeiro, 1);
    // The product decides the dialog as much as the column does. PRESCRITOR opens the product
    // search while the line has no product and TConsultaWindow once it has one, and LOTE opens
    // nothing without a product. A letter starts the search in CODIGOMM but not in LOTE.
    const struct {
        const char *campo;
        int tecla;
        const char *texto;
        bool comProduto;
        const char *abre; // the class of the dialog that opens, "" none
    } casos[] = {
        {"PRESCRITOR", Qt::Key_F1, "", false, "TConsultaMatMedWindow"},
        {"PRESCRITOR", Qt::Key_F1, "", true, "TConsultaWindow"},
        {"CODIGOMM", Qt::Key_D, "d", true, "TConsultaMatMedWindow"},
        {"QUANTIDADE", Qt::Key_F1, "", false, "TConsultaMatMedWindow"},
        {"LOTE", Qt::Key_F1, "", true, "TSelecionaLoteValidadeDialog"},
        {"VALIDADE", Qt::Key_F1, "", true, "TSelecionaLoteValidadeDialog"},
        {"LOTE", Qt::Key_F1, "", false, ""},
        {"FALTA", Qt::Key_F1, "", true, ""},
        {"CODIGOBARRA", Qt::Key_F1, "", true, ""},
        {"LOTE", Qt::Key_X, "x", true, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.texto + (c.comProduto ? " with product" : " without product"));
        if (!c.comProduto) {
            t.itens->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"))->click();
            ASSERT_EQ(t.s->Saida2.state(), Dataset::State::Insert);
        }
        // Done after the new line is opened, because vaiPara() keeps the current row and changes
        // the column.
        t.vaiPara(c.campo);
        QString aberto;
        QString buscaInicial;
        quandoAberto([&](QDialog &d) {
            aberto = QLatin1String(d.metaObject()->className());
            if (auto *m = qobject_cast<TConsultaMatMedWindow *>(&d))
                buscaInicial = m->w_Busca->text();
        });
        t.aperta(c.tecla, QLatin1String(c.texto));
        // When no dialog opened, the queued step is still waiting. It has to run now, while
        // `aberto` and `buscaInicial` exist; left pending, it would fire on the next case's dialog
        // and write to locals already gone.
        QApplication::processEvents();
        EXPECT_EQ(aberto, QLatin1String(c.abre));
        if (*c.texto && !aberto.isEmpty()) {
            EXPECT_EQ(buscaInicial.toLower(), QLatin1String(c.texto)) << "the typed letter starts the search";
        }
        // The new line is thrown away so that the next case starts from the saved one. The count
        // of 1 after the loop shows that none of them was saved.
        if (t.s->Saida2.state() == Dataset::State::Insert)
            t.s->Saida2.cancel();
    }
    EXPECT_EQ(t.linhas(), 1);

    // "Falta" is picked from "S" and "N".
    t.s->Saida2.first();
    t.vaiPara("FALTA");
    t.g->edit(t.g->currentIndex());
    auto *falta = t.g->viewport()->findChild<QComboBox *>(QStringLiteral("ListaFalta"));
    ASSERT_NE(falta, nullptr);
    ASSERT_EQ(falta->count(), 2);
    EXPECT_EQ(falta->itemText(0) + falta->itemText(1), QStringLiteral("SN"));
    falta->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
    // user, so the signal is sent by hand.
    emit falta->activated(0);
    EXPECT_EQ(t.campo("FALTA"), QStringLiteral("S"));
    t.itens->findChild<QPushButton *>(QStringLiteral("BotaoGravarItem"))->click();
    EXPECT_EQ(t.linhas(QStringLiteral("AND FALTA = 'S'")), 1);
    EXPECT_TRUE(t.p.erros.isEmpty()) << t.p.erros.join(u'\n').toStdString();
}

TEST(TCad_SaidaGradeConsultas, LotChosenByTheCellButtonFillsLotAndExpiry)
{
    GradeSaida t;
    ASSERT_TRUE(t.pronto()) << t.p.prompter.texts().join(u'\n').toStdString();
    // Two batches of the product in this stock, written where the running program sees them.
    Transaction &zelva = t.p.sgbd->TransZelva();
    // Each string holds the values of LOTE, VALIDADE and QUANTIDADE, in the order of the INSERT's
    // last three columns.
    for (const char *lote : {"'LT-A', '2031-05-31', 10", "'LT-B', '2032-01-31', 5"}) {
        Query q(zelva);
        q.setSql(QStringLiteral("INSERT INTO AJUSTELOTEVAL (INDICE, CODIGOMM, STOK, DATA, LOTE, VALIDADE, QUANTIDADE) "
                                "VALUES (0, %1, 2, CURRENT_TIMESTAMP, %2)")
                     .arg(t.primeiro)
                     .arg(QLatin1String(lote)));
        q.exec();
    }
    zelva.commitRetaining();
    t.linha(t.primeiro, 1);
    const QString unidade = t.campo("NOME");
    // With an empty unit name the later comparison with the dialog's top panel could pass with
    // nothing shown there.
    ASSERT_FALSE(unidade.isEmpty());
    t.vaiPara("LOTE");
    // The rectangle is in viewport coordinates. An empty one means that the cell has no button to
    // click.
    const QRect botao = t.g->buttonRect(t.g->currentIndex());
    ASSERT_FALSE(botao.isEmpty());
    QString topo;
    int lotes = 0;
    quandoAberto([&](QDialog &d) {
        topo = d.findChild<QLabel *>(QStringLiteral("PanelTopo"))->text();
        auto *grade = d.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        // The model loads its rows in portions and rowCount() counts the loaded ones, so all of
        // them are fetched before the search for the two batches.
        while (grade->model()->canFetchMore({}))
            grade->model()->fetchMore({});
        for (int r = 0; r < grade->model()->rowCount(); ++r) {
            const QString lote = grade->model()->index(r, 0).data().toString().trimmed();
            // The stock may hold other batches of this product, so the count takes those with this
            // test's prefix.
            if (lote.startsWith(u"LT-"))
                ++lotes;
            if (lote == u"LT-B")
                grade->setCurrentIndex(grade->model()->index(r, 0));
        }
        d.accept();
    });
    // An item view receives its mouse events on the viewport, so the press is built in viewport
    // coordinates and sent there, not to the grid itself.
    QMouseEvent clique(QEvent::MouseButtonPress, botao.center(), t.g->viewport()->mapToGlobal(botao.center()), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t.g->viewport(), &clique);
    EXPECT_EQ(topo, unidade) << "the line's unit over the batches";
    EXPECT_EQ(lotes, 2);
    // The choice fills the line but does not save it. The Return key below does that, and the
    // database count after it proves it.
    ASSERT_EQ(t.s->Saida2.state(), Dataset::State::Edit);
    EXPECT_EQ(t.campo("LOTE"), QStringLiteral("LT-B"));
    EXPECT_EQ(t.s->Saida2.fieldByName("VALIDADE").asDateTime().date(), QDate(2032, 1, 31));
    t.aperta(Qt::Key_Return);
    EXPECT_EQ(t.p.prompter.texts(), QStringList());
    EXPECT_EQ(t.linhas(QStringLiteral("AND LOTE = 'LT-B' AND CAST(VALIDADE AS DATE) = '2032-01-31'")), 1);

    // Left without a choice, the line stays as it was.
    t.vaiPara("VALIDADE");
    quandoAberto([](QDialog &d) { d.reject(); });
    t.aperta(Qt::Key_F1);
    EXPECT_EQ(t.s->Saida2.state(), Dataset::State::Browse);
    EXPECT_TRUE(t.p.erros.isEmpty()) << t.p.erros.join(u'\n').toStdString();
}

// A dialog opened from a line still being typed takes the focus away from the grid, but the line
// is not left: it is not saved behind the dialog (where a missing lot would be refused over it).
TEST(TCad_SaidaGradeConsultas, DialogOpenedFromATypedLineDoesNotSaveIt)
{
    GradeSaida t;
    ASSERT_TRUE(t.pronto()) << t.p.prompter.texts().join(u'\n').toStdString();
    t.linha(t.primeiro, 1);
    const struct {
        const char *campo;
        int tecla;
        const char *texto;
    } casos[] = {
        {"LOTE", Qt::Key_F1, ""},
        {"VALIDADE", Qt::Key_F1, ""},
        {"PRESCRITOR", Qt::Key_F1, ""},
        {"CODIGOMM", Qt::Key_D, "d"},
        {"QUANTIDADE", Qt::Key_F1, ""},
    };
    // The saved quantity is 1 and the typed one is 2, so a row still found with QUANTIDADE = 1
    // shows that the line was not written behind the dialog.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo);
        t.s->Saida2.first();
        t.s->Saida2.edit();
        t.s->Saida2.fieldByName("QUANTIDADE").setValue(2);
        t.vaiPara(c.campo);
        // The dialog of the case before has given the window back.
        ASSERT_TRUE(espera([&] {
            t.p.janela->activateWindow();
            t.g->setFocus();
            return t.g->hasFocus();
        }));
        t.p.prompter.shown.clear();
        QString aberto;
        // Starts from a state the test does not expect, so a dialog that never opened cannot pass
        // for a line still in Edit.
        Dataset::State durante = Dataset::State::Inactive;
        quandoAberto([&](QDialog &d) {
            aberto = QLatin1String(d.metaObject()->className());
            // Lets the events caused by the lost focus be handled before the state is read; a save
            // triggered by them would otherwise go unnoticed.
            QApplication::processEvents();
            durante = t.s->Saida2.state();
            d.reject();
        });
        t.aperta(c.tecla, QLatin1String(c.texto));
        QApplication::processEvents();
        EXPECT_FALSE(aberto.isEmpty());
        EXPECT_EQ(durante, Dataset::State::Edit) << "the line is still being typed while the dialog is open";
        EXPECT_EQ(t.p.prompter.texts(), QStringList());
        EXPECT_EQ(t.linhas(QStringLiteral("AND QUANTIDADE = 1")), 1);
        // Drops the typed 2, so the next case again starts from a saved quantity of 1.
        t.s->Saida2.cancel();
    }
    EXPECT_TRUE(t.p.erros.isEmpty()) << t.p.erros.join(u'\n').toStdString();
}

// Where the stock traces lots by hand, the product lookup shows the product's lots and the lot
// picked there comes into the line with the product.
TEST(TCad_SaidaGradeConsultas, ProductLookupOfAStockOfManualLotsBringsTheLotPicked)
{
    GradeSaida t;
    ASSERT_TRUE(t.pronto()) << t.p.prompter.texts().join(u'\n').toStdString();
    Transaction &zelva = t.p.sgbd->TransZelva();
    // The fixture turned manual lots off for stock 2. They are turned on again here, through the
    // program's own transaction, together with one batch to pick.
    for (const QString &sql :
         {QStringLiteral("UPDATE ESTOQUE SET RASTROMANUAL = 'S' WHERE ESTOQUE = 2"),
          QStringLiteral("INSERT INTO AJUSTELOTEVAL (INDICE, CODIGOMM, STOK, DATA, LOTE, VALIDADE, QUANTIDADE) "
                         "VALUES (0, %1, 2, CURRENT_TIMESTAMP, 'LT-M', '2033-03-31', 7)")
              .arg(t.primeiro)}) {
        Query q(zelva);
        q.setSql(sql);
        q.exec();
    }
    zelva.commitRetaining();
    const QString nome =
        le(t.p.dbs.zelva(), QStringLiteral("SELECT TRIM(A_NOME) FROM PRODUTOS WHERE NUMERO = %1").arg(t.primeiro)).toString();

    t.itens->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"))->click();
    bool lotesVisiveis = false;
    quandoAberto([&](QDialog &d) {
        auto &j = static_cast<TConsultaMatMedWindow &>(d);
        TConsultaMatMed &c = j.consulta();
        j.w_Busca->setText(nome);
        // The timer's handler is called by hand, TicksAteBuscar + 1 times since the bound is
        // included, so the search runs now instead of after the real delay.
        for (int i = 0; i <= TConsultaMatMed::TicksAteBuscar; ++i)
            c.Timer1Timer();
        // The search goes by name and may bring several products, so the row is found by its
        // number before the lots are looked at.
        ASSERT_TRUE(c.Query1.locate(QStringLiteral("NUMERO"), t.primeiro));
        lotesVisiveis = c.gradeLotesVisivel();
        ASSERT_TRUE(c.LoteValidade.locate(QStringLiteral("LOTE"), QStringLiteral("LT-M")));
        j.BitBtn1->click();
    });
    t.aperta(Qt::Key_F1);
    EXPECT_TRUE(lotesVisiveis);
    // Product, lot and expiry arrive together in a line that is still being inserted; the lookup
    // does not save it.
    ASSERT_EQ(t.s->Saida2.state(), Dataset::State::Insert) << t.p.prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(t.s->Saida2.fieldByName("CODIGOMM").asLargeInt(), t.primeiro);
    EXPECT_EQ(t.campo("LOTE"), QStringLiteral("LT-M"));
    EXPECT_EQ(t.s->Saida2.fieldByName("VALIDADE").asDateTime().date(), QDate(2033, 3, 31));
    EXPECT_TRUE(t.p.erros.isEmpty()) << t.p.erros.join(u'\n').toStdString();
}

// `segundo` has the last unit name and `primeiro` the first, so the descending order of the first
// click lists `segundo` ahead and the second click turns the two round.
TEST(TCad_SaidaGradeConsultas, TitleClicksOrderByTheColumnDescendingThenAscending)
{
    GradeSaida t;
    ASSERT_TRUE(t.pronto()) << t.p.prompter.texts().join(u'\n').toStdString();
    t.linha(t.primeiro, 1);
    t.linha(t.segundo, 1);
    // Walks the dataset itself, so the order checked is that of the records and not just of the
    // rows drawn. It leaves the cursor at the end.
    auto ordem = [&] {
        QList<qint64> r;
        for (t.s->Saida2.first(); !t.s->Saida2.eof(); t.s->Saida2.next())
            r << t.s->Saida2.fieldByName("CODIGOMM").asLargeInt();
        return r;
    };
    const int unidade = t.coluna("NOME");
    ASSERT_EQ(t.g->model()->headerData(unidade, Qt::Horizontal).toString(), QStringLiteral("Unidade"));
    emit t.g->horizontalHeader()->sectionClicked(unidade);
    EXPECT_EQ(ordem(), (QList<qint64>{t.segundo, t.primeiro}));
    emit t.g->horizontalHeader()->sectionClicked(unidade);
    EXPECT_EQ(ordem(), (QList<qint64>{t.primeiro, t.segundo}));

    // A line being written is not reordered away.
    t.itens->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"))->click();
    emit t.g->horizontalHeader()->sectionClicked(unidade);
    EXPECT_EQ(t.s->Saida2.state(), Dataset::State::Insert);
    EXPECT_TRUE(t.p.erros.isEmpty()) << t.p.erros.join(u'\n').toStdString();
}

// The same key in CODIGOMM opens TConsultaMatMedWindow when this setting is absent, as the test of
// the columns' keys shows.
TEST(TCad_SaidaGradeConsultas, CostCentreSettingPicksTheProductLookupPerCostCentre)
{
    GradeSaida t;
    ASSERT_TRUE(t.pronto()) << t.p.prompter.texts().join(u'\n').toStdString();
    const QString ini = QDir(t.p.dbs.folder()).filePath(QStringLiteral("config.ini"));
    QFile arquivo(ini);
    ASSERT_TRUE(arquivo.open(QIODevice::Append));
    arquivo.write("[main]\ntipof1estoque=CCUSTO\n");
    // Closed before the IniFile below is built, so that the appended text has left the buffer and
    // can be read.
    arquivo.close();
    t.p.ctx.setIniConfig(std::make_unique<IniFile>(ini));

    // The buttons follow the state of the line: while browsing, new and delete are enabled and
    // save is not; once a line is open it is the other way round.
    auto *novo = t.itens->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"));
    auto *gravar = t.itens->findChild<QPushButton *>(QStringLiteral("BotaoGravarItem"));
    auto *apagar = t.itens->findChild<QPushButton *>(QStringLiteral("BotaoApagarItem"));
    EXPECT_TRUE(novo->isEnabled());
    EXPECT_TRUE(apagar->isEnabled());
    EXPECT_FALSE(gravar->isEnabled());
    novo->click();
    EXPECT_FALSE(novo->isEnabled());
    EXPECT_FALSE(apagar->isEnabled());
    EXPECT_TRUE(gravar->isEnabled());

    t.vaiPara("CODIGOMM");
    for (const char *como : {"F1", "Ajuda"}) {
        SCOPED_TRACE(como);
        QString aberto;
        // The step just notes the class and quandoAberto closes the dialog without a choice, so
        // the second way of opening it meets the same line without a product.
        quandoAberto([&](QDialog &d) { aberto = QLatin1String(d.metaObject()->className()); });
        if (QLatin1String(como) == u"F1")
            t.aperta(Qt::Key_F1);
        else
            t.itens->findChild<QPushButton *>(QStringLiteral("BotaoAjuda"))->click();
        EXPECT_EQ(aberto, QStringLiteral("TConsultaMatMedCCWindow"));
    }
    EXPECT_TRUE(t.p.erros.isEmpty()) << t.p.erros.join(u'\n').toStdString();
}

} // namespace

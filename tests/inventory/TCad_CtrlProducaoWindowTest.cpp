// The three compounding windows offscreen: a formula typed on its register, a batch produced,
// sampled on the quality page and finished with the "Finalizar" button into an exit whose lines
// the exit page shows, and the compounded stock opening on its waiting list, whose double
// click shows the batch of the item's formula in the header.

#include "AmbienteManipulacao.h"

#include "inventory/TCad_EstoqueManipulado.h"
#include "inventory/TCad_EstoqueManipuladoWindow.h"
#include "inventory/TCad_Manipulado.h"
#include "inventory/TCad_ManipuladoWindow.h"
#include "inventory/TCad_CtrlProducaoWindow.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Drives the compounding windows through their own widgets and the datasets of their logic
// objects, then checks the labels, the grids and the rows left in the databases. The tests build
// products and formulas with the base fixture's helpers, open windows through abre and make a
// batch by including, filling and saving it. Samples go in only after that save, and the finish
// button is pressed only once the samples are approved. Prompts go through the fixture's p, which
// holds the answers to give and the texts shown. One test follows a formula from register to
// waiting list; the others cover the rights behind the grid keys, samples typed after a second
// save and a finish that is refused.
class TCad_CtrlProducaoWindowTest : public AmbienteManipulacao {
protected:
    void TearDown() override
    {
        // The windows go first, while the environment they were opened on still stands. Deletions
        // they queued with deleteLater are then delivered by hand, because no event loop runs here
        // to do it before the base class tears down.
        janelas.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AmbienteManipulacao::TearDown();
    }
    // Builds a window, shows it and lets its pending events run before handing it back. The window
    // belongs to janelas, so the reference holds until janelas is cleared; opening another window
    // may move the pointers in the vector but not the windows, so earlier references stay good.
    template <typename W>
    W &abre()
    {
        auto *w = new W();
        janelas.emplace_back(w);
        w->resize(1100, 640);
        w->show();
        QApplication::processEvents();
        return *w;
    }
    // Saves a PNG of the window into the folder named by ZELVARO_CAPTURA. With the variable unset
    // or empty nothing is written, so a normal run leaves no pictures behind.
    void captura(QWidget &w, const char *nome)
    {
        const QByteArray pasta = qgetenv("ZELVARO_CAPTURA");
        if (!pasta.isEmpty())
            w.grab().save(QString::fromLocal8Bit(pasta) + u'/' + QLatin1String(nome) + QStringLiteral(".png"));
    }
    // Picks the page by its caption, so the tests do not depend on the order of the tabs. A
    // caption that matches no tab leaves the current page in place without failing, and the window
    // must have a PageControl1.
    void mostraPagina(QWidget &w, const QString &titulo)
    {
        auto *paginas = w.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        for (int i = 0; i < paginas->count(); ++i)
            if (paginas->tabText(i) == titulo)
                paginas->setCurrentIndex(i);
        QApplication::processEvents();
    }

    // Keeps more than one window open at a time, as the first test needs, and is the only owner of
    // them.
    std::vector<std::unique_ptr<QWidget>> janelas;
};

TEST_F(TCad_CtrlProducaoWindowTest, UmaFormulaProduzidaAprovadaFinalizadaEDispensada)
{
    const qint64 base = produto(QStringLiteral("VASELINA SOLIDA"), 40);
    const qint64 ativo = produto(QStringLiteral("UREIA PO"), 40);
    ligaSaida();

    auto &cadastro = abre<TCad_ManipuladoWindow>();
    TCad_Manipulado &m = cadastro.logica();
    m.Acoes.executa(AcoesCadastro::Incluir);
    m.Manipulado.fieldByName("DESCRICAO").setAsString(QStringLiteral("POMADA DE UREIA 10%"));
    // The formula is saved before its ingredients are added, and its key is read after the save,
    // since the batch and the prescribed item below both refer to the formula by that key.
    m.Acoes.executa(AcoesCadastro::Salvar);
    const qint64 formula = m.Manipulado.fieldByName("INDICE").value().toLongLong();
    EXPECT_EQ(cadastro.findChild<QComboBox *>(QStringLiteral("ATIVO"))->currentText(), "Sim");
    // The listing is printed by Ctrl+I alone: the print group is not on the screen.
    EXPECT_FALSE(cadastro.findChild<QCheckBox *>(QStringLiteral("chkImpressao"))->isVisibleTo(&cadastro));
    // Quantities are for one unit of the formula: 9 of the base and 1 of the active.
    for (const auto &[prod, qtde] : {std::pair{base, 9}, std::pair{ativo, 1}}) {
        m.ProdManipulado.append();
        // The product is chosen while the appended line is still open, and the quantity is set
        // before the post.
        m.EscolheProduto(prod);
        m.ProdManipulado.fieldByName("QTDE").setValue(qtde);
        m.ProdManipulado.post();
    }
    QApplication::processEvents();
    EXPECT_EQ(cadastro.findChild<DBGrid *>(QStringLiteral("DBGridProdutos"))->model()->rowCount(), 2);
    captura(cadastro, "manipulado");

    auto &producao = abre<TCad_CtrlProducaoWindow>();
    TCad_CtrlProducao &l = producao.logica();
    l.Acoes.executa(AcoesCadastro::Incluir);
    l.CtrlProducao.fieldByName("MANIPULADO").setValue(formula);
    // Two units are produced, so the finish will take 2 x 9 = 18 of the base and 2 x 1 = 2 of the
    // active.
    l.CtrlProducao.fieldByName("QTDE").setValue(2);
    l.CtrlProducao.fieldByName("PESO").setValue(30);
    l.Acoes.executa(AcoesCadastro::Salvar);
    const qint64 lote = l.CtrlProducao.fieldByName("INDICE").value().toLongLong();
    QApplication::processEvents();
    // The field received the formula's key; the combo must show its description.
    EXPECT_EQ(producao.findChild<QComboBox *>(QStringLiteral("DBLookupManipulado"))->currentText(), "POMADA DE UREIA 10%");
    // The test adds no ingredient to the batch: the two lines come from saving it with a
    // two-ingredient formula.
    EXPECT_EQ(producao.findChild<DBGrid *>(QStringLiteral("DBGridProdutos"))->model()->rowCount(), 2);
    captura(producao, "producao-produtos");

    mostraPagina(producao, QStringLiteral("Qualidade"));
    // The mean is (29 + 31 + 30) / 3 = 30, equal to the control weight set above, so the batch is
    // approved and the label reads 30,00 with a decimal comma.
    for (int v : {29, 31, 30}) {
        l.CtrlAmostra.append();
        l.CtrlAmostra.fieldByName("VALOR").setValue(v);
        l.CtrlAmostra.post();
    }
    QApplication::processEvents();
    EXPECT_EQ(producao.findChild<QLabel *>(QStringLiteral("Status"))->text(), "Amostra Aprovada");
    EXPECT_EQ(producao.findChild<QLabel *>(QStringLiteral("MediaGeral"))->text(), "30,00");
    captura(producao, "producao-qualidade");

    producao.findChild<QPushButton *>(QStringLiteral("Finalizar"))->click();
    // The exit number is read from the table, not from the open dataset, so it proves the number
    // was written. A null would turn into 0 and stop the test here.
    const qint64 codsaida =
        le(a.dbs.zelva(), QStringLiteral("SELECT SAIDA FROM CTRLPRODUCAO WHERE INDICE = :L"), {{QStringLiteral("L"), lote}}).toLongLong();
    ASSERT_GT(codsaida, 0);
    // 40 - 18 = 22 of the base and 40 - 2 = 38 of the active.
    EXPECT_DOUBLE_EQ(saldo(base), 22);
    EXPECT_DOUBLE_EQ(saldo(ativo), 38);
    mostraPagina(producao, QStringLiteral("Saída"));
    EXPECT_EQ(producao.findChild<DBGrid *>(QStringLiteral("DBGridSaida"))->model()->rowCount(), 2);
    captura(producao, "producao-saida");

    // The item is marked 'N' and exists before the stock window opens, so the list has it from the
    // start. RETURNING gives le a value to read from the insert.
    le(a.dbs.fatura(), QStringLiteral("INSERT INTO CPSMANIPULADO (INDICE, CODIGOCPS, MANIPULADO, DESCRICAO, DATA, QTDE, DISPENSADO) "
                            "VALUES (1, 1, :M, 'POMADA DE UREIA 10% - LEITO 12', CURRENT_TIMESTAMP, 1, 'N') "
                            "RETURNING INDICE"),
             {{QStringLiteral("M"), formula}});
    auto &estoque = abre<TCad_EstoqueManipuladoWindow>();
    auto *paginas = estoque.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    // No page was chosen by the test: the window itself must open on this one.
    EXPECT_EQ(paginas->tabText(paginas->currentIndex()), "Saída");
    auto *espera = estoque.findChild<DBGrid *>(QStringLiteral("DBGridDispensar"));
    // This stops the test if the list is empty, because the double click below needs a valid index
    // for row 0.
    ASSERT_EQ(espera->model()->rowCount(), 1);
    captura(estoque, "estoque-saida");
    estoque.logicaEstoque().CtrlProducao.first();
    // The answer is set before the signal is emitted, since the question is asked while the signal
    // is being handled. Only a yes goes on to show the batch.
    p.answers = {Prompter::mrYes};
    emit espera->doubleClicked(espera->model()->index(0, 0));
    QApplication::processEvents();
    EXPECT_EQ(estoque.findChild<QLineEdit *>(QStringLiteral("INDICE"))->text(), QString::number(lote));
    captura(estoque, "estoque-lote");
}

// On the formulas' register, Insert in the ingredient grid begins a line and Ctrl+Del deletes
// one only for a user whose rights row grants including and deleting, as the toolbar's buttons
// do: the nursing technician (user 3), let in to look only, begins and deletes nothing.
TEST_F(TCad_CtrlProducaoWindowTest, InsertECtrlDelNaGradeDeIngredientesSeguemOsDireitos)
{
    const qint64 base = produto(QStringLiteral("VASELINA SOLIDA"), 40);
    const qint64 ativo = produto(QStringLiteral("UREIA PO"), 40);
    // The local variable hides the fixture's method of the same name, even inside its own
    // initializer, hence the explicit this.
    const qint64 formula = this->formula(QStringLiteral("POMADA DE UREIA 10%"), {{base, 9}, {ativo, 1}});
    struct Caso {
        const char *direitos; // include, edit, delete, print
        bool inclui, exclui;
    };
    // The first user may only print, the second may include and delete but not edit. Both run on
    // the same formula: the first case deletes nothing, so the second still finds two lines.
    for (const Caso &k : {Caso{"NNNS", false, false}, Caso{"SNSS", true, true}}) {
        SCOPED_TRACE(k.direitos);
        // The row of the previous case is removed first, so that user 3 has just the row written
        // next for this program.
        executa(a.dbs.fatura(), QStringLiteral("DELETE FROM ACESSOSC WHERE OPERADOR = 3 AND PROGRAMA = 'Produtos Manipulados'"));
        gravaDireito(a.dbs.fatura(), 3, QStringLiteral("Produtos Manipulados"), QLatin1String(k.direitos));
        a.ctx.UsuarioEmUso = QStringLiteral("3");
        // The rights dataset is reopened so that it reads the new row before the window is built.
        a.dados->Acesso().close();
        a.dados->Acesso().open();
        auto &cadastro = abre<TCad_ManipuladoWindow>();
        TCad_Manipulado &m = cadastro.logica();
        ASSERT_EQ(m.Acoes.habilitada(AcoesCadastro::Incluir), k.inclui);
        ASSERT_TRUE(m.Manipulado.locate(QStringLiteral("INDICE"), formula));
        auto *grade = cadastro.findChild<DBGrid *>(QStringLiteral("DBGridProdutos"));
        mostraPagina(cadastro, QStringLiteral("Produtos"));
        grade->setFocus();
        const int linhas = conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PRODMANIPULADO WHERE MANIPULADO = %1").arg(formula));
        ASSERT_EQ(linhas, 2);
        // Emptied so that the comparison at the end sees only the messages of the two keys.
        p.shown.clear();

        QTest::keyClick(grade, Qt::Key_Insert);
        EXPECT_EQ(m.ProdManipulado.state() == Dataset::State::Insert, k.inclui);
        // The line begun by Insert is dropped, so that Ctrl+Del acts on a stored ingredient and
        // not on the unfinished one.
        if (m.ProdManipulado.isEditing())
            m.ProdManipulado.cancel();
        p.answers = {Prompter::mrYes};
        QTest::keyClick(grade, Qt::Key_Delete, Qt::ControlModifier);
        // Counted in the table itself: 2 becomes 1 with the right to delete and stays 2 without
        // it.
        EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PRODMANIPULADO WHERE MANIPULADO = %1").arg(formula)),
                  k.exclui ? linhas - 1 : linhas);
        const QString semPermissao = QStringLiteral("Seu usário não tem permissão para realizar essa operação");
        // With the rights, Insert is silent and only the deletion asks. Without them each key
        // gives the same refusal, so the text appears twice and no question is asked.
        const QStringList avisos = k.exclui ? QStringList{QStringLiteral("Deseja apagar o Registro?")}
                                            : QStringList{semPermissao, semPermissao};
        EXPECT_EQ(p.texts(), avisos);
        // Each case needs a window built under its own rights, so this one is destroyed before the
        // next is opened.
        janelas.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The control weight typed after the batch was saved, on the quality page itself: the save
// reopens the batch, and the samples typed next still go in.
TEST_F(TCad_CtrlProducaoWindowTest, SamplesAreTypedAfterTheBatchIsSavedOnTheQualityPage)
{
    const qint64 insumo = produto(QStringLiteral("VASELINA SOLIDA"), 40);
    const qint64 formula = this->formula(QStringLiteral("VASELINA EM POTE"), {{insumo, 1}});
    auto &producao = abre<TCad_CtrlProducaoWindow>();
    TCad_CtrlProducao &l = producao.logica();
    l.Acoes.executa(AcoesCadastro::Incluir);
    l.CtrlProducao.fieldByName("MANIPULADO").setValue(formula);
    l.CtrlProducao.fieldByName("QTDE").setValue(2);
    // This first save leaves the control weight unset; it is filled in by the edit below.
    l.Acoes.executa(AcoesCadastro::Salvar);
    mostraPagina(producao, QStringLiteral("Qualidade"));
    l.Acoes.executa(AcoesCadastro::Alterar);
    l.CtrlProducao.fieldByName("PESO").setValue(30);
    l.Acoes.executa(AcoesCadastro::Salvar);
    QApplication::processEvents();
    // The samples dataset must be open again after the second save, or the appends below could not
    // work.
    ASSERT_TRUE(l.CtrlAmostra.active());
    // (29 + 31) / 2 = 30 matches the weight typed in the second save, so approval also shows that
    // this weight is the one in use.
    for (int v : {29, 31}) {
        l.CtrlAmostra.append();
        l.CtrlAmostra.fieldByName("VALOR").setValue(v);
        l.CtrlAmostra.post();
    }
    QApplication::processEvents();
    // The shown texts are not cleared in this test, so this covers both saves and the samples. On
    // failure the messages are printed.
    EXPECT_TRUE(p.texts().isEmpty()) << p.texts().join(u'|').toStdString();
    EXPECT_EQ(producao.findChild<QLabel *>(QStringLiteral("Status"))->text(), "Amostra Aprovada");
}

// In a stock whose lots are chosen by hand, a batch whose ingredient carries a lot typed by
// hand that the stock does not hold: "Finalizar" says why it cannot finish, opens no exit and
// leaves the batch as it was.
TEST_F(TCad_CtrlProducaoWindowTest, FinalizarComLoteQueOEstoqueNaoTemDizPorQueENadaGrava)
{
    le(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET RASTROMANUAL = 'S' WHERE ESTOQUE = 1 RETURNING ESTOQUE"));
    const qint64 glicerina = produto(QStringLiteral("GLICERINA"), 40);
    // The stock holds 40 under lot GL2611-B; the batch line will ask for GL2612-A.
    le(a.dbs.zelva(), QStringLiteral("INSERT INTO AJUSTELOTEVAL (INDICE, CODIGOMM, STOK, DATA, LOTE, VALIDADE, QUANTIDADE) "
                                     "VALUES (0, :P, 1, CURRENT_TIMESTAMP, 'GL2611-B', DATE '2030-01-31', 40) RETURNING INDICE"),
       {{QStringLiteral("P"), glicerina}});
    const qint64 formula = this->formula(QStringLiteral("GLICERINA EM POTE"), {{glicerina, 1}});
    ligaSaida();
    saida->Ativa();
    int emissoes = 0;
    // The emitter in place is copied before it is replaced. The wrapper counts and passes the call
    // on to that copy; calling EmiteSaida from inside it would call the wrapper itself without
    // end.
    const TCad_CtrlProducao::Emissor emite = TCad_CtrlProducao::EmiteSaida;
    TCad_CtrlProducao::EmiteSaida = [&emissoes, emite](qint64 codsaida, qint64 ccusto, const TCad_CtrlProducao::LinhasSaida &l,
                                                       const std::function<void(qint64)> &gravado) {
        ++emissoes;
        return emite(codsaida, ccusto, l, gravado);
    };

    auto &producao = abre<TCad_CtrlProducaoWindow>();
    TCad_CtrlProducao &l = producao.logica();
    l.Acoes.executa(AcoesCadastro::Incluir);
    l.CtrlProducao.fieldByName("MANIPULADO").setValue(formula);
    l.CtrlProducao.fieldByName("QTDE").setValue(2);
    l.CtrlProducao.fieldByName("PESO").setValue(30);
    l.Acoes.executa(AcoesCadastro::Salvar);
    const qint64 lote = l.CtrlProducao.fieldByName("INDICE").value().toLongLong();
    // The ingredient line was created by saving the batch, so it is edited here and not appended.
    l.CtrlProducaoItem.first();
    l.CtrlProducaoItem.edit();
    l.CtrlProducaoItem.fieldByName("LOTE").setValue(QStringLiteral("GL2612-A"));
    l.CtrlProducaoItem.post();
    mostraPagina(producao, QStringLiteral("Qualidade"));
    l.CtrlAmostra.append();
    // A single sample equal to the weight gets the batch approved, so quality cannot be what holds
    // back the finish.
    l.CtrlAmostra.fieldByName("VALOR").setValue(30);
    l.CtrlAmostra.post();
    QApplication::processEvents();
    ASSERT_EQ(producao.findChild<QLabel *>(QStringLiteral("Status"))->text(), "Amostra Aprovada");

    const int saidasAntes = conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1"));
    p.shown.clear();
    QTest::mouseClick(producao.findChild<QPushButton *>(QStringLiteral("Finalizar")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("O insumo GLICERINA não tem o lote GL2612-A neste estoque.\r"
                                                    "A produção não foi finalizada; nada foi gravado.")});
    // The refusal comes before the emitter is called, not from a failure inside it.
    EXPECT_EQ(emissoes, 0);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1")), saidasAntes);
    // The batch still has no exit number, and the balance stays at 40 where a finished batch of
    // two would have left 38.
    EXPECT_TRUE(le(a.dbs.zelva(), QStringLiteral("SELECT SAIDA FROM CTRLPRODUCAO WHERE INDICE = :L"), {{QStringLiteral("L"), lote}})
                    .isNull());
    EXPECT_DOUBLE_EQ(saldo(glicerina), 40);
}

} // namespace

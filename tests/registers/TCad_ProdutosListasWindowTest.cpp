// The product register's list pages and the product summary dialog, offscreen: which lists
// each page opens, the keys that open their lookups, and what the summary shows.

#include "ProdutosAmbiente.h"

#include "registers/TCad_ProdutosListagensWindow.h"
#include "registers/TCad_ProdutosGradeWindow.h"
#include "registers/TCad_ProdutosGuiaWindow.h"
#include "registers/TCad_ProdutosWindow.h"
#include "registers/TResumoProduto.h"
#include "registers/TResumoProdutoDialog.h"
#include "support/ConsultaFixa.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Drives the product window and the summary dialog with key events, clicks and signals, then
// checks the datasets behind them. The fixture's ConsultaFixa answers in place of real lookups: it
// adds a request to pedidos and hands back whatever escolha holds at that moment. The page test
// keeps one window from start to end, so the size of pedidos grows across its steps and every
// index depends on the lookups opened earlier. An edit started by a lookup is cancelled before the
// test moves on, which leaves the demo rows unchanged.
class TCad_ProdutosListasWindowTest : public ProdutosAmbiente {
protected:
    void tecla(QWidget *w, int k)
    {
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
        // The processEvents that follows runs whatever the key handler posted.
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    }
    void foto(QWidget &w, const char *nome)
    {
        // Pictures are saved only when the variable is set. Its value is a path prefix: with
        // "out/p" the name "guia" gives "out/p-guia.png".
        if (qEnvironmentVariableIsSet("ZELVARO_TELA_PRODUTOS"))
            w.grab().save(qEnvironmentVariable("ZELVARO_TELA_PRODUTOS") + u'-' + QString::fromLatin1(nome) + ".png");
    }
    ConsultaFixa consultas;
};

TEST_F(TCad_ProdutosListasWindowTest, EachPageOpensItsListsAndTheirLookups)
{
    TCad_ProdutosWindow w;
    w.resize(1100, 700);
    w.show();
    QApplication::processEvents();
    TCad_Produtos &t = w.logica();
    QTabWidget *p = w.paginas();
    EXPECT_FALSE(t.Vinculo.active());
    EXPECT_FALSE(t.ProdReacoes.active());

    p->setCurrentIndex(4);
    QApplication::processEvents();
    EXPECT_TRUE(t.Vinculo.active());
    EXPECT_EQ(w.listagens()->abas()->tabText(0), "Fornecedores");
    TCad_ProdutosGradeWindow *grade = w.listagens()->grade();
    EXPECT_TRUE(grade->isColumnHidden(grade->coluna("APR"))) << "without ExibirMedidaNoFornec";
    EXPECT_EQ(grade->model()->rowCount(), 2);
    foto(w, "fornecedores");
    // The key is read from the database by trade name, so the test does not depend on the number
    // the demo gave this supplier.
    const QVariant medsul = le(a.dbs.zelva(), "SELECT FORNECEDOR FROM CADASTRO WHERE FANTASIA = 'MEDSUL'");
    consultas.escolha = medsul;
    // The current cell's column decides which lookup opens, so the cell is set before the key is
    // sent.
    grade->setCurrentIndex(grade->model()->index(1, grade->coluna("FORNECEDOR")));
    tecla(grade, Qt::Key_F1);
    ASSERT_EQ(consultas.pedidos.size(), 1u);
    EXPECT_EQ(consultas.pedidos[0].kind, "Fornecedor");
    // The chosen key is written into the row and leaves it in Edit. Nothing is posted yet, so
    // cancel can still drop it.
    EXPECT_EQ(t.Vinculo.state(), Dataset::State::Edit);
    EXPECT_EQ(t.Vinculo.fieldByName("FORNECEDOR").value(), medsul);
    t.Vinculo.cancel();
    // Space on FORNECEDOR opens the lookup as F1 does and brings the count from 1 to 2. The F1 on
    // MARCA below must leave it at 2.
    tecla(grade, Qt::Key_Space);
    grade->setCurrentIndex(grade->model()->index(1, grade->coluna("MARCA")));
    tecla(grade, Qt::Key_F1);
    EXPECT_EQ(consultas.pedidos.size(), 2u) << "F1 opens a lookup only on its columns";
    t.Vinculo.cancel();

    p->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_FALSE(t.Vinculo.active()) << "closed with its page";
    EXPECT_TRUE(t.ProdutoSub.active());
    // With no choice set the lookup returns nothing, but the request is still recorded, which is
    // enough to check its preset.
    consultas.escolha.reset();
    w.substancias()->setCurrentIndex(w.substancias()->model()->index(0, w.substancias()->coluna("DOSAGEM")));
    tecla(w.substancias(), Qt::Key_F1);
    ASSERT_EQ(consultas.pedidos.size(), 3u);
    EXPECT_EQ(consultas.pedidos[2].kind, "SUBSTANCIAS");
    EXPECT_EQ(consultas.pedidos[2].preset, t.ProdutoSub.fieldByName("SUB_CODIX").value()) << "starts on the row's substance";

    p->setCurrentIndex(5);
    QApplication::processEvents();
    EXPECT_FALSE(t.ProdutoSub.active());
    EXPECT_EQ(w.pendentes()->model()->rowCount(), 1) << "the demo's order awaiting delivery";

    p->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_TRUE(t.ProdReacoes.active());
    EXPECT_EQ(t.ProdReacoes.recordCount(), 2);
    EXPECT_EQ(w.guia()->lista(0)->model()->rowCount(), 1) << "Compatibilidade (medicamentos)";
    EXPECT_EQ(w.guia()->lista(1)->model()->rowCount(), 1) << "Interações Medicamentosas";
    EXPECT_EQ(w.guia()->lista(2)->model()->rowCount(), 0);
    foto(w, "guia");
    w.guia()->todas()->setChecked(true);
    QApplication::processEvents();
    EXPECT_TRUE(w.guia()->textoTodas()->isVisible());
    EXPECT_TRUE(w.guia()->textoTodas()->toPlainText().startsWith("SISTEMA CARDIOVASCULAR\n----------------------\n"));
    foto(w, "todas");
    // List 2 was found empty above, so the pick cannot edit an existing row: it has to insert one.
    // Key 4 brings the paracetamol name along.
    consultas.escolha = 4;
    TCad_ProdutosGradeWindow *lista = w.guia()->lista(2);
    // The signal is emitted directly with its column name, which spares the test from finding the
    // button inside a cell.
    emit lista->buttonClicked("CODIGOMM1");
    ASSERT_EQ(consultas.pedidos.size(), 4u);
    EXPECT_EQ(consultas.pedidos[3].kind, "MatMed");
    EXPECT_EQ(t.Compativel.state(), Dataset::State::Insert);
    EXPECT_EQ(t.Compativel.fieldByName("A_NOME").asString(), "PARACETAMOL 500 MG COMPRIMIDO");
    t.Compativel.cancel();
}

TEST_F(TCad_ProdutosListasWindowTest, TheSummaryShowsTheProductItsCostsAndStocks)
{
    QWidget dono;
    TResumoProdutoDialog &d = TResumoProdutoDialog::instancia(&dono);
    EXPECT_EQ(&TResumoProdutoDialog::instancia(&dono), &d) << "one per owner";
    EXPECT_EQ(d.windowTitle(), "Resumo do Produto");
    // The answer is queued before BotaoCodigoClick asks for the code, so product 1 is the one
    // loaded.
    a.prompter.inputs = {QStringLiteral("1")};
    d.show();
    QApplication::processEvents();
    d.logica().BotaoCodigoClick();
    QApplication::processEvents();
    EXPECT_EQ(d.findChild<QLineEdit *>("A_NOME")->text().toStdString(), "DIPIRONA SÓDICA 500 MG COMPRIMIDO");
    // The box is compared with the logic's own value at two decimals, so a change in the demo's
    // costs does not break this line.
    EXPECT_EQ(d.findChild<QLineEdit *>("CMUEstoque")->text(), d.logica().CMUEstoque.toBrString(2));
    EXPECT_EQ(d.findChild<QLineEdit *>("PrecoVenda")->text(), "0.00");
    EXPECT_FALSE(d.findChild<QLineEdit *>("CodigoBarra")->text().isEmpty());
    EXPECT_GT(d.logica().ProdStok.recordCount(), 0);
    foto(d, "resumo");
    d.findChild<QPushButton *>("Button1")->click();
    EXPECT_FALSE(d.isVisible());
}

} // namespace

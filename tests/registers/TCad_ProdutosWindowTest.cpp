// The product register window over the demo databases: its pages, its bindings and the
// per-stock grid follow the logic.

#include "ProdutosAmbiente.h"

#include "registers/TCad_ProdutosWindow.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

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
    if (qEnvironmentVariableIsSet("ZELVARO_TELA_PRODUTOS")) {
        w.grab().save(qEnvironmentVariable("ZELVARO_TELA_PRODUTOS") + "-saldos.png");
        p->setCurrentIndex(0);
        QApplication::processEvents();
        w.grab().save(qEnvironmentVariable("ZELVARO_TELA_PRODUTOS") + "-dados.png");
    }
}

} // namespace

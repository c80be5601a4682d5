// The product register's classification, cost versus sale, batches and kit controls, offscreen.

#include "ProdutosAmbiente.h"

#include "registers/TCad_ProdutosClassificacaoWindow.h"
#include "registers/TCad_ProdutosCustoVendaWindow.h"
#include "registers/TCad_ProdutosGradeWindow.h"
#include "registers/TCad_ProdutosListagensWindow.h"
#include "registers/TCad_ProdutosLotesWindow.h"
#include "registers/TCad_ProdutosWindow.h"
#include "support/ConsultaFixa.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Runs the real product window and checks that its controls reach the logic object behind it.
// Changing page or tab opens the dataset that page needs and closes others; keys, header clicks
// and button signals then act on the current row. Lookups never open a dialog here: ConsultaFixa
// records each request and answers with a preset choice. Since the grids follow datasets and
// events, the tests call processEvents after showing, switching or moving, before they look at the
// widgets.
class TCad_ProdutosListagensWindowTest : public ProdutosAmbiente {
protected:
    // Saves a picture only when the environment variable is set. Its value is the start of the
    // file name: "x" with nome "lotes" gives "x-lotes.png".
    void foto(QWidget &w, const char *nome)
    {
        if (qEnvironmentVariableIsSet("ZELVARO_TELA_PRODUTOS"))
            w.grab().save(qEnvironmentVariable("ZELVARO_TELA_PRODUTOS") + u'-' + QString::fromLatin1(nome) + ".png");
    }
    // Set escolha before the action that opens a lookup; pedidos grows with each request and is
    // not emptied between steps.
    ConsultaFixa consultas;
};

TEST_F(TCad_ProdutosListagensWindowTest, ClassifyingInTheGridAndInBulk)
{
    const qint64 produto = criaProduto("ampicilina 500 mg");
    TCad_ProdutosWindow w;
    w.resize(1200, 720);
    w.show();
    QApplication::processEvents();
    TCad_Produtos &t = w.logica();
    // Page 4 holds the listings and its tab 1 the classification; showing it is what opens
    // ListaProdutos.
    w.paginas()->setCurrentIndex(4);
    w.listagens()->abas()->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_FALSE(t.Vinculo.active());
    ASSERT_TRUE(t.ListaProdutos.active());
    TCad_ProdutosClassificacaoWindow *c = w.listagens()->classificacao();
    EXPECT_FALSE(c->botaoImprimir()->isVisible()) << "without PadraoMatMedSede";
    TCad_ProdutosGradeWindow *g = c->grade();
    // The grid indexes below are built from the dataset's current row, so the product has to be
    // located first.
    ASSERT_TRUE(t.ListaProdutos.locate("NUMERO", produto));
    QApplication::processEvents();

    // A_VINCULO ties the PENICILINAS subgroup to its group, so this value is the group's code and
    // not the subgroup's own.
    const QVariant antibioticos = le(a.dbs.zelva(), "SELECT A_VINCULO FROM GRUPO2 WHERE A_NOME = 'PENICILINAS'");
    consultas.escolha = antibioticos;
    g->setCurrentIndex(g->model()->index(t.ListaProdutos.currentRow(), g->coluna("GRUPO")));
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent handles the key before it returns and does not take ownership, so an event on the
    // stack will do.
    QApplication::sendEvent(g, &f1);
    ASSERT_EQ(consultas.pedidos.size(), 1u);
    EXPECT_EQ(consultas.pedidos[0].kind, "Grupo");
    // A lookup's choice leaves the row being edited; it is posted here so that the subgroup lookup
    // starts from a stored group.
    t.ListaProdutos.post();
    // The code is the A_GRUPO of PENICILINAS in the demo data, as the join below confirms by
    // reading the name back.
    consultas.escolha = 302;
    // Emitting the grid's signal stands for a click on the column's button, with no need to know
    // where it is drawn.
    emit g->buttonClicked("SUBGRUPO");
    ASSERT_EQ(consultas.pedidos.size(), 2u);
    EXPECT_EQ(consultas.pedidos[1].kind, "Grupo1");
    EXPECT_EQ(consultas.pedidos[1].filter, antibioticos.toString()) << "the row's group";
    t.ListaProdutos.post();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT G.A_NOME FROM PRODUTOS P JOIN GRUPO2 G ON G.A_GRUPO = P.SUBGRUPO WHERE P.NUMERO = %1")
                              .arg(produto))
                  .toString(),
              "PENICILINAS");

    // The bulk action puts names in capitals, which is why the product was created in small
    // letters. The button is found by its object name, so that name must stay.
    c->findChild<QPushButton *>("BitBtn10")->click();
    QApplication::processEvents();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = %1").arg(produto)).toString(), "AMPICILINA 500 MG");
    foto(w, "classificacao");

    // The first click sorts by name and the second reverses it. The check is strict, so it needs
    // at least two different names in the list.
    g->horizontalHeader()->sectionClicked(g->coluna("A_NOME"));
    t.ListaProdutos.first();
    const QString primeiro = t.ListaProdutos.fieldByName("A_NOME").asString();
    g->horizontalHeader()->sectionClicked(g->coluna("A_NOME"));
    t.ListaProdutos.first();
    EXPECT_GT(t.ListaProdutos.fieldByName("A_NOME").asString(), primeiro) << "the second click turns the order over";

    ASSERT_TRUE(t.ListaProdutos.locate("NUMERO", produto));
    // A double click must go back to page 0 with the register standing on the row's product.
    emit g->doubleClicked(g->model()->index(t.ListaProdutos.currentRow(), 0));
    QApplication::processEvents();
    EXPECT_EQ(w.paginas()->currentIndex(), 0);
    EXPECT_EQ(t.NumeroAtual(), produto);
}

TEST_F(TCad_ProdutosListagensWindowTest, ClassificationLookupsOpenByKeyLetterOrButton)
{
    const qint64 produto = criaProduto("ampicilina 500 mg");
    TCad_ProdutosWindow w;
    w.resize(1200, 720);
    w.show();
    QApplication::processEvents();
    TCad_Produtos &t = w.logica();
    w.paginas()->setCurrentIndex(4);
    w.listagens()->abas()->setCurrentIndex(1);
    QApplication::processEvents();
    TCad_ProdutosGradeWindow *g = w.listagens()->classificacao()->grade();
    ASSERT_TRUE(t.ListaProdutos.locate("NUMERO", produto));
    QApplication::processEvents();

    // Cancelled lookups: only what was asked matters here.
    struct Caso {
        const char *campo;
        Qt::Key tecla; // none: the column's "..." button
        const char *texto;
        const char *consulta;
        const char *inicio;
    };
    // A typed letter starts the lookup with its case kept, F1 starts it empty, and the substance
    // button takes the name up to the first space: "ampicilina 500 mg" gives "ampicilina".
    const Caso casos[] = {
        {"GRUPO", Qt::Key_A, "a", "Grupo", "a"},
        {"SUBGRUPO", Qt::Key_P, "P", "Grupo1", "P"},
        {"SUB_CODI", Qt::Key_X, "x", "SUBSTANCIAS", "x"},
        {"SUB_CODI", Qt::Key_F1, "", "SUBSTANCIAS", ""},
        {"SUB_CODI", Qt::Key_unknown, "", "SUBSTANCIAS", "ampicilina"}, // the name's first word
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.texto);
        // Requests are counted from here instead of being cleared, so the total at the end can be
        // compared with the number of cases.
        const size_t antes = consultas.pedidos.size();
        // The lookup that opens depends on the current column, so the cell is chosen anew for each
        // case.
        g->setCurrentIndex(g->model()->index(t.ListaProdutos.currentRow(), g->coluna(c.campo)));
        if (c.tecla == Qt::Key_unknown) {
            emit g->buttonClicked(c.campo);
        } else {
            QKeyEvent tecla(QEvent::KeyPress, c.tecla, Qt::NoModifier, QString::fromLatin1(c.texto));
            QApplication::sendEvent(g, &tecla);
        }
        ASSERT_EQ(consultas.pedidos.size(), antes + 1);
        EXPECT_EQ(consultas.pedidos.back().kind, c.consulta);
        EXPECT_EQ(consultas.pedidos.back().startText, c.inicio);
    }
    // A letter on a column of no lookup opens none.
    g->setCurrentIndex(g->model()->index(t.ListaProdutos.currentRow(), g->coluna("NUMERO")));
    QKeyEvent letra(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QApplication::sendEvent(g, &letra);
    EXPECT_EQ(consultas.pedidos.size(), std::size(casos));
}

TEST_F(TCad_ProdutosListagensWindowTest, KitButtonBatchesAndCostListFollowTheirPages)
{
    const qint64 produto = criaProduto("OMEPRAZOL 20 MG CÁPSULA TESTE");
    // With a route on the product the kit raises no warning, and the success message is the only
    // one expected below.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET VADM = '3' WHERE NUMERO = %1").arg(produto));
    TCad_ProdutosWindow w;
    w.resize(1200, 720);
    w.show();
    QApplication::processEvents();
    TCad_Produtos &t = w.logica();
    ASSERT_TRUE(t.AbreProduto(produto));
    w.paginas()->setCurrentIndex(1);
    QApplication::processEvents();
    // A click on a disabled button does nothing, so its state is required before the click.
    ASSERT_TRUE(w.botaoKit()->isEnabled());
    w.botaoKit()->click();
    QApplication::processEvents();
    EXPECT_EQ(a.prompter.texts(), QStringList{"Kit Gerado com Sucesso"});
    // With a kit made the button turns off at once, without the product being opened again.
    EXPECT_FALSE(w.botaoKit()->isEnabled());
    foto(w, "outras");

    w.paginas()->setCurrentIndex(6);
    QApplication::processEvents();
    EXPECT_TRUE(t.Lotes.active());
    EXPECT_EQ(w.lotes()->pacotes()->model()->rowCount(), 1) << "the kit just made";
    foto(w, "lotes");
    w.paginas()->setCurrentIndex(4);
    // Leaving page 6 closes the batches. On tab 2 only the cost list may be open, so the
    // classification's list must be closed here.
    w.listagens()->abas()->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_FALSE(t.Lotes.active());
    EXPECT_TRUE(t.ListaProd.active());
    EXPECT_FALSE(t.ListaProdutos.active());
    foto(w, "custovenda");
}

} // namespace

// The quotation's minimum-stock dialog and the billing price dialog offscreen: what they show
// and how their buttons are wired. With ZELVARO_CAPTURA naming a folder they are saved there as
// pictures.

#include "core/TDadosAmbiente.h"

#include "estoque/FiltroEstoqueMinimo.h"
#include "purchasing/TCad_Pedido.h"
#include "purchasing/TGeraPedido.h"
#include "purchasing/TGeraPedidoWindow.h"
#include "purchasing/TMMPreco.h"
#include "purchasing/TMMPrecoDialog.h"
#include "support/ScriptedPrompter.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/TCheckDBGrid.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Drives two purchasing dialogs against demo databases, comparing what the widgets show with the
// logic object behind each window. The minimum-stock tests build a quotation, open the window over
// it and act through its tabs, grids and button, then look at the datasets or read the stock row
// back from the database. The price test loads one item and compares the edit boxes and the price
// grid with the loaded data. Each test builds its own environment, logged in as user 1 on stock 1.
struct Ambiente {
    Ambiente()
        : a(TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro")})
    {
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        a.ctx.EstoqueAtual = QStringLiteral("1");
    }
    AmbienteDados a;
};

// Does nothing unless the variable holds a non-empty folder; with it, the name "TGeraPedido"
// becomes TGeraPedido.png there. The result of save is not looked at, so a picture that cannot be
// written does not fail the test.
void captura(QWidget &w, const char *nome)
{
    if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
        w.grab().save(QDir(pasta).filePath(QLatin1String(nome) + QStringLiteral(".png")));
}

TEST(TGeraPedidoWindow, ShowsTheFilterOverTheQuotationAndClosesAfterGenerating)
{
    Ambiente amb;
    // Declared before the window that is built on it, so it is destroyed after it.
    TCad_Pedido cotacao(*amb.a.dados);
    cotacao.Cria();
    TGeraPedidoWindow janela(cotacao);
    janela.show();
    QApplication::processEvents();
    EXPECT_EQ(janela.windowTitle(), "Filtro de Estoque Minimo");
    EXPECT_TRUE(janela.logica().Classes.active());
    auto *abas = janela.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_TRUE(abas);
    EXPECT_EQ(abas->count(), 3);
    EXPECT_EQ(abas->tabText(2), "PP de Todas as Classes");
    abas->setCurrentIndex(2);
    // Changing the tab in the widget has to reach the logic too: the current tab follows, and the
    // list of all classes is open by then.
    EXPECT_EQ(janela.logica().AbaAtual, FiltroEstoqueMinimo::Aba::TodasClasses);
    EXPECT_TRUE(janela.logica().TodasClasses.active());
    captura(janela, "TGeraPedido");

    auto *gerar = janela.findChild<QPushButton *>(QStringLiteral("BotaoGerarPedido"));
    ASSERT_TRUE(gerar);
    EXPECT_TRUE(gerar->isDefault());
    ScriptedPrompter p;
    gerar->click();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_FALSE(janela.logica().Classes.active());
}

// The three lists take "Comprar" and the tick in place: the tick is a check box that writes the
// stock row at once; no list takes new rows.
TEST(TGeraPedidoWindow, TheTickIsACheckBoxWrittenAtOnce)
{
    Ambiente amb;
    TCad_Pedido cotacao(*amb.a.dados);
    cotacao.Cria();
    TGeraPedidoWindow janela(cotacao);
    janela.show();
    QApplication::processEvents();
    FiltroEstoqueMinimo &f = janela.logica();
    ASSERT_TRUE(f.Classes.active() && !f.Classes.isEmpty());
    const int classe = f.Classes.fieldByName("CLASSE").asInteger();
    qint64 produto = 0;
    {
        Transaction tr(amb.a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, ATIVO, COD_EMBALAGEM, TIPO) "
                                "VALUES (0, 'GAZE DA GRADE', 'S', (SELECT MIN(UNIDADE) FROM MEDIDAS), :T) RETURNING NUMERO"));
        // The product goes into the class the window is standing on, so that it belongs to the
        // list reloaded below.
        q.setParam(QStringLiteral("T"), classe);
        produto = q.singleValue().toLongLong();
        Query e(tr);
        // MARCAPED starts as 'N', so the 'S' read at the end can only come from the toggle. With 1
        // in SALDOANTERIOR against 5 in RESUPRIMENTO, the row is expected in the PontoPedido list,
        // where it is located later.
        e.setSql(QStringLiteral("INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDOANTERIOR, RESUPRIMENTO, MARCAPED) "
                                "VALUES (0, :P, 1, 'S', 1, 5, 'N')"));
        e.setParam(QStringLiteral("P"), produto);
        e.exec();
        tr.commit();
    }
    // The lists were loaded before the product existed; this runs after the commit so that they
    // pick it up.
    f.MudaClasse();
    for (const char *nome : {"DBGridPontoPedido", "DBGridConsumo", "DBGridTodas"}) {
        auto *g = janela.findChild<TCheckDBGrid *>(QLatin1String(nome));
        ASSERT_TRUE(g) << nome;
        EXPECT_FALSE(g->readOnly()) << nome;
        EXPECT_FALSE(g->AllowAppend()) << nome;
        EXPECT_TRUE(g->Columns(QStringLiteral("MARCAPED")).Check()) << nome;
    }
    auto *pp = janela.findChild<TCheckDBGrid *>(QStringLiteral("DBGridPontoPedido"));
    ASSERT_TRUE(f.PontoPedido.locate(QStringLiteral("PRODUTO"), produto));
    // The toggle acts on the view's current cell, so the row found by locate is turned into a
    // model index first. The column is asked for by field name, which keeps the test independent
    // of the column order.
    pp->setCurrentIndex(pp->model()->index(f.PontoPedido.currentRow(), pp->datasetModel()->columnOf(QStringLiteral("MARCAPED"))));
    pp->toggleCurrent();
    QApplication::processEvents();
    // A separate transaction sees only committed data, so a tick still pending in the grid would
    // be read here as 'N'.
    Transaction tr(amb.a.dbs.zelva());
    Query q(tr);
    q.setSql(QStringLiteral("SELECT MARCAPED FROM PRODSTOK WHERE PRODUTO = :P AND STOK = 1"));
    q.setParam(QStringLiteral("P"), produto);
    EXPECT_EQ(q.singleValue().toString(), QStringLiteral("S"));
    EXPECT_EQ(f.PontoPedido.fieldByName("PRODUTO").asLargeInt(), produto) << "the list stays on the row";
}

TEST(TMMPrecoDialog, ShowsTheItemAndItsType)
{
    Ambiente amb;
    TMMPrecoDialog dialogo;
    dialogo.logica().Load(1);
    dialogo.mostra();
    dialogo.show();
    QApplication::processEvents();
    EXPECT_EQ(dialogo.windowTitle(), "Consulta MatMed");
    auto caixa = [&](const char *nome) {
        auto *e = dialogo.findChild<QLineEdit *>(QLatin1String(nome));
        // A missing box gives this text instead of an empty one, so a failure tells an absent box
        // from a blank one.
        return e ? e->text() : QStringLiteral("(sem caixa)");
    };
    EXPECT_EQ(caixa("Codigo"), "1");
    EXPECT_EQ(caixa("Nome"), dialogo.logica().MatMed.fieldByName("A_NOME").asString().trimmed());
    EXPECT_EQ(caixa("Tipo"), dialogo.logica().Tipo());
    auto *precos = dialogo.findChild<DBGrid *>(QStringLiteral("DBGridPrecos"));
    ASSERT_TRUE(precos);
    EXPECT_EQ(precos->model()->rowCount(), dialogo.logica().MatMedP.recordCount());
    captura(dialogo, "TMMPreco");
}

} // namespace

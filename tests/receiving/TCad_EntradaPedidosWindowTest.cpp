// The entry screen's order pages, its order box and its "* Especial *" tab, offscreen: the
// widgets reach the logic and show what it answers.

#include "PaginasEntradaAmbiente.h"

#include "receiving/TCad_EntradaWindow.h"
#include "support/ConsultaFixa.h"
#include "ui/DBGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Runs the real window over the test databases. Tests find widgets by object name, act on them
// with keys, clicks or signals, and then compare the widgets, the logic behind them and the saved
// rows.
class PedidosEntradaWindowTest : public PaginasEntradaAmbiente {
protected:
    void SetUp() override
    {
        PaginasEntradaAmbiente::SetUp();
        // An ASSERT that fails in the base set-up only leaves that function, so the failure is
        // checked here before the databases are used. TearDown() still runs then, and resetting an
        // empty `w` does nothing.
        if (HasFatalFailure())
            return;
        executa(a.dbs.zelva(), "INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (1, 'CAIXA')");
        executa(a.dbs.zelva(), "UPDATE PRODUTOS SET COD_EMBALAGEM = 1, ATIVO = 'S'");
        executa(a.dbs.zelva(), QString("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, COMPRA, CCUSTO, SALDONEGATIVO, FORNECEDOR) "
                        "VALUES (0, 'FARMÁCIA', 'N', 8, 'S', %1)").arg(fornecedor));
        w = std::make_unique<TCad_EntradaWindow>();
        w->show();
        // The tests depend on focus, since leaving a box is what starts its work, and focus
        // changes reach a widget properly only in an active window.
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w.get());
    }
    void TearDown() override
    {
        // The window goes first, while the environment it works on still exists.
        w.reset();
        PaginasEntradaAmbiente::TearDown();
    }
    // Writes the smallest order these tests need: one line of 5 at 10.00, matching the total of
    // 50, with cost centre 7 already set so that receiving it asks nothing.
    qint64 pedido()
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("INSERT INTO PC1 (NUMERO, TIPO, CLIFOR, DATA, CCUSTO, TOTAL) VALUES (0, 'P-Pedido', :F, CURRENT_DATE, 7, 50) "
                 "RETURNING NUMERO");
        q.setParam("F", fornecedor);
        const qint64 n = q.singleValue().toLongLong();
        Query l(tr);
        l.setSql("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE, UNITARIO, FATOR) VALUES (0, :P, :N, 5, 10, 1)");
        l.setParam("P", n);
        l.setParam("N", remedio);
        l.exec();
        tr.commit();
        return n;
    }
    // A transfer exit of stock 2 to this stock's cost centre, 2 units of each product; its code.
    qint64 transferencia(const QList<int> &produtos)
    {
        Transaction tr(a.dbs.zelva());
        Query h(tr);
        h.setSql("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                 "VALUES (0, 7, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, '2', '4') RETURNING CODSAIDA");
        const qint64 c = h.singleValue().toLongLong();
        Query l(tr);
        l.setSql("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, MOVSTOK) VALUES (0, :C, :P, 2, 1, '2')");
        for (int p : produtos) {
            l.setParam("C", c);
            l.setParam("P", p);
            l.exec();
        }
        tr.commit();
        return c;
    }
    // Chooses a tab by its title, not its position. The closing check fails if no tab has that
    // title, as the current one would then be unchanged.
    void pagina(QTabWidget *abas, const QString &titulo)
    {
        for (int i = 0; i < abas->count(); ++i)
            if (abas->tabText(i) == titulo)
                abas->setCurrentIndex(i);
        ASSERT_EQ(abas->tabText(abas->currentIndex()), titulo);
    }

    // Held by pointer so that it is built after the rows in SetUp() and destroyed at a chosen
    // point in TearDown().
    std::unique_ptr<TCad_EntradaWindow> w;
};

TEST_F(PedidosEntradaWindowTest, LeavingTheOrderBoxFillsTheNewEntry)
{
    const qint64 n = pedido();
    w->logica()->ActIncluirExecute();
    auto *caixa = w->findChild<QLineEdit *>("w_Pedido");
    ASSERT_NE(caixa, nullptr);
    caixa->setFocus();
    QTest::keyClicks(caixa, QString::number(n));
    // Tab takes the focus away from the box, and that is what starts the filling; typing the
    // number alone does not.
    QTest::keyClick(caixa, Qt::Key_Tab);
    const qint64 e = le(a.dbs.zelva(), QString("SELECT NUMERO FROM ENTRA1 WHERE PEDIDO = %1").arg(n)).toLongLong();
    ASSERT_NE(e, 0) << a.prompter.texts().join("; ").toStdString();
    EXPECT_EQ(w->logica()->NumeroAtual(), e);
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT COUNT(*) FROM ENTRA2 WHERE ENTRADA = %1").arg(e)).toInt(), 1);
    // Browse means the entry has been saved and is no longer being typed.
    EXPECT_EQ(w->logica()->Entra1.state(), Dataset::State::Browse);
}

TEST_F(PedidosEntradaWindowTest, OrderPagesListWhatWaitsForAnEntry)
{
    const qint64 n = pedido();
    auto *paginas = w->findChild<QTabWidget *>("PageControl1");
    ASSERT_NE(paginas, nullptr);
    EXPECT_EQ(w->findChild<QDateEdit *>("w_ListaPedidosInicio")->date(), QDate::currentDate().addDays(-60));
    pagina(paginas, "Lista Pedidos");
    auto *lista = w->findChild<DBGrid *>("GridListaPC");
    auto *itens = w->findChild<DBGrid *>("GridListaPCItens");
    ASSERT_TRUE(lista && itens);
    ASSERT_EQ(lista->model()->rowCount(), 1);
    EXPECT_EQ(w->logica()->Pedidos.ListaPC.fieldByName("NUMERO").asLargeInt(), n);
    EXPECT_EQ(itens->model()->rowCount(), 1);

    // No order belongs to the supplier number after the fixture's, so the list has to become
    // empty. The new filter is applied by the button.
    w->findChild<QLineEdit *>("w_ListaPedidosFornecedor")->setText(QString::number(fornecedor + 1));
    w->findChild<QPushButton *>("BotaoListaPedidos")->click();
    EXPECT_EQ(lista->model()->rowCount(), 0);

    pagina(paginas, "Pedidos Pendêntes");
    // The supplier typed on the other page is still there, and the pending list shows the order
    // all the same.
    EXPECT_EQ(w->findChild<DBGrid *>("GridPedidosPendentes")->model()->rowCount(), 1);
}

TEST_F(PedidosEntradaWindowTest, SupplierBoxAndListShowTheSameSupplier)
{
    executa(a.dbs.zelva(), "INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, CODIGO, A_CODIGO1) VALUES (0, 'ATACADO NORTE', 'S', 1, 1)");
    const qint64 norte = le(a.dbs.zelva(), "SELECT FORNECEDOR FROM CADASTRO WHERE NOME = 'ATACADO NORTE'").toLongLong();
    // Answers the lookups in place of the real window and records each request. It has to exist
    // before the first key that opens one.
    ConsultaFixa consultas;
    pagina(w->findChild<QTabWidget *>("PageControl1"), "Lista Pedidos");
    auto *caixa = w->findChild<QLineEdit *>("w_ListaPedidosFornecedor");
    auto *lista = w->findChild<QComboBox *>("w_ListaPedidosFornecedores");
    ASSERT_TRUE(caixa && lista);
    ASSERT_EQ(lista->count(), 2) << "read when the page is entered, in name order";
    EXPECT_EQ(lista->itemText(0), "ATACADO NORTE");
    EXPECT_EQ(lista->currentIndex(), -1) << "no supplier in the box";

    caixa->setFocus();
    QTest::keyClicks(caixa, QString::number(fornecedor));
    QTest::keyClick(caixa, Qt::Key_Tab);
    EXPECT_EQ(lista->currentText(), "DISTRIBUIDORA SUL");

    // Qt sends activated only for a choice made by the user, not for an index set in code, so the
    // signal is emitted by hand.
    emit lista->activated(lista->findText("ATACADO NORTE"));
    EXPECT_EQ(caixa->text(), QString::number(norte));
    EXPECT_EQ(w->logica()->Pedidos.ListaPedidosFornecedor, std::optional<qint64>(norte));

    // F1 and the space bar in the box open the supplier lookup; its choice reaches both.
    const struct {
        Qt::Key tecla;
        qint64 escolhido;
        const char *nome;
    } teclas[] = {{Qt::Key_F1, fornecedor, "DISTRIBUIDORA SUL"}, {Qt::Key_Space, norte, "ATACADO NORTE"}};
    for (const auto &t : teclas) {
        consultas.escolha = t.escolhido;
        caixa->setFocus();
        // Both keys open the lookup and type nothing: the space must not end up in the box, whose
        // text is then exactly the chosen number.
        QTest::keyClick(caixa, t.tecla);
        ASSERT_FALSE(consultas.pedidos.empty());
        EXPECT_EQ(consultas.pedidos.back().kind, "Fornecedor");
        EXPECT_EQ(caixa->text(), QString::number(t.escolhido));
        EXPECT_EQ(lista->currentText(), t.nome);
    }
    // Two requests for two keys; typing a number and leaving with Tab earlier opened no lookup.
    EXPECT_EQ(consultas.pedidos.size(), 2u);

    caixa->clear();
    QTest::keyClick(caixa, Qt::Key_Tab);
    EXPECT_EQ(lista->currentIndex(), -1);
}

TEST_F(PedidosEntradaWindowTest, SpecialTabTakesATransferExitInAndShowsItsLog)
{
    auto *abas = w->findChild<QTabWidget *>("PageControl2");
    ASSERT_NE(abas, nullptr);
    pagina(abas, "* Especial *");
    auto *codigo = w->findChild<QLineEdit *>("w_CodigoSaida");
    auto *botao = w->findChild<QPushButton *>("Button5");
    auto *log = w->findChild<QPlainTextEdit *>("MemoLogTransferencia");
    ASSERT_TRUE(codigo && botao && log);
    EXPECT_EQ(codigo->toolTip(), "Coloque o código da saída para que seja processada a entrada neste estoque.");

    // One of the two products is made inactive, so the first click must be refused with the reason
    // in the log.
    executa(a.dbs.zelva(), "UPDATE PRODUTOS SET ATIVO = 'N' WHERE NUMERO = " + QString::number(papel));
    const qint64 c = transferencia({remedio, papel});

    QTest::keyClicks(codigo, QString::number(c));
    botao->click();
    EXPECT_EQ(log->toPlainText(), QString("Produto: %1 - PAPEL A4 encontra-se desativado.").arg(papel));
    EXPECT_TRUE(botao->isEnabled());

    executa(a.dbs.zelva(), "UPDATE PRODUTOS SET ATIVO = 'S'");
    // The code is still in the box, so the same exit is tried again without typing. The button had
    // to be enabled again for this.
    botao->click();
    EXPECT_EQ(a.prompter.texts().last(), "Transferência Efetuada com Sucesso!");
    EXPECT_EQ(log->toPlainText(), "");
    EXPECT_EQ(abas->tabText(abas->currentIndex()), "Produtos");
    // Two lines, one per product, over all entries with this exit's code. The refused attempt
    // therefore left no line behind.
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT COUNT(*) FROM ENTRA2 L JOIN ENTRA1 E ON E.NUMERO = L.ENTRADA WHERE TRIM(E.EMPENHO) = 'TR%1'")
                     .arg(c))
                  .toInt(),
              2);
}

TEST_F(PedidosEntradaWindowTest, TransfersListReceivesOnDoubleClickAndOrdersPrintRests)
{
    const qint64 c = transferencia({remedio});
    const qint64 n = pedido();
    QList<qint64> impressos;
    const auto guardado = TCad_EntradaWindow::imprimePedidoCompra;
    // The print is a replaceable static function. The test puts in one that only notes the order
    // number, so no report is opened.
    TCad_EntradaWindow::imprimePedidoCompra = [&impressos](QWidget *, qint64 numero) { impressos << numero; };

    auto *paginas = w->findChild<QTabWidget *>("PageControl1");
    pagina(paginas, "Lista Pedidos");
    auto *imprimir = w->findChild<QPushButton *>("BotaoImprimirPedido");
    ASSERT_NE(imprimir, nullptr);
    ASSERT_TRUE(imprimir->isEnabled());
    // the order under the cursor goes to the purchase order's own print
    ASSERT_EQ(w->logica()->Pedidos.ListaPC.fieldByName("NUMERO").asLargeInt(), n);
    imprimir->click();
    // Put back straight after the click, because the static outlives this test while the
    // replacement refers to a local list.
    TCad_EntradaWindow::imprimePedidoCompra = guardado;
    EXPECT_EQ(impressos, QList<qint64>{n});
    auto *transferencias = w->findChild<DBGrid *>("GridTransferencias");
    ASSERT_NE(transferencias, nullptr);
    ASSERT_EQ(transferencias->model()->rowCount(), 1);
    // Saves a picture of the window only when the environment variable names a folder; otherwise
    // the test does not write one.
    if (const QByteArray pasta = qgetenv("ZELVARO_SCREENSHOTS"); !pasta.isEmpty())
        w->grab().save(QString::fromLocal8Bit(pasta) + "/TCad_Entrada_ListaPedidos.png");

    const QModelIndex celula = transferencias->model()->index(0, 0);
    // Emitting the grid's signal stands for the double click. It receives the transfer and moves
    // the screen to the entry's own page.
    emit transferencias->doubleClicked(celula);
    EXPECT_EQ(a.prompter.texts().last(), "Transferência Efetuada com Sucesso!");
    EXPECT_EQ(paginas->tabText(paginas->currentIndex()), "Dados Gerais");
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT COUNT(*) FROM ENTRA1 WHERE TRIM(EMPENHO) = 'TR%1'").arg(c)).toInt(), 1);
    if (const QByteArray pasta = qgetenv("ZELVARO_SCREENSHOTS"); !pasta.isEmpty())
        w->grab().save(QString::fromLocal8Bit(pasta) + "/TCad_Entrada_Recebida.png");
}

} // namespace

// The exit screen's request box and its request list tab in the running program, offscreen.

#include "ProgramaSaida.h"
#include "support/ConsultaFixa.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "ui/DBGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

// A request number typed into the box of a new exit is reviewed in the viewer the program sets
// and served when the box is left; the box takes no number on a stored exit; the list tab
// lists the stock's printed requests.
TEST(TCad_SaidaPedidosWindow, TheRequestBoxServesARequestReviewedInTheViewer)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    qint64 pedido = 0;
    {
        Transaction tr(p.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT FIRST 1 NUMERO FROM PV1 WHERE ESTOQUE = 2 AND IMPRESSO = 'S' "
                                "AND COALESCE(NOTASAIDA, 0) = 0 ORDER BY NUMERO"));
        pedido = q.singleValue().toLongLong();
        q.close();
        if (pedido == 0) {
            Query i(tr);
            i.setSql(QStringLiteral("INSERT INTO PV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, ESTOQUE, IMPRESSO, NOTASAIDA) "
                                    "VALUES (0, 8, CURRENT_DATE, '1899-12-30 08:00:00', 1, 1, 2, 'S', 0) RETURNING NUMERO"));
            pedido = i.singleValue().toLongLong();
            Query l(tr);
            l.setSql(QStringLiteral("INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, FATOR) "
                                    "VALUES (0, :N, (SELECT MIN(PRODUTO) FROM PRODSTOK WHERE STOK = 2), 1, 1)"));
            l.setParam(QStringLiteral("N"), pedido);
            l.exec();
        }
        tr.commit();
    }
    QList<qint64> vistos;
    QList<bool> comBotoes;
    TCad_SaidaWindow::mostraPedido = [&vistos, &comBotoes](QWidget *, qint64 numero, bool, bool, bool botoes) {
        vistos << numero;
        comBotoes << botoes;
        return true;
    };
    p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
    TCad_SaidaWindow *w = p.tela();
    ASSERT_NE(w, nullptr);
    TCad_Saida &s = w->logica();
    auto *caixa = w->findChild<QLineEdit *>(QStringLiteral("w_Pedido"));
    ASSERT_NE(caixa, nullptr);
    EXPECT_TRUE(caixa->isReadOnly()) << "a stored exit keeps its request";

    auto *paginas = w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(paginas, nullptr);
    auto *aba = w->findChild<QWidget *>(QStringLiteral("TabSheet4"));
    ASSERT_NE(aba, nullptr);
    paginas->setCurrentWidget(aba);
    ASSERT_TRUE(s.Pedidos.ListaPedido.active());
    EXPECT_TRUE(s.Pedidos.Timer3 && s.Pedidos.Timer3->isActive()) << "the refresh runs while the tab shows";
    EXPECT_EQ(s.Pedidos.Timer3->interval(), 80000);
    paginas->setCurrentIndex(0);
    EXPECT_FALSE(s.Pedidos.Timer3->isActive());

    w->findChild<BarraCadastro *>()->acao(AcoesCadastro::Incluir)->trigger();
    ASSERT_EQ(s.Saida1.state(), Dataset::State::Insert);
    EXPECT_FALSE(caixa->isReadOnly());
    caixa->setText(QString::number(pedido));
    emit caixa->editingFinished();
    EXPECT_EQ(vistos, QList<qint64>{pedido}) << p.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(s.Saida1.state(), Dataset::State::Browse);
    EXPECT_EQ(s.Saida1.fieldByName("PEDIDO").asLargeInt(), pedido);
    EXPECT_EQ(caixa->text(), QString::number(pedido));

    // The button beside the box shows the request with the viewer's buttons; the header's
    // pop-up item only to look at it.
    vistos.clear();
    comBotoes.clear();
    auto *botao = w->findChild<QPushButton *>(QStringLiteral("SpeedButton2"));
    auto *item = w->findChild<QAction *>(QStringLiteral("MostarPedido1"));
    ASSERT_TRUE(botao && item);
    EXPECT_EQ(item->text(), QStringLiteral("Mostar Pedido"));
    ASSERT_TRUE(item->isEnabled());
    botao->click();
    item->trigger();
    EXPECT_EQ(vistos, (QList<qint64>{pedido, pedido}));
    EXPECT_EQ(comBotoes, (QList<bool>{true, false}));
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'|').toStdString();
    TCad_SaidaWindow::mostraPedido = nullptr;
}

// The pending items' filter boxes: a cost centre picked by name puts its code in the code box,
// F1 in the item box puts the product chosen in the lookup there.
TEST(TCad_SaidaPedidosWindow, ThePendingFiltersTakeAPickedCostCentreAndALookedUpProduct)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
    TCad_SaidaWindow *w = p.tela();
    ASSERT_NE(w, nullptr);
    auto *nomes = w->findChild<QComboBox *>(QStringLiteral("dbccusto_pendentes"));
    auto *codigo = w->findChild<QLineEdit *>(QStringLiteral("Edit2"));
    auto *item = w->findChild<QLineEdit *>(QStringLiteral("Edit3"));
    ASSERT_TRUE(nomes && codigo && item);
    const int i = nomes->findData(8);
    ASSERT_GE(i, 0);
    nomes->setCurrentIndex(i);
    emit nomes->activated(i);
    EXPECT_EQ(codigo->text(), QStringLiteral("8"));

    ConsultaFixa consulta;
    consulta.escolha = 123;
    item->setFocus();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(item, &f1);
    ASSERT_EQ(consulta.pedidos.size(), 1u);
    EXPECT_EQ(consulta.pedidos[0].kind, QStringLiteral("Produtos"));
    EXPECT_EQ(item->text(), QStringLiteral("123"));
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'|').toStdString();
}

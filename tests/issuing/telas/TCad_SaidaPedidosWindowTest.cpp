// The exit screen's request box and its request list tab in the running program, offscreen.

#include "ProgramaSaida.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "ui/DBGrid.h"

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
    TCad_SaidaWindow::mostraPedido = [&vistos](QWidget *, qint64 numero, bool, bool, bool) {
        vistos << numero;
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
    ASSERT_TRUE(s.ListaPedido.active());
    EXPECT_TRUE(s.Timer3 && s.Timer3->isActive()) << "the refresh runs while the tab shows";
    EXPECT_EQ(s.Timer3->interval(), 80000);
    paginas->setCurrentIndex(0);
    EXPECT_FALSE(s.Timer3->isActive());

    w->findChild<BarraCadastro *>()->acao(AcoesCadastro::Incluir)->trigger();
    ASSERT_EQ(s.Saida1.state(), Dataset::State::Insert);
    EXPECT_FALSE(caixa->isReadOnly());
    caixa->setText(QString::number(pedido));
    emit caixa->editingFinished();
    EXPECT_EQ(vistos, QList<qint64>{pedido}) << p.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(s.Saida1.state(), Dataset::State::Browse);
    EXPECT_EQ(s.Saida1.fieldByName(QStringLiteral("PEDIDO")).asLargeInt(), pedido);
    EXPECT_EQ(caixa->text(), QString::number(pedido));
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'|').toStdString();
    TCad_SaidaWindow::mostraPedido = nullptr;
}

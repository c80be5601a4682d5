// The exit screen in the running program, offscreen, beside another workstation working on the
// same databases through an attachment of its own: what that workstation holds while it works,
// and what it leaves when it is killed.

#include "ProgramaSaida.h"
#include "support/ComandosSql.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Another workstation's attachment to the program's stock database.
struct Estacao {
    explicit Estacao(TestDatabases &dbs) { db.setPath(dbs.path(QStringLiteral("zelva"))); }
    // A new exit of stock 2 saved an hour ago without lines, from address `ip`, claiming
    // request `pedido` when one is given.
    qint64 cabecalho(const QString &ip, qint64 pedido = 0)
    {
        const qint64 cod = le(db, QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, PEDIDO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, "
                                                 "STOK, TIPOSAIDA, IP, DATA1) VALUES (0, :P, 8, CURRENT_DATE, CURRENT_TIMESTAMP, "
                                                 "1, 1, '2', '1', :IP, DATEADD(-1 HOUR TO CURRENT_TIMESTAMP)) RETURNING CODSAIDA"),
                              {{QStringLiteral("P"), pedido ? QVariant(pedido) : QVariant()}, {QStringLiteral("IP"), ip}})
                               .toLongLong();
        if (pedido)
            executa(db, QStringLiteral("UPDATE PV1 SET NOTASAIDA = :C WHERE NUMERO = :P"),
                    {{QStringLiteral("C"), cod}, {QStringLiteral("P"), pedido}});
        return cod;
    }
    Database db;
};

int existe(Programa &p, qint64 codsaida)
{
    return conta(p.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), codsaida}});
}

} // namespace

// Workstations without a network address share "127.0.0.1": this one opening "Saidas de
// Produtos" leaves the other's new exit alone, and the other's next line goes in.
TEST(SaidaOutraEstacaoWindow, OpeningTheScreenKeepsTheExitAnotherWorkstationIsFilling)
{
    Programa p(QStringLiteral("[main]\nseminternet=SIM\n"));
    ASSERT_TRUE(p.pronto);
    ASSERT_EQ(p.ctx.IPMaquina, QStringLiteral("127.0.0.1"));
    Estacao b(p.dbs);
    const qint64 dela = b.cabecalho(p.ctx.IPMaquina);

    p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
    ASSERT_NE(p.tela(), nullptr);
    EXPECT_EQ(existe(p, dela), 1);
    EXPECT_DB(executa(b.db, QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK, USER1) "
                                           "VALUES (0, :C, (SELECT MIN(PRODUTO) FROM PRODSTOK WHERE STOK = 2), 1, '2', 1)"),
                      {{QStringLiteral("C"), dela}}));
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'|').toStdString();
}

// A workstation killed while it served a request left an empty exit claiming it; the pharmacist
// of another workstation, whose screen is already open, types the request's number into a new
// exit and serves it.
TEST(SaidaOutraEstacaoWindow, ARequestLeftClaimedByAKilledWorkstationIsServedByTheNextOne)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    const qint64 pedido =
        le(p.dbs.zelva(), QStringLiteral("INSERT INTO PV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, ESTOQUE, IMPRESSO, NOTASAIDA) "
                                         "VALUES (0, 8, CURRENT_DATE, '1899-12-30 08:00:00', 1, 1, 2, 'S', 0) RETURNING NUMERO"))
            .toLongLong();
    executa(p.dbs.zelva(), QStringLiteral("INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, FATOR) "
                                          "VALUES (0, :N, (SELECT MIN(PRODUTO) FROM PRODSTOK WHERE STOK = 2), 1, 1)"),
            {{QStringLiteral("N"), pedido}});
    QList<qint64> vistos;
    TCad_SaidaWindow::mostraPedido = [&vistos](QWidget *, qint64 numero, bool, bool, bool) {
        vistos << numero;
        return true;
    };
    p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
    TCad_SaidaWindow *w = p.tela();
    ASSERT_NE(w, nullptr);
    TCad_Saida &s = w->logica();

    qint64 cortada = 0;
    {
        Estacao morta(p.dbs);
        cortada = morta.cabecalho(QStringLiteral("10.0.0.5"), pedido);
    } // killed: its attachment is gone

    QTest::mouseClick(w->findChild<BarraCadastro *>()->botao(AcoesCadastro::Incluir), Qt::LeftButton);
    ASSERT_EQ(s.Saida1.state(), Dataset::State::Insert);
    auto *caixa = w->findChild<QLineEdit *>(QStringLiteral("w_Pedido"));
    ASSERT_NE(caixa, nullptr);
    caixa->setFocus();
    QTest::keyClicks(caixa, QString::number(pedido));
    QTest::keyClick(caixa, Qt::Key_Return);

    EXPECT_EQ(vistos, QList<qint64>{pedido}) << p.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(s.Saida1.fieldByName("PEDIDO").asLargeInt(), pedido);
    const qint64 nova = s.SaidaMostrada();
    EXPECT_NE(nova, cortada);
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT NOTASAIDA FROM PV1 WHERE NUMERO = :N"), {{QStringLiteral("N"), pedido}})
                  .toLongLong(),
              nova);
    EXPECT_EQ(existe(p, cortada), 0);
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'|').toStdString();
    TCad_SaidaWindow::mostraPedido = nullptr;
}

// Several workstations posting on the same products of one stock database through the server:
// the balances must end equal to their lines, and a stock that refuses negative balances must
// never have gone below zero.

#include "ServidorTeste.h"

#include "data/Decimal.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>

namespace {

// Sets up one stock database on the test's own server and lets several worker processes post
// random movements on the same few products until each has done its share. Their printed counts
// are added up first, to show that enough work was really committed. The database is then read
// twice: the balance rows are compared with sums taken over the movement lines, and the lines are
// searched for any without a balance row. The constants here size the run and reach the workers as
// arguments.
constexpr int Postos = 4;
constexpr int Operacoes = 150;
constexpr int Produtos = 5;
constexpr int LimiteSegundos = 120;

class SaldoConcorrenteServidor : public ServidorTeste {};

TEST_F(SaldoConcorrenteServidor, BalancesEqualTheirLinesAfterWorkstationsPostAtOnce)
{
    // A fatal failure inside the helper only returns from the helper, so this wrapper is what ends
    // the test when the databases were not made.
    ASSERT_NO_FATAL_FAILURE(criaBancos(false));
    auto zelva = conecta(QStringLiteral("zelva"));
    int primeiro = 0;
    {
        // The worker looks up the lowest stock marked 'S', the lowest marked 'N' and the lowest
        // cost centre, so all three rows must exist before it starts.
        for (const char *sql : {"INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO) VALUES (0, 'ALMOXARIFADO', 'S')",
                                "INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO) VALUES (0, 'FARMÁCIA', 'N')",
                                "INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'UTI ADULTO')"})
            ASSERT_DB(zelva->executeImmediate(QString::fromUtf8(sql)));
        Transaction tr(*zelva);
        Query p(tr);
        p.setSql("INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, :N) RETURNING NUMERO");
        for (int i = 0; i < Produtos; ++i) {
            p.setParam("N", QStringLiteral("PRODUTO %1").arg(i));
            ASSERT_DB(p.exec());
            // Only the first number is kept. The workers count up from it, so the products need
            // consecutive numbers: if the first is 1, they post on 1 to 5.
            if (i == 0)
                primeiro = p.field(0).asInteger();
        }
        // The workers connect separately and see only committed rows.
        ASSERT_DB(tr.commit());
    }

    const QString trabalhador = QCoreApplication::applicationDirPath() + QStringLiteral("/lancamentos_concorrentes");
    std::vector<std::unique_ptr<QProcess>> postos;
    for (int i = 0; i < Postos; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(servidor.clientEnvironment());
        p->setProcessChannelMode(QProcess::MergedChannels);
        // The worker number seeds the random generator, so each process posts a different sequence
        // and repeats it on the next run.
        p->start(trabalhador, {servidor.databasePath(QStringLiteral("zelva.fdb")), QString::number(i + 1),
                               QString::number(Operacoes), QString::number(primeiro), QString::number(Produtos)});
        ASSERT_TRUE(p->waitForStarted(30000)) << trabalhador.toStdString() << ": " << p->errorString().toStdString();
        postos.push_back(std::move(p));
    }
    // One deadline is shared by all workers: if the first takes 50 s, about 70 s remain for the
    // others.
    const QDeadlineTimer prazo(LimiteSegundos * 1000);
    int lancamentos = 0;
    for (auto &p : postos) {
        const bool terminou = p->waitForFinished(int(std::max<qint64>(prazo.remainingTime(), 1)));
        if (!terminou) {
            for (auto &q : postos)
                q->kill();
            for (auto &q : postos)
                q->waitForFinished(10000);
            FAIL() << "a workstation did not finish within " << LimiteSegundos << " s";
        }
        const QString saida = QString::fromUtf8(p->readAll());
        ASSERT_EQ(p->exitStatus(), QProcess::NormalExit) << saida.toStdString();
        ASSERT_EQ(p->exitCode(), 0) << saida.toStdString();
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("lancamentos (\\d+)")).match(saida);
        ASSERT_TRUE(m.hasMatch()) << saida.toStdString();
        lancamentos += m.captured(1).toInt();
    }
    // Refused changes are not counted, nor are draws that find no line to change, so the bound is
    // a third: more than 200 of 600.
    EXPECT_GT(lancamentos, Postos * Operacoes / 3);

    zelva->disconnect();
    Transaction tr(*zelva);
    Query q(tr);
    // Fields 2 to 4 are the stored totals and 6 to 8 the matching sums. A null or zero FATOR
    // counts as 1, so 3 units give 3, while a factor of 10 gives 30. COALESCE turns the null sum
    // of no lines into 0.
    q.setSql("SELECT P.PRODUTO, P.STOK, P.ENTRADA, P.SAIDA, P.DEVOLUCAO, P.SALDO, "
             "(SELECT COALESCE(SUM(E.QUANTIDADE * COALESCE(NULLIF(E.FATOR, 0), 1)), 0) FROM ENTRA2 E "
             "  WHERE E.NUMERO = P.PRODUTO AND E.MOVSTOK = P.STOK), "
             "(SELECT COALESCE(SUM(S.QUANTIDADE), 0) FROM SAIDA2 S WHERE S.CODIGOMM = P.PRODUTO AND S.MOVSTOK = P.STOK), "
             "(SELECT COALESCE(SUM(D.QUANTIDADE), 0) FROM DEV2 D WHERE D.NUMERO = P.PRODUTO AND D.MOVSTOK = P.STOK), "
             "(SELECT E.SALDONEGATIVO FROM ESTOQUE E WHERE E.ESTOQUE = P.STOK) "
             "FROM PRODSTOK P ORDER BY P.PRODUTO, P.STOK");
    ASSERT_DB(q.open());
    int linhas = 0;
    for (; !q.eof(); q.next()) {
        ++linhas;
        SCOPED_TRACE(QStringLiteral("product %1 stock %2").arg(q.field(0).asInteger()).arg(q.field(1).asInteger()).toStdString());
        EXPECT_EQ(q.field(2).asDecimal(), q.field(6).asDecimal());
        EXPECT_EQ(q.field(3).asDecimal(), q.field(7).asDecimal());
        EXPECT_EQ(q.field(4).asDecimal(), q.field(8).asDecimal());
        if (q.field(9).asString() == u"N") {
            EXPECT_GE(q.field(5).asDecimal(), Decimal()) << q.field(5).asDecimal().toString().toStdString();
        }
    }
    EXPECT_GT(linhas, 0);

    // Every line counts in a balance row of its product and stock.
    Query orfas(tr);
    // The loop above starts from balance rows and cannot notice a line that has none, so the lines
    // are searched from their own side.
    orfas.setSql("SELECT "
                 "(SELECT COUNT(*) FROM ENTRA2 E WHERE NOT EXISTS (SELECT 1 FROM PRODSTOK P "
                 "  WHERE P.PRODUTO = E.NUMERO AND P.STOK = E.MOVSTOK)) + "
                 "(SELECT COUNT(*) FROM SAIDA2 S WHERE NOT EXISTS (SELECT 1 FROM PRODSTOK P "
                 "  WHERE P.PRODUTO = S.CODIGOMM AND P.STOK = S.MOVSTOK)) + "
                 "(SELECT COUNT(*) FROM DEV2 D WHERE NOT EXISTS (SELECT 1 FROM PRODSTOK P "
                 "  WHERE P.PRODUTO = D.NUMERO AND P.STOK = D.MOVSTOK)) FROM RDB$DATABASE");
    int semSaldo = -1;
    ASSERT_DB(semSaldo = orfas.singleValue().toInt());
    EXPECT_EQ(semSaldo, 0);
}

} // namespace

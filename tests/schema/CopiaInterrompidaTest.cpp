// Copies of the program on one embedded database while the one that posts is killed with
// SIGKILL: no copy may freeze. The embedded engine lets one process at a time open a database
// file (a killed SuperClassic process can leave the lock table it shared with the others
// locked for good), so a second copy is refused at once, and once the working copy is killed
// the next one opens the file and posts within seconds.

#include "data/Query.h"
#include "data/Transaction.h"
#include "support/TestDatabases.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <memory>

namespace {

// One copy of the posting worker; killed with the object.
class Copia {
public:
    explicit Copia(const QString &banco)
    {
        m_processo.setProcessChannelMode(QProcess::SeparateChannels);
        m_processo.start(QStringLiteral(ZELVARO_POSTING_WORKER), {banco, QStringLiteral("1"), QStringLiteral("1")});
        m_processo.waitForStarted(10000);
    }
    ~Copia() { mata(); }

    // Committed postings so far.
    int lancamentos()
    {
        m_lidos += int(m_processo.readAllStandardOutput().count('\n'));
        return m_lidos;
    }
    // Waits up to `segundos` for `quantos` postings.
    bool lanca(int quantos, int segundos)
    {
        QElapsedTimer relogio;
        relogio.start();
        while (lancamentos() < quantos) {
            if (relogio.elapsed() > segundos * 1000 || m_processo.state() != QProcess::Running)
                return lancamentos() >= quantos;
            m_processo.waitForReadyRead(100);
        }
        return true;
    }
    bool terminaEm(int segundos) { return m_processo.waitForFinished(segundos * 1000); }
    int codigo() const { return m_processo.exitCode(); }
    QString erros() { return QString::fromUtf8(m_processo.readAllStandardError()); }
    void mata()
    {
        if (m_processo.state() != QProcess::NotRunning) {
            m_processo.kill();
            m_processo.waitForFinished(10000);
        }
    }

private:
    QProcess m_processo;
    int m_lidos = 0;
};

class CopiaInterrompida : public ::testing::Test {
protected:
    void SetUp() override
    {
        Database &z = dbs.zelva();
        ASSERT_DB(z.executeImmediate("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO) VALUES (1, 'ALMOXARIFADO', 'S')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (1, 'ALMOXARIFADO')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, 'DIPIRONA 500 MG')"));
        z.disconnect();
    }

    TestDatabases dbs;
};

TEST_F(CopiaInterrompida, NoCopyFreezesWhenTheOneThatPostsIsKilled)
{
    const QString banco = dbs.path("zelva");
    auto trabalhando = std::make_unique<Copia>(banco);
    ASSERT_TRUE(trabalhando->lanca(20, 60)) << "the first copy did not post: " << trabalhando->erros().toStdString();

    // Each round kills the working copy at another moment of its posting.
    for (int rodada = 0; rodada < 5; ++rodada) {
        Copia outra(banco);
        ASSERT_TRUE(outra.terminaEm(15)) << "round " << rodada << ": a second copy hung on the file in use";
        EXPECT_NE(outra.codigo(), 0);
        EXPECT_FALSE(outra.erros().isEmpty());

        QThread::msleep(50 + 37 * rodada);
        trabalhando->mata();
        trabalhando = std::make_unique<Copia>(banco);
        ASSERT_TRUE(trabalhando->lanca(20, 10))
            << "round " << rodada << ": after the kill the next copy made " << trabalhando->lancamentos()
            << " postings in 10 s: " << trabalhando->erros().toStdString();
    }
    trabalhando->mata();

    // The balance is the sum of the lines that were committed.
    Transaction tr(dbs.zelva());
    Query q(tr);
    q.setSql("SELECT P.ENTRADA - (SELECT SUM(E.QUANTIDADE) FROM ENTRA2 E WHERE E.NUMERO = 1), "
             "P.SAIDA - (SELECT SUM(S.QUANTIDADE) FROM SAIDA2 S WHERE S.CODIGOMM = 1) "
             "FROM PRODSTOK P WHERE P.PRODUTO = 1 AND P.STOK = 1");
    ASSERT_DB(q.open());
    EXPECT_TRUE(q.field(0).asDecimal().isZero());
    EXPECT_TRUE(q.field(1).asDecimal().isZero());
}

} // namespace

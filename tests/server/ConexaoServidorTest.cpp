// The program's connection module on databases served by a Firebird server: login with the
// credentials of config.ini, and what the user sees when the server goes away under an open
// connection.

#include "ServidorTeste.h"

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "core/TraduzErroBanco.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Decimal.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "support/ScriptedPrompter.h"

#include <QTemporaryDir>

#include <optional>

namespace {

// The connection module hands out its connections and transactions.
template <class T>
T &ref(T *p)
{
    return *p;
}
template <class T>
T &ref(T &r)
{
    return r;
}

const QString Contato = QStringLiteral("Entre em contato com o T.I. (CPD)");

class ConexaoServidor : public ServidorTeste {
protected:
    void SetUp() override
    {
        ServidorTeste::SetUp();
        if (HasFatalFailure())
            return;
        criaBancos(true);
        if (HasFatalFailure())
            return;
        ctx.Encerrar = [this] { ++encerramentos; };
        ContextoSistema::definirAtual(&ctx);
    }
    void TearDown() override { ContextoSistema::definirAtual(nullptr); }

    // config.ini of a workstation: the main and stock databases on the server.
    void configura(const QString &senha)
    {
        QFile f(pasta.filePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[sgbd]\nusuario=%1\nsenha=%2\nfatura=%3\nzelva=%4\n")
                    .arg(servidor.user(), senha, servidor.databasePath(QStringLiteral("fatura.fdb")),
                         servidor.databasePath(QStringLiteral("zelva.fdb")))
                    .toUtf8());
        f.close();
        sgbd = std::make_unique<TSGBD>(pasta.path());
        ASSERT_FALSE(sgbd->terminateRequested());
    }

    // The error a statement raises on the connection module's stock transaction.
    std::optional<DbError> erroDe(const QString &sql)
    {
        try {
            Query q(ref(sgbd->TransZelva()));
            q.setSql(sql);
            q.open();
        } catch (const DbError &e) {
            return e;
        }
        return std::nullopt;
    }

    // A new stock without negative balances holding 10 of a new product, committed on the server.
    void preparaProduto()
    {
        auto z = conecta(QStringLiteral("zelva"));
        Transaction t(*z);
        Query e(t);
        e.setSql("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO) VALUES (0, 'REDE', 'N') RETURNING ESTOQUE");
        ASSERT_DB(e.exec());
        estoque = e.field(0).asInteger();
        Query c(t);
        c.setSql("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'UTI REDE') RETURNING CCUSTO");
        ASSERT_DB(c.exec());
        ccusto = c.field(0).asInteger();
        Query p(t);
        p.setSql("INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, 'SORO FISIOLÓGICO 500 ML') RETURNING NUMERO");
        ASSERT_DB(p.exec());
        produto = p.fieldByName("NUMERO").asInteger();
        Query h(t);
        h.setSql("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                 "VALUES (0, CURRENT_DATE, CURRENT_TIMESTAMP, :S, :CC, '1', 1, 1) RETURNING NUMERO");
        h.setParam("S", estoque);
        h.setParam("CC", ccusto);
        ASSERT_DB(h.exec());
        Query l(t);
        l.setSql("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE) "
                 "VALUES (0, :E, :P, 10, 2, 'L1')");
        l.setParam("P", produto);
        l.setParam("E", h.fieldByName("NUMERO").asInteger());
        ASSERT_DB(l.exec());
        ASSERT_DB(t.commit());
    }

    // An exit of two lines of 3 posted on the workstation's stock transaction, not committed.
    void lancaSaidaPendente()
    {
        Transaction &tr = ref(sgbd->TransZelva());
        Query h(tr);
        h.setSql("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                 "VALUES (0, :CC, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, :S, '1') RETURNING CODSAIDA");
        h.setParam("S", QString::number(estoque));
        h.setParam("CC", ccusto);
        ASSERT_DB(h.exec());
        codsaida = h.fieldByName("CODSAIDA").asInteger();
        Query l(tr);
        l.setSql("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE) VALUES (0, :C, :P, 3, 'L1')");
        l.setParam("C", codsaida);
        l.setParam("P", produto);
        ASSERT_DB(l.exec());
        ASSERT_DB(l.exec());
        Query s(tr);
        s.setSql("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = :P AND STOK = :S");
        s.setParam("P", produto);
        s.setParam("S", estoque);
        ASSERT_EQ(Convert::toDecimal(s.singleValue()), *Decimal::parse(QStringLiteral("4")));
    }

    // The error of committing the workstation's stock transaction.
    std::optional<DbError> erroAoGravar()
    {
        try {
            ref(sgbd->TransZelva()).commit();
        } catch (const DbError &e) {
            return e;
        }
        return std::nullopt;
    }

    // Read on a connection of its own: the pending exit left nothing, the balance is whole.
    void esperaNadaGravado()
    {
        auto z = conecta(QStringLiteral("zelva"));
        Transaction leitura(*z);
        Query q(leitura);
        q.setSql("SELECT (SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C), "
                 "(SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C), P.SAIDA, P.SALDO "
                 "FROM PRODSTOK P WHERE P.PRODUTO = :P AND P.STOK = :S");
        q.setParam("C", codsaida);
        q.setParam("P", produto);
        q.setParam("S", estoque);
        ASSERT_DB(q.open());
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.field(0).asInteger(), 0);
        EXPECT_EQ(q.field(1).asInteger(), 0);
        EXPECT_TRUE(q.field(2).asDecimal().isZero());
        EXPECT_EQ(q.field(3).asDecimal(), *Decimal::parse(QStringLiteral("10")));
    }

    int estoque = 0;
    int ccusto = 0;
    int produto = 0;
    int codsaida = 0;
    QTemporaryDir pasta;
    ScriptedPrompter prompter;
    ContextoSistema ctx;
    int encerramentos = 0;
    std::unique_ptr<TSGBD> sgbd;
};

TEST_F(ConexaoServidor, WorkstationLogsInWithTheCredentialsOfConfigIni)
{
    ASSERT_NO_FATAL_FAILURE(configura(servidor.password()));
    Database &zelva = ref(sgbd->Zelva());
    EXPECT_EQ(zelva.path(), servidor.databasePath(QStringLiteral("zelva.fdb")));

    Query q(ref(sgbd->TransZelva()));
    q.setSql(QStringLiteral("SELECT A.MON$USER, A.MON$REMOTE_PROTOCOL, (SELECT COUNT(*) FROM ESTOQUE) "
                            "FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    ASSERT_DB(q.open());
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asString().trimmed(), servidor.user());
    EXPECT_TRUE(q.field(1).asString().startsWith(QStringLiteral("TCP"))) << q.field(1).asString().toStdString();
    EXPECT_GT(q.field(2).asInteger(), 0);
    EXPECT_TRUE(sgbd->vBancoAtivo(TSGBD::TagZelva));

    Query usuarios(ref(sgbd->TransFatura()));
    usuarios.setSql(QStringLiteral("SELECT COUNT(*) FROM USUARIOS"));
    int quantos = 0;
    ASSERT_DB(quantos = usuarios.singleValue().toInt());
    EXPECT_GT(quantos, 0);
    EXPECT_TRUE(sgbd->vBancoAtivo(TSGBD::TagFatura));
    EXPECT_TRUE(prompter.shown.empty()) << prompter.texts().join(u'|').toStdString();
}

TEST_F(ConexaoServidor, AWrongDatabasePasswordEndsTheProgramWithTheUserMessage)
{
    ASSERT_NO_FATAL_FAILURE(configura(QStringLiteral("errada")));
    const std::optional<DbError> e = erroDe(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(CodigoEfetivo(*e), 335544472) << describeDbError(*e);
    TraduzErroBanco(*sgbd, *e);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Warning);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("O usuário de acesso ao banco de dados não está configurado\r"
                                                     "O sistema não pode ser iniciado\r")
                                          + Contato);
    EXPECT_TRUE(sgbd->ErroFinal);
    EXPECT_EQ(encerramentos, 1);
    EXPECT_FALSE(sgbd->vBancoAtivo(TSGBD::TagZelva));
}

// The server is not running when the workstation starts: the user is asked whether to try
// again, and each Yes tries again. While the server is down the same question comes back; once
// it is up, a Yes connects and the program goes on with the database. Nothing ends the program.
TEST_F(ConexaoServidor, AnUnreachableServerIsTriedAgainAtEveryYes)
{
    ASSERT_NO_FATAL_FAILURE(configura(servidor.password()));
    servidor.stop();
    const std::optional<DbError> e = erroDe(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(CodigoEfetivo(*e), 335544721) << describeDbError(*e);
    const QString rede =
        QStringLiteral("O Sistema esta encontrando dificuldades com sua rede\rDeseja tentar reconectar?\r") + Contato;

    // Answers from the queue; the server comes back while the third box is shown.
    struct RespostasComServidor : ScriptedPrompter {
        std::function<void(size_t mostradas)> aoMostrar;
        int message(Kind kind, const QString &text, Buttons buttons, const QString &caption,
                    Button defaultButton) override
        {
            aoMostrar(shown.size());
            return ScriptedPrompter::message(kind, text, buttons, caption, defaultButton);
        }
    } respostas;
    respostas.aoMostrar = [this](size_t mostradas) {
        if (mostradas == 2) {
            QString motivo;
            ASSERT_TRUE(servidor.start(&motivo)) << motivo.toStdString();
        }
    };
    // A server just started may still refuse the first attempt on a loaded machine: the user
    // answers Yes as often as he is asked, and is asked no more once it takes connections.
    respostas.answers.assign(10, Prompter::mrYes);
    TraduzErroBanco(*sgbd, *e);
    ASSERT_GE(respostas.shown.size(), 3u) << respostas.texts().join(u'|').toStdString();
    ASSERT_LT(respostas.shown.size(), 10u) << respostas.texts().join(u'|').toStdString();
    for (const ScriptedPrompter::Box &caixa : respostas.shown) {
        EXPECT_EQ(caixa.kind, Prompter::Kind::Error);
        EXPECT_EQ(caixa.text, rede);
    }
    EXPECT_EQ(respostas.answers.size(), 10u - respostas.shown.size());
    EXPECT_FALSE(sgbd->ErroFinal);
    EXPECT_EQ(encerramentos, 0);
    EXPECT_FALSE(erroDe(QStringLiteral("SELECT 1 FROM RDB$DATABASE")).has_value());
}

enum class Parada { Encerrado, Derrubado };

class ConexaoPerdida : public ConexaoServidor, public ::testing::WithParamInterface<Parada> {};

// The server ends while a workstation holds an exit with two lines, posted but not committed.
// The user is told the connection was lost, and the server, once back, holds none of the exit:
// no header, no line, no balance change.
TEST_P(ConexaoPerdida, TheUserIsToldAndNothingIsHalfWritten)
{
    ASSERT_NO_FATAL_FAILURE(preparaProduto());
    ASSERT_NO_FATAL_FAILURE(configura(servidor.password()));
    ASSERT_NO_FATAL_FAILURE(lancaSaidaPendente());

    if (GetParam() == Parada::Encerrado)
        servidor.stop();
    else
        servidor.kill();

    const std::optional<DbError> perdida = erroAoGravar();
    ASSERT_TRUE(perdida.has_value()) << "the commit reached a stopped server";
    EXPECT_EQ(perdida->category(), DbError::Category::Connection) << describeDbError(*perdida);
    // Whether the request still went out (nothing read back) or could not be sent depends on
    // how fast the dead server's socket closed: either way the user is asked whether to try
    // again, and Yes keeps the program running.
    const QString desconectado = QStringLiteral("Seu sistema foi desconectado. Pelo servidor de Bancos\r"
                                                "Tenta conectar novamente?\r")
                                 + Contato;
    const QString aindaDesconectado = QStringLiteral("Seu sistema ainda se encontra desconectado.\r"
                                                     "Tenta conectar novamente?\r")
                                      + Contato;
    const std::int64_t codigo = CodigoEfetivo(*perdida);
    ASSERT_TRUE(codigo == 335544726 || codigo == 335544727) << describeDbError(*perdida);
    // Yes tries to connect again; the server is still away, so the user is asked again, and
    // No leaves the program running, disconnected.
    prompter.answers = {Prompter::mrYes, Prompter::mrNo};
    TraduzErroBanco(*sgbd, *perdida);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Warning);
    EXPECT_EQ(prompter.shown[0].buttons, Prompter::Yes | Prompter::No);
    EXPECT_EQ(prompter.shown[0].text, codigo == 335544726 ? desconectado : aindaDesconectado);
    EXPECT_EQ(prompter.shown[1].buttons, Prompter::Yes | Prompter::No);
    EXPECT_EQ(prompter.shown[1].text, aindaDesconectado);
    EXPECT_EQ(encerramentos, 0);
    EXPECT_FALSE(sgbd->ErroFinal);

    // Working on while the server is away: the next use cannot reach it.
    const std::optional<DbError> outra = erroDe(QStringLiteral("SELECT COUNT(*) FROM SAIDA1"));
    ASSERT_TRUE(outra.has_value());
    EXPECT_EQ(outra->category(), DbError::Category::Connection) << describeDbError(*outra);
    EXPECT_EQ(encerramentos, 0);

    QString motivo;
    ASSERT_TRUE(servidor.start(&motivo)) << motivo.toStdString();
    esperaNadaGravado();

    // Closing the dead connection lets the same workstation in again.
    ref(sgbd->Zelva()).disconnect();
    Query again(ref(sgbd->TransZelva()));
    again.setSql("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = :P AND STOK = :S");
    again.setParam("P", produto);
    again.setParam("S", estoque);
    ASSERT_DB(EXPECT_EQ(Convert::toDecimal(again.singleValue()), *Decimal::parse(QStringLiteral("10"))));
}

INSTANTIATE_TEST_SUITE_P(Servidor, ConexaoPerdida, ::testing::Values(Parada::Encerrado, Parada::Derrubado),
                         [](const ::testing::TestParamInfo<Parada> &info) {
                             return info.param == Parada::Encerrado ? std::string("Stopped") : std::string("Killed");
                         });

// The server is restarted while the workstation is connected to both databases: every
// statement on the old attachments fails. Yes to the question connects every database again
// and the work goes on; No ends the program.
TEST_F(ConexaoServidor, AfterTheServerRestartsYesConnectsEveryDatabaseAgain)
{
    ASSERT_NO_FATAL_FAILURE(configura(servidor.password()));
    const auto conta = [this](Transaction &tr, const char *sql) {
        Query q(tr);
        q.setSql(QString::fromLatin1(sql));
        return q.singleValue().toInt();
    };
    int estoques = 0, usuarios = 0;
    ASSERT_DB(estoques = conta(ref(sgbd->TransZelva()), "SELECT COUNT(*) FROM ESTOQUE"));
    ASSERT_DB(usuarios = conta(ref(sgbd->TransFatura()), "SELECT COUNT(*) FROM USUARIOS"));
    ASSERT_GT(estoques, 0);

    const QString desconectado = QStringLiteral("Seu sistema foi desconectado. Pelo servidor de Bancos\r"
                                                "Tenta conectar novamente?\r")
                                 + Contato;
    const QString aindaDesconectado = QStringLiteral("Seu sistema ainda se encontra desconectado.\r"
                                                     "Tenta conectar novamente?\r")
                                      + Contato;
    for (const int resposta : {Prompter::mrYes, Prompter::mrNo}) {
        SCOPED_TRACE(resposta == Prompter::mrYes ? "Sim" : "Não");
        prompter.shown.clear();
        encerramentos = 0;
        // A screen's list left half read on the main database's old attachment, as the exit
        // screen keeps one: its rows cannot be fetched any more, which must not stop the
        // databases being set up again.
        Dataset lista(ref(sgbd->TransFatura()));
        lista.setSelectSql(QStringLiteral("SELECT A.RDB$RELATION_NAME FROM RDB$RELATIONS A CROSS JOIN RDB$RELATIONS B"));
        ASSERT_DB(lista.open());
        ASSERT_FALSE(lista.isEmpty());
        servidor.stop();
        QString motivo;
        ASSERT_TRUE(servidor.start(&motivo)) << motivo.toStdString();

        const std::optional<DbError> perdida = erroDe(QStringLiteral("SELECT COUNT(*) FROM ESTOQUE"));
        ASSERT_TRUE(perdida.has_value()) << "a statement went through a dead attachment";
        const std::int64_t codigo = CodigoEfetivo(*perdida);
        ASSERT_TRUE(codigo == 335544726 || codigo == 335544727) << describeDbError(*perdida);
        prompter.answers = {resposta};
        TraduzErroBanco(*sgbd, *perdida);
        ASSERT_EQ(prompter.shown.size(), 1u) << prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(prompter.shown[0].text, codigo == 335544726 ? desconectado : aindaDesconectado);
        if (resposta == Prompter::mrNo) {
            EXPECT_EQ(encerramentos, codigo == 335544726 ? 1 : 0);
            continue;
        }
        EXPECT_EQ(encerramentos, 0);
        ASSERT_DB(EXPECT_EQ(conta(ref(sgbd->TransZelva()), "SELECT COUNT(*) FROM ESTOQUE"), estoques));
        ASSERT_DB(EXPECT_EQ(conta(ref(sgbd->TransFatura()), "SELECT COUNT(*) FROM USUARIOS"), usuarios));
        EXPECT_TRUE(sgbd->vBancoAtivo(TSGBD::TagZelva));
        EXPECT_TRUE(sgbd->vBancoAtivo(TSGBD::TagFatura));
    }
}

// Another workstation holds a row of the stock database that this one tries to change: the
// box names that workstation's address, found in the stock database, and its transaction
// number alone.
TEST_F(ConexaoServidor, ALockConflictInTheStockDatabaseNamesTheBlockingWorkstation)
{
    ASSERT_NO_FATAL_FAILURE(preparaProduto());
    ASSERT_NO_FATAL_FAILURE(configura(servidor.password()));
    // Transaction numbers are counted per database: the stock database's run well past the
    // main one's, so the number cannot name a live transaction there by chance.
    {
        auto z = conecta(QStringLiteral("zelva"));
        for (int i = 0; i < 60; ++i)
            ASSERT_DB(z->executeImmediate(QStringLiteral("UPDATE ESTOQUE SET A_NOME = A_NOME WHERE ESTOQUE = 0")));
    }
    auto outra = conecta(QStringLiteral("zelva"));
    Transaction trOutra(*outra);
    Query bloqueia(trOutra);
    bloqueia.setSql("UPDATE PRODSTOK SET SALDO = SALDO WHERE PRODUTO = :P AND STOK = :S");
    bloqueia.setParam("P", produto);
    bloqueia.setParam("S", estoque);
    ASSERT_DB(bloqueia.exec());
    Query numero(trOutra);
    numero.setSql("SELECT CURRENT_TRANSACTION, A.MON$REMOTE_ADDRESS FROM MON$ATTACHMENTS A "
                  "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    ASSERT_DB(numero.open());
    const QString transacao = numero.field(0).asString();
    // The engine gives the loopback address with the client's port; the box names the
    // workstation, without the port.
    const QString doMotor = numero.field(1).asString().trimmed();
    numero.close();
    ASSERT_TRUE(doMotor.startsWith(QStringLiteral("127.0.0.1/"))) << doMotor.toStdString();
    const QString endereco = QStringLiteral("127.0.0.1");

    std::optional<DbError> conflito;
    try {
        Query q(ref(sgbd->TransZelva()));
        q.setSql("UPDATE PRODSTOK SET SALDO = SALDO WHERE PRODUTO = :P AND STOK = :S");
        q.setParam("P", produto);
        q.setParam("S", estoque);
        q.exec();
    } catch (const DbError &e) {
        conflito = e;
    }
    ASSERT_TRUE(conflito.has_value());
    ASSERT_EQ(CodigoEfetivo(*conflito), 335544345) << describeDbError(*conflito);
    TraduzErroBanco(*sgbd, *conflito);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Error);
    EXPECT_EQ(prompter.shown[0].text.toStdString(),
              (QStringLiteral("A ação que você está tentando está travado por outro usuário.\rI.P. número: ") + endereco
               + QStringLiteral("\rTente novamente mais tarde. Ou entre em Contato com o a T.I. (CPD)\rTransação: ")
               + transacao)
                  .toStdString());
    ASSERT_DB(trOutra.commit());
}

// The administrator ends a workstation's attachment through the monitoring tables while it
// holds an exit: the workstation is told it was disconnected and the program ends, the exit
// is not kept.
TEST_F(ConexaoServidor, AWorkstationCutOffByTheAdministratorIsToldAndEnds)
{
    ASSERT_NO_FATAL_FAILURE(preparaProduto());
    ASSERT_NO_FATAL_FAILURE(configura(servidor.password()));
    ASSERT_NO_FATAL_FAILURE(lancaSaidaPendente());
    {
        auto admin = conecta(QStringLiteral("zelva"));
        ASSERT_DB(admin->executeImmediate(
            QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                           "AND MON$REMOTE_PROTOCOL IS NOT NULL")));
    }
    const std::optional<DbError> cortada = erroAoGravar();
    ASSERT_TRUE(cortada.has_value()) << "the commit of a cut-off attachment succeeded";
    ASSERT_EQ(CodigoEfetivo(*cortada), 335544856) << describeDbError(*cortada);
    TraduzErroBanco(*sgbd, *cortada);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Warning);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Seu sistema foi desconectado.\r") + Contato);
    EXPECT_EQ(encerramentos, 1);
    esperaNadaGravado();
}

} // namespace

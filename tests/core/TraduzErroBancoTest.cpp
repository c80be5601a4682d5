/*
 * Checks the path from a raised error to the message box the user sees. CodigoEfetivo picks one
 * code out of an error's vector, TraduzErroBanco turns it into a Portuguese text or a question and
 * acts on the answer, and ControleDeErroException and protege bring exceptions of several kinds to
 * that point. A common fixture installs the context and the translation, and three derived ones
 * supply no database, two embedded files or a server on loopback. ScriptedPrompter gives the
 * prepared answers and records the boxes; ErroFinal and a counter show whether the program was
 * told to end.
 */
#include "core/TraduzErroBanco.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/ObservaConflito.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "support/FirebirdServer.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

using Kind = Prompter::Kind;

// Closing line shared by many of the expected texts. Some use it as it is and others put a line
// break before it, so the break is not part of the constant.
const QString Contato = QStringLiteral("Entre em contato com o T.I. (CPD)");

// One expected box. The kind and the buttons are compared as well as the text, so a warning that
// turns into an error, or an OK box that turns into a question, fails the test.
struct Caixa {
    Kind kind;
    Prompter::Buttons buttons;
    QString text;
};

// Compares the recorded boxes one by one and in order; an empty list means that no box may appear.
// The size check is fatal because the loop indexes both lists, but it ends just this helper, and
// the calling test goes on.
void expectBoxes(const ScriptedPrompter &p, const std::vector<Caixa> &esperadas)
{
    ASSERT_EQ(p.shown.size(), esperadas.size()) << p.texts().join(u'|').toStdString();
    for (size_t i = 0; i < esperadas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.shown[i].kind, esperadas[i].kind);
        EXPECT_EQ(p.shown[i].buttons, esperadas[i].buttons);
        EXPECT_EQ(p.shown[i].text, esperadas[i].text);
    }
}

// The usual expectation: a warning with a single OK button, which needs no scripted answer.
Caixa aviso(const QString &texto)
{
    return {Kind::Warning, Prompter::Ok, texto};
}

// Text of the lock box. With "outra estação" and "6" it holds the lines "I.P. número: outra
// estação" and "Transação: 6"; an empty transaction leaves nothing after the last colon.
QString textoTravamento(const QString &endereco, const QString &transacao)
{
    return QStringLiteral("A ação que você está tentando está travado por outro usuário.\rI.P. número: ") + endereco
           + QStringLiteral("\rTente novamente mais tarde. Ou entre em Contato com o a T.I. (CPD)\rTransação: ")
           + transacao;
}

// A prompter, a run-wide context that records the request to end, and a connection module
// built from the files of a temporary folder, installed as the running program's with the
// translation in the error path, as main() does.
class TraduzErroBancoBase : public ::testing::Test {
protected:
    // Encerrar just counts, so a request to end the program can be checked without stopping the
    // test run. The connection module is not created here, because derived fixtures must first
    // write the config.ini it starts from.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ctx.Encerrar = [this] { ++encerramentos; };
        ContextoSistema::definirAtual(&ctx);
        InstalaTraducaoErroBanco();
    }

    // The hooks and the current context are global, while the context and the module are members
    // of this fixture, so the globals are reset before the members are destroyed. The observer
    // matters too: tests install lambdas that capture their own locals by reference, and those are
    // gone by now.
    void TearDown() override
    {
        DefineTradutorDeErros(nullptr);
        DefineObservadorDeConflito({});
        ctx.sgbd = nullptr;
        ContextoSistema::definirAtual(nullptr);
    }

    // The fixture owns the module and the context gets a plain pointer to it, which TearDown
    // clears. Call this after the folder has its final contents.
    void criaSgbd()
    {
        sgbd = std::make_unique<TSGBD>(dir.path());
        ctx.sgbd = sgbd.get();
    }

    // The error the statement raises in the given transaction.
    static std::optional<DbError> erroDe(Transaction &tr, const QString &sql)
    {
        // The error is returned by value, so it can be used after the query is gone. The caller
        // chooses the transaction and this function never ends it, which lets a test examine its
        // state after the error.
        try {
            Query q(tr);
            q.setSql(sql);
            // The test is case-sensitive: a query written as "select" would go to exec() instead
            // of open(). Write statements for this helper in capitals.
            if (sql.startsWith(QLatin1String("SELECT")))
                q.open();
            else
                q.exec();
        } catch (const DbError &e) {
            return e;
        }
        // A statement that works is a test failure, recorded without stopping. Callers then get an
        // empty optional and must check it before they use the error.
        ADD_FAILURE() << "no database error from " << sql.toStdString();
        return std::nullopt;
    }

    // CURRENT_TRANSACTION gives the number of the transaction that runs the query, so this must
    // run in the blocking transaction itself. RDB$DATABASE has a single row, which makes the
    // result a single value. The number is later compared with the one shown in the lock box.
    static QString transacaoAtual(Transaction &tr)
    {
        Query q(tr);
        q.setSql(QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"));
        return q.singleValue().toString();
    }

    // The folder comes first and the module last, so on destruction the module goes before the
    // prompter, the context and the folder that holds its files.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ContextoSistema ctx;
    int encerramentos = 0;
    std::unique_ptr<TSGBD> sgbd;
};

// No config.ini: the main database is the preset file, which does not exist, so every
// lookup of a blocking workstation fails.
class TraduzErroBancoSemBanco : public TraduzErroBancoBase {
protected:
    // The module is created on a folder with nothing in it. That makes this fixture fit for errors
    // built by hand and for failed connections, without the cost of creating databases.
    void SetUp() override
    {
        TraduzErroBancoBase::SetUp();
        criaSgbd();
    }
};

// Main and stock databases created empty in the folder and named by config.ini, with a few
// tables whose constraints produce the engine's real errors.
class TraduzErroBancoComBanco : public TraduzErroBancoBase {
protected:
    // Creates the databases, then config.ini, then the module. The module must come last, since it
    // is to find the files and the paths already in place.
    void SetUp() override
    {
        TraduzErroBancoBase::SetUp();
        // Both databases get the same tables, so a test can cause the same error in either one and
        // check that the right database is consulted.
        for (const char *nome : {"fatura", "zelva"}) {
            Database db;
            db.setPath(caminho(QString::fromLatin1(nome)));
            ASSERT_DB(db.create());
            // Each rule serves one kind of error. The unique index is on UPPER(NOME), so 'A'
            // clashes with the stored 'a' without touching the primary key, which gives a
            // different code. Setting NOME to 'X' raises the exception's own text, and inserting
            // 'Z' raises a text built on the spot. FILHO refers to PAI, which gives both a delete
            // blocked by a child and an insert without a parent.
            for (const char *ddl : {
                     "CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(5) NOT NULL)",
                     "CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, PAI INTEGER REFERENCES PAI(ID))",
                     "CREATE EXCEPTION EX_BLOQUEIO 'Produto bloqueado para movimentação'",
                     "CREATE TRIGGER PAI_BU FOR PAI BEFORE UPDATE AS BEGIN IF (NEW.NOME = 'X') THEN "
                     "EXCEPTION EX_BLOQUEIO; END",
                     "CREATE TRIGGER PAI_BI FOR PAI BEFORE INSERT AS BEGIN IF (NEW.NOME = 'Z') THEN "
                     "EXCEPTION EX_BLOQUEIO 'Transferência já registrada na Entrada nº:' || NEW.ID; END",
                     "CREATE UNIQUE INDEX UX_PAI_NOME ON PAI COMPUTED BY (UPPER(NOME))",
                     "INSERT INTO PAI VALUES (1, 'a')",
                     "INSERT INTO FILHO VALUES (1, 1)",
                     // A declared column's rule, and a rule of a column without a domain.
                     "CREATE TABLE PACOTE2 (INDICE INTEGER NOT NULL, QUANTIDADE SMALLINT, "
                     "CONSTRAINT CK_PACOTE2_QUANTIDADE CHECK (QUANTIDADE IS NULL OR QUANTIDADE BETWEEN 1 AND 32000))",
                     "CREATE TABLE LIMITE (MES SMALLINT, CONSTRAINT CK_LIMITE_MES CHECK (MES BETWEEN 0 AND 12))",
                 })
                ASSERT_DB(db.executeImmediate(QString::fromUtf8(ddl)));
            // The fixture's own attachment is closed before the module is created, so it cannot
            // hold locks or take part in the conflicts the tests set up.
            db.disconnect();
        }
        QFile f(dir.filePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[sgbd]\nfatura=%1\nzelva=%2\n").arg(caminho("fatura"), caminho("zelva")).toUtf8());
        f.close();
        criaSgbd();
        // If the module already wants to end the program, the set-up is wrong, and the tests would
        // report misleading errors later on.
        ASSERT_FALSE(sgbd->terminateRequested());
    }

    // "fatura" gives the file fatura.fdb in the temporary folder. The name is also the key in
    // config.ini.
    QString caminho(const QString &nome) const { return dir.filePath(nome + QStringLiteral(".fdb")); }
};

// Both databases on a server of the test's own on loopback, as a hospital runs them: every
// workstation's attachment has its address there.
class TraduzErroBancoNoServidor : public TraduzErroBancoBase {
protected:
    // The server has to be running before a database can be created through it, and `motivo`
    // carries its reason if it does not start. After that the order is the same as for the
    // embedded databases.
    void SetUp() override
    {
        TraduzErroBancoBase::SetUp();
        QString motivo;
        ASSERT_TRUE(servidor.start(&motivo)) << motivo.toStdString();
        for (const char *nome : {"fatura", "zelva"}) {
            Database db;
            entra(db, QString::fromLatin1(nome));
            ASSERT_DB(db.create());
            ASSERT_DB(db.executeImmediate(QStringLiteral("CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(5))")));
            ASSERT_DB(db.executeImmediate(QStringLiteral("INSERT INTO PAI VALUES (1, 'a')")));
            db.disconnect();
        }
        QFile f(dir.filePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Unlike the embedded fixture, this one also writes the user and the password, since the
        // connections go through the server's login.
        f.write(QStringLiteral("[sgbd]\nfatura=%1\nzelva=%2\nusuario=%3\nsenha=%4\n")
                    .arg(caminho("fatura"), caminho("zelva"), servidor.user(), servidor.password())
                    .toUtf8());
        f.close();
        criaSgbd();
        ASSERT_FALSE(sgbd->terminateRequested());
    }

    QString caminho(const QString &nome) const { return servidor.databasePath(nome + QStringLiteral(".fdb")); }

    // Fills in the connection data without connecting. SetUp uses it before create(), and the
    // tests use it for the attachment that plays the other workstation.
    void entra(Database &db, const QString &nome) const
    {
        db.setPath(caminho(nome));
        db.setUser(servidor.user());
        db.setPassword(servidor.password());
    }

    FirebirdServer servidor;
};

TEST(PegaLinha, LinesSeparatedByCrLf)
{
    const QString texto = QStringLiteral("Dynamic SQL Error\r\nSQL error code = -204\r\nTable unknown\r\nPRODUTOS");
    struct Caso {
        QString texto;
        int numero;
        QString esperado;
    } casos[] = {
        {texto, 1, QStringLiteral("Dynamic SQL Error")},
        {texto, 3, QStringLiteral("Table unknown")},
        {texto, 4, QStringLiteral("PRODUTOS")},
        {texto, 9, QStringLiteral("PRODUTOS")},
        {texto + QStringLiteral("\r\n"), 7, QStringLiteral("PRODUTOS")},
        {QStringLiteral("uma linha"), 3, QStringLiteral("uma linha")},
        {QStringLiteral("a\r\n\r\nc"), 2, QString()},
        {QStringLiteral("a\rb\nc"), 2, QStringLiteral("a\rb\nc")},
        {QString(), 3, QString()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(PegaLinha(c.texto, c.numero), c.esperado) << c.texto.toStdString() << " / " << c.numero;
}

// Every row of the table, from an error object carrying the code first, as the engine's
// client library reports it.
TEST_F(TraduzErroBancoSemBanco, EachCodeShowsItsTextOrActs)
{
    const QString desconectado = QStringLiteral("Seu sistema foi desconectado. Pelo servidor de Bancos\r"
                                                "Tenta conectar novamente?\r")
                                 + Contato;
    const QString rede = QStringLiteral("O Sistema esta encontrando dificuldades com sua rede\r"
                                        "Deseja tentar reconectar?\r")
                         + Contato;
    const QString semServidor = QStringLiteral("O sistema nao conseguiu se conectar ao servidor de BANCO DE DADOS\r"
                                               "Prossivelmente o seu computador esta:\r"
                                               "1) SEM CONEXÃO REDE;\r"
                                               "2) SEM O CLIENTE FIREBIRD INSTALADO;\r"
                                               "3) SERVIDOR DE BANCO DE DADOS DESATIVADO\r\r"
                                               "Deseja Encerrar o sistema?\r")
                                + Contato;
    const QString arquivo = QStringLiteral("Erro tentando encontrar/abrir o arquivo de Banco de Dados\r"
                                           "Provavelmente o arquivo config.ini não está configurado corretamete\r"
                                           "O arquivo de banco de dados foi removido\r\r"
                                           "O sistema não pode ser iniciado\r"
                                           "Deseja Encerrar o sistema?\r")
                            + Contato;
    const int sim = Prompter::mrYes, nao = Prompter::mrNo;
    const Prompter::Buttons simNao = Prompter::Yes | Prompter::No;

    // `respostas` holds the answers in the order the questions appear. `encerra` and `erroFinal`
    // are separate on purpose: some rows ask the program to end and leave ErroFinal false, as
    // "528" and "726 no" do.
    struct Caso {
        const char *nome;
        std::int64_t codigo;
        QString mensagem;
        std::deque<int> respostas;
        std::vector<Caixa> caixas;
        bool encerra;
        bool erroFinal;
    };
    // Rows with a question appear once per path through the answers. For 335544721, "no" stops at
    // the network box, "yes, no" goes on to the server box and stays running, and "yes, yes" ends
    // the program and sets ErroFinal. The meaning of an answer differs by row: "no" ends the
    // program for 335544726 but not for 335544727. The 335544517 rows expect just the third line
    // of the engine's message, without the code, the name or the procedure and trigger positions.
    const Caso casos[] = {
        {"321", 335544321, "arithmetic exception", {},
            {aviso("Tamanho do texto em algum campo está muito grande. Favor verificar.")}, false, false},
        {"333", 335544333, "internal consistency check", {},
            {aviso("Este resgistro não pode ser excluído porque\n"
                   "existem outros que dependem dele e que não foram excluídos")},
            false, false},
        {"334", 335544334, "conversion error", {},
            {aviso("Alguns dos valores informados estão nulos ou incorretos. Favor verificar os dados.")}, false,
            false},
        {"344 yes", 335544344, "I/O error", {sim}, {{Kind::Error, simNao, arquivo}}, true, true},
        {"344 no", 335544344, "I/O error", {nao}, {{Kind::Error, simNao, arquivo}}, false, false},
        {"347", 335544347, "validation error for column NOME, value \"*** null ***\"", {},
            {aviso("Este registro precisa ser preenchido corretamente: NOME, value \"*** null ***\"\r"
                   "Não é permitida a inclusão ou alteração sem o preenchimento correto")},
            false, false},
        {"351", 335544351, "unsuccessful metadata update", {},
            {aviso("Não pode executar Comando SQL. Há objetos dependentes")}, false, false},
        {"375", 335544375, "unavailable database", {},
            {aviso("O banco de dados solicitado nao pode ser contactado\r" + Contato)}, false, false},
        {"472", 335544472, "Your user name and password are not defined", {},
            {aviso("O usuário de acesso ao banco de dados não está configurado\r"
                   "O sistema não pode ser iniciado\r"
                   + Contato)},
            true, true},
        {"517", 335544517, "exception 1\r\nEX_X\r\nTexto da exceção", {}, {aviso("Texto da exceção")}, false, false},
        {"517 in a procedure", 335544517,
            "exception 7\r\nE_PEDIDO_DISPENSADO\r\nPedido 12 já dispensado pela saída 40.\r\n"
            "At procedure 'DISPENSASAIDA' line: 22, col: 9\r\nAt trigger 'X' line: 1, col: 1",
            {}, {aviso("Pedido 12 já dispensado pela saída 40.")}, false, false},
        {"349", 335544349, "attempt to store duplicate value (visible to active transactions) in unique index \"UX\"",
            {},
            {aviso("Este registro já está cadastrado.Não é permitida a duplicidade de alguns campos desse registro")},
            false, false},
        {"528", 335544528, "database shutdown", {},
            {aviso(
                "Banco de dados foi reiniciado. Por Favor Fechar o sistema e tentar executar novamente.\r" + Contato)},
            true, false},
        {"653", 335544653, "cannot read", {},
            {aviso("O sistema não consegiu ler o Banco de Dados. Possivelmente ele está corrompido\r" + Contato)},
            false, false},
        {"665", 335544665, "violation of PRIMARY or UNIQUE KEY constraint", {},
            {aviso("Este registro já está cadastrado.Não é permitida a duplicidade de alguns campos desse registro")},
            false, false},
        {"721 no", 335544721, "Unable to complete network request", {nao}, {{Kind::Error, simNao, rede}}, false, false},
        {"721 yes no", 335544721, "Unable to complete network request", {sim, nao},
            {{Kind::Error, simNao, rede}, {Kind::Error, simNao, semServidor}}, false, false},
        {"721 yes yes", 335544721, "Unable to complete network request", {sim, sim},
            {{Kind::Error, simNao, rede}, {Kind::Error, simNao, semServidor}}, true, true},
        {"726 no", 335544726, "Error reading data from the connection", {nao}, {{Kind::Warning, simNao, desconectado}},
            true, false},
        {"726 yes", 335544726, "Error reading data from the connection", {sim}, {{Kind::Warning, simNao, desconectado}},
            false, false},
        {"727 no", 335544727, "Error writing data to the connection", {nao},
            {{Kind::Warning, simNao,
                "Seu sistema ainda se encontra desconectado.\rTenta conectar novamente?\r" + Contato}},
            false, false},
        // Lost or refused connections without a row of their own take the row of their kind.
        {"421 no", 335544421, "connection rejected by remote interface", {nao}, {{Kind::Error, simNao, rede}}, false,
            false},
        {"421 yes yes", 335544421, "connection rejected by remote interface", {sim, sim},
            {{Kind::Error, simNao, rede}, {Kind::Error, simNao, semServidor}}, true, true},
        {"722 yes no", 335544722, "Failed to establish a connection.", {sim, nao},
            {{Kind::Error, simNao, rede}, {Kind::Error, simNao, semServidor}}, false, false},
        {"648 no", 335544648, "Connection lost to pipe server", {nao}, {{Kind::Warning, simNao, desconectado}}, true,
            false},
        {"741 yes", 335544741, "Connection lost to database", {sim}, {{Kind::Warning, simNao, desconectado}}, false,
            false},
        {"744", 335544744, "Maximum user count exceeded", {},
            {aviso("Limite máximo de usuários execedido do Banco de Dados.\r" + Contato)}, false, false},
        {"856", 335544856, "connection shutdown", {}, {aviso("Seu sistema foi desconectado.\r" + Contato)}, true,
            false},
        {"566466", 335566466, "transaction retained", {},
            {aviso("A sua alteraçao ainda não foi registrado no Banco de Dados. \r"
                   "É recomendável que você feche o sistema e entre novamente.")},
            false, false},
        {"unknown", 335544382,
            "random failure",
            {},
            {aviso("Erro não controlado!\rFavor anotar o código do erro\r" + Contato
                   + "\r\r335544382 - random failure")},
            false, false},
        {"integer overflow", 335544779,
            "Integer overflow.\r\nThe result of an integer operation caused the most significant "
            "bit of the result to carry.",
            {},
            {aviso("Um valor numérico é grande demais para ser gravado ou calculado pelo banco de dados.\r"
                   "Favor verificar as quantidades e os valores informados.")},
            false, false},
    };
    // The fixture is shared by the whole table, so the recorded boxes, the answers, the counter
    // and ErroFinal are all reset for each row. Without that, one row that ends the program would
    // affect the rows after it.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        prompter.shown.clear();
        prompter.answers = c.respostas;
        encerramentos = 0;
        sgbd->ErroFinal = false;
        // A second code, 335544382, follows the one under test and must not win over it. In the
        // "unknown" row both are the same, which leads to the general text with the code and the
        // message.
        TraduzErroBanco(*sgbd, DbError({c.codigo, 335544382}, -901, c.mensagem));
        expectBoxes(prompter, c.caixas);
        // No answer may be left over. Together with the box count this shows that each scripted
        // question was really asked.
        EXPECT_TRUE(prompter.answers.empty());
        EXPECT_EQ(encerramentos, c.encerra ? 1 : 0);
        EXPECT_EQ(sgbd->ErroFinal, c.erroFinal);
    }
}

TEST_F(TraduzErroBancoComBanco, RealConstraintAndStatementErrors)
{
    const QString objeto = QStringLiteral("O sistema não conseguiu encontrar o Objeto de Banco de dados\rObjeto: %1\r"
                                          "Nome: %2\rProvavelmente o seu banco de dados pode estar com uma versão "
                                          "inferior\r\rAção cancelada! Algumas funcionalidades estão comprometidas\r")
                           + Contato;
    const QString naoControlado = QStringLiteral("Erro não controlado!\rFavor anotar o código do erro\r") + Contato
                                  + QStringLiteral("\r\r335544466 - ");
    const QString numeroGrande = QStringLiteral("Um valor numérico é grande demais para ser gravado ou calculado pelo "
                                                "banco de dados.\rFavor verificar as quantidades e os valores informados.");
    // `inicio` is for texts that end with the engine's own words, where just the beginning is
    // fixed. Rows that leave it out are compared in full.
    struct Caso {
        const char *sql;
        std::int64_t codigo;
        QString texto; // exact text, or the start of it when `inicio`
        bool inicio = false;
    };
    // The failures rest on the row (1, 'a') from the fixture: inserting ID 1 breaks the primary
    // key, and (4, 'A') breaks the index because UPPER('a') is 'A'. 'abcdefgh' has 8 characters
    // for a column of 5. The codes listed are those returned by CodigoEfetivo, which need not be
    // the first in the engine's vector: the product of two 1E300 values is expected under the same
    // code as an integer overflow.
    const Caso casos[] = {
        {"INSERT INTO PAI VALUES (1, 'b')", 335544665,
            "Este registro já está cadastrado.Não é permitida a duplicidade de alguns campos desse registro"},
        // Firebird 3 names the table before the column, so the cut takes "*** null " with it.
        {"INSERT INTO PAI (ID) VALUES (2)", 335544347,
            "Este registro precisa ser preenchido corretamente: \"PAI\".\"NOME\", value \"*** null \r"
            "Não é permitida a inclusão ou alteração sem o preenchimento correto"},
        {"INSERT INTO PAI VALUES (3, 'abcdefgh')", 335544321,
            "Tamanho do texto em algum campo está muito grande. Favor verificar."},
        {"INSERT INTO PAI VALUES ('x', 'a')", 335544334,
            "Alguns dos valores informados estão nulos ou incorretos. Favor verificar os dados."},
        {"SELECT * FROM NAOEXISTE", 335544569, objeto.arg("Table unknown", "NAOEXISTE")},
        {"SELECT NAOEXISTE FROM PAI", 335544569, objeto.arg("Column unknown", "NAOEXISTE")},
        {"EXECUTE PROCEDURE NAOEXISTE", 335544569, objeto.arg("Procedure unknown", "NAOEXISTE")},
        // A trigger's exception shows its own text only, never the engine's code, name or position.
        {"UPDATE PAI SET NOME = 'X' WHERE ID = 1", 335544517, "Produto bloqueado para movimentação"},
        {"INSERT INTO PAI VALUES (7, 'Z')", 335544517, "Transferência já registrada na Entrada nº:7"},
        {"INSERT INTO PAI VALUES (4, 'A')", 335544349,
            "Este registro já está cadastrado.Não é permitida a duplicidade de alguns campos desse registro"},
        {"DROP TABLE PAI", 335544351, "Não pode executar Comando SQL. Há objetos dependentes"},
        // A delete blocked by dependent rows gets the dependents text; a missing parent stays
        // an uncontrolled error.
        {"DELETE FROM PAI WHERE ID = 1", 335544333,
            "Este resgistro não pode ser excluído porque\nexistem outros que dependem dele e que não foram excluídos"},
        {"INSERT INTO FILHO VALUES (2, 99)", 335544466, naoControlado + "violation of FOREIGN KEY constraint", true},
        // A number beyond its column, or beyond what the engine computes, is a number too
        // large, not a text too long nor an uncontrolled error.
        {"INSERT INTO PAI VALUES (99999999999, 'a')", 335544916, numeroGrande},
        {"SELECT CAST(9223372036854775807 AS BIGINT) * 2 FROM RDB$DATABASE", 335544779, numeroGrande},
        {"SELECT CAST(1E300 AS DOUBLE PRECISION) * CAST(1E300 AS DOUBLE PRECISION) FROM RDB$DATABASE", 335544779,
            numeroGrande},
        // A CHECK constraint is told in Portuguese: with the column's declared range, or by
        // the rule's and the table's names.
        {"INSERT INTO PACOTE2 VALUES (1, -7)", 335544558, "A quantidade deve estar entre 1 e 32000"},
        {"INSERT INTO LIMITE VALUES (13)", 335544558,
            "Um valor informado está fora do permitido pela regra CK_LIMITE_MES da tabela LIMITE.\r"
            "Favor verificar as quantidades e os valores informados."},
        {"SELECT 1 / 0 FROM RDB$DATABASE", 335544778,
            "Um cálculo com os valores informados dividiu por zero no banco de dados.\r"
            "Favor verificar as quantidades e os valores informados."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        prompter.shown.clear();
        // All the statements run in the module's own transaction, which is not rolled back between
        // rows. This works because Firebird undoes a failed statement by itself and leaves the
        // transaction usable.
        std::optional<DbError> e = erroDe(sgbd->TransFatura(), QString::fromUtf8(c.sql));
        ASSERT_TRUE(e);
        EXPECT_EQ(CodigoEfetivo(*e), c.codigo) << describeDbError(*e);
        TraduzErroBanco(*sgbd, *e);
        // Fatal, because the checks below read the first box.
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].kind, Kind::Warning);
        EXPECT_EQ(prompter.shown[0].buttons, Prompter::Ok);
        if (c.inicio)
            EXPECT_TRUE(prompter.shown[0].text.startsWith(c.texto)) << prompter.shown[0].text.toStdString();
        else
            EXPECT_EQ(prompter.shown[0].text, c.texto);
    }
    EXPECT_EQ(encerramentos, 0);
}

// A login with fewer rights than the owner of the tables: what it was refused, and on what, in
// Portuguese, with whom to ask.
TEST_F(TraduzErroBancoComBanco, StatementsRefusedForLackOfRightsSayWhatAndWhere)
{
    // This attachment names no user and prepares the objects and the grants. FRACO gets SELECT on
    // PAI and USAGE on the exception that PAI's triggers raise; the statements tried below each
    // need some other right, so each one is refused.
    Database dono;
    dono.setPath(caminho(QStringLiteral("zelva")));
    ASSERT_DB(dono.connect());
    for (const char *ddl : {"CREATE VIEW VPAI AS SELECT ID FROM PAI",
             "CREATE PROCEDURE PPAI AS BEGIN END", "CREATE SEQUENCE GPAI",
             "GRANT SELECT ON PAI TO FRACO", "GRANT USAGE ON EXCEPTION EX_BLOQUEIO TO FRACO"})
        ASSERT_DB(dono.executeImmediate(QString::fromUtf8(ddl)));
    dono.disconnect();
    // No password is set: an embedded attachment takes the user name as given. That is enough to
    // have the engine apply the grants of FRACO.
    Database fraco;
    fraco.setPath(caminho(QStringLiteral("zelva")));
    fraco.setUser(QStringLiteral("FRACO"));
    ASSERT_DB(fraco.connect());
    Transaction tr(fraco);
    // The marker %1 appears twice and one arg() call replaces both. For the first row, "incluir
    // registros na tabela PAI" stands both in what was refused and in the right to ask for.
    const QString texto = QStringLiteral("O banco de dados recusou %1: o usuário do banco de dados não tem esse "
                                         "direito.\rPeça à T.I. o direito de %1.");
    const std::pair<const char *, const char *> casos[] = {
        {"INSERT INTO PAI VALUES (5, 'b')", "incluir registros na tabela PAI"},
        {"UPDATE PAI SET NOME = 'c'", "alterar registros da tabela PAI"},
        {"DELETE FROM PAI", "excluir registros da tabela PAI"},
        {"SELECT * FROM FILHO", "consultar a tabela FILHO"},
        // Firebird 3 names a view a table.
        {"SELECT * FROM VPAI", "consultar a tabela VPAI"},
        {"EXECUTE PROCEDURE PPAI", "executar o procedimento PPAI"},
    };
    for (const auto &[sql, frase] : casos) {
        SCOPED_TRACE(sql);
        prompter.shown.clear();
        std::optional<DbError> e = erroDe(tr, QString::fromUtf8(sql));
        ASSERT_TRUE(e);
        EXPECT_EQ(CodigoEfetivo(*e), 335544352) << describeDbError(*e);
        TraduzErroBanco(*sgbd, *e);
        expectBoxes(prompter, {aviso(texto.arg(QString::fromUtf8(frase)))});
    }
    // A message of another shape still says what to do.
    prompter.shown.clear();
    // "no permission" names neither an action nor an object, so there is nothing to put into the
    // sentence. The code alone must still lead to a readable text.
    TraduzErroBanco(*sgbd, DbError({335544352}, -551, QStringLiteral("no permission")));
    expectBoxes(prompter, {aviso(QStringLiteral("O banco de dados recusou a ação: o usuário do banco de dados não tem "
                                                "o direito de fazê-la.\rPeça à T.I. o direito."))});
    // The transaction is ended before its attachment is closed, since it cannot go on without it.
    tr.rollback();
    fraco.disconnect();
    EXPECT_EQ(encerramentos, 0);
}

// Firebird 3 wraps some run-time errors in a DSQL error; the code that says what happened wins,
// but an unknown object keeps the wrapper's row.
TEST_F(TraduzErroBancoSemBanco, WrappedErrorsTakeTheSpecificCode)
{
    // 335544569 is the wrapper. With 335544321 behind it and SQL code -303, the inner code wins;
    // the same pair with -204, or with "Column unknown" in the text, keeps the wrapper, so the
    // codes alone do not decide. For foreign keys the code after 335544466 decides: 335544839
    // gives 335544333, the dependents text, while 335544838 leaves 335544466.
    struct Caso {
        std::vector<std::int64_t> codigos;
        int sqlCode;
        QString mensagem;
        std::int64_t efetivo;
    } casos[] = {
        {{335544569, 335544436, 335544321, 335544914}, -303,
            "Dynamic SQL Error\r\nSQL error code = -303\r\narithmetic exception, numeric overflow, or string "
            "truncation\r\nstring right truncation",
            335544321},
        {{335544569, 335544436, 335544665}, -803, "Dynamic SQL Error", 335544665},
        {{335544569, 335544436, 335544580, 335544321}, -204,
            "Dynamic SQL Error\r\nSQL error code = -204\r\nTable unknown\r\nPRODUTOS", 335544569},
        {{335544569, 335544436, 335544321}, -901, "Dynamic SQL Error\r\nSQL error\r\nColumn unknown\r\nX", 335544569},
        {{335544569, 335544436, 335544634}, -104, "Dynamic SQL Error\r\nSQL error code = -104\r\nToken unknown",
            335544569},
        {{335544382, 335544344}, -902, "x", 335544344},
        {{335544466, 335544839}, -530, "violation of FOREIGN KEY constraint", 335544333},
        {{335544466, 335544838}, -530, "violation of FOREIGN KEY constraint", 335544466},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CodigoEfetivo(DbError(c.codigos, c.sqlCode, c.mensagem)), c.efetivo) << c.mensagem.toStdString();

    // Sends the first case through the whole translation, to show that the box follows the
    // effective code and not the first one in the vector.
    TraduzErroBanco(*sgbd, DbError(casos[0].codigos, casos[0].sqlCode, casos[0].mensagem));
    expectBoxes(prompter, {aviso("Tamanho do texto em algum campo está muito grande. Favor verificar.")});
}

TEST_F(TraduzErroBancoSemBanco, LockConflictVectorsOfFirebird3AreOneConflict)
{
    const QString msg = QStringLiteral("deadlock\r\nupdate conflicts with concurrent update\r\n"
                                       "concurrent transaction number is 6");
    // Five forms of the same event, with the codes in different orders or alone, must all come out
    // as 335544345, so that a single branch handles lock conflicts.
    for (const std::vector<std::int64_t> &codigos : std::vector<std::vector<std::int64_t>>{
             {335544345, 335544336}, {335544336, 335544451, 335544878}, {335544336}, {335544878}, {335544451}})
        EXPECT_EQ(CodigoEfetivo(DbError(codigos, -913, msg)), 335544345);
    // A conflict code in second place behind 335544382 does not count as a conflict. This differs
    // from 335544344 in the previous test, which does win from that position.
    EXPECT_EQ(CodigoEfetivo(DbError({335544382, 335544336}, -913, msg)), 335544382);
}

// The lookup of the blocking workstation fails (the main database cannot be opened), yet the
// user is told the change was refused.
TEST_F(TraduzErroBancoSemBanco, LockConflictIsShownWhenTheLookupFails)
{
    const DbError conflito({335544336, 335544451, 335544878}, -913,
        QStringLiteral("deadlock\r\nupdate conflicts with concurrent update\r\n"
                       "concurrent transaction number is 6"));
    // An empty optional means the transaction was not found or could not be looked up. It is not
    // the same as a found transaction with an empty address, which the tests with databases
    // expect.
    EXPECT_EQ(EnderecoDaTransacao(sgbd->Fatura(), QStringLiteral("6")), std::nullopt);
    TraduzErroBanco(*sgbd, conflito);
    // The number 6 comes from the text of the error, so it is shown even though the lookup gave
    // nothing. The address is replaced by "outra estação".
    expectBoxes(prompter, {{Kind::Error, Prompter::Ok, textoTravamento(QStringLiteral("outra estação"), QStringLiteral("6"))}});

    // No transaction number in the message: nothing to look up, same message.
    prompter.shown.clear();
    TraduzErroBanco(*sgbd, DbError({335544345}, -901, QStringLiteral("lock conflict on no wait transaction")));
    expectBoxes(prompter, {{Kind::Error, Prompter::Ok, textoTravamento(QStringLiteral("outra estação"), {})}});
    EXPECT_EQ(encerramentos, 0);
}

// Another attachment (the other workstation) holds the row the user's screen tries to change.
// Embedded attachments have no remote address, so the row is found with an empty one.
TEST_F(TraduzErroBancoComBanco, LockConflictOnTheMainDatabaseFindsTheBlockingTransaction)
{
    // A separate Database stands for the other workstation. Its transaction stays open until the
    // end of the test, which keeps row 1 of PAI locked.
    Database outro;
    outro.setPath(caminho("fatura"));
    Transaction trOutro(outro);
    Query bloqueia(trOutro);
    bloqueia.setSql(QStringLiteral("UPDATE PAI SET NOME = 'o' WHERE ID = 1"));
    ASSERT_DB(bloqueia.exec());
    // Read inside the blocking transaction, to compare later with the number that the engine puts
    // in the error message.
    const QString transacao = transacaoAtual(trOutro);

    // The user's transaction has work of its own that the lookup must leave alone.
    Query propria(sgbd->TransFatura());
    propria.setSql(QStringLiteral("INSERT INTO PAI VALUES (7, 'u')"));
    ASSERT_DB(propria.exec());
    std::optional<DbError> e = erroDe(sgbd->TransFatura(), QStringLiteral("UPDATE PAI SET NOME = 'u' WHERE ID = 1"));
    ASSERT_TRUE(e);
    ASSERT_EQ(CodigoEfetivo(*e), 335544345) << describeDbError(*e);

    // Found, but without an address: the optional holds an empty string. The box must treat that
    // like an unknown workstation and show "outra estação".
    EXPECT_EQ(EnderecoDaTransacao(sgbd->Fatura(), transacao), std::optional<QString>(QString()));
    TraduzErroBanco(*sgbd, *e);
    expectBoxes(prompter, {{Kind::Error, Prompter::Ok, textoTravamento(QStringLiteral("outra estação"), transacao)}});

    // The translation must neither commit nor roll back the user's transaction. It has to be
    // active still, and the commit must keep the row inserted before the conflict.
    ASSERT_TRUE(sgbd->TransFatura().active());
    ASSERT_DB(sgbd->TransFatura().commit());
    // A new transaction reads row 7, so the value comes from what was committed and not from the
    // user's own pending changes.
    Transaction leitura(sgbd->Fatura());
    Query q(leitura);
    q.setSql(QStringLiteral("SELECT NOME FROM PAI WHERE ID = 7"));
    EXPECT_EQ(q.singleValue().toString(), QStringLiteral("u"));
    ASSERT_DB(trOutro.commit());
}

// The conflict happened in the stock database, inside a procedure: the blocking transaction
// is looked up there (the main database has no transaction of that number), and the box
// shows its number alone, not the engine's lines that follow it.
TEST_F(TraduzErroBancoComBanco, LockConflictOnTheStockDatabaseIsLookedUpThere)
{
    // Transaction numbers are counted per database: take the stock database's well past the
    // main one's so the number cannot name a live transaction there by chance.
    for (int i = 0; i < 60; ++i)
        ASSERT_DB(sgbd->Zelva().executeImmediate(QStringLiteral("UPDATE PAI SET NOME = NOME WHERE ID = 0")));
    // The conflict is raised inside a procedure so that the engine adds lines with the procedure's
    // name after the transaction number. Those lines are what the box must cut off.
    ASSERT_DB(sgbd->Zelva().executeImmediate(
        QStringLiteral("CREATE PROCEDURE Z_MOVIMENTA (F INTEGER) AS BEGIN UPDATE FILHO SET PAI = NULL WHERE ID = :F; END")));
    Database outro;
    outro.setPath(caminho("zelva"));
    Transaction trOutro(outro);
    Query bloqueia(trOutro);
    bloqueia.setSql(QStringLiteral("DELETE FROM FILHO WHERE ID = 1"));
    ASSERT_DB(bloqueia.exec());
    const QString transacao = transacaoAtual(trOutro);
    // The 60 updates above match no row, since no row has ID 0, and serve just to move the
    // transaction counter forward. This checks that they did, so the number is well past the main
    // database's.
    ASSERT_GT(transacao.toInt(), 60);

    std::optional<DbError> e = erroDe(sgbd->TransZelva(), QStringLiteral("EXECUTE PROCEDURE Z_MOVIMENTA(1)"));
    ASSERT_TRUE(e);
    ASSERT_EQ(CodigoEfetivo(*e), 335544345) << describeDbError(*e);
    // Makes sure the message really has the extra text about the procedure; without it the check
    // on the cut number would prove nothing.
    ASSERT_TRUE(e->message().contains(QStringLiteral("Z_MOVIMENTA"))) << describeDbError(*e);
    // The error carries a pointer to the Database object where it was raised. This is compared by
    // address, and it tells the lookup which of the two databases to ask.
    EXPECT_EQ(e->database(), &sgbd->Zelva());

    // The same number is unknown in the main database and known in the stock one, so asking the
    // wrong database would leave the blocker unfound.
    EXPECT_EQ(EnderecoDaTransacao(sgbd->Fatura(), transacao), std::nullopt);
    EXPECT_EQ(EnderecoDaTransacao(sgbd->Zelva(), transacao), std::optional<QString>(QString()));
    TraduzErroBanco(*sgbd, *e);
    expectBoxes(prompter, {{Kind::Error, Prompter::Ok, textoTravamento(QStringLiteral("outra estação"), transacao)}});
}

// A retry loop, a sweep or a refusal of its own handles its conflicts where they happen: the
// observer (and its query on the monitoring tables) is left out for them, on their thread only,
// and is back once the outermost such stretch ends.
TEST_F(TraduzErroBancoComBanco, ConflictsHandledWhereTheyHappenAreNotObserved)
{
    Database outro;
    outro.setPath(caminho("fatura"));
    Transaction trOutro(outro);
    Query bloqueia(trOutro);
    bloqueia.setSql(QStringLiteral("UPDATE PAI SET NOME = 'o' WHERE ID = 1"));
    ASSERT_DB(bloqueia.exec());

    int observados = 0;
    // Replaces the observer set up by the fixture with one that counts. It holds a reference to
    // the local counter, and TearDown removes it after the test.
    DefineObservadorDeConflito([&](Database &, const DbError &) { ++observados; });
    // Causes one conflict per call. The failed update leaves the transaction open, so the same one
    // can be used again. The assertions inside return from the lambda alone, not from the test.
    const auto conflito = [&](Transaction &tr) {
        std::optional<DbError> e = erroDe(tr, QStringLiteral("UPDATE PAI SET NOME = 'u' WHERE ID = 1"));
        ASSERT_TRUE(e);
        ASSERT_TRUE(e->isLockConflict()) << describeDbError(*e);
    };
    conflito(sgbd->TransFatura());
    EXPECT_EQ(observados, 1);
    {
        // Two nested guards. The conflict inside the inner one and the one after it has ended must
        // both stay unobserved, so the end of an inner guard must not switch the observer back on
        // while the outer one is alive.
        const ConflitoTratadoAqui fora;
        {
            const ConflitoTratadoAqui dentro;
            conflito(sgbd->TransFatura());
        }
        conflito(sgbd->TransFatura());
        // Still 1 after three conflicts: the first was counted and the two under the guards were
        // not.
        EXPECT_EQ(observados, 1);
        // Another thread's conflicts are still observed.
        std::thread([&] {
            // This thread has its own attachment and transaction and no guard. The outer guard of
            // the main thread is still in force, which shows that its effect is limited to one
            // thread.
            Database propria;
            propria.setPath(caminho("fatura"));
            Transaction tr(propria);
            conflito(tr);
        }).join();
        // The thread has been joined, so its increment is complete before the counter is read
        // here.
        EXPECT_EQ(observados, 2);
    }
    // Both guards are gone and the same conflict is counted again, which brings the total to 3.
    conflito(sgbd->TransFatura());
    EXPECT_EQ(observados, 3);
    ASSERT_DB(trOutro.rollback());
}

// Another workstation holds the row the user's action tries to change. Mostly it has committed
// and gone on by the time the refused action has rolled back and its box is shown, its
// attachment still there: the box names the workstation that held the row when the change was
// refused, in whichever database refused it, as it does while the other still holds the row.
TEST_F(TraduzErroBancoNoServidor, LockBoxNamesTheBlockingWorkstationEvenAfterItCommitted)
{
    struct Caso {
        const char *banco;
        bool outraTerminaAntes;
    };
    // Each database is tried with the blocker committed before the box is shown and with the
    // blocker still holding the row. The expected text is the same for the four rows.
    for (const Caso &c : {Caso{"fatura", true}, Caso{"zelva", true}, Caso{"fatura", false}, Caso{"zelva", false}}) {
        SCOPED_TRACE(std::string(c.banco) + (c.outraTerminaAntes ? ", the other committed first" : ", the other still holds it"));
        prompter.shown.clear();
        Database outra;
        entra(outra, QString::fromLatin1(c.banco));
        Transaction trOutra(outra);
        Query bloqueia(trOutra);
        // Appends one letter per round. The change is committed in the two rounds run on each
        // database, so NOME goes from 'a' to 'aoo' and fits its 5 characters.
        bloqueia.setSql(QStringLiteral("UPDATE PAI SET NOME = NOME || 'o' WHERE ID = 1"));
        ASSERT_DB(bloqueia.exec());
        const QString transacao = transacaoAtual(trOutra);

        // Takes the module's transaction for the same database as the blocker. In the other
        // database there would be no conflict, because row 1 is not locked there.
        Transaction &propria = QLatin1String(c.banco) == QLatin1String("fatura") ? sgbd->TransFatura() : sgbd->TransZelva();
        std::optional<DbError> e = erroDe(propria, QStringLiteral("UPDATE PAI SET NOME = 'u' WHERE ID = 1"));
        ASSERT_TRUE(e);
        ASSERT_EQ(CodigoEfetivo(*e), 335544345) << describeDbError(*e);
        // The action's unit of work rolls back before its error reaches the box.
        ASSERT_DB(propria.rollback());
        // The commit frees the row, but `outra` stays connected. From here on the transaction
        // number no longer leads to a workstation, so the address must have been noted when the
        // update was refused.
        if (c.outraTerminaAntes)
            ASSERT_DB(trOutra.commit());

        TraduzErroBanco(*sgbd, *e);
        expectBoxes(prompter, {{Kind::Error, Prompter::Ok, textoTravamento(QStringLiteral("127.0.0.1"), transacao)}});
        // Ends the blocker in the rounds where it was still active, so that the next round on this
        // database can lock the row again.
        if (!c.outraTerminaAntes)
            ASSERT_DB(trOutra.commit());
    }
}

// The other workstation's transaction ended before its workstation could be looked up (it
// committed the instant after the refusal): nothing names it any more, and the box says so
// in words instead of leaving the line blank.
TEST_F(TraduzErroBancoNoServidor, LockBoxSaysAnotherWorkstationWhenTheBlockerCannotBeFound)
{
    Database outra;
    entra(outra, QStringLiteral("zelva"));
    Transaction trOutra(outra);
    Query bloqueia(trOutra);
    bloqueia.setSql(QStringLiteral("UPDATE PAI SET NOME = NOME || 'o' WHERE ID = 1"));
    ASSERT_DB(bloqueia.exec());
    const QString transacao = transacaoAtual(trOutra);
    // Runs while the refused update is being reported. It commits the blocker first and then calls
    // AnotaBloqueador, which makes the blocker vanish just before the lookup on each run instead
    // of depending on timing.
    DefineObservadorDeConflito([&](Database &banco, const DbError &conflito) {
        trOutra.commit();
        AnotaBloqueador(banco, conflito);
    });
    std::optional<DbError> e = erroDe(sgbd->TransZelva(), QStringLiteral("UPDATE PAI SET NOME = 'u' WHERE ID = 1"));
    ASSERT_TRUE(e);
    ASSERT_EQ(CodigoEfetivo(*e), 335544345) << describeDbError(*e);
    // Proves that the observer ran: nothing else in this test ends the blocker's transaction.
    ASSERT_FALSE(trOutra.active());
    ASSERT_DB(sgbd->TransZelva().rollback());
    TraduzErroBanco(*sgbd, *e);
    // The number is still known from the error's message, while the address falls back to "outra
    // estação".
    expectBoxes(prompter, {{Kind::Error, Prompter::Ok, textoTravamento(QStringLiteral("outra estação"), transacao)}});
}

// The main database's file is missing (config.ini absent, preset path): the real error of the
// first connection offers to end the program.
TEST_F(TraduzErroBancoSemBanco, MissingDatabaseFileOffersToEnd)
{
    // The error is kept outside the try block so that the same one can be translated twice, once
    // for each answer.
    std::optional<DbError> e;
    try {
        sgbd->Fatura().connect();
    } catch (const DbError &erro) {
        e = erro;
    }
    ASSERT_TRUE(e);
    EXPECT_EQ(CodigoEfetivo(*e), 335544344) << describeDbError(*e);

    // "No" must show the question and leave the program running.
    prompter.answers = {Prompter::mrNo};
    TraduzErroBanco(*sgbd, *e);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("Erro tentando encontrar/abrir o arquivo")));
    EXPECT_EQ(encerramentos, 0);

    // The same error answered with "yes" must ask for the end once and set ErroFinal. The earlier
    // box was not cleared, so this part checks the effects and not the list of boxes.
    prompter.answers = {Prompter::mrYes};
    TraduzErroBanco(*sgbd, *e);
    EXPECT_EQ(encerramentos, 1);
    EXPECT_TRUE(sgbd->ErroFinal);
}

TEST_F(TraduzErroBancoSemBanco, HandlerRoutesEachKindOfError)
{
    // The errors are held as exception_ptr, so one table can carry unrelated types, among them a
    // plain int and no exception at all.
    struct Caso {
        const char *nome;
        std::exception_ptr erro;
        std::vector<Caixa> caixas;
    };
    const QString unico = QStringLiteral(
        "Este registro já está cadastrado.Não é permitida a duplicidade de alguns campos desse registro");
    // The grid and XSQLDA messages are silenced by their exact text, whatever the exception type:
    // "Grid index out of range" shows nothing even as a DataError, while the same words with a
    // full stop are shown. An exception that is not derived from std::exception, such as 42, shows
    // no box.
    const Caso casos[] = {
        {"silent abort", std::make_exception_ptr(SilentAbort()), {}},
        {"database error", std::make_exception_ptr(DbError({335544665}, -803, QStringLiteral("violation"))),
            {aviso(unico)}},
        {"grid pt", std::make_exception_ptr(std::runtime_error("Indice de grade fora de faixa")), {}},
        {"grid en", std::make_exception_ptr(std::runtime_error("Grid index out range")), {}},
        {"grid en 2", std::make_exception_ptr(DataError(QStringLiteral("Grid index out of range"))), {}},
        {"xsqlda", std::make_exception_ptr(std::logic_error("XSQLDA index out of range")), {}},
        {"grid with a full stop", std::make_exception_ptr(std::runtime_error("Grid index out of range.")),
            {aviso("Grid index out of range.")}},
        {"data error", std::make_exception_ptr(DataError(QStringLiteral("Campo \"Quantidade\" é obrigatório"))),
            {aviso("Campo \"Quantidade\" é obrigatório")}},
        {"std exception", std::make_exception_ptr(std::runtime_error("Não foi possível abrir o arquivo")),
            {aviso("Não foi possível abrir o arquivo")}},
        {"not std", std::make_exception_ptr(42), {}},
        {"none", std::exception_ptr(), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        prompter.shown.clear();
        // Set to true for each row because the database error clears it. The check below uses this
        // to tell that just that row went through the connection module's translation.
        sgbd->RecuperarErro = true;
        ControleDeErroException(c.erro);
        expectBoxes(prompter, c.caixas);
        EXPECT_EQ(sgbd->RecuperarErro, std::string(c.nome) != "database error");

        // A handler run through the guarded call reaches the same path.
        prompter.shown.clear();
        sgbd->RecuperarErro = true;
        // protege returns true when the function ran to its end and false when an exception was
        // caught. The row without an error must not be rethrown, since rethrowing a null
        // exception_ptr is undefined; there the function simply returns.
        const bool terminou = protege([&c] {
            if (c.erro)
                std::rethrow_exception(c.erro);
        });
        EXPECT_EQ(terminou, !c.erro);
        expectBoxes(prompter, c.caixas);
        EXPECT_EQ(sgbd->RecuperarErro, std::string(c.nome) != "database error");
    }
    EXPECT_EQ(encerramentos, 0);
}

// Before the connection module exists (or once it is gone) a database error shows its own
// text: nothing passes silently.
TEST_F(TraduzErroBancoSemBanco, WithoutConnectionModuleADatabaseErrorShowsItsOwnText)
{
    // Only the context loses its pointer. The module itself stays alive in the fixture, so its
    // RecuperarErro can be read at the end.
    ctx.sgbd = nullptr;
    ControleDeErroException(std::make_exception_ptr(DbError({335544665}, -803, QStringLiteral("violation of key"))));
    ControleDeErroException(std::make_exception_ptr(SilentAbort()));
    // Two errors were handled but one box is expected: the silent abort stays silent without a
    // module too.
    expectBoxes(prompter, {aviso("violation of key")});
    // Still true, because with no module in the context there is nothing whose flag the handler
    // could clear.
    EXPECT_TRUE(sgbd->RecuperarErro);
}

// A box that fails to show does not let the handler throw into the event loop.
TEST_F(TraduzErroBancoSemBanco, HandlerNeverThrows)
{
    // A prompter whose message() throws instead of recording the box, to imitate a display that
    // cannot be used.
    struct Falha : ScriptedPrompter {
        int message(Kind, const QString &, Buttons, const QString &, Button) override
        {
            throw std::runtime_error("no display");
        }
    } falha;
    // The three calls take different ways to a box: a translated database error, the plain text of
    // a standard exception, and a lock conflict, which also looks for the blocking workstation.
    EXPECT_NO_THROW(ControleDeErroException(std::make_exception_ptr(DbError({335544665}, -803, "x"))));
    EXPECT_NO_THROW(ControleDeErroException(std::make_exception_ptr(std::runtime_error("x"))));
    EXPECT_NO_THROW(ControleDeErroException(
        std::make_exception_ptr(DbError({335544345}, -901, "concurrent transaction number is 6"))));
}

} // namespace

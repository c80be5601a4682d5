// The tax-number and postal-code services of the partner register, against loopback stand-ins:
// the fill of a new partner, the refresh of one and of all, the failures of either service and
// the key search in the JSON answer.

#include "CliForAmbiente.h"

#include "base/SilentAbort.h"
#include "support/HttpStub.h"
#include "support/ServidorLoopback.h"

#include <chrono>
#include <thread>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

using A = AcoesCadastro;

// The text is built to catch mistakes in the fill. A "nome" sits inside the activity list, ahead
// of the company's own, so a search that went into arrays would put "NA LISTA" in NOME. The phone
// and postal code carry punctuation that must be removed, and the accents must survive.
const QByteArray RespostaCnpj = QStringLiteral(
    R"({"atividade_principal":[{"text":"Comércio atacadista","code":"46.44-3-01","nome":"NA LISTA"}],)"
    R"("complemento":"SALA 2","tipo":"MATRIZ","nome":"DISTRIBUIDORA SÃO PAULO LTDA","uf":"SP",)"
    R"("telefone":"(71) 3333-4444","email":"contato@spdist.com.br","bairro":"SÉ","logradouro":"PRAÇA DA SÉ",)"
    R"("numero":"100","cep":"01.001-000","municipio":"SÃO PAULO","fantasia":"SP DIST",)"
    R"("billing":{"free":true,"database":true},"status":"OK"})").toUtf8();

// The JSON comes wrapped in a function call whose name is the callback given in the request, so
// the wrapper has to be taken off before the object can be read.
const QByteArray RespostaCep = QStringLiteral("meu_callback({\n  \"cep\": \"01001-000\",\n  \"logradouro\": \"Praça da Sé\",\n"
                                              "  \"complemento\": \"lado ímpar\",\n  \"bairro\": \"Sé\",\n"
                                              "  \"localidade\": \"São Paulo\",\n  \"uf\": \"SP\",\n"
                                              "  \"ibge\": \"3550308\"\n});")
                                   .toUtf8();

class Consultas : public CliForAmbiente {
protected:
    HttpStub cnpj;
    HttpStub cep;
};

// Trims the value so that blanks padding a stored text do not affect the comparisons.
QString texto(const Field &f)
{
    return f.asString().trimmed();
}

// Runs the event loop until the postal-code answer the screen waits for has landed.
bool esperaCep(TCadastro_CliFor &t, int ms = 8000)
{
    QElapsedTimer relogio;
    relogio.start();
    while (t.ConsultandoCep() && relogio.elapsed() < ms) {
        QEventLoop espera;
        // Wakes the loop every 50 ms even if the signal never comes, so the deadline in the while
        // condition is still checked.
        QTimer::singleShot(50, &espera, &QEventLoop::quit);
        // The local loop is the receiver, so the connection ends with it on each pass and none
        // pile up on the register.
        QObject::connect(&t, &TCadastro_CliFor::consultaCepTerminada, &espera, &QEventLoop::quit);
        espera.exec();
    }
    // False means the deadline passed with the look-up still pending; callers assert on it before
    // reading any field.
    return !t.ConsultandoCep();
}

// ---------------------------------------------------------------- leaving the CNPJ box

TEST_F(Consultas, LeavingTheBoxOfANewPartnerFillsItFromTheAnswerKeepingItsAccents)
{
    // Leaving the box only asks the service when this company parameter is on, as the test without
    // the integration shows.
    parametroEmpresa(QStringLiteral("IntegracaoReceita"), QStringLiteral("S"));
    cnpj.responde(200, RespostaCnpj);
    TCadastro_CliFor &t = abre(cnpj.url(), cep.url());
    t.Acoes.executa(A::Incluir);
    campo("CGC").setAsString(QStringLiteral("11222333000181"));
    // True lets the focus move on; an invalid number returns false.
    EXPECT_TRUE(t.w_CNPJExit(QStringLiteral("11222333000181")));
    ASSERT_EQ(cnpj.pedidos().size(), 1u);
    EXPECT_EQ(cnpj.pedidos().at(0).metodo, "GET");
    EXPECT_EQ(cnpj.pedidos().at(0).alvo, "/v1/cnpj/11222333000181");
    EXPECT_EQ(texto(campo("NOME")), QStringLiteral("DISTRIBUIDORA SÃO PAULO LTDA"));
    // This path keeps accents, while the postal-code look-up writes the same city as "SAO PAULO".
    EXPECT_EQ(texto(campo("CIDADE")), QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(texto(campo("ENDERECO")), QStringLiteral("PRAÇA DA SÉ"));
    EXPECT_EQ(texto(campo("FANTASIA")), QStringLiteral("SP DIST"));
    // The answer's "(71) 3333-4444" is reduced to its digits, and "01.001-000" below becomes
    // 01001000.
    EXPECT_EQ(texto(campo("TELEFONE")), QStringLiteral("7133334444"));
    EXPECT_EQ(texto(campo("CEP")), QStringLiteral("01001000"));
    EXPECT_EQ(texto(campo("REFERC")), QStringLiteral("SALA 2"));
    EXPECT_EQ(texto(campo("UF")), QStringLiteral("SP"));
    // The answer has no such value (its "tipo" is "MATRIZ"); the fill itself marks the partner as
    // a legal entity.
    EXPECT_EQ(texto(campo("TIPOPESSOA")), QStringLiteral("J"));
    // The postal code of the answer does not start the postal-code look-up.
    EXPECT_TRUE(cep.pedidos().empty());
    // The fill does not post: the record waits in insert for the user to save it.
    EXPECT_EQ(t.Fornec.state(), Dataset::State::Insert);
    ASSERT_NO_THROW(t.Acoes.executa(A::Salvar));
    EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT CIDADE FROM CADASTRO WHERE FORNECEDOR = %1").arg(t.CodigoAtual())).toString(),
              QStringLiteral("SÃO PAULO"));
}

TEST_F(Consultas, ARegisteredCnpjCancelsTheInsertBeforeAnyRequest)
{
    parametroEmpresa(QStringLiteral("IntegracaoReceita"), QStringLiteral("S"));
    // The partner exists before the insert starts, so the duplicate is found in the database and
    // the new record is dropped without spending a request.
    const qint64 existente = criaParceiro(QStringLiteral("JÁ EXISTE"), QStringLiteral("11222333000181"));
    TCadastro_CliFor &t = abre(cnpj.url(), cep.url());
    t.Acoes.executa(A::Incluir);
    campo("CGC").setAsString(QStringLiteral("11222333000181"));
    EXPECT_TRUE(t.w_CNPJExit(QStringLiteral("11222333000181")));
    EXPECT_TRUE(cnpj.pedidos().empty());
    EXPECT_EQ(t.Fornec.state(), Dataset::State::Browse);
    ASSERT_FALSE(a.prompter.shown.empty());
    EXPECT_EQ(a.prompter.shown.back().caption, "Dados duplicados");
    EXPECT_TRUE(a.prompter.shown.back().text.contains(QStringLiteral("NUMERO: %1").arg(existente)));
}

TEST_F(Consultas, WithoutTheIntegrationLeavingTheBoxAsksNothingButTheDoubleClickStillDoes)
{
    // The integration parameter is not set here. The queued answer stays unused when the box is
    // left and serves the double click further down.
    cnpj.responde(200, RespostaCnpj);
    TCadastro_CliFor &t = abre(cnpj.url(), cep.url());
    t.Acoes.executa(A::Incluir);
    campo("CGC").setAsString(QStringLiteral("11222333000181"));
    EXPECT_TRUE(t.w_CNPJExit(QStringLiteral("11222333000181")));
    EXPECT_TRUE(cnpj.pedidos().empty());
    EXPECT_TRUE(campo("NOME").isNull());
    // Typed before the refresh to show that a filled NOME wins over the name in the answer.
    campo("NOME").setAsString(QStringLiteral("NOME DIGITADO"));
    t.w_CNPJDblClick(QStringLiteral("11222333000181"));
    EXPECT_EQ(cnpj.pedidos().size(), 1u);
    // Unlike leaving the box, the double click also saves: the record is out of insert and still
    // holds both the typed name and the fetched city.
    EXPECT_EQ(t.Fornec.state(), Dataset::State::Browse);
    EXPECT_EQ(texto(campo("NOME")), QStringLiteral("NOME DIGITADO"));
    EXPECT_EQ(texto(campo("CIDADE")), QStringLiteral("SÃO PAULO"));
}

TEST_F(Consultas, AnInvalidCnpjTakesTheFocusBackWithoutARequest)
{
    parametroEmpresa(QStringLiteral("IntegracaoReceita"), QStringLiteral("S"));
    TCadastro_CliFor &t = abre(cnpj.url(), cep.url());
    t.Acoes.executa(A::Incluir);
    // The last check digit is 0 where the valid number used elsewhere ends in 1, so the number is
    // refused before any look-up.
    EXPECT_FALSE(t.w_CNPJExit(QStringLiteral("11222333000180")));
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("C.N.P.J. Inválido"));
    EXPECT_TRUE(cnpj.pedidos().empty());
    EXPECT_EQ(t.Fornec.state(), Dataset::State::Insert);
}

// ---------------------------------------------------------------- failures of the tax-number service

struct CasoFalha {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char *nome;
    int status;          // 0: the stand-in does not answer in time
    const char *corpo;
};

// The fixture base already comes from CliForAmbiente, so the parameter is added through the
// interface class instead of TestWithParam.
class FalhasCnpj : public CliForAmbiente, public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(FalhasCnpj, AFailedRequestFillsNothingAndSaysSo)
{
    const CasoFalha c = GetParam();
    parametroEmpresa(QStringLiteral("IntegracaoReceita"), QStringLiteral("S"));
    HttpStub stub;
    // Accepts the connection, reads the request line and then stays silent for 1500 ms, so the
    // client sees a timeout rather than a refused connection.
    ServidorLoopback mudo(false, [](ServidorLoopback::Conexao &con) {
        con.leLinha();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    });
    if (c.status)
        stub.responde(c.status, QByteArray(c.corpo));
    const QString url = c.status ? stub.url() : QStringLiteral("http://127.0.0.1:%1").arg(mudo.porta());
    TCadastro_CliFor &t = abre(url);
    // Must stay well below the 1500 ms of silence, or the timeout case would stop testing the time
    // limit. It is set after the register opens and before the first request.
    t.Http.tempoTotalMs = 400;
    t.Acoes.executa(A::Incluir);
    campo("CGC").setAsString(QStringLiteral("11222333000181"));
    // A failed service still lets the user leave the box, since the data can be typed by hand.
    EXPECT_TRUE(t.w_CNPJExit(QStringLiteral("11222333000181")));
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Sem Comunicação com a Receita da Fazenda. Incluir dados manualmente"));
    EXPECT_EQ(a.prompter.shown.back().kind, Prompter::Kind::Error);
    EXPECT_TRUE(campo("NOME").isNull());
    // The person type is not taken from the answer, so this shows that it too is set only after a
    // successful one.
    EXPECT_TRUE(campo("TIPOPESSOA").isNull());
    EXPECT_EQ(t.Fornec.state(), Dataset::State::Insert);
}

// The third case arrives with HTTP status 200 and reports the refusal in its body, so the status
// code alone cannot decide success.
INSTANTIATE_TEST_SUITE_P(Receita, FalhasCnpj,
                         ::testing::Values(CasoFalha{"ErroDoServidor", 500, "erro interno"},
                                           CasoFalha{"LimiteDePedidos", 429, "Too many requests"},
                                           CasoFalha{"NumeroRecusado", 200, R"({"status":"ERROR","message":"CNPJ inválido"})"},
                                           CasoFalha{"SemResposta", 0, ""}),
                         [](const auto &i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- refresh of one and of all

TEST_F(Consultas, TheRefreshKeepsWhatWasTypedOverwritesStateAndCityAndSavesBothCopies)
{
    cnpj.responde(200, RespostaCnpj);
    const qint64 codigo = criaParceiro(QStringLiteral("PARCEIRO ANTIGO"), QStringLiteral("11222333000181"));
    // Gives the record a typed trade name and a state and city that differ from the answer, so
    // that kept and overwritten fields can be told apart.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET FANTASIA = 'MEU NOME', UF = 'MG', CIDADE = 'CONTAGEM' "
                                    "WHERE FORNECEDOR = %1").arg(codigo));
    TCadastro_CliFor &t = abre(cnpj.url(), cep.url());
    ASSERT_TRUE(t.AbreFornecedor(codigo));
    t.w_CNPJDblClick(QStringLiteral("11222333000181"));
    EXPECT_EQ(t.Fornec.state(), Dataset::State::Browse);
    const QString sql = QStringLiteral("SELECT FANTASIA || '|' || UF || '|' || CIDADE || '|' || NOME || '|' || TELEFONE "
                                       "|| '|' || TIPOPESSOA FROM CADASTRO WHERE FORNECEDOR = %1").arg(codigo);
    // FANTASIA and NOME keep their old values instead of "SP DIST" and the company's name, MG and
    // CONTAGEM give way to SP and SÃO PAULO, and the phone and person type come from the refresh.
    const QString esperado = QStringLiteral("MEU NOME|SP|SÃO PAULO|PARCEIRO ANTIGO|7133334444|J");
    EXPECT_EQ(le(a.dbs.zelva(), sql).toString(), esperado);
    EXPECT_EQ(le(a.dbs.financeiro(), sql).toString(), esperado);
    EXPECT_TRUE(cep.pedidos().empty());
}

TEST_F(Consultas, TheBulkRefreshWaitsTheConfiguredPauseBeforeEachPartnerWithATaxNumber)
{
    cnpj.responde(200, RespostaCnpj);
    const qint64 semCnpj = criaParceiro(QStringLiteral("SEM CNPJ"));
    // With a finance row in place, the missing tax number is the only reason left for passing over
    // this partner.
    executa(a.dbs.financeiro(), QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, CODIGO, A_CODIGO1) VALUES (%1, 'SEM CNPJ', 1, 1)")
                              .arg(semCnpj));
    // A finance row without its stock row is skipped too.
    executa(a.dbs.financeiro(), "INSERT INTO CADASTRO (FORNECEDOR, NOME, CGC, CODIGO, A_CODIGO1) VALUES (99999, 'SÓ NO FINANCEIRO', "
                          "'11222333000181', 1, 1)");
    TCadastro_CliFor &t = abre(cnpj.url(), cep.url());
    // Any value other than the default would do; it proves that the pause comes from this setting.
    t.Servicos.pausaCnpjMs = 1234;
    // Finance codes that have a stock row with a tax number.
    int esperados = 0;
    {
        Transaction tf(a.dbs.financeiro());
        Query q(tf);
        q.setSql(QStringLiteral("SELECT FORNECEDOR FROM CADASTRO"));
        // The two tables are in separate databases, so the match is made by hand, one count per
        // finance code. A null CGC fails the comparison and adds nothing.
        for (q.open(); !q.eof(); q.next())
            esperados += conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE FORNECEDOR = %1 AND CGC > ''")
                                            .arg(q.value(0).toLongLong()));
        tf.commit();
    }
    // With no partner to refresh, the equalities below would hold without testing anything.
    ASSERT_GT(esperados, 0);
    t.Label11DblClick();
    EXPECT_EQ(int(cnpj.pedidos().size()), esperados);
    // One pause per request, the first included: three partners give {1234, 1234, 1234}.
    EXPECT_EQ(esperas, std::vector<int>(size_t(esperados), 1234));
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM CADASTRO WHERE CIDADE = 'SÃO PAULO'"), esperados);
    // A person type still null shows that the partner without a tax number was not touched.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT TIPOPESSOA FROM CADASTRO WHERE FORNECEDOR = %1").arg(semCnpj)), QVariant());
    EXPECT_EQ(t.Fornec.state(), Dataset::State::Browse);
}

TEST_F(Consultas, TheBulkRefreshReportsAFailureAndGoesOnWithTheNextPartner)
{
    // Answers are given in the order they are queued and the last one repeats, so only the first
    // partner fails.
    cnpj.responde(503, "indisponivel", "text/plain");
    cnpj.responde(200, RespostaCnpj);
    TCadastro_CliFor &t = abre(cnpj.url(), cep.url());
    t.Label11DblClick();
    ASSERT_GE(cnpj.pedidos().size(), 2u);
    EXPECT_EQ(a.prompter.texts().count(QStringLiteral("Sem Comunicação com a Receita da Fazenda. Incluir dados manualmente")), 1);
    // Every request but the failed one must have updated its partner: five requests leave four
    // rows with this city.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM CADASTRO WHERE CIDADE = 'SÃO PAULO'"), int(cnpj.pedidos().size()) - 1);
}

TEST_F(Consultas, ThePauseAndAddressesComeFromTheConfiguration)
{
    {
        // The inner block closes the file, which flushes the added lines before IniFile reads
        // them.
        QFile f(QDir(a.dbs.folder()).filePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("[servicos]\ncnpj=https://cnpj.exemplo.local\ncep=http://cep.exemplo.local/\npausacnpj=0\n");
    }
    a.ctx.setIniConfig(std::make_unique<IniFile>(QDir(a.dbs.folder()).filePath(QStringLiteral("config.ini"))));
    const ServicosCliFor s = ServicosCliFor::daConfiguracao();
    EXPECT_EQ(s.urlCnpj, "https://cnpj.exemplo.local");
    EXPECT_EQ(s.urlCep, "http://cep.exemplo.local/");
    // A configured 0 counts as a value and means no pause; it must not fall back to the default of
    // 21000 ms checked below.
    EXPECT_EQ(s.pausaCnpjMs, 0);
    EXPECT_EQ(ServicosCliFor().pausaCnpjMs, 21000);
}

// ---------------------------------------------------------------- postal code

TEST_F(Consultas, AKnownPostalCodeFillsTheAddressInCapitalsWithoutAccents)
{
    cep.responde(200, RespostaCep, "application/javascript");
    TCadastro_CliFor &t = abre(cnpj.url(), cep.url());
    t.Acoes.executa(A::Incluir);
    // Setting the field is enough to start the look-up; there is no separate call for leaving the
    // box.
    campo("CEP").setAsString(QStringLiteral("01001000"));
    ASSERT_TRUE(esperaCep(t));
    ASSERT_EQ(cep.pedidos().size(), 1u);
    EXPECT_EQ(cep.pedidos().at(0).alvo, "/ws/01001000/json/?callback=meu_callback");
    EXPECT_EQ(texto(campo("UF")), QStringLiteral("SP"));
    EXPECT_EQ(texto(campo("CIDADE")), QStringLiteral("SAO PAULO"));
    EXPECT_EQ(texto(campo("BAIRRO")), QStringLiteral("SE"));
    EXPECT_EQ(texto(campo("ENDERECO")), QStringLiteral("PRACA DA SE"));
    // The answer writes the code as "01001-000", yet the field must end with the eight digits
    // typed.
    EXPECT_EQ(texto(campo("CEP")), QStringLiteral("01001000"));
}

struct CasoCep {
    const char *nome;
    int status; // 0: the stand-in does not answer in time
    const char *corpo;
    // Tells the two outcomes apart for the user: a code that does not exist, or a service that
    // could not be asked.
    const char *mensagem;
};

class FalhasCep : public CliForAmbiente, public ::testing::WithParamInterface<CasoCep> {};

TEST_P(FalhasCep, ThePostalCodeIsKeptAndTheAddressLeftAsItWas)
{
    const CasoCep c = GetParam();
    HttpStub stub;
    ServidorLoopback mudo(false, [](ServidorLoopback::Conexao &con) {
        con.leLinha();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    });
    if (c.status)
        stub.responde(c.status, QByteArray(c.corpo), "application/javascript");
    // Status 0 points the register at the silent server; any other status uses the stub prepared
    // above.
    const QString url = c.status ? stub.url() : QStringLiteral("http://127.0.0.1:%1").arg(mudo.porta());
    TCadastro_CliFor &t = abre({}, url);
    t.Http.tempoTotalMs = 400;
    t.Acoes.executa(A::Incluir);
    campo("ENDERECO").setAsString(QStringLiteral("RUA DIGITADA"));
    // A new record may already carry a state and city, so they are compared with what was there
    // and not with null.
    const QString uf = texto(campo("UF")), cidade = texto(campo("CIDADE"));
    // The look-up ends later, so its failure must reach the user through the prompter and never as
    // an exception from the assignment.
    EXPECT_NO_THROW(campo("CEP").setAsString(QStringLiteral("99999999")));
    ASSERT_TRUE(esperaCep(t));
    EXPECT_EQ(texto(campo("CEP")), QStringLiteral("99999999"));
    EXPECT_EQ(texto(campo("ENDERECO")), QStringLiteral("RUA DIGITADA"));
    EXPECT_EQ(texto(campo("UF")), uf);
    EXPECT_EQ(texto(campo("CIDADE")), cidade);
    EXPECT_TRUE(campo("BAIRRO").isNull());
    EXPECT_EQ(a.prompter.texts().last(), QString::fromUtf8(c.mensagem));
}

const char *const CepInexistente = "CEP Inexistente.\nNão foi encontrado cep na nossa base, nem na internet";
const char *const CepSemServico = "Não foi possível consultar o CEP: o serviço de CEP não respondeu.\n"
                                  "O CEP digitado foi mantido; confira o endereço.";

// A 400 is treated like an answer carrying "erro", as a code that does not exist, while a 503 or
// silence blames the service.
INSTANTIATE_TEST_SUITE_P(Cep, FalhasCep,
                         ::testing::Values(CasoCep{"Desconhecido", 200, "meu_callback({\n  \"erro\": true\n});", CepInexistente},
                                           CasoCep{"Malformado", 400, "<html>Bad Request</html>", CepInexistente},
                                           CasoCep{"ErroDoServidor", 503, "", CepSemServico},
                                           CasoCep{"SemResposta", 0, "", CepSemServico}),
                         [](const auto &i) { return std::string(i.param.nome); });

// Leaving the postal-code box never holds the user: the look-up runs aside, what is typed
// meanwhile stays, and a service that never answers is given up in moments with the code kept.
TEST_F(Consultas, PostalCodeLookupRunsAsideAndGivesUpInMoments)
{
    // Stays silent for 6 seconds. The register's time limit is not shortened in this test, so what
    // is measured is its own TempoConsultaCepMs.
    ServidorLoopback mudo(false, [](ServidorLoopback::Conexao &con) {
        con.leLinha();
        std::this_thread::sleep_for(std::chrono::milliseconds(6000));
    });
    TCadastro_CliFor &t = abre({}, QStringLiteral("http://127.0.0.1:%1").arg(mudo.porta()));
    t.Acoes.executa(A::Incluir);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_NO_THROW(campo("CEP").setAsString(QStringLiteral("30100000")));
    // An assignment that waited for the silent server could not return within this bound.
    EXPECT_LT(relogio.elapsed(), 500) << "the box is left at once";
    EXPECT_TRUE(t.ConsultandoCep());
    // Typed while the request is pending; giving up must not clear or restore it.
    campo("BAIRRO").setAsString(QStringLiteral("CENTRO"));
    ASSERT_TRUE(esperaCep(t));
    // The extra 1500 ms leaves room for the event loop and a slow machine on top of the register's
    // limit.
    EXPECT_LT(relogio.elapsed(), TCadastro_CliFor::TempoConsultaCepMs + 1500);
    EXPECT_EQ(texto(campo("CEP")), QStringLiteral("30100000"));
    EXPECT_EQ(texto(campo("BAIRRO")), QStringLiteral("CENTRO"));
    EXPECT_EQ(a.prompter.texts().last(), QString::fromUtf8(CepSemServico));
}

// An answer that comes after the user moved on changes nothing: a field typed meanwhile keeps
// its text, and a record cancelled or a code typed again takes nothing from the old answer.
TEST_F(Consultas, ALateAnswerFillsOnlyWhatTheUserLeftAlone)
{
    cep.responde(200, RespostaCep, "application/javascript");
    TCadastro_CliFor &t = abre(cnpj.url(), cep.url());
    t.Acoes.executa(A::Incluir);
    campo("CEP").setAsString(QStringLiteral("01001000"));
    // Must come before esperaCep: the answer is only delivered once the event loop runs, so this
    // text is in place when it lands.
    campo("ENDERECO").setAsString(QStringLiteral("RUA DIGITADA"));
    ASSERT_TRUE(esperaCep(t));
    EXPECT_EQ(texto(campo("ENDERECO")), QStringLiteral("RUA DIGITADA"));
    // The same answer still fills the state, so the protection works field by field and does not
    // discard the whole answer.
    EXPECT_EQ(texto(campo("UF")), QStringLiteral("SP"));

    campo("UF").clear();
    campo("CEP").setAsString(QStringLiteral("01001001"));
    // A second code typed at once makes the first look-up obsolete, and the cancel that follows
    // leaves neither answer a record to fill.
    campo("CEP").setAsString(QStringLiteral("30100000"));
    t.Fornec.cancel();
    // Counted after the cancel, so any increase could only come from a late answer.
    const auto mensagens = a.prompter.texts().size();
    ASSERT_TRUE(esperaCep(t));
    EXPECT_EQ(a.prompter.texts().size(), mensagens);
}

// ---------------------------------------------------------------- the key search

struct CasoChave {
    const char *json;
    const char *chave;
    // Empty stands both for a key that is not found and for a value with no text.
    const char *valor;
};

class Chaves : public ::testing::TestWithParam<CasoChave> {};

TEST_P(Chaves, TheFirstPairOfTheNameInDocumentOrderNestedObjectsFirst)
{
    const CasoChave c = GetParam();
    // A static call, so these cases need neither databases nor an open register.
    EXPECT_EQ(TCadastro_CliFor::ValorChaveJSON(QByteArray(c.json), QString::fromUtf8(c.chave)), QString::fromUtf8(c.valor));
}

// An object is searched when it is reached: {"b":{"nome":"B"},"nome":"A"} gives "B", but with
// "nome":"A" placed first the result is "A". Arrays are not entered, so a name found only in a
// list gives an empty text. Keys match regardless of case and surrounding blanks, numbers and
// booleans come back as text, and null, an object as the value, malformed input and empty input
// all give an empty text.
INSTANTIATE_TEST_SUITE_P(
    ValorChaveJSON, Chaves,
    ::testing::Values(CasoChave{R"({"nome":"A","b":{"nome":"B"}})", "nome", "A"},
                      CasoChave{R"({"b":{"nome":"B"},"nome":"A"})", "nome", "B"},
                      CasoChave{R"({"b":{"c":{"nome":"C"}},"nome":"A"})", "nome", "C"},
                      CasoChave{R"({"lista":[{"nome":"L"}],"nome":"A"})", "nome", "A"},
                      CasoChave{R"({"lista":[{"nome":"L"}]})", "nome", ""},
                      CasoChave{R"({" Nome ":"A"})", "NOME", "A"},
                      CasoChave{R"({"municipio":"SÃO PAULO"})", "municipio", "SÃO PAULO"},
                      CasoChave{R"({"municipio":"S\u00c3O PAULO \"SP\""})", "municipio", "SÃO PAULO \"SP\""},
                      CasoChave{R"({"numero":123,"ativo":true,"vazio":null})", "numero", "123"},
                      CasoChave{R"({"numero":123,"ativo":true,"vazio":null})", "ativo", "true"},
                      CasoChave{R"({"numero":123,"ativo":true,"vazio":null})", "vazio", ""},
                      CasoChave{R"({"b":{"x":1},"c":2})", "b", ""},
                      CasoChave{"não é json", "nome", ""}, CasoChave{"", "nome", ""}),
    [](const auto &i) { return "caso" + std::to_string(i.index); });

TEST(CliForTelefone, PhonesKeepTheirDigitsAndPostalCodesLoseTheirPunctuation)
{
    // Blanks, brackets and hyphens are dropped however many there are, so one or two blanks after
    // the area code give the same number, and an eleven-digit mobile keeps all its digits.
    const struct {
        const char *entrada, *saida;
    } telefones[] = {{"(71) 3333-4444", "7133334444"},
                     {"(71)  3333-4444", "7133334444"},
                     {"(11) 98765-4321", "11987654321"},
                     {"(71) 3333-4444 / (71) 9999-8888", "7133334444/"},
                     {"", ""}};
    for (const auto &t : telefones)
        EXPECT_EQ(TCadastro_CliFor::LimpaTelefone(QString::fromLatin1(t.entrada)), QString::fromLatin1(t.saida)) << t.entrada;
    // Both the dot and the hyphen go, leaving the bare eight digits that the look-up address uses.
    EXPECT_EQ(TCadastro_CliFor::LimpaCep(QStringLiteral("40.010-000")), QStringLiteral("40010000"));
}

} // namespace

/*
 * Exercises the calls that reach outside the program: sending mail, signing in to an LDAP
 * directory, opening a map address and identifying a user by fingerprint. They run against local
 * test servers and a fake reader, which record what they received, so the tests check both the
 * answer to the caller and what was really sent. Message boxes go to a ScriptedPrompter; one made
 * inside a loop collects the boxes of that pass. The connection detours and the address opener
 * outlive a call, so the tests that set them also have to put them back.
 */
#include "core/ServicosExternos.h"

#include "BancoPrincipalTeste.h"
#include "core/HttpCliente.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "support/LdapStub.h"
#include "support/LeitorDigitalFalso.h"
#include "support/ScriptedPrompter.h"
#include "support/SmtpSink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------- e-mail

class EnviarPorEMailSSLTest : public ::testing::Test {
protected:
    // The detours are set on the class, not on an object, and would otherwise still redirect
    // connections in later tests.
    void TearDown() override { HttpCliente::setDesvios({}); }

    // The defaults are the login the sinks below accept, so a test passes just what it wants to
    // vary.
    void envia(const QString &host, int porta, const QString &anexo, const QString &ssl,
               const QString &autentica = QStringLiteral("S"), const QString &senha = QStringLiteral("s3nha"))
    {
        EnviarPorEMailSSL(host, QStringLiteral("imagens"), porta, QStringLiteral("IMAGEM - Raio X - Hospital São Lucas"),
                          {QStringLiteral("Segue a imagem solicitada.")}, QStringLiteral("imagens@hospital.local"),
                          QStringLiteral("medico@clinica.com"), senha, anexo, autentica, ssl);
    }

    QTemporaryDir pasta;
    ScriptedPrompter prompter;
};

TEST_F(EnviarPorEMailSSLTest, SendsWithTheAttachmentAndTellsTheUser)
{
    SmtpSink sink(SmtpSink::Modo::StartTls);
    sink.exigeLogin("imagens", "s3nha");
    const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("raio-x.pdf"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 imagem");
    // Closed before sending, so that the buffered content is on disk when the attachment is read.
    f.close();

    // "N" does not ask for TLS from the first byte; the sink offers STARTTLS, so the connection
    // can still be upgraded before the login.
    envia(QStringLiteral("127.0.0.1"), sink.porta(), caminho, QStringLiteral("N"));

    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Information);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Email enviado com sucesso!"));
    ASSERT_EQ(sink.mensagens().size(), 1u);
    const MimeLido mime = LeMime(sink.mensagens().at(0).dados);
    EXPECT_EQ(mime.assunto, QStringLiteral("IMAGEM - Raio X - Hospital São Lucas"));
    // The body arrives with its line closed by CRLF, as mail requires, although the caller gave
    // none.
    EXPECT_EQ(mime.texto, QStringLiteral("Segue a imagem solicitada.\r\n"));
    ASSERT_EQ(mime.anexos.size(), 1);
    // The attachment carries the bare file name, not the path on the sender's disk.
    EXPECT_EQ(mime.anexos[0].nome, QStringLiteral("raio-x.pdf"));
    EXPECT_EQ(mime.anexos[0].conteudo, "%PDF-1.4 imagem");
}

// Port 0 means 25 here, with TLS or without; only "S" in capitals asks for TLS.
TEST_F(EnviarPorEMailSSLTest, PortZeroIsTwentyFiveEvenOverTls)
{
    for (const char *ssl : {"S", "s", "N"}) {
        SCOPED_TRACE(ssl);
        const bool tls = QLatin1String(ssl) == QLatin1String("S");
        SmtpSink sink(tls ? SmtpSink::Modo::TlsImplicito : SmtpSink::Modo::Simples);
        // The detour catches connections to localhost port 25 alone and leads them to the sink's
        // real port. Had port 0 been turned into another port, even for TLS, the mail would not
        // arrive here.
        HttpCliente::setDesvios({QStringLiteral("localhost:25:127.0.0.1:%1").arg(sink.porta())});
        EXPECT_NO_THROW(envia(QStringLiteral("localhost"), 0, {}, QString::fromLatin1(ssl), QStringLiteral("N")));
        ASSERT_EQ(sink.mensagens().size(), 1u);
        EXPECT_EQ(sink.mensagens().at(0).tls, tls);
    }
}

// Every failure reaches the caller as an error and the success box never shows.
TEST_F(EnviarPorEMailSSLTest, FailuresThrowAndNothingIsReportedSent)
{
    struct Caso {
        const char *nome;
        QString host;
        bool portaFechada;
        QString anexo;
        QString senha;
        QString erro; // start of the error's text; empty: any
    };
    // This file is never created; the path is kept because the expected message ends with it.
    const QString faltando = QDir(pasta.path()).filePath(QStringLiteral("nao-existe.pdf"));
    const Caso casos[] = {
        {"no host", QString(), false, {}, QStringLiteral("s3nha"), QStringLiteral("O host não foi informado")},
        {"refused connection", QStringLiteral("127.0.0.1"), true, {}, QStringLiteral("s3nha"), {}},
        {"wrong password", QStringLiteral("127.0.0.1"), false, {}, QStringLiteral("outra"), {}},
        {"untrusted certificate", QStringLiteral("127.0.0.1"), false, {}, QStringLiteral("s3nha"), {}},
        {"missing attachment", QStringLiteral("127.0.0.1"), false, faltando, QStringLiteral("s3nha"),
         QStringLiteral("Erro no envio do email: o arquivo anexo não foi encontrado: ") + faltando},
    };
    // Each case gets its own prompter and sink, so a box or a mail left by one case cannot hide in
    // the next.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ScriptedPrompter p;
        // The certificate is chosen by the text of the case's name, so renaming that case means
        // changing it here as well.
        SmtpSink sink(SmtpSink::Modo::StartTls, QLatin1String(c.nome) == u"untrusted certificate"
                                                    ? ServidorLoopback::Certificado::NaoConfiavel
                                                    : ServidorLoopback::Certificado::DaCaDeTeste);
        sink.exigeLogin("imagens", "s3nha");
        try {
            envia(c.host, c.portaFechada ? PortaSemServidor() : sink.porta(), c.anexo, QStringLiteral("N"),
                  QStringLiteral("S"), c.senha);
            // Reached only when the call returns normally. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "no error raised";
        } catch (const DataError &e) {
            EXPECT_FALSE(e.message().isEmpty());
            // An empty `erro` accepts any wording that is not blank, for failures that arise while
            // talking to the server.
            if (!c.erro.isEmpty()) {
                EXPECT_EQ(e.message(), c.erro);
            }
        }
        EXPECT_TRUE(p.shown.empty()) << p.texts().join(u'|').toStdString();
        // Nothing may have been delivered either: an error after a completed delivery would invite
        // the user to send the mail twice.
        EXPECT_TRUE(sink.mensagens().empty());
    }
}

// ---------------------------------------------------------------- directory

TEST(AutenticaLDAPTest, SimpleBindDecides)
{
    LdapStub ldap;
    // One name and password pair is accepted. The calls below try the right pair, a wrong password
    // and an unknown user, in that order.
    ldap.aceita("jsilva@127.0.0.1", "s3nha forte");

    EXPECT_TRUE(AutenticaLDAP(ldap.dominio(), QStringLiteral("jsilva"), QStringLiteral("s3nha forte")));
    EXPECT_FALSE(AutenticaLDAP(ldap.dominio(), QStringLiteral("jsilva"), QStringLiteral("s3nha")));
    EXPECT_FALSE(AutenticaLDAP(ldap.dominio(), QStringLiteral("outro"), QStringLiteral("s3nha forte")));

    const std::vector<LdapStub::Bind> binds = ldap.binds();
    // The stub records refused binds too, so all three calls must have reached it.
    ASSERT_EQ(binds.size(), 3u);
    EXPECT_EQ(binds[0].versao, 3);
    EXPECT_TRUE(binds[0].tls);
    EXPECT_EQ(binds[0].nome, "jsilva@127.0.0.1");
    EXPECT_EQ(binds[0].senha, "s3nha forte");
    EXPECT_EQ(binds[2].nome, "outro@127.0.0.1");
}

TEST(AutenticaLDAPTest, BindNameForms)
{
    struct Caso {
        QString dominio; // "%1" is the stub's port
        QString usuario;
        QByteArray nome;
    };
    const Caso casos[] = {
        {QStringLiteral("127.0.0.1:%1"), QStringLiteral("ana"), "ana@127.0.0.1"},
        {QStringLiteral("localhost:%1"), QStringLiteral("ana"), "localhost\\ana"},
        {QStringLiteral("127.0.0.1:%1"), QStringLiteral("ana@hospital.local"), "ana@hospital.local"},
        {QStringLiteral("127.0.0.1:%1"), QStringLiteral("cn=ana,dc=hospital"), "cn=ana,dc=hospital"},
    };
    for (const Caso &c : casos) {
        // A fresh stub for each case keeps the count of binds at one.
        LdapStub ldap;
        const QString dominio = c.dominio.arg(ldap.porta());
        SCOPED_TRACE(dominio.toStdString() + " " + c.usuario.toStdString());
        const QByteArray nome = QString::fromUtf8(c.nome).arg(ldap.porta()).toUtf8();
        ldap.aceita(nome, "x1");
        EXPECT_TRUE(AutenticaLDAP(dominio, c.usuario, QStringLiteral("x1")));
        ASSERT_EQ(ldap.binds().size(), 1u);
        EXPECT_EQ(ldap.binds()[0].nome, nome);
    }
}

// The password travels only inside TLS with a certificate the system trusts: a directory
// without TLS, or with a certificate of no known authority, is never sent it.
TEST(AutenticaLDAPTest, ThePasswordGoesOnlyOverVerifiedTls)
{
    using Modo = LdapStub::Modo;
    using Certificado = ServidorLoopback::Certificado;
    struct Caso {
        const char *nome;
        Modo modo;
        Certificado certificado;
        bool aceito;
    };
    const Caso casos[] = {
        {"StartTLS", Modo::StartTls, Certificado::DaCaDeTeste, true},
        {"LDAPS", Modo::Ldaps, Certificado::DaCaDeTeste, true},
        {"StartTLS, untrusted certificate", Modo::StartTls, Certificado::NaoConfiavel, false},
        {"LDAPS, untrusted certificate", Modo::Ldaps, Certificado::NaoConfiavel, false},
        {"no TLS", Modo::SemTls, Certificado::DaCaDeTeste, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        LdapStub ldap(c.modo, c.certificado);
        ldap.aceita("jsilva@127.0.0.1", "s3nha");
        EXPECT_EQ(AutenticaLDAP(ldap.dominio(), QStringLiteral("jsilva"), QStringLiteral("s3nha")), c.aceito);
        // One connection in the refused cases as well: a failed TLS setup must not be followed by
        // a second try without protection.
        EXPECT_EQ(ldap.conexoes(), 1);
        const std::vector<LdapStub::Bind> binds = ldap.binds();
        // A false answer alone would not show that the password stayed here; the absence of any
        // bind does.
        ASSERT_EQ(binds.size(), c.aceito ? 1u : 0u);
        if (c.aceito) {
            EXPECT_TRUE(binds[0].tls);
            // With StartTLS the connection is upgraded by one request. With LDAPS it is encrypted
            // from the start, so no request is seen.
            EXPECT_EQ(ldap.startTls(), c.modo == Modo::StartTls ? 1 : 0);
        }
    }
}

// A bind without password would pass as anonymous: blanks never reach the directory.
TEST(AutenticaLDAPTest, BlankPasswordIsRefusedWithoutAsking)
{
    LdapStub ldap;
    // The stub would accept the empty password, so the first false below can only come from a
    // check made before asking.
    ldap.aceita("jsilva@127.0.0.1", "");
    EXPECT_FALSE(AutenticaLDAP(ldap.dominio(), QStringLiteral("jsilva"), QString()));
    EXPECT_FALSE(AutenticaLDAP(ldap.dominio(), QStringLiteral("jsilva"), QStringLiteral("   ")));
    // Three blanks count as no password, and neither call even opens a connection.
    EXPECT_EQ(ldap.conexoes(), 0);
}

TEST(AutenticaLDAPTest, UnreachableDirectoryAnswersFalse)
{
    // A directory that does not answer is an ordinary refusal for the caller, not an exception.
    EXPECT_FALSE(AutenticaLDAP(QStringLiteral("127.0.0.1:%1").arg(PortaSemServidor()), QStringLiteral("jsilva"),
                               QStringLiteral("s3nha")));
}

TEST(AutenticaLDAPTest, ServerNameThatIsNoAddressThrows)
{
    // A name with a blank cannot form a server address at all. This is a wrong setting and not a
    // failed sign-in, so it raises an error instead of answering false.
    EXPECT_THROW(AutenticaLDAP(QStringLiteral("dominio com espaço"), QStringLiteral("jsilva"), QStringLiteral("s3nha")),
                 DataError);
}

// ---------------------------------------------------------------- map

TEST(AbreMapaEnderecoTest, OpensListedCitiesOnly)
{
    QStringList abertos;
    // Collects the addresses in a list, so no browser is opened and the exact text can be
    // compared.
    DefineAbridorEnderecos([&abertos](const QString &e) { abertos << e; });
    struct Caso {
        QString endereco;
        QString cidade;
        QString uf;
        QString consulta; // empty: "Cidade ainda não Disponível"
    };
    // Blanks after the street and the city are dropped, but a blank before the city is not, so "
    // Salvador" is refused. The city is matched and sent in upper case. The street is
    // percent-encoded as UTF-8: the & becomes %26, since a bare one would end the street and begin
    // another parameter.
    const Caso casos[] = {
        {QStringLiteral("Rua das Flores, 12  "), QStringLiteral("Salvador "), QStringLiteral("BA"),
         QStringLiteral("?uf=BA&cidade=SALVADOR&rua=Rua%20das%20Flores%2C%2012")},
        {QStringLiteral("Av. Getúlio Vargas & Travessa"), QStringLiteral("feira de santana"), QStringLiteral("BA"),
         QStringLiteral("?uf=BA&cidade=FEIRA%20DE%20SANTANA&rua=Av.%20Get%C3%BAlio%20Vargas%20%26%20Travessa")},
        {QStringLiteral("Rua A"), QStringLiteral("Camaçari"), QStringLiteral("BA"), {}},
        {QStringLiteral("Rua A"), QStringLiteral("SIMÕES FILHO"), QStringLiteral("BA"), {}},
        {QStringLiteral("Rua A"), QStringLiteral(" Salvador"), QStringLiteral("BA"), {}},
        {QStringLiteral("Rua A"), QStringLiteral("Recife"), QStringLiteral("PE"), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cidade.toStdString());
        ScriptedPrompter p;
        abertos.clear();
        AbreMapaEndereco(c.endereco, c.cidade, c.uf);
        // A refused city must show one error box and open nothing; an accepted one must open one
        // address and show nothing.
        if (c.consulta.isEmpty()) {
            EXPECT_TRUE(abertos.isEmpty());
            ASSERT_EQ(p.shown.size(), 1u);
            EXPECT_EQ(p.shown[0].kind, Prompter::Kind::Error);
            EXPECT_EQ(p.shown[0].text, QStringLiteral("Cidade ainda não Disponível"));
        } else {
            EXPECT_TRUE(p.shown.empty());
            EXPECT_EQ(abertos, QStringList{EnderecoServicoMapas.toString() + c.consulta});
        }
    }
    // The opener refers to the local `abertos`, so it has to be removed before that list goes
    // away.
    DefineAbridorEnderecos(nullptr);
}

TEST(AbreMapaEnderecoTest, WithoutAnOpenerTheAddressIsKept)
{
    DefineAbridorEnderecos(nullptr);
    // The list of kept addresses is not emptied here, so the test counts from what it already
    // holds.
    const qsizetype antes = EnderecosAbertos().size();
    AbreMapaEndereco(QStringLiteral("Rua B"), QStringLiteral("ITABUNA"), QStringLiteral("BA"));
    ASSERT_EQ(EnderecosAbertos().size(), antes + 1);
    EXPECT_TRUE(EnderecosAbertos().last().endsWith(QStringLiteral("?uf=BA&cidade=ITABUNA&rua=Rua%20B")));
}

// ---------------------------------------------------------------- fingerprint

class DigitalTest : public ::testing::Test {
protected:
    // Enrols `dedo` for user `codigo` as the users register does and commits the row.
    void cadastra(int codigo, const QString &dedo)
    {
        leitor.dedo = dedo;
        ASSERT_TRUE(leitor.abre());
        const LeitorDigital::Cadastro c = leitor.cadastra();
        // The reader is released as soon as the template is taken, before any work on the
        // database.
        leitor.fecha();
        ASSERT_FALSE(c.modelo.isEmpty());
        Transaction tr(banco.fatura());
        ASSERT_DB(GravaDigital(tr, codigo, c));
        // CadastraDigital is not given this transaction, so the row has to be committed for it to
        // be found.
        tr.commit();
    }

    BancoPrincipalTeste banco;
    ScriptedPrompter prompter;
    LeitorDigitalFalso leitor;
};

TEST_F(DigitalTest, EnrolmentStoresTheTemplateRow)
{
    // A number that must turn up again as FINGERID, which shows that the finger comes from the
    // reader and not from a constant.
    leitor.numeroDedo = 6;
    cadastra(12, QStringLiteral("ana-indicador"));

    Transaction tr(banco.fatura());
    Query q(tr);
    q.setSql(QStringLiteral("SELECT CODIGO, USERID, FINGERID, SAMPLENUMBER, TEXTENCODEFIR FROM USUARIOS_DIGITAL"));
    ASSERT_DB(q.open());
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value(QStringLiteral("CODIGO")).toInt(), 12);
    EXPECT_EQ(q.value(QStringLiteral("USERID")).toString(), QStringLiteral("12"));
    EXPECT_EQ(q.value(QStringLiteral("FINGERID")).toString(), QStringLiteral("6"));
    EXPECT_EQ(q.value(QStringLiteral("SAMPLENUMBER")).toString(), QStringLiteral("1"));
    // The template is binary and the column is text, so it is stored as Base64 and has to be
    // decoded before the comparison.
    EXPECT_EQ(QByteArray::fromBase64(q.value(QStringLiteral("TEXTENCODEFIR")).toString().toLatin1()),
              LeitorDigitalFalso::modeloDe(QStringLiteral("ana-indicador")));
}

TEST_F(DigitalTest, IdentifiesTheEnrolledUserAmongSeveral)
{
    cadastra(5, QStringLiteral("ana-polegar"));
    cadastra(7, QStringLiteral("bruno-polegar"));
    // User 7 has two fingers stored, and either must give 7. This one is the third template
    // enrolled, so returning its position instead of the row's user would be noticed.
    cadastra(7, QStringLiteral("bruno-indicador"));
    cadastra(9, QStringLiteral("carla-polegar"));

    const std::pair<QString, int> casos[] = {
        {QStringLiteral("bruno-polegar"), 7},   {QStringLiteral("bruno-indicador"), 7},
        {QStringLiteral("ana-polegar"), 5},     {QStringLiteral("carla-polegar"), 9},
        {QStringLiteral("desconhecido"), 0},
    };
    for (const auto &[dedo, codigo] : casos) {
        SCOPED_TRACE(dedo.toStdString());
        leitor.dedo = dedo;
        // -1 is not a possible answer of these cases, so a 0 is known to come from the call and to
        // mean that nobody was recognised.
        int lido = -1;
        ASSERT_DB(lido = CadastraDigital(QStringLiteral("0"), QStringLiteral("USUARIOS")));
        EXPECT_EQ(lido, codigo);
        EXPECT_FALSE(leitor.aberto) << "reader left open";
    }
    // A finger that matches no one is a normal answer and is not reported in a box.
    EXPECT_TRUE(prompter.shown.empty()) << prompter.texts().join(u'|').toStdString();
}

TEST_F(DigitalTest, NoStoredTemplatesIdentifiesNobody)
{
    // A finger is read but there is nothing to compare it with, which also gives 0 without a
    // message.
    leitor.dedo = QStringLiteral("ana-polegar");
    int lido = -1;
    ASSERT_DB(lido = CadastraDigital(QStringLiteral("0"), QStringLiteral("USUARIOS")));
    EXPECT_EQ(lido, 0);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(DigitalTest, ReaderProblemsAreShownAndGiveZero)
{
    cadastra(5, QStringLiteral("ana-polegar"));
    const QString Captura = QStringLiteral("Erro de captura da impressão Digital");
    struct Caso {
        const char *nome;
        QString codigo;
        bool falhaAbertura;
        QString dedo;
        QStringList mensagens;
    };
    // An empty user code is stopped with a request for the user, while "0" goes on to read a
    // finger. An empty `dedo` makes the reader deliver nothing. When the device does not open, the
    // user sees two boxes in this order: the access error and then the capture error.
    const Caso casos[] = {
        {"no user code", QString(), false, QStringLiteral("ana-polegar"), {QStringLiteral("Informar usuario")}},
        {"finger not read", QStringLiteral("0"), false, QString(), {Captura}},
        {"device does not open", QStringLiteral("0"), true, QStringLiteral("ana-polegar"),
         {QStringLiteral("Erro ao Tentar Acessar Dispositivo"), Captura}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The newest prompter receives the boxes in place of the fixture's, so the list holds this
        // case's messages alone.
        ScriptedPrompter p;
        leitor.falhaAbertura = c.falhaAbertura;
        leitor.dedo = c.dedo;
        int lido = -1;
        ASSERT_DB(lido = CadastraDigital(c.codigo, QStringLiteral("USUARIOS")));
        EXPECT_EQ(lido, 0);
        EXPECT_EQ(p.texts(), c.mensagens);
    }
}

TEST(CadastraDigitalTest, WithoutAReaderNothingIsRead)
{
    BancoPrincipalTeste banco;
    ScriptedPrompter prompter;
    // Guards the starting point: a reader still registered from an earlier test would lead the
    // call down another path.
    ASSERT_EQ(LeitorDigital::atual(), nullptr);
    EXPECT_EQ(CadastraDigital(QStringLiteral("0"), QStringLiteral("USUARIOS")), 0);
    // With no reader registered the access error stands alone. The capture error follows it only
    // where a reader exists but fails to open.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Erro ao Tentar Acessar Dispositivo")});
}

} // namespace

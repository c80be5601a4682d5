/*
 * Sends mail through TEmail::EnviarPorEMailSSL to an SmtpSink on the loopback address and checks
 * both ends of the exchange. The sink shows what reached the server (envelope, login, use of TLS,
 * raw message), which LeMime parses back into subject, text and attachments; the returned string
 * and the ScriptedPrompter show what the caller and the user get. Tests that need a fixed port or
 * a host name first set a route in HttpCliente, so the connection ends at the sink's own port.
 * Routes are shared by the whole process and have to be cleared after each test.
 */
#include "core/TEmail.h"

#include "core/HttpCliente.h"
#include "data/DbError.h"
#include "support/ScriptedPrompter.h"
#include "support/SmtpSink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A completed send returns exactly this text, and the failure tests also check that it is never
// shown to the user.
const QString Sucesso = QStringLiteral("Email enviado com sucesso!");

class TEmailTest : public ::testing::Test {
protected:
    // The routes are static state of HttpCliente, so one left behind would redirect the
    // connections of later tests. TearDown also runs when an ASSERT has ended the test body early.
    void TearDown() override { HttpCliente::setDesvios({}); }

    // Returns the full path, ready for the attachment argument. The QFile closes as the function
    // returns, so the content is on disk before the mail code reads it. EXPECT is used because
    // ASSERT macros only work in functions returning void.
    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = QDir(pasta.path()).filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }

    // The defaults describe a plain send with no login, so a test names only what it varies. The
    // order here differs from EnviarPorEMailSSL: attachment, login flag and TLS flag come before
    // password, recipient and host.
    QString envia(quint16 porta, const QString &anexo = {}, const QString &autentic = QStringLiteral("N"),
                  const QString &ssl = QStringLiteral("N"), const QString &senha = QStringLiteral("s3nha"),
                  const QString &para = QStringLiteral("compras@fornecedor.com"),
                  const QString &host = QStringLiteral("127.0.0.1"))
    {
        return email.EnviarPorEMailSSL(host, QStringLiteral("almox"), porta, QStringLiteral("Pedido de Compra nº 42"),
                                       {QStringLiteral("Segue o pedido.")}, QStringLiteral("almox@hospital.local"),
                                       para, senha, anexo, autentic, ssl);
    }

    // Googletest builds a new fixture for each test, so file names can repeat between tests, and
    // the directory is deleted with the fixture.
    QTemporaryDir pasta;
    ScriptedPrompter prompter;
    TEmail email;
};

TEST_F(TEmailTest, ServerReceivesTextAndAttachmentsAsSent)
{
    // The call below passes "N" for SSL, so TLS can only come from the upgrade the sink offers
    // after a plain start.
    SmtpSink sink(SmtpSink::Modo::StartTls);
    sink.exigeLogin("almox", "s3nha");
    QByteArray pdf("%PDF-1.4\n");
    // 600 bytes run through all 256 values at least twice, including NUL, bare CR and bare LF, so
    // an attachment treated as text or cut at a zero byte would not compare equal.
    for (int i = 0; i < 600; ++i)
        pdf += char(i % 256);
    const QString a = arquivo(QStringLiteral("pedido.pdf"), pdf);
    // A line holding a single dot ends the message in SMTP. Unless it is encoded or escaped, the
    // text would stop after "linha 1". The accented file name must survive its header too.
    const QString b = arquivo(QStringLiteral("relação ç.txt"), "linha 1\r\n.\r\nlinha 3\r\n");
    // The subject has 72 characters, some outside ASCII. Encoded, it exceeds the 75 characters
    // allowed for one encoded word, so it has to be split and joined again without loss.
    const QString assunto = QStringLiteral("Pedido nº 42 — solicitação urgente de medicamentos e material hospitalar");

    // Recipients are separated by semicolons, and the comma inside the quoted display name must
    // not split the second one. The attachment list starts with "@" and ends with a semicolon,
    // which must not produce a third, empty attachment.
    const QString r = email.EnviarPorEMailSSL(
        QStringLiteral("127.0.0.1"), QStringLiteral("almox"), sink.porta(), assunto,
        {QStringLiteral("Prezado fornecedor,"), QStringLiteral("Segue o pedido em anexo."), QString(),
         QStringLiteral("Atenção: entrega até sexta.")},
        QStringLiteral("Almoxarifado Central <almox@hospital.local>"),
        QStringLiteral("compras@fornecedor.com; \"Diretoria, Hospital\" <diretoria@hospital.local>"),
        QStringLiteral("s3nha"), QStringLiteral("@%1;%2;").arg(a, b), QStringLiteral("S"), QStringLiteral("N"));

    EXPECT_EQ(r, Sucesso);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.texts().join(u'|').toStdString();
    ASSERT_EQ(sink.mensagens().size(), 1u);
    const SmtpSink::Mensagem m = sink.mensagens().at(0);
    EXPECT_TRUE(m.tls);
    EXPECT_EQ(m.usuario, "almox");
    // The envelope carries the bare address; the display name appears only in the From header
    // checked below.
    EXPECT_EQ(m.remetente, "almox@hospital.local");
    EXPECT_EQ(m.destinatarios, (QList<QByteArray>{"compras@fornecedor.com", "diretoria@hospital.local"}));

    const MimeLido mime = LeMime(m.dados);
    EXPECT_EQ(mime.assunto, assunto);
    EXPECT_EQ(mime.de, QStringLiteral("\"Almoxarifado Central\" <almox@hospital.local>"));
    EXPECT_TRUE(mime.para.contains(QStringLiteral("<diretoria@hospital.local>")));
    // Each body line gets its own CRLF, the last one included, and the empty string in the list
    // becomes a blank line.
    EXPECT_EQ(mime.texto, QStringLiteral("Prezado fornecedor,\r\nSegue o pedido em anexo.\r\n\r\n"
                                         "Atenção: entrega até sexta.\r\n"));
    ASSERT_EQ(mime.anexos.size(), 2);
    EXPECT_EQ(mime.anexos[0].nome, QStringLiteral("pedido.pdf"));
    EXPECT_EQ(mime.anexos[0].tipo, "application/pdf");
    EXPECT_EQ(mime.anexos[0].conteudo, pdf);
    EXPECT_EQ(mime.anexos[1].nome, QStringLiteral("relação ç.txt"));
    EXPECT_EQ(mime.anexos[1].conteudo, "linha 1\r\n.\r\nlinha 3\r\n");
    EXPECT_FALSE(mime.cabecalhos.value("date").isEmpty());
}

TEST_F(TEmailTest, ImplicitTlsWithoutLoginAndEmptyBody)
{
    // A user and a password are passed here as well, so the empty user seen by the sink proves
    // that the login flag alone decides.
    SmtpSink sink(SmtpSink::Modo::TlsImplicito);
    const QString r = email.EnviarPorEMailSSL(QStringLiteral("127.0.0.1"), QStringLiteral("almox"), sink.porta(),
                                              QStringLiteral("Aviso"), {}, QStringLiteral("almox@hospital.local"),
                                              QStringLiteral("ti@hospital.local"), QStringLiteral("s3nha"), {},
                                              QStringLiteral("N"), QStringLiteral("S"));
    EXPECT_EQ(r, Sucesso);
    ASSERT_EQ(sink.mensagens().size(), 1u);
    const SmtpSink::Mensagem m = sink.mensagens().at(0);
    EXPECT_TRUE(m.tls);
    EXPECT_TRUE(m.usuario.isEmpty()) << "logged in although Autentic was not \"S\"";
    const MimeLido mime = LeMime(m.dados);
    EXPECT_EQ(mime.assunto, QStringLiteral("Aviso"));
    EXPECT_TRUE(mime.texto.isEmpty());
    EXPECT_TRUE(mime.anexos.isEmpty());
}

TEST_F(TEmailTest, AnEleventhAttachmentIsIgnored)
{
    SmtpSink sink;
    QString lista = QStringLiteral("@");
    // Each file contains its own number, so the checks below can tell that the first ten were kept
    // in order: the tenth is anexo10.txt with content "10".
    for (int i = 1; i <= 11; ++i)
        lista += arquivo(QStringLiteral("anexo%1.txt").arg(i), QByteArray::number(i)) + u';';
    EXPECT_EQ(envia(sink.porta(), lista), Sucesso);
    ASSERT_EQ(sink.mensagens().size(), 1u);
    const MimeLido mime = LeMime(sink.mensagens().at(0).dados);
    ASSERT_EQ(mime.anexos.size(), 10);
    EXPECT_EQ(mime.anexos[9].nome, QStringLiteral("anexo10.txt"));
    EXPECT_EQ(mime.anexos[9].conteudo, "10");
}

// The port when none is given: 465 over TLS, 25 in plain text; only "S" in capitals asks for TLS.
TEST_F(TEmailTest, DefaultPortFollowsTheSslFlag)
{
    struct Caso {
        int porta;
        const char *ssl;
        int portaEsperada;
        bool tls;
    };
    // Port 0 stands for no port given. The lower-case "s" row expects 25 in plain text, and the
    // last row shows that an explicit 587 is kept while TLS still starts at once.
    const Caso casos[] = {{0, "S", 465, true}, {0, "N", 25, false}, {0, "s", 25, false}, {587, "S", 587, true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("porta %1, SSL %2").arg(c.porta).arg(QLatin1String(c.ssl)).toStdString());
        // The plain rows need a sink that offers no STARTTLS; otherwise the connection would be
        // upgraded and the tls check would fail.
        SmtpSink sink(c.tls ? SmtpSink::Modo::TlsImplicito : SmtpSink::Modo::Simples);
        // The route matches only the expected port. For the first row, localhost:465 leads to the
        // sink, so a send that chose 25 would miss it and fail.
        HttpCliente::setDesvios({QStringLiteral("localhost:%1:127.0.0.1:%2").arg(c.portaEsperada).arg(sink.porta())});
        const QString r = envia(c.porta, {}, QStringLiteral("N"), QString::fromLatin1(c.ssl), QStringLiteral("s3nha"),
                                QStringLiteral("compras@fornecedor.com"), QStringLiteral("localhost"));
        EXPECT_EQ(r, Sucesso) << prompter.texts().join(u'|').toStdString();
        ASSERT_EQ(sink.mensagens().size(), 1u);
        EXPECT_EQ(sink.mensagens().at(0).tls, c.tls);
    }
}

// A message that did not go never comes back as sent: the user sees why and the result is empty.
// Each failure is told in Portuguese, saying what happened (libcurl's English stays in the log).
TEST_F(TEmailTest, FailuresReturnEmptyAndWarn)
{
    // Each value is one way to spoil a send that would otherwise succeed; the switch in the loop,
    // or the sink's mode, applies it.
    enum class Falha {
        Recusada,
        SenhaErrada,
        TlsEmServidorSimples,
        SemCriptografia,
        DestinatarioRecusado,
        MensagemRecusada,
        AnexoFaltando,
    };
    // The warning must begin with aviso, which tells a connection or login failure from a sending
    // failure, and contain motivo somewhere.
    struct Caso {
        const char *nome;
        Falha falha;
        const char *aviso;
        const char *motivo;
    };
    const Caso casos[] = {
        {"connection refused", Falha::Recusada, "Erro na conexão ou autenticação: ", "não foi alcançado"},
        {"wrong password", Falha::SenhaErrada, "Erro na conexão ou autenticação: ", "recusou o usuário ou a senha"},
        {"TLS against a plain server", Falha::TlsEmServidorSimples, "Erro na conexão ou autenticação: ",
         "a conexão criptografada com o servidor de e-mail"},
        {"login to a server without STARTTLS", Falha::SemCriptografia, "Erro na conexão ou autenticação: ",
         "não oferece criptografia"},
        {"recipient refused", Falha::DestinatarioRecusado, "Erro no envio do email: ", "recusou"},
        {"message refused", Falha::MensagemRecusada, "Erro no envio do email: ", "recusou"},
        {"attachment missing", Falha::AnexoFaltando, "Erro no envio do email: o arquivo anexo não foi encontrado: ", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Declared inside the loop so that each case counts its own boxes; it receives them in
        // place of the fixture's prompter.
        ScriptedPrompter p;
        // Only the case without encryption needs a plain sink: a login is requested there and no
        // STARTTLS is offered. The other cases start from a working STARTTLS setup.
        SmtpSink sink(c.falha == Falha::SemCriptografia ? SmtpSink::Modo::Simples : SmtpSink::Modo::StartTls);
        sink.exigeLogin("almox", "s3nha");
        quint16 porta = sink.porta();
        QString anexo;
        QString autentic = QStringLiteral("S");
        QString ssl = QStringLiteral("N");
        QString senha = QStringLiteral("s3nha");
        switch (c.falha) {
        case Falha::Recusada: porta = PortaSemServidor(); break;
        case Falha::SenhaErrada: senha = QStringLiteral("errada"); break;
        // The client opens with a TLS handshake while this sink expects plain SMTP first.
        case Falha::TlsEmServidorSimples: ssl = QStringLiteral("S"); break;
        case Falha::SemCriptografia: break;
        case Falha::DestinatarioRecusado: sink.recusaDestinatario("compras@fornecedor.com"); break;
        case Falha::MensagemRecusada: sink.recusaMensagens(); break;
        // The path lies in the test's own directory but the file is never created.
        case Falha::AnexoFaltando: anexo = QDir(pasta.path()).filePath(QStringLiteral("sumiu.pdf")); break;
        }

        EXPECT_EQ(envia(porta, anexo, autentic, ssl, senha), QString());
        ASSERT_EQ(p.shown.size(), 1u);
        EXPECT_EQ(p.shown[0].kind, Prompter::Kind::Warning);
        const QString texto = p.shown[0].text;
        EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.aviso))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.motivo))) << texto.toStdString();
        // The search is case-sensitive and these fragments do not occur in the Portuguese texts:
        // "servidor" does not contain "server", nor "Erro" "error".
        for (const char *ingles : {"Failed", "Couldn't", "connect", "not supported", "server", "SSL", "error"})
            EXPECT_FALSE(texto.contains(QLatin1String(ingles))) << texto.toStdString();
        EXPECT_FALSE(p.texts().contains(Sucesso));
        // The sink may record a message it refused, so the check is on its accepted flag and not
        // on an empty list.
        for (const SmtpSink::Mensagem &m : sink.mensagens())
            EXPECT_FALSE(m.aceita);
        if (c.falha == Falha::AnexoFaltando) {
            EXPECT_EQ(sink.conexoes(), 0) << "connected although the attachment was missing";
        }
    }
}

// The server's certificate is checked on both ways into TLS, a plain connection turns to TLS
// whenever the server offers STARTTLS, and a login never goes in clear. A refused send is
// reported as such, never as sent.
TEST_F(TEmailTest, TlsIsVerifiedAndTheLoginNeverGoesInClear)
{
    using Modo = SmtpSink::Modo;
    using Certificado = ServidorLoopback::Certificado;
    // The tls field is compared only when the message is expected to arrive.
    struct Caso {
        const char *nome;
        Modo modo;
        Certificado certificado;
        bool login;
        const char *host; // reached through a route to the sink
        bool enviado;
        bool tls;
    };
    // An untrusted certificate or a wrong name stops the send even without a login, so there is no
    // fall back to plain text. Without STARTTLS, a message goes in clear only when no login is
    // asked for.
    const Caso casos[] = {
        {"implicit TLS, trusted", Modo::TlsImplicito, Certificado::DaCaDeTeste, true, "localhost", true, true},
        {"implicit TLS, untrusted", Modo::TlsImplicito, Certificado::NaoConfiavel, true, "localhost", false, false},
        {"implicit TLS, another name", Modo::TlsImplicito, Certificado::DaCaDeTeste, true, "mail.hospital.local", false,
         false},
        {"STARTTLS with login", Modo::StartTls, Certificado::DaCaDeTeste, true, "localhost", true, true},
        {"STARTTLS without login", Modo::StartTls, Certificado::DaCaDeTeste, false, "localhost", true, true},
        {"STARTTLS, untrusted, login", Modo::StartTls, Certificado::NaoConfiavel, true, "localhost", false, false},
        {"STARTTLS, untrusted, no login", Modo::StartTls, Certificado::NaoConfiavel, false, "localhost", false, false},
        {"STARTTLS, another name", Modo::StartTls, Certificado::DaCaDeTeste, true, "mail.hospital.local", false, false},
        {"no STARTTLS, no login", Modo::Simples, Certificado::DaCaDeTeste, false, "localhost", true, false},
        {"no STARTTLS, login", Modo::Simples, Certificado::DaCaDeTeste, true, "localhost", false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ScriptedPrompter p;
        SmtpSink sink(c.modo, c.certificado);
        // Set for every row, yet rows without a login are still expected to deliver: it fixes the
        // accepted credentials and does not force a login.
        sink.exigeLogin("almox", "s3nha");
        const int porta = c.modo == Modo::TlsImplicito ? 465 : 25;
        // Routing the name directly means mail.hospital.local needs no DNS, so that row fails on
        // the certificate's name and not on a lookup.
        HttpCliente::setDesvios(
            {QStringLiteral("%1:%2:127.0.0.1:%3").arg(QLatin1String(c.host)).arg(porta).arg(sink.porta())});

        const QString r = envia(porta, {}, c.login ? QStringLiteral("S") : QStringLiteral("N"),
                                c.modo == Modo::TlsImplicito ? QStringLiteral("S") : QStringLiteral("N"),
                                QStringLiteral("s3nha"), QStringLiteral("compras@fornecedor.com"),
                                QLatin1String(c.host));

        // Checked before the branch so that refused sends are covered too: a password sent in
        // clear before giving up would count.
        EXPECT_EQ(sink.loginsEmClaro(), 0);
        if (c.enviado) {
            EXPECT_EQ(r, Sucesso) << p.texts().join(u'|').toStdString();
            ASSERT_EQ(sink.mensagens().size(), 1u);
            EXPECT_EQ(sink.mensagens().at(0).tls, c.tls);
            EXPECT_EQ(sink.mensagens().at(0).usuario, c.login ? "almox" : "");
            EXPECT_EQ(sink.startTls(), c.modo == Modo::StartTls ? 1 : 0);
        } else {
            EXPECT_EQ(r, QString());
            EXPECT_TRUE(sink.mensagens().empty());
            ASSERT_EQ(p.shown.size(), 1u);
            EXPECT_TRUE(p.shown[0].text.startsWith(QStringLiteral("Erro na conexão ou autenticação: ")))
                << p.shown[0].text.toStdString();
        }
    }
}

// These two errors reach the caller as a DataError, unlike the failures above, which return an
// empty string and warn the user.
TEST_F(TEmailTest, MissingHostOrSubjectThrowsBeforeConnecting)
{
    SmtpSink sink;
    try {
        // A host of one space counts as missing. ADD_FAILURE is reached only if nothing was
        // thrown.
        email.EnviarPorEMailSSL(QStringLiteral(" "), {}, sink.porta(), QStringLiteral("Assunto"), {}, {},
                                QStringLiteral("a@b.c"), {}, {}, {}, {});
        ADD_FAILURE() << "no error for a missing host";
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("O host não foi informado"));
    }
    try {
        // The host is valid this time, so the check on the subject is the one that throws.
        email.EnviarPorEMailSSL(QStringLiteral("127.0.0.1"), {}, sink.porta(), QString(), {}, {},
                                QStringLiteral("a@b.c"), {}, {}, {}, {});
        ADD_FAILURE() << "no error for a missing subject";
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("O assunto da mensagem não foi informado"));
    }
    // One sink serves both calls, so zero connections shows that neither got as far as the
    // network.
    EXPECT_EQ(sink.conexoes(), 0);
}

} // namespace

/*
 * Exercises SendToWhatsapp end to end against a local HTTP stub, checking both the request that
 * goes out and the message box the user gets. The fixture points the gateway address at the stub,
 * writes a config.ini with the key into a temporary directory and makes its own context the
 * current one. A test then queues answers on the stub, sends, and reads back the recorded requests
 * and boxes. Gateway address and current context are shared beyond a single test, so TearDown
 * resets both.
 */
#include "core/WhatsApp.h"

#include "CriptografaTeste.h"
#include "core/ContextoSistema.h"
#include "core/CriptoConstantes.h"
#include "core/IniFile.h"
#include "support/HttpStub.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Falha = QStringLiteral("Sem Comunicação com Whatsapp");

// RequestLineAsTheGatewayReceivesIt spells this value out in its expected target, so the two must
// change together. Hex digits and hyphens pass through percent-encoding unchanged, which lets the
// config test compare the raw key.
const QString Chave = QStringLiteral("d3f1a7c2-0b4e-4c9a-8e21-5f6a7b8c9d0e");

// The gateway on loopback and the program's config.ini holding its key.
class WhatsAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setWhatsappGateway(stub.url());
        config(QStringLiteral("[whatsapp]\napikey=") + Chave + u'\n');
        ContextoSistema::definirAtual(&ctx);
    }
    void TearDown() override
    {
        // Runs while ctx still exists, so the current context does not keep pointing at a
        // destroyed member.
        ContextoSistema::definirAtual(nullptr);
        setWhatsappGateway({});
    }

    // Replaces the whole file and gives the context a new IniFile, so a test can call it again to
    // override what SetUp wrote. A failed ASSERT here leaves only this helper, not the calling
    // test.
    void config(const QString &texto)
    {
        const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("config.ini"));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
        // Closing flushes the buffered text to disk before IniFile is given the path.
        f.close();
        ctx.setIniConfig(std::make_unique<IniFile>(arquivo));
    }

    void envia()
    {
        SendToWhatsapp(QStringLiteral("5571999990000"), QStringLiteral("5571988887777"), QStringLiteral("rodazururare"),
                       QStringLiteral("text"), QStringLiteral("Pedido 42"), QStringLiteral("S"));
    }

    // Declared first and therefore destroyed last, so the directory outlives the context whose
    // IniFile points into it.
    QTemporaryDir pasta;
    ContextoSistema ctx;
    HttpStub stub;
    // It is never passed to the send call: being alive is enough for it to record the boxes. A
    // test that declares its own prompter reads the boxes from that one instead.
    ScriptedPrompter prompter;
};

// The request as the gateway receives it: every value percent-encoded, "¿" sent as the
// gateway's line-break escape (a backslash and "n", the backslash encoded).
TEST_F(WhatsAppTest, RequestLineAsTheGatewayReceivesIt)
{
    const QString r = SendToWhatsapp(QStringLiteral("5571999990000"), QStringLiteral("+55 71 98888-7777"),
                                     QStringLiteral("ped#42"), QStringLiteral("text"),
                                     QStringLiteral("Pedido nº 42¿Favor confirmar & responder"), QStringLiteral("S"));
    EXPECT_TRUE(r.isEmpty());

    ASSERT_EQ(stub.pedidos().size(), 1u);
    const HttpStub::Pedido p = stub.pedidos().at(0);
    EXPECT_EQ(p.metodo, "GET");
    // The "&" inside the message becomes %26 and so cannot start another parameter, "º" goes as
    // its two UTF-8 bytes C2 BA, and "¿" becomes %5Cn. The contact's plus sign and spaces are
    // encoded here, while the box below shows the number as typed.
    EXPECT_EQ(p.alvo, "/api/WhatsGw/Send?apikey=d3f1a7c2-0b4e-4c9a-8e21-5f6a7b8c9d0e"
                      "&phone_number=5571999990000"
                      "&contact_phone_number=%2B55%2071%2098888-7777"
                      "&message_custom_id=ped%2342"
                      "&message_type=text"
                      "&message_to_group=0"
                      "&message_body=Pedido%20n%C2%BA%2042%5CnFavor%20confirmar%20%26%20responder");
    EXPECT_EQ(p.cabecalhos.value("accept"), "text/plain; text/html;q=0.8,");
    EXPECT_EQ(p.cabecalhos.value("user-agent"),
              "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/51.0.2704.103 "
              "Safari/537.36");

    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Information);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Whatsapp enviado com sucesso para nº +55 71 98888-7777"));
}

// Only a JSON answer with a success status counts as sent; its content is not read.
TEST_F(WhatsAppTest, AnswerDecidesTheBox)
{
    struct Caso {
        const char *nome;
        int status;
        QByteArray corpo;
        QByteArray tipo;
        bool sucesso;
    };
    // The 404 case carries valid JSON and still fails, so the status counts as well as the body.
    const Caso casos[] = {
        {"JSON", 200, R"({"result":"success","message_id":1})", "application/json", true},
        {"JSON reporting an error", 200, R"({"result":"error","message":"invalid phone"})", "application/json", true},
        {"HTTP error with JSON", 500, R"({"error":"internal"})", "application/json", false},
        {"not found", 404, "{}", "application/json", false},
        {"HTML page", 200, "<html><body>manutenção</body></html>", "text/html", false},
        {"empty answer", 200, "", "text/plain", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new prompter for each case starts with an empty list, so exactly one box is expected
        // each time.
        ScriptedPrompter p;
        stub.responde(c.status, c.corpo, c.tipo);
        envia();
        ASSERT_EQ(p.shown.size(), 1u);
        if (c.sucesso) {
            EXPECT_EQ(p.shown[0].kind, Prompter::Kind::Information);
            EXPECT_EQ(p.shown[0].text, QStringLiteral("Whatsapp enviado com sucesso para nº 5571988887777"));
        } else {
            EXPECT_EQ(p.shown[0].kind, Prompter::Kind::Error);
            EXPECT_EQ(p.shown[0].text, Falha);
        }
    }
}

TEST_F(WhatsAppTest, RedirectIsFollowed)
{
    // Answers are served in the order queued: the 302 goes to the first request, the 200 to the
    // one that follows Location.
    stub.responde(302, {}, "text/plain", {{"Location", "/api/v2/Send"}});
    stub.responde(200, R"({"result":"success"})");
    envia();
    ASSERT_EQ(stub.pedidos().size(), 2u);
    EXPECT_EQ(stub.pedidos().at(1).alvo, "/api/v2/Send");
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Whatsapp enviado com sucesso para nº 5571988887777")});
}

// The key comes from config.ini, scrambled or not; without one nothing is sent.
TEST_F(WhatsAppTest, TheKeyComesFromConfigIni)
{
    const QString chaveIni = QStringLiteral("casco");
    struct Caso {
        const char *nome;
        QString config;
        QByteArray chave; // empty: no request
    };
    const Caso casos[] = {
        {"no key", QStringLiteral("[sgbd]\ncripto=N\n"), {}},
        {"empty key", QStringLiteral("[whatsapp]\napikey=\n"), {}},
        {"scrambled",
         QStringLiteral("[sgbd]\ncripto=S\nchave=") + Criptografa(chaveIni, Cripto::ChaveFixa.toString())
             + QStringLiteral("\n[whatsapp]\napikey=") + Criptografa(Chave, chaveIni) + u'\n',
         Chave.toLatin1()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case has its own gateway, so requests from an earlier case cannot affect the count.
        HttpStub gateway;
        setWhatsappGateway(gateway.url());
        ScriptedPrompter p;
        config(c.config);
        envia();
        ASSERT_EQ(p.shown.size(), 1u);
        if (c.chave.isEmpty()) {
            EXPECT_EQ(p.shown[0].text, Falha);
            EXPECT_TRUE(gateway.pedidos().empty());
        } else {
            ASSERT_EQ(gateway.pedidos().size(), 1u);
            // The closing "&" makes the match cover the whole key, so extra characters after it
            // would fail.
            EXPECT_TRUE(gateway.pedidos().at(0).alvo.startsWith("/api/WhatsGw/Send?apikey=" + c.chave + '&'));
        }
    }
}

TEST_F(WhatsAppTest, RefusedConnectionShowsTheFailure)
{
    // Here no HTTP answer arrives at all, yet the user sees the same box as for a bad answer.
    setWhatsappGateway(QStringLiteral("http://127.0.0.1:%1").arg(PortaSemServidor()));
    envia();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Error);
    EXPECT_EQ(prompter.shown[0].text, Falha);
}

} // namespace

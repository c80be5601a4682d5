// Text messages from the main window: the checks before anything is sent, the request the
// gateway (a loopback stand-in) receives, and what counts as sent.

#include "SessaoUsuario.h"

#include "shell/TSMS.h"
#include "support/HttpStub.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Logged in as `logado`, with the gateway at `gateway` (the company parameter `enderecosms`).
struct Sms : Sessao {
    // The user's lines are stored before abre() so that they are in place when the session opens.
    // The gateway is set afterwards, in the loaded parameters, and before TSMS is built on them.
    explicit Sms(const QString &gateway, int logado = 2, const QString &linhasUsuario = {})
    {
        usuario = linhasUsuario;
        abre(logado);
        // Names and values are two parallel lists joined by position, so a parameter already
        // present is overwritten in place and a new one is appended to both.
        const qsizetype i = ctx.VetorConfig.indexOf(QStringLiteral("enderecosms"));
        if (i >= 0) {
            ctx.VetorConfigVal[i] = gateway;
        } else {
            ctx.VetorConfig << QStringLiteral("enderecosms");
            ctx.VetorConfigVal << gateway;
        }
        sms = std::make_unique<TSMS>(ctx);
        sms->FormActivate();
        // A valid number and text by default, so a test changes just the value it is about.
        sms->telefone = QStringLiteral("31991234567");
        sms->mensagem = QStringLiteral("Favor entrar em contato");
        // Messages raised while opening do not belong to the send under test, and the tests count
        // what is shown.
        prompter.shown.clear();
    }
    ~Sms() { sms.reset(); }
    std::unique_ptr<TSMS> sms;
};

} // namespace

TEST(TSMS, EachCheckStopsWithItsMessageAndSendsNothing)
{
    HttpStub gateway;
    struct Caso {
        const char *nome;
        QString linhasUsuario;
        QString enviadopor;
        QString telefone;
        QString mensagem;
        Prompter::Kind tipo;
        QString texto;
    };
    const QString nome = QStringLiteral("MARIA");
    const QString fone = QStringLiteral("31991234567");
    const QString texto = QStringLiteral("Olá");
    // Each case spoils one value and leaves the others valid, so the message identifies the check
    // that stopped it. "short" has 10 digits instead of 11; the landline cases have 11, but 2 or 7
    // follows the area code.
    const Caso casos[] = {
        {"barred", QStringLiteral("SMS=N"), nome, fone, texto, Prompter::Kind::Warning,
         QStringLiteral("Atenção Usuário não pode utilizar o Sistema de SMS")},
        {"no sender", {}, QStringLiteral("  "), fone, texto, Prompter::Kind::Warning,
         QStringLiteral("Atenção favor preencher o nome do emitente")},
        {"no phone", {}, nome, QStringLiteral(" "), texto, Prompter::Kind::Warning,
         QStringLiteral("Atenção favor preencher o número de telefone")},
        {"no text", {}, nome, fone, QStringLiteral("   "), Prompter::Kind::Warning,
         QStringLiteral("Atenção favor preencher a mensagem a ser enviada")},
        {"short", {}, nome, QStringLiteral("3199123456"), texto, Prompter::Kind::Error,
         QStringLiteral("Quantidade de Digitos devem ser de 11 para telefones celulares")},
        {"landline 2", {}, nome, QStringLiteral("31234567890"), texto, Prompter::Kind::Error,
         QStringLiteral("Atenção não é número de Celular")},
        {"landline 7", {}, nome, QStringLiteral("31734567890"), texto, Prompter::Kind::Error,
         QStringLiteral("Atenção não é número de Celular")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh session for each case, while the gateway is shared, so the check after the loop
        // covers the seven attempts together.
        Sms s(gateway.url(), 2, c.linhasUsuario);
        s.sms->enviadopor = c.enviadopor;
        s.sms->telefone = c.telefone;
        s.sms->mensagem = c.mensagem;
        EXPECT_FALSE(s.sms->EnviarSMSClick());
        ASSERT_EQ(s.prompter.shown.size(), 1u);
        EXPECT_EQ(s.prompter.shown[0].kind, c.tipo);
        EXPECT_EQ(s.prompter.shown[0].text, c.texto);
    }
    EXPECT_TRUE(gateway.pedidos().empty());
}

TEST(TSMS, MobileNumbersStartingWith8Or9Pass)
{
    HttpStub gateway;
    gateway.responde(200, "OK", "text/html");
    // The digit after the two of the area code decides: 9 in the first number, 8 in the second.
    for (const char *fone : {"31991234567", "71812345678"}) {
        SCOPED_TRACE(fone);
        Sms s(gateway.url());
        s.sms->telefone = QString::fromLatin1(fone);
        EXPECT_TRUE(s.sms->EnviarSMSClick());
        EXPECT_EQ(s.prompter.texts(), QStringList{"Mensagem Enviada com Sucesso!"});
    }
    EXPECT_EQ(gateway.pedidos().size(), 2u);
}

TEST(TSMS, TheRequestCarriesEachValueEncodedWithTheReplyLine)
{
    HttpStub gateway;
    gateway.responde(200, "OK", "text/html");
    // The added slash must not end up doubled: the request is still expected to start with
    // "/send.html".
    Sms s(gateway.url() + QStringLiteral("/"));
    // The sender comes filled in with the logged user's name, before the test replaces it.
    EXPECT_EQ(s.sms->enviadopor, "MARIA FARMACÊUTICA");
    s.sms->enviadopor = QStringLiteral("MARIA");
    // Holds characters that would break an unencoded query: "+", "&" and "#", plus an accented
    // letter that needs UTF-8.
    s.sms->mensagem = QStringLiteral("Dose 1+1 & retorno #3 às 10h");
    ASSERT_TRUE(s.sms->EnviarSMSClick());

    const auto p = gateway.pedidos();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].metodo, "GET");
    EXPECT_EQ(p[0].cabecalhos.value("accept"), "text/html, */*");
    const QByteArray alvo = p[0].alvo;
    ASSERT_TRUE(alvo.startsWith("/send.html?smsto=31991234567&smsbody=")) << alvo.constData();
    EXPECT_TRUE(alvo.endsWith("&smstype=sms"));
    EXPECT_FALSE(alvo.contains(' '));
    const QUrlQuery consulta(QString::fromLatin1(alvo.mid(alvo.indexOf('?') + 1)));
    // QUrlQuery leaves "+" as it is, so blanks are restored here. This runs after decoding and
    // would turn a real plus into a blank too, so it serves the number and the type but not the
    // message.
    const auto valor = [&consulta](const char *chave) {
        return consulta.queryItemValue(QLatin1String(chave), QUrl::FullyDecoded).replace(u'+', u' ');
    };
    // "+" stands for a blank in a query; a typed "+" travels as %2B.
    EXPECT_TRUE(alvo.contains("1%2B1"));
    EXPECT_TRUE(alvo.contains("%26+retorno+%233"));
    EXPECT_EQ(valor("smsto"), "31991234567");
    EXPECT_EQ(valor("smstype"), "sms");
    const QString apelido = le(s.dbs.fatura(), QStringLiteral("SELECT APELIDO FROM EMPRESAS WHERE CODIGO = 1"))
                                .toString()
                                .trimmed();
    // Cuts out what lies between "smsbody=", 8 characters long, and "&smstype". Here "+" becomes a
    // blank before the percent decoding, so "1%2B1+%26" gives "1%2B1 %26" and then "1+1 &",
    // keeping the typed plus.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromPercentEncoding(
                  alvo.mid(alvo.indexOf("smsbody=") + 8, alvo.indexOf("&smstype") - alvo.indexOf("smsbody=") - 8)
                      .replace('+', ' '))),
              apelido + " MARIA Dose 1+1 & retorno #3 às 10h Telefone Resposta-(31) 9234-5678");
}

TEST(TSMS, ReplyLineFromTheUsersMobile)
{
    struct Caso {
        QString celular;
        QString linha;
    };
    // A full mobile of 11 digits is offered for the reply, written with the area code and the last
    // eight digits. An absent number or one of 7 digits gives the line that asks for no reply.
    const Caso casos[] = {
        {QStringLiteral("31991234567"), QStringLiteral("Telefone Resposta-(31) 9123-4567")},
        {QString(), QStringLiteral("Favor nao retornar mensagem. Telefone da Central")},
        {QStringLiteral("3199123"), QStringLiteral("Favor nao retornar mensagem. Telefone da Central")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.celular.toStdString());
        // Nothing is sent in this test, so the address needs no server behind it.
        Sms s(QStringLiteral("http://127.0.0.1:1"), 1);
        executa(s.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET CELULAR = %1 WHERE CODIGO = 1")
                      .arg(c.celular.isEmpty() ? QStringLiteral("NULL") : u'\'' + c.celular + u'\''));
        // The user's row was changed after the session opened, so the form is activated again to
        // pick up the new mobile.
        s.sms->FormActivate();
        EXPECT_EQ(s.sms->LinhaResposta(), c.linha);
    }
}

TEST(TSMS, AnAnswerOtherThan2xxOrNoAnswerIsNotSent)
{
    HttpStub gateway;
    gateway.responde(500, "erro", "text/html");
    {
        Sms s(gateway.url());
        bool desligado = false;
        // The sending state is back to false when the call returns, so the signal is the way to
        // see that it was true in between; `|=` keeps that even after the final false.
        QObject::connect(s.sms.get(), &TSMS::enviandoMudou, [&desligado](bool e) { desligado |= e; });
        EXPECT_FALSE(s.sms->EnviarSMSClick());
        EXPECT_TRUE(desligado) << "the button is disabled while it sends";
        EXPECT_FALSE(s.sms->enviando());
        ASSERT_EQ(s.prompter.shown.size(), 1u);
        EXPECT_EQ(s.prompter.shown[0].kind, Prompter::Kind::Error);
        EXPECT_EQ(s.prompter.shown[0].text, "Mensagem não Enviada!");
    }
    // A port with no server gives no answer at all, and must end in the same message as the 500
    // above.
    Sms s(QStringLiteral("http://127.0.0.1:%1").arg(PortaSemServidor()));
    EXPECT_FALSE(s.sms->EnviarSMSClick());
    EXPECT_EQ(s.prompter.texts(), QStringList{"Mensagem não Enviada!"});
}

TEST(TSMS, WithoutAGatewayParameterTheDefaultIsUsed)
{
    // The fixture stores the parameter with an empty value, which must count as not set. The
    // braces keep this from being read as a function declaration.
    Sms s{QString()};
    EXPECT_EQ(s.sms->cgi, TSMS::GatewayPadrao());
}

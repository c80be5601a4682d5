/*
 * Sends one message through an HTTP gateway with a GET request whose parameters all travel in the
 * URL, and tells the user the outcome through Prompter. The credential and sender number come from
 * the running program's configuration, while the gateway address is process-wide state that can be
 * replaced at run time under a mutex.
 */
#include "core/WhatsApp.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/CredencialConfig.h"
#include "core/HttpCliente.h"
#include "core/IniFile.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QUrl>

#include <mutex>

namespace {

std::mutex g_gatewayMutex;
QString g_gateway;

QString codifica(const QString &valor)
{
    // toPercentEncoding encodes the text as UTF-8 and yields plain ASCII, so the Latin-1
    // conversion loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

} // namespace

QString RemetenteWhatsapp()
{
    if (!ContextoSistema::existe() || !ContextoSistema::atual().IniConfig())
        return {};
    return ContextoSistema::atual().IniConfig()->readString(QStringLiteral("whatsapp"), QStringLiteral("remetente")).trimmed();
}

QString WhatsappApiKey()
{
    // No context, no configuration and a blank key all give an empty text, which SendToWhatsapp
    // takes as a reason not to send.
    if (!ContextoSistema::existe())
        return {};
    const IniFile *config = ContextoSistema::atual().IniConfig();
    return config ? LeCredencialConfig(*config, QStringLiteral("whatsapp"), QStringLiteral("apikey")).trimmed()
                  : QString();
}

QString WhatsappGateway()
{
    std::lock_guard lock(g_gatewayMutex);
    // An empty stored address means the default, so setWhatsappGateway with an empty text restores
    // it. The copy is made while the lock is held.
    return g_gateway.isEmpty() ? WhatsappGatewayPadrao.toString() : g_gateway;
}

void setWhatsappGateway(const QString &endereco)
{
    std::lock_guard lock(g_gatewayMutex);
    g_gateway = endereco;
}

QString SendToWhatsapp(const QString &sSend, const QString &sContact, const QString &sID, const QString &sType,
                       const QString &sBody, const QString &alerta)
{
    const QString chave = WhatsappApiKey();
    if (chave.isEmpty()) {
        Prompter::current().error(QStringLiteral("Sem Comunicação com Whatsapp"));
        return {};
    }
    QString corpo = sBody;
    // "¿" stands for a line break in the caller's text. It becomes two characters, a backslash and
    // an n, not a real newline: "a¿b" travels as "a%5Cnb".
    corpo.replace(u'¿', QStringLiteral("\\n"));

    // Every value percent-encoded: a "&", "#", "+" or blank in the text would otherwise cut or
    // change the request (the line-break escape travels as "%5Cn").
    const QString endereco = WhatsappGateway() + QStringLiteral("/api/WhatsGw/Send?")
                             + QStringLiteral("apikey=") + codifica(chave)
                             + QStringLiteral("&phone_number=") + codifica(sSend)
                             + QStringLiteral("&contact_phone_number=") + codifica(sContact)
                             + QStringLiteral("&message_custom_id=") + codifica(sID)
                             + QStringLiteral("&message_type=") + codifica(sType)
                             + QStringLiteral("&message_to_group=0")
                             + QStringLiteral("&message_body=") + codifica(corpo);

    HttpCliente http;
    http.agente = QByteArrayLiteral("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
                                    "Chrome/51.0.2704.103 Safari/537.36");
    http.cabecalhos = {{QByteArrayLiteral("Accept"), QByteArrayLiteral("text/plain; text/html;q=0.8,")}};
    http.tempoConexaoMs = 10000;
    http.tempoTotalMs = 30000;
    const HttpCliente::Resposta r = http.get(endereco);

    // An HTTP error status is a failure too: the gateway did not take the message.
    bool entregue = r.ok();
    if (entregue) {
        QJsonParseError erro{};
        // Only the syntax of the reply is tested, not what it says. An empty body or an HTML page
        // does not parse and counts as a failure even with a successful status.
        QJsonDocument::fromJson(r.corpo, &erro);
        entregue = erro.error == QJsonParseError::NoError;
    }
    if (!entregue) {
        Prompter::current().error(QStringLiteral("Sem Comunicação com Whatsapp"));
        return {};
    }
    // The returned text is empty on success and on failure alike, so callers cannot tell the
    // outcome from it.
    Prompter::current().information(QStringLiteral("Whatsapp enviado com sucesso para nº ") + sContact);
    return {};
}

#pragma once

#include <QString>
#include <QStringView>

// Sends one WhatsApp message through the outside gateway (one GET on its send path) and
// tells the user the outcome: "Whatsapp enviado com sucesso para nº " and the contact, or the
// error "Sem Comunicação com Whatsapp" when no gateway key is configured, the gateway cannot
// be reached, answers with an HTTP error or answers something that is not JSON. A "¿" in `sBody` marks a line break.
// `alerta` is accepted and not used. Returns an empty text. Blocks the calling thread for
// at most 30 seconds.
QString SendToWhatsapp(const QString &sSend, const QString &sContact, const QString &sID, const QString &sType,
                       const QString &sBody, const QString &alerta);

// The gateway's API key: [whatsapp] `apikey` of the program's config.ini (ContextoSistema's
// IniConfig), scrambled like the database credentials when [sgbd] `cripto` says so; empty
// when not configured, and then nothing is sent.
QString WhatsappApiKey();
// The installation's fixed sender number (config.ini [whatsapp] `remetente`, country code
// first); empty when not configured.
QString RemetenteWhatsapp();
// The gateway's base address ("https://host"), the send path follows it.
inline constexpr QStringView WhatsappGatewayPadrao = u"https://app.whatsgw.com.br";
// The base address in use: the default until one is set (tests point it at a loopback
// stand-in); an empty text restores the default.
QString WhatsappGateway();
void setWhatsappGateway(const QString &endereco);

#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The one client of the outside HTTP, SOAP, REST and SMTP services: a thin layer over libcurl.
// Each call is one blocking transfer on the caller's thread with an easy handle of its own,
// so objects may live on any thread. TLS is 1.2 or later; certificates are verified against
// the system's store (where a hospital installs its internal CA), or against the file that the
// standard variable CURL_CA_BUNDLE or SSL_CERT_FILE names, unless the caller turns verifying
// off; redirects are followed; the time-outs below apply. A transfer that fails never throws:
// the answer tells why.
//
//   HttpCliente http;
//   http.cabecalhos = {{"Accept", "application/json"}};
//   HttpCliente::Resposta r = http.get(url);
//   if (!r.ok())
//       ... r.erro, r.status
class HttpCliente {
public:
    // Why a transfer did not complete.
    enum class Falha {
        Nenhuma,
        Conexao,      // name not resolved, connection refused or not made in time
        Tls,          // handshake or certificate
        SemTls,       // TLS required and the server offers none (no STARTTLS)
        Autenticacao, // the server refused the login
        Tempo,        // the whole transfer took longer than allowed
        Transferencia, // the server refused a command or the exchange broke off
        Outra,
    };

    struct Resposta {
        Falha falha = Falha::Nenhuma;
        // libcurl's description of the failure, in English, for the log; empty after a
        // completed transfer. Users are told in their words what `falha` means.
        QString erro;
        // HTTP status, or the last SMTP reply code.
        long status = 0;
        QByteArray corpo;
        QByteArray tipoConteudo;

        bool transferiu() const { return falha == Falha::Nenhuma; }
        // A completed HTTP transfer with a 2xx status.
        bool ok() const { return transferiu() && status >= 200 && status < 300; }
    };

    // One message for an SMTP server. The address is "smtp://host:port" (plain, turned to TLS
    // by STARTTLS whenever the server offers it, and required to be when a login is sent) or
    // "smtps://host:port" (TLS from the first byte); a path names this host in EHLO.
    struct Email {
        QString url;
        // Logs in with these when `autentica` is set.
        bool autentica = false;
        QString usuario;
        QString senha;
        // Envelope addresses, without display names.
        QString remetente;
        QStringList destinatarios;
        // The whole message (headers, blank line, body) with CRLF line ends.
        QByteArray mensagem;
    };

    HttpCliente();

    QByteArray agente = QByteArrayLiteral("Zelvaro/1.0");
    int tempoConexaoMs = 10000;
    // 0: no limit on the whole transfer (a server silent for a minute still ends it).
    int tempoTotalMs = 60000;
    bool seguirRedirecionamentos = true;
    bool verificarCertificado = true;
    // Speaks HTTP/1.0 (for services that expect an old client); HTTP/1.1 otherwise.
    bool http10 = false;
    // Headers sent with every HTTP request of this client.
    QList<QPair<QByteArray, QByteArray>> cabecalhos;

    Resposta get(const QString &url) const;
    Resposta post(const QString &url, const QByteArray &corpo, const QByteArray &tipoConteudo) const;
    Resposta envia(const Email &email) const;

    // Routes connections for "host:porta" to "destino:porta2" (libcurl's CONNECT_TO entries
    // "host:porta:destino:porta2"), for every client of the process: lets tests reach a
    // loopback stand-in under the name and port the program would use. Empty turns it off.
    static void setDesvios(const QStringList &desvios);

private:
    Resposta executa(const QString &url, const QByteArray *corpo, const QByteArray &tipoConteudo) const;
};

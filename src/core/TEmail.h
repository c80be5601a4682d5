#pragma once

#include <QString>
#include <QStringList>

// One e-mail as the program's two senders hand it to the SMTP client: the server, the
// login, the addresses as the user records hold them and the files to attach.
struct EnvioEmail {
    QString host;
    int porta = 25;
    // TLS from the first byte (as on port 465); otherwise plain SMTP, turned to TLS by STARTTLS
    // whenever the server offers it (and refused without it when a login is sent).
    bool tls = false;
    bool autentica = false;
    QString usuario;
    QString senha;
    QString remetente;
    // Addresses separated by "," or ";", each optionally "Name <address>".
    QString destinatarios;
    QString assunto;
    QStringList corpo;
    QStringList anexos;
    bool prioridadeAlta = false;
};

// How a send ended.
struct ResultadoEmail {
    enum class Falha {
        Nenhuma,
        Anexo,   // an attachment could not be read: nothing was sent
        Conexao, // connecting, TLS or the login failed
        Envio,   // the server refused the sender, a recipient or the message
    };
    Falha falha = Falha::Nenhuma;
    // Why it failed.
    QString erro;
    bool enviado() const { return falha == Falha::Nenhuma; }
};

// Builds the message (UTF-8 text, base64 attachments) and sends it over SMTP, connecting
// within 2 seconds; blocks until the server has answered. Never throws.
ResultadoEmail EnviaEmail(const EnvioEmail &envio);

// The e-mail data module: sends one message with up to ten attachments through the SMTP
// server the caller names (the callers take the settings from the company or user record).
// Holds no state; callers create it when they first need it.
//
//   TEmail email;
//   QString r = email.EnviarPorEMailSSL(smtp, login, porta, assunto, linhas, de, para, senha,
//                                       QString(), autentic, ssl);
//   // r is empty when the message did not go; the user was told why
class TEmail {
public:
    // Returns "Email enviado com sucesso!" when the server took the message. A missing host or
    // subject throws DataError before anything is sent. Any other failure shows a warning
    // and returns an empty text. `Porta` 0 or less: 465 with TLS, 25 without. `Anexo`: one
    // file, or "@" followed by up to ten files each ended by ";". `Autentic` and `SSL` are
    // "S" to log in and to use TLS.
    QString EnviarPorEMailSSL(const QString &Host, const QString &LoginUsuario, int Porta, const QString &Assunto,
                              const QStringList &Mensagem, const QString &doendereco, const QString &paraendereco,
                              const QString &senha, const QString &Anexo, const QString &Autentic,
                              const QString &SSL);

    // The file names of an `Anexo` argument.
    static QStringList ListaAnexos(const QString &Anexo);
};

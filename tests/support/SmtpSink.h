#pragma once

#include "support/ServidorLoopback.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <mutex>
#include <set>
#include <vector>

// An SMTP server on loopback for tests: it answers EHLO (offering AUTH PLAIN and LOGIN), AUTH,
// MAIL, RCPT, DATA, RSET, NOOP and QUIT, and records each message it is given, before it
// answers the end of DATA, so the record is complete when the client's send returns. With
// Modo::TlsImplicito the connection is TLS from the first byte (as on port 465); with
// Modo::StartTls it offers STARTTLS and turns the connection to TLS when asked. The
// certificate is the test CA's unless Certificado::NaoConfiavel is asked for.
// What it refuses is set before the client connects.
//
//   SmtpSink sink;
//   sink.exigeLogin("estoque", "s3nha");
//   ... send to 127.0.0.1:sink.porta() ...
//   SmtpSink::Mensagem m = sink.mensagens().at(0);
//   MimeLido mime = LeMime(m.dados);
class SmtpSink {
public:
    enum class Modo { Simples, TlsImplicito, StartTls };

    struct Mensagem {
        bool tls = false;
        QByteArray ehlo;
        // The login the client gave; empty without AUTH.
        QByteArray usuario;
        QByteArray senha;
        QByteArray remetente;
        QList<QByteArray> destinatarios;
        // The message as sent, dot-stuffing undone, CRLF line ends.
        QByteArray dados;
        // False when the sink refused it at the end of DATA.
        bool aceita = true;
    };

    explicit SmtpSink(Modo modo = Modo::Simples,
                      ServidorLoopback::Certificado certificado = ServidorLoopback::Certificado::DaCaDeTeste);

    quint16 porta() const { return m_servidor.porta(); }
    int conexoes() const { return m_servidor.conexoes(); }

    // AUTH succeeds only with these; any other login gets 535.
    void exigeLogin(const QByteArray &usuario, const QByteArray &senha);
    // RCPT TO this address gets 550.
    void recusaDestinatario(const QByteArray &endereco);
    // The end of DATA gets 554 (the message is still recorded, as not accepted).
    void recusaMensagens();

    std::vector<Mensagem> mensagens() const;
    // AUTH commands that arrived over a connection without TLS.
    int loginsEmClaro() const;
    // STARTTLS commands that turned a connection to TLS.
    int startTls() const;

private:
    void atende(ServidorLoopback::Conexao &c);
    bool autentica(ServidorLoopback::Conexao &c, const QByteArray &argumentos, Mensagem &m);

    Modo m_modo;
    mutable std::mutex m_mutex;
    std::vector<Mensagem> m_mensagens;
    int m_loginsEmClaro = 0;
    int m_startTls = 0;
    bool m_exigeLogin = false;
    QByteArray m_usuario;
    QByteArray m_senha;
    std::set<QByteArray> m_recusados;
    bool m_recusaMensagens = false;
    ServidorLoopback m_servidor; // last: stops before the state above goes
};

// A small MIME reader for what the tests send: headers unfolded (names in lower case),
// encoded words decoded, the text part decoded, and the attachments with their names and
// decoded contents.
struct MimeLido {
    struct Anexo {
        QString nome;
        QByteArray tipo;
        QByteArray conteudo;
    };
    QMap<QByteArray, QByteArray> cabecalhos;
    QString assunto;
    QString de;
    QString para;
    QString texto;
    QList<Anexo> anexos;
};

MimeLido LeMime(const QByteArray &mensagem);

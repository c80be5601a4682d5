#pragma once

#include <QByteArray>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// A TCP server on 127.0.0.1 at a free port, serving on a thread of its own for the life of
// the object: it takes connections one after another and hands each to the handler. With TLS
// the connection is encrypted from the first byte (TLS 1.2 or later); a handler may also turn
// a plain connection into TLS midway (STARTTLS). The certificate names "localhost" and
// 127.0.0.1 and is issued by the test run's own CA, which ConfiaNaCaDeTeste() makes the
// clients trust, or, with Certificado::NaoConfiavel, is self-signed and trusted by no one.
// Keys and certificates are made once per test run. A connection that stays silent for 10
// seconds reads as closed, so a stuck client never hangs a test.
//
// The stand-ins (SmtpSink, HttpStub, LdapStub) own one as their last member, so it stops
// before the state its handler uses goes.
//
//   ServidorLoopback servidor(false, [](ServidorLoopback::Conexao &c) {
//       c.escreve("220 pronto\r\n");
//   });
//   quint16 porta = servidor.porta();
class ServidorLoopback {
public:
    class Conexao {
    public:
        // The next line with its "\n"; what is left at the end of the stream (empty when none).
        QByteArray leLinha();
        // Exactly n bytes, or fewer when the stream ends.
        QByteArray le(qsizetype n);
        void escreve(const QByteArray &dados);
        bool tls() const { return m_ssl != nullptr; }
        // Starts TLS on the open connection (after the answer to STARTTLS); false when the
        // client's handshake failed, and the connection then reads as closed.
        bool iniciaTls();

    private:
        friend class ServidorLoopback;
        bool enche();

        int m_socket = -1;
        void *m_ssl = nullptr;
        void *m_contexto = nullptr;
        QByteArray m_buffer;
        bool m_fim = false;
    };

    using Atendimento = std::function<void(Conexao &)>;
    enum class Certificado { DaCaDeTeste, NaoConfiavel };

    ServidorLoopback(bool tls, Atendimento atendimento, Certificado certificado = Certificado::DaCaDeTeste);
    ~ServidorLoopback();
    ServidorLoopback(const ServidorLoopback &) = delete;
    ServidorLoopback &operator=(const ServidorLoopback &) = delete;

    quint16 porta() const { return m_porta; }
    // Connections taken so far.
    int conexoes() const { return m_conexoes.load(); }

private:
    void serve();

    bool m_tls;
    Certificado m_certificado;
    Atendimento m_atendimento;
    int m_escuta = -1;
    quint16 m_porta = 0;
    std::atomic<bool> m_parar{false};
    std::atomic<int> m_conexoes{0};
    std::thread m_thread;
};

// A loopback port on which nothing listens: connecting to it is refused.
quint16 PortaSemServidor();

// Writes the test run's CA certificate to a file kept for the process and points the standard
// variables at it (SSL_CERT_FILE and CURL_CA_BUNDLE for the HTTP and SMTP client, LDAPTLS_CACERT
// for the directory library), so the clients trust the stand-ins as a hospital's machines trust
// its internal CA. Called by the test programs' main() before any client starts: the directory
// library reads its variables once. Returns the file's path.
QString ConfiaNaCaDeTeste();

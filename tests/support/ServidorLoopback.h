#pragma once

#include <QByteArray>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// A TCP server on 127.0.0.1 at a free port, serving on a thread of its own for the life of
// the object: it takes connections one after another and hands each to the handler. With TLS
// the connection is encrypted from the first byte, with a self-signed certificate for
// "localhost" and 127.0.0.1 made once per test run (TLS 1.2 or later). A connection that stays
// silent for 10 seconds reads as closed, so a stuck client never hangs a test.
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

    private:
        friend class ServidorLoopback;
        bool enche();

        int m_socket = -1;
        void *m_ssl = nullptr;
        QByteArray m_buffer;
        bool m_fim = false;
    };

    using Atendimento = std::function<void(Conexao &)>;

    ServidorLoopback(bool tls, Atendimento atendimento);
    ~ServidorLoopback();
    ServidorLoopback(const ServidorLoopback &) = delete;
    ServidorLoopback &operator=(const ServidorLoopback &) = delete;

    quint16 porta() const { return m_porta; }
    // Connections taken so far.
    int conexoes() const { return m_conexoes.load(); }

private:
    void serve();

    bool m_tls;
    Atendimento m_atendimento;
    int m_escuta = -1;
    quint16 m_porta = 0;
    std::atomic<bool> m_parar{false};
    std::atomic<int> m_conexoes{0};
    std::thread m_thread;
};

// A loopback port on which nothing listens: connecting to it is refused.
quint16 PortaSemServidor();

#include "support/ServidorLoopback.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <mutex>
#include <stdexcept>

namespace {

// A key and a self-signed certificate made on first use and kept for the process.
SSL_CTX *contextoTls()
{
    static SSL_CTX *contexto = [] {
        EVP_PKEY *chave = EVP_EC_gen("P-256");
        X509 *cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
        X509_set_pubkey(cert, chave);
        X509_NAME *nome = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("localhost"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, nome);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
        X509_EXTENSION *san = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
        X509_add_ext(cert, san, -1);
        X509_EXTENSION_free(san);
        X509_sign(cert, chave, EVP_sha256());

        SSL_CTX *c = SSL_CTX_new(TLS_server_method());
        SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION);
        if (SSL_CTX_use_certificate(c, cert) != 1 || SSL_CTX_use_PrivateKey(c, chave) != 1)
            throw std::runtime_error("loopback TLS certificate not accepted");
        X509_free(cert);
        EVP_PKEY_free(chave);
        return c;
    }();
    return contexto;
}

int abreEscuta(quint16 &porta)
{
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        throw std::runtime_error("socket() failed");
    int um = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t n = sizeof a;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(s, 16) != 0
        || ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) != 0) {
        ::close(s);
        throw std::runtime_error("cannot listen on loopback");
    }
    porta = ntohs(a.sin_port);
    return s;
}

} // namespace

bool ServidorLoopback::Conexao::enche()
{
    if (m_fim)
        return false;
    char buf[4096];
    int n = m_ssl ? SSL_read(static_cast<SSL *>(m_ssl), buf, sizeof buf) : int(::recv(m_socket, buf, sizeof buf, 0));
    if (n <= 0) {
        m_fim = true;
        return false;
    }
    m_buffer.append(buf, n);
    return true;
}

QByteArray ServidorLoopback::Conexao::leLinha()
{
    qsizetype p;
    while ((p = m_buffer.indexOf('\n')) < 0 && enche()) {
    }
    const qsizetype n = p < 0 ? m_buffer.size() : p + 1;
    QByteArray linha = m_buffer.left(n);
    m_buffer.remove(0, n);
    return linha;
}

QByteArray ServidorLoopback::Conexao::le(qsizetype n)
{
    while (m_buffer.size() < n && enche()) {
    }
    QByteArray r = m_buffer.left(n);
    m_buffer.remove(0, r.size());
    return r;
}

void ServidorLoopback::Conexao::escreve(const QByteArray &dados)
{
    qsizetype feito = 0;
    while (feito < dados.size()) {
        const int resto = int(dados.size() - feito);
        const int n = m_ssl ? SSL_write(static_cast<SSL *>(m_ssl), dados.constData() + feito, resto)
                            : int(::send(m_socket, dados.constData() + feito, size_t(resto), MSG_NOSIGNAL));
        if (n <= 0)
            return;
        feito += n;
    }
}

ServidorLoopback::ServidorLoopback(bool tls, Atendimento atendimento)
    : m_tls(tls), m_atendimento(std::move(atendimento))
{
    // A client that hangs up while TLS writes must not end the test process.
    static std::once_flag once;
    std::call_once(once, [] { ::signal(SIGPIPE, SIG_IGN); });
    if (m_tls)
        contextoTls();
    m_escuta = abreEscuta(m_porta);
    m_thread = std::thread([this] { serve(); });
}

ServidorLoopback::~ServidorLoopback()
{
    m_parar = true;
    m_thread.join();
    ::close(m_escuta);
}

void ServidorLoopback::serve()
{
    while (!m_parar) {
        pollfd p{m_escuta, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int s = ::accept4(m_escuta, nullptr, nullptr, SOCK_CLOEXEC);
        if (s < 0)
            continue;
        ++m_conexoes;
        timeval limite{10, 0};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
        ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limite, sizeof limite);
        Conexao c;
        c.m_socket = s;
        SSL *ssl = nullptr;
        bool pronta = true;
        if (m_tls) {
            ssl = SSL_new(contextoTls());
            SSL_set_fd(ssl, s);
            c.m_ssl = ssl;
            pronta = SSL_accept(ssl) == 1;
        }
        if (pronta) {
            try {
                m_atendimento(c);
            } catch (...) {
            }
        }
        if (ssl) {
            if (pronta)
                SSL_shutdown(ssl);
            SSL_free(ssl);
            ERR_clear_error();
        }
        ::close(s);
    }
}

quint16 PortaSemServidor()
{
    quint16 porta = 0;
    ::close(abreEscuta(porta));
    return porta;
}

#include "support/ServidorLoopback.h"

#include <QDir>
#include <QTemporaryDir>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <mutex>
#include <stdexcept>

namespace {

struct Emissor {
    EVP_PKEY *chave = nullptr;
    X509 *certificado = nullptr;
};

// OpenSSL parses `valor` against the two certificates in the context. "hash" is computed from the
// subject's public key, so the key must be set on `cert` before this call. X509_add_ext stores a
// copy, hence the free.
void adicionaExtensao(X509 *cert, X509 *emissor, int nid, const char *valor)
{
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, emissor, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, valor);
    if (!ext)
        throw std::runtime_error("loopback TLS: bad certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// The names a client may check the loopback server under: the directory library checks
// "localhost" as this machine's own name.
QByteArray nomesDoServidor()
{
    QByteArray nomes = "DNS:localhost,IP:127.0.0.1";
    // One byte more than gethostname may fill, so a cut-off name still ends in zero.
    char maquina[256] = {};
    if (::gethostname(maquina, sizeof maquina - 1) == 0 && *maquina) {
        nomes += QByteArray(",DNS:") + maquina;
        addrinfo dica{};
        dica.ai_flags = AI_CANONNAME;
        addrinfo *r = nullptr;
        if (::getaddrinfo(maquina, nullptr, &dica, &r) == 0 && r) {
            // With host name "pc1" and canonical name "pc1.lan" the list gains
            // ",DNS:pc1,DNS:pc1.lan"; when both are equal the name goes in once.
            if (r->ai_canonname && qstrcmp(r->ai_canonname, maquina) != 0)
                nomes += QByteArray(",DNS:") + r->ai_canonname;
            ::freeaddrinfo(r);
        }
    }
    return nomes;
}

// A certificate for `nome` with `chave`, signed by `emissor` (itself when null).
X509 *certificado(EVP_PKEY *chave, const char *nome, long serie, const Emissor *emissor, bool ca)
{
    X509 *cert = X509_new();
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serie);
    // Valid from an hour ago until a day ahead, in seconds, so small clock differences do not
    // matter.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, chave);
    X509_NAME *sujeito = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(sujeito, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(nome), -1, -1, 0);
    X509_set_issuer_name(cert, emissor ? X509_get_subject_name(emissor->certificado) : sujeito);
    X509 *assina = emissor ? emissor->certificado : cert;
    if (ca) {
        adicionaExtensao(cert, assina, NID_basic_constraints, "critical,CA:TRUE");
        adicionaExtensao(cert, assina, NID_key_usage, "critical,keyCertSign,cRLSign");
        adicionaExtensao(cert, assina, NID_subject_key_identifier, "hash");
    } else {
        adicionaExtensao(cert, assina, NID_basic_constraints, "critical,CA:FALSE");
        adicionaExtensao(cert, assina, NID_ext_key_usage, "serverAuth");
        adicionaExtensao(cert, assina, NID_subject_alt_name, nomesDoServidor().constData());
    }
    // Signed last, because the signature covers the fields and extensions set above.
    X509_sign(cert, emissor ? emissor->chave : chave, EVP_sha256());
    return cert;
}

// The test run's CA, made on first use and kept for the process.
const Emissor &caDeTeste()
{
    static const Emissor ca = [] {
        Emissor e;
        e.chave = EVP_EC_gen("P-256");
        e.certificado = certificado(e.chave, "Zelvaro Test CA", 1, nullptr, true);
        return e;
    }();
    return ca;
}

SSL_CTX *contextoServidor(X509 *cert, EVP_PKEY *chave)
{
    SSL_CTX *c = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION);
    if (SSL_CTX_use_certificate(c, cert) != 1 || SSL_CTX_use_PrivateKey(c, chave) != 1)
        throw std::runtime_error("loopback TLS certificate not accepted");
    return c;
}

// Both contexts are built on the first call, whichever is asked for, and shared by the servers of
// the process. `estranho` has no issuer and so signs itself: a client that trusts just the test CA
// refuses it.
SSL_CTX *contextoTls(ServidorLoopback::Certificado tipo)
{
    static SSL_CTX *daCa = [] {
        EVP_PKEY *chave = EVP_EC_gen("P-256");
        return contextoServidor(certificado(chave, "localhost", 2, &caDeTeste(), false), chave);
    }();
    static SSL_CTX *estranho = [] {
        EVP_PKEY *chave = EVP_EC_gen("P-256");
        return contextoServidor(certificado(chave, "localhost", 3, nullptr, false), chave);
    }();
    return tipo == ServidorLoopback::Certificado::DaCaDeTeste ? daCa : estranho;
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
    // Port 0 lets the system pick a free one, which getsockname() reads back below.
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

// Appends one read of at most 4096 bytes. A closed connection, an error and a timeout all set
// m_fim, after which no read is tried again.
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

// The line keeps its '\n': a buffer of "AB\nC" gives "AB\n" and leaves "C". If the connection ends
// first, the remainder comes back without one, or empty.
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

// Waits until `n` bytes are there; a shorter result means that the connection ended.
QByteArray ServidorLoopback::Conexao::le(qsizetype n)
{
    while (m_buffer.size() < n && enche()) {
    }
    QByteArray r = m_buffer.left(n);
    m_buffer.remove(0, r.size());
    return r;
}

bool ServidorLoopback::Conexao::iniciaTls()
{
    if (m_ssl || m_fim)
        return false;
    // Plain bytes received before the handshake are dropped, so they cannot be read later as if
    // they had come over TLS.
    m_buffer.clear();
    SSL *ssl = SSL_new(static_cast<SSL_CTX *>(m_contexto));
    SSL_set_fd(ssl, m_socket);
    // Stored before the handshake, so serve() frees it even when SSL_accept fails.
    m_ssl = ssl;
    if (SSL_accept(ssl) != 1) {
        m_fim = true;
        return false;
    }
    return true;
}

// One call may take part of the data, so the loop goes on from `feito`. A failed write returns
// early with the rest unsent.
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

ServidorLoopback::ServidorLoopback(bool tls, Atendimento atendimento, Certificado certificado)
    : m_tls(tls), m_certificado(certificado), m_atendimento(std::move(atendimento))
{
    // A client that hangs up while TLS writes must not end the test process.
    static std::once_flag once;
    std::call_once(once, [] { ::signal(SIGPIPE, SIG_IGN); });
    // Built here so that a failure throws to the caller; thrown from the server thread it would
    // end the process.
    contextoTls(m_certificado);
    m_escuta = abreEscuta(m_porta);
    m_thread = std::thread([this] { serve(); });
}

ServidorLoopback::~ServidorLoopback()
{
    // serve() looks at the flag between connections, so the join waits for a running callback, or
    // up to about 50 ms when idle. The listening socket is closed after the thread has stopped
    // using it.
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
        // Ten seconds for a receive or send, so a silent client cannot hold the thread, and with
        // it the destructor, forever.
        timeval limite{10, 0};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
        ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limite, sizeof limite);
        Conexao c;
        c.m_socket = s;
        c.m_contexto = contextoTls(m_certificado);
        bool pronta = true;
        if (m_tls) {
            SSL *ssl = SSL_new(contextoTls(m_certificado));
            SSL_set_fd(ssl, s);
            c.m_ssl = ssl;
            pronta = SSL_accept(ssl) == 1;
            // A failed handshake counts as an ended connection: the callback is skipped, and so is
            // SSL_shutdown below.
            c.m_fim = !pronta;
        }
        if (pronta) {
            // An exception leaving the thread's function would terminate the process; swallowed
            // here, it ends this connection and the cleanup below still runs.
            try {
                m_atendimento(c);
            } catch (...) {
            }
        }
        if (SSL *ssl = static_cast<SSL *>(c.m_ssl)) {
            if (!c.m_fim)
                SSL_shutdown(ssl);
            SSL_free(ssl);
            // OpenSSL's error queue belongs to the thread, which goes on to the next connection,
            // so old errors must not stay in it.
            ERR_clear_error();
        }
        ::close(s);
    }
}

// Takes a free port and closes it at once, so a connection to it finds no listener. Nothing
// reserves the number afterwards.
quint16 PortaSemServidor()
{
    quint16 porta = 0;
    ::close(abreEscuta(porta));
    return porta;
}

// The first call writes the CA file and sets the variables; later calls just return the path. Call
// it before the client library reads its settings.
QString ConfiaNaCaDeTeste()
{
    static const QString caminho = [] {
        // Kept for the process; removed with the temporary folder's other leftovers.
        static QTemporaryDir pasta;
        const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("ca-de-teste.pem"));
        BIO *saida = BIO_new_file(arquivo.toLocal8Bit().constData(), "w");
        if (!saida || PEM_write_bio_X509(saida, caDeTeste().certificado) != 1)
            throw std::runtime_error("cannot write the test CA");
        BIO_free(saida);
        for (const char *variavel : {"SSL_CERT_FILE", "CURL_CA_BUNDLE", "LDAPTLS_CACERT"})
            qputenv(variavel, arquivo.toLocal8Bit());
        return arquivo;
    }();
    return caminho;
}

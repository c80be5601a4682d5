/*
 * Acts as a small LDAP server that speaks just enough BER to answer binds. atende() reads one
 * message after another from a connection, splits it into id and operation, and answers with the
 * same id so that the client can match the two. The accepted login, the recorded binds and the
 * StartTLS count are shared with the test under m_mutex.
 */
#include "support/LdapStub.h"

namespace {

struct Tlv {
    unsigned char tag = 0;
    QByteArray conteudo;
};

// One BER element from the stream; tag 0 at the end of the stream.
Tlv leElemento(ServidorLoopback::Conexao &c)
{
    const QByteArray tag = c.le(1);
    const QByteArray primeiro = c.le(1);
    if (tag.size() != 1 || primeiro.size() != 1)
        return {};
    qsizetype tamanho = static_cast<unsigned char>(primeiro[0]);
    // The high bit marks the long form, where the low seven bits count the length bytes that
    // follow, highest first: 82 01 2C means two bytes, 0x012C, so 300 bytes of content.
    if (tamanho & 0x80) {
        const QByteArray bytes = c.le(tamanho & 0x7f);
        tamanho = 0;
        for (char b : bytes)
            tamanho = (tamanho << 8) | static_cast<unsigned char>(b);
    }
    return {static_cast<unsigned char>(tag[0]), c.le(tamanho)};
}

// Elements inside a constructed element's content.
std::vector<Tlv> elementos(const QByteArray &conteudo)
{
    std::vector<Tlv> r;
    qsizetype i = 0;
    while (i + 2 <= conteudo.size()) {
        const unsigned char tag = static_cast<unsigned char>(conteudo[i++]);
        qsizetype tamanho = static_cast<unsigned char>(conteudo[i++]);
        if (tamanho & 0x80) {
            const int n = int(tamanho & 0x7f);
            tamanho = 0;
            for (int k = 0; k < n && i < conteudo.size(); ++k)
                tamanho = (tamanho << 8) | static_cast<unsigned char>(conteudo[i++]);
        }
        // mid() shortens an element whose length runs past the end, and the loop then stops.
        r.push_back({tag, conteudo.mid(i, tamanho)});
        i += tamanho;
    }
    return r;
}

// Two's complement, highest byte first. Starting from -1 carries the sign: FF gives -1, while 00
// 80 gives 128.
int inteiro(const QByteArray &bytes)
{
    int v = bytes.isEmpty() || !(bytes[0] & 0x80) ? 0 : -1;
    for (char b : bytes)
        v = (v << 8) | static_cast<unsigned char>(b);
    return v;
}

const QByteArray OidStartTls = QByteArrayLiteral("1.3.6.1.4.1.1466.20037");

QByteArray tlv(unsigned char tag, const QByteArray &conteudo)
{
    QByteArray r(1, char(tag));
    if (conteudo.size() < 0x80) {
        r += char(conteudo.size());
    } else {
        QByteArray tamanho;
        for (qsizetype n = conteudo.size(); n > 0; n >>= 8)
            tamanho.prepend(char(n & 0xff));
        r += char(0x80 | tamanho.size());
        r += tamanho;
    }
    return r + conteudo;
}

} // namespace

LdapStub::LdapStub(Modo modo, ServidorLoopback::Certificado certificado)
    : m_modo(modo), m_servidor(modo == Modo::Ldaps, [this](ServidorLoopback::Conexao &c) { atende(c); }, certificado)
{
}

QString LdapStub::dominio() const
{
    return (m_modo == Modo::Ldaps ? QStringLiteral("ldaps://") : QString()) + QStringLiteral("127.0.0.1:%1").arg(porta());
}

int LdapStub::startTls() const
{
    std::lock_guard lock(m_mutex);
    return m_startTls;
}

void LdapStub::aceita(const QByteArray &nome, const QByteArray &senha)
{
    std::lock_guard lock(m_mutex);
    m_temAceito = true;
    m_nome = nome;
    m_senha = senha;
}

std::vector<LdapStub::Bind> LdapStub::binds() const
{
    std::lock_guard lock(m_mutex);
    return m_binds;
}

void LdapStub::atende(ServidorLoopback::Conexao &c)
{
    for (;;) {
        const Tlv mensagem = leElemento(c);
        if (mensagem.tag != 0x30)
            return;
        const std::vector<Tlv> partes = elementos(mensagem.conteudo);
        if (partes.size() < 2 || partes[0].tag != 0x02)
            return;
        const QByteArray id = partes[0].conteudo;
        const Tlv &operacao = partes[1];
        if (operacao.tag == 0x42) // unbind
            return;
        if (operacao.tag == 0x77 && m_modo == Modo::StartTls && !c.tls()) { // extended: StartTLS
            const std::vector<Tlv> pedido = elementos(operacao.conteudo);
            if (!pedido.empty() && pedido[0].conteudo == OidStartTls) {
                // Result code 0 (success), empty matched name and message, then the operation's
                // identifier. It goes out before iniciaTls() because the client begins the
                // handshake only after reading it.
                const QByteArray ok = tlv(0x0a, QByteArray(1, 0)) + tlv(0x04, {}) + tlv(0x04, {}) + tlv(0x8a, OidStartTls);
                c.escreve(tlv(0x30, tlv(0x02, id) + tlv(0x78, ok)));
                if (!c.iniciaTls())
                    return;
                std::lock_guard lock(m_mutex);
                ++m_startTls;
                continue;
            }
        }
        // A StartTLS request also ends up here in the other modes, or when the connection already
        // has TLS.
        if (operacao.tag != 0x60) { // anything else but a bind: protocol error, as a real server would
            const QByteArray erro = tlv(0x0a, QByteArray(1, 2)) + tlv(0x04, {}) + tlv(0x04, {});
            c.escreve(tlv(0x30, tlv(0x02, id) + tlv(0x78, erro)));
            continue;
        }
        const std::vector<Tlv> campos = elementos(operacao.conteudo);
        Bind b;
        b.tls = c.tls();
        if (campos.size() >= 3) {
            b.versao = inteiro(campos[0].conteudo);
            b.nome = campos[1].conteudo;
            // Tag 0x80 is simple authentication; a bind by another method is recorded with an
            // empty password.
            b.senha = campos[2].tag == 0x80 ? campos[2].conteudo : QByteArray();
        }
        bool aceito;
        {
            std::lock_guard lock(m_mutex);
            m_binds.push_back(b);
            // Until aceita() has been called each bind is refused, even one with an empty name and
            // password.
            aceito = m_temAceito && b.nome == m_nome && b.senha == m_senha;
        }
        // 49 is LDAP's invalidCredentials.
        const char resultado = aceito ? 0 : 49;
        c.escreve(tlv(0x30, tlv(0x02, id)
                                + tlv(0x61, tlv(0x0a, QByteArray(1, resultado)) + tlv(0x04, {}) + tlv(0x04, {}))));
    }
}

#pragma once

#include "support/ServidorLoopback.h"

#include <QByteArray>
#include <QString>

#include <mutex>
#include <vector>

// A directory server on loopback for tests that speaks just enough LDAP (BER over TCP) for
// StartTLS and a simple bind: it records each bind and answers success for the one name and
// password it was told to accept, "invalid credentials" (49) for any other, and closes on
// unbind. Modo::StartTls (the default) takes the StartTLS request and turns the connection to
// TLS; Modo::Ldaps is TLS from the first byte; Modo::SemTls refuses StartTLS as a server
// without TLS does. The certificate is the test CA's unless Certificado::NaoConfiavel is
// asked for.
//
//   LdapStub ldap;
//   ldap.aceita("jsilva@hospital.local", "s3nha");
//   AutenticaLDAP(ldap.dominio(), "jsilva", "s3nha");   // "127.0.0.1:<porta>"
class LdapStub {
public:
    enum class Modo { StartTls, Ldaps, SemTls };

    struct Bind {
        int versao = 0;
        QByteArray nome;
        QByteArray senha;
        bool tls = false;
    };

    explicit LdapStub(Modo modo = Modo::StartTls,
                      ServidorLoopback::Certificado certificado = ServidorLoopback::Certificado::DaCaDeTeste);

    quint16 porta() const { return m_servidor.porta(); }
    // "127.0.0.1:<porta>", or "ldaps://127.0.0.1:<porta>" for Modo::Ldaps.
    QString dominio() const;
    int conexoes() const { return m_servidor.conexoes(); }

    void aceita(const QByteArray &nome, const QByteArray &senha);
    std::vector<Bind> binds() const;
    // StartTLS requests that turned a connection to TLS.
    int startTls() const;

private:
    void atende(ServidorLoopback::Conexao &c);

    Modo m_modo;
    mutable std::mutex m_mutex;
    int m_startTls = 0;
    QByteArray m_nome;
    QByteArray m_senha;
    bool m_temAceito = false;
    std::vector<Bind> m_binds;
    ServidorLoopback m_servidor; // last: stops before the state above goes
};

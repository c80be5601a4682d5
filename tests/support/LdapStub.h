#pragma once

#include "support/ServidorLoopback.h"

#include <QByteArray>
#include <QString>

#include <mutex>
#include <vector>

// A directory server on loopback for tests that speaks just enough LDAP (BER over TCP) for
// a simple bind: it records each bind and answers success for the one name and password it
// was told to accept, "invalid credentials" (49) for any other, and closes on unbind.
//
//   LdapStub ldap;
//   ldap.aceita("jsilva@hospital.local", "s3nha");
//   AutenticaLDAP(ldap.dominio(), "jsilva", "s3nha");   // "127.0.0.1:<porta>"
class LdapStub {
public:
    struct Bind {
        int versao = 0;
        QByteArray nome;
        QByteArray senha;
    };

    LdapStub();

    quint16 porta() const { return m_servidor.porta(); }
    QString dominio() const { return QStringLiteral("127.0.0.1:%1").arg(porta()); }
    int conexoes() const { return m_servidor.conexoes(); }

    void aceita(const QByteArray &nome, const QByteArray &senha);
    std::vector<Bind> binds() const;

private:
    void atende(ServidorLoopback::Conexao &c);

    mutable std::mutex m_mutex;
    QByteArray m_nome;
    QByteArray m_senha;
    bool m_temAceito = false;
    std::vector<Bind> m_binds;
    ServidorLoopback m_servidor; // last: stops before the state above goes
};

#pragma once

#include <QString>

#include <optional>

class Database;
class TSGBD;

// The address of a Brazilian postal code, from the postal-code database's selectable procedure
// BUSCAENDERECOPORCEP, or from the main database's procedure of the same name when the
// installation has no postal-code database. Holds no connection of its own: each lookup reads
// in a short transaction of its own, so the module can live as long as its user.
//
//   TDadosCEP cep(sgbd);
//   if (auto e = cep.Logradouro(QStringLiteral("30130001")))
//       ... e->CIDADE ...
class TDadosCEP {
public:
    struct Endereco {
        QString ENDERECO;
        QString BAIRRO;
        QString CIDADE;
        QString UF;
    };

    explicit TDadosCEP(TSGBD &sgbd);

    // The first row the procedure gives for the code; nothing when it gives none or the code
    // is not a number (a code typed with its hyphen is read without it).
    std::optional<Endereco> Logradouro(const QString &cep) const;

    // The database the lookups ask: the postal-code one, or else the main one.
    Database &banco() const { return *m_banco; }
    bool usaBancoPrincipal() const { return m_principal; }

private:
    Database *m_banco;
    bool m_principal;
};

/*
 * Looks up an address by postal code through a stored procedure, on the database chosen once in
 * the constructor.
 */
#include "core/TDadosCEP.h"

#include "core/TSGBD.h"
#include "data/Query.h"
#include "data/Transaction.h"

TDadosCEP::TDadosCEP(TSGBD &sgbd)
    : m_banco(sgbd.CEP() ? sgbd.CEP() : &sgbd.Fatura())
    , m_principal(sgbd.CEP() == nullptr)
{
}

std::optional<TDadosCEP::Endereco> TDadosCEP::Logradouro(const QString &cep) const
{
    QString digitos = cep.trimmed();
    digitos.remove(u'-');
    digitos.remove(u'.');
    bool numero = false;
    const qlonglong codigo = digitos.toLongLong(&numero);
    // Eight digits at most: "30.130-001" has become 30130001 by now and passes, while empty text
    // fails the conversion and gives no address before any transaction is opened.
    if (!numero || codigo < 0 || codigo > 99999999)
        return std::nullopt;
    Transaction tr(*m_banco);
    Query q(tr);
    q.setSql(QStringLiteral("SELECT * FROM BUSCAENDERECOPORCEP(:CEP)"));
    q.setParam(QStringLiteral("CEP"), codigo);
    q.open();
    if (q.eof())
        return std::nullopt;
    const auto coluna = [&q](const char *nome) { return q.fieldByName(QLatin1String(nome)).asString(); };
    Endereco e{coluna("ENDERECO"), coluna("BAIRRO"), coluna("CIDADE"), coluna("UF")};
    q.close();
    return e;
}

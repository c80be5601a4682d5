/*
 * Holds the identity strings in a map keyed by upper-cased name: define() and valor() both convert
 * the name, so "Fileversion" and "FILEVERSION" reach the same entry, and defining a name again
 * replaces its text.
 */
#include "shell/RecursoVersao.h"

#include "shell/Fabricante.h"

std::optional<QString> RecursoVersao::valor(const QString &nome) const
{
    auto it = m_valores.constFind(nome.toUpper());
    if (it == m_valores.cend())
        return std::nullopt;
    return *it;
}

void RecursoVersao::define(const QString &nome, const QString &valor)
{
    m_valores.insert(nome.toUpper(), valor);
}

RecursoVersao RecursoVersao::doPrograma(const QString &versao)
{
    RecursoVersao r;
    // An empty version gives an object with no strings, so existe() is false and callers can keep
    // their own texts.
    if (versao.isEmpty())
        return r;
    r.define(QStringLiteral("Fileversion"), versao);
    r.define(QStringLiteral("Productversion"), versao);
    r.define(QStringLiteral("Productname"), Fabricante::ProdutoNome);
    r.define(QStringLiteral("CompanyName"), Fabricante::Nome);
    r.define(QStringLiteral("Legalcopyright"), QStringLiteral("Copyright © ") + Fabricante::Nome);
    r.define(QStringLiteral("email"), Fabricante::Email);
    r.define(QStringLiteral("telefone"), Fabricante::Telefone);
    return r;
}

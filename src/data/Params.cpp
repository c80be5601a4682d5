/*
 * Keeps a statement's parameters in a vector searched front to back without regard to case;
 * rebuilding the list carries old values over by name.
 */
#include "data/Params.h"

#include "data/DbError.h"

void Params::setNames(const QStringList &names)
{
    std::vector<Param> next;
    for (const QString &n : names) {
        bool seen = false;
        for (const Param &p : next)
            seen = seen || p.name().compare(n, Qt::CaseInsensitive) == 0;
        if (seen)
            continue;
        Param p(n);
        if (const Param *old = find(n))
            p.setValue(old->value());
        next.push_back(std::move(p));
    }
    // Replacing the vector ends every pointer or reference got from find() or byName(). With A=1
    // and B=2 held, the names b, C, B leave b=2 and C null.
    m_params = std::move(next);
}

Param *Params::find(const QString &name)
{
    for (Param &p : m_params)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const Param *Params::find(const QString &name) const
{
    return const_cast<Params *>(this)->find(name);
}

Param &Params::byName(const QString &name)
{
    if (Param *p = find(name))
        return *p;
    throw DataError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

void Params::clearAll()
{
    for (Param &p : m_params)
        p.clear();
}

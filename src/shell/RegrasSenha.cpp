#include "shell/RegrasSenha.h"

#include <algorithm>

namespace {

bool digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString RegrasSenha(const QString &nova, const QString &antiga)
{
    if (std::none_of(nova.begin(), nova.end(), digito))
        return QStringLiteral("Senha deve possuir no mínimo um núumero");
    if (std::all_of(nova.begin(), nova.end(), digito))
        return QStringLiteral("Senha deve possuir no mínimo uma letra");
    if (nova.size() < 8)
        return QStringLiteral("Senha deve possuir no mínimo 8 digitos");
    if (nova.size() > TamanhoMaximoSenha)
        return QStringLiteral("Senha deve possuir no máximo 40 digitos");
    if (nova == antiga)
        return QStringLiteral("Senha deve ser diferente da antiga");
    return {};
}

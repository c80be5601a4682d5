/*
 * Judges a new password in two independent ways: RegrasSenha() stops at the first broken rule and
 * returns its message, while ForcaSenha() adds up points and turns the total into a label. Both
 * count only "0" to "9" as digits, so a digit of another script is an ordinary character here.
 */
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
    // An empty password stops here, since none_of is true on an empty range.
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

ForcaDaSenha ForcaSenha(const QString &senha)
{
    static const QString simbolos = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ~!-,.@#$%¨&*()_;:?/\\]}{[´`=+");
    const auto tem = [&senha](auto condicao) { return std::any_of(senha.begin(), senha.end(), condicao); };
    ForcaDaSenha f;
    if (senha.size() >= 6)
        f.pontos += 15;
    if (senha.size() >= 8)
        f.pontos += 10;
    if (tem([](QChar c) { return simbolos.contains(c); }))
        f.pontos += 25;
    if (tem([](QChar c) { return c >= u'A' && c <= u'Z'; }))
        f.pontos += 25;
    if (tem(digito))
        f.pontos += 25;
    // The limits rise, so the last one reached gives the label: "Senha123" has 15 + 10 for its
    // length, 25 for the capital and 25 for the digits, which makes 75, "Boa".
    f.rotulo = QStringLiteral("Fraca");
    if (f.pontos >= 40)
        f.rotulo = QStringLiteral("Regular");
    if (f.pontos >= 60)
        f.rotulo = QStringLiteral("Média");
    if (f.pontos > 74)
        f.rotulo = QStringLiteral("Boa");
    if (f.pontos >= 100)
        f.rotulo = QStringLiteral("Ótima");
    return f;
}

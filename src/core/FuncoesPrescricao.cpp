/*
 * Looks up prescription text in fixed tables: a frequency gives doses per day, and a solution with
 * its size gives a parameter name. DosesPorDia compares the first three raw characters, while the
 * request and glucose variants share porPrefixo, which trims the text and compares whole prefixes.
 * The two routes differ on "Se necessário": 1 in the first, 0 in the others. No state is kept
 * between calls.
 */
#include "core/FuncoesPrescricao.h"

#include <initializer_list>
#include <span>

int DosesPorDia(QStringView frequencia)
{
    struct Regra {
        QStringView inicio;
        int doses;
    };
    static constexpr Regra regras[] = {
        {u"Se ", 1}, {u"A c", 1}, {u"1/1", 24}, {u"2/2", 12}, {u"3/3", 8},
        {u"4/4", 6}, {u"6/6", 4}, {u"8/8", 3},  {u"12/", 2},
    };
    // The text is not trimmed here: " 8/8" is read as " 8/", matches no row and gives 1.
    const QStringView inicio = frequencia.left(3);
    for (const Regra &r : regras) {
        if (inicio == r.inicio)
            return r.doses;
    }
    return 1;
}

namespace {

struct Dose {
    const char *texto;
    int doses;
};

// The first matching row wins, so a row whose text begins another row's text would have to come
// after it. "12/12 h" matches "12/12" and gives 2.
int porPrefixo(const QString &frequencia, std::initializer_list<Dose> tabela)
{
    const QString f = frequencia.trimmed();
    for (const Dose &d : tabela) {
        // Converted before measuring, because the length must count characters and not UTF-8
        // bytes: "Diário" is 6 characters but 7 bytes.
        const QString t = QString::fromUtf8(d.texto);
        if (f.left(t.size()) == t)
            return d.doses;
    }
    return 1;
}

} // namespace

int DosesPorDiaPedido(const QString &frequencia)
{
    return porPrefixo(frequencia, {{"Diário", 1}, {"Se necessário", 0}, {"A critério", 1}, {"1/1 h", 24}, {"2/2 h", 12},
                                   {"3/3 h", 8}, {"4/4 h", 6}, {"6/6 h", 4}, {"8/8 h", 3}, {"12/12", 2}, {"24 h", 1}});
}

int DosesPorDiaGlicemia(const QString &intervalo)
{
    return porPrefixo(intervalo, {{"Diário", 1}, {"Se necessário", 0}, {"A critério", 1}, {"1/1 hs", 24}, {"2/2 hs", 12},
                                  {"3/3 hs", 8}, {"4/4 hs", 6}, {"6/6 hs", 4}, {"8/8 hs", 3}, {"12/12 hs", 2}});
}

QString ParametroSolucao(const QString &solucao, const QString &apresentacao, bool tabelaDoPedido)
{
    struct Solucao {
        const char *solucao, *tamanho, *parametro;
    };
    static const Solucao saida[] = {
        {"Fisiológico 0,9%", "10ml", "Venoclise3"},  {"Fisiológico 0,9%", "250ml", "Venoclise4"},
        {"Fisiológico 0,9%", "100ml", "Venoclise2"}, {"Fisiológico 0,9%", "500ml", "Venoclise5"},
        {"Ringer lactato", "500ml", "Venoclise1"},    {"Glicofisiológico", "500ml", "Venoclise6"},
        {"Glicosada 10%", "500ml", "Venoclise7"},     {"Glicosada 5%", "250ml", "Venoclise8"},
        {"Glicosada 5%", "500ml", "Venoclise9"},      {"Glicosada 5%", "100ml", "Venoclise10"},
    };
    static const Solucao pedido[] = {
        {"Fisiológico 0,9%", "10ml", "Venoclise3"},   {"Fisiológico 0,9%", "250ml", "Venoclise4"},
        {"Fisiológico 0,9%", "1000ml", "Venoclise11"}, {"Venofundin 6%", "500ml", "Venoclise12"},
        {"Fisiológico 0,9%", "100ml", "Venoclise2"},  {"Fisiológico 0,9%", "500ml", "Venoclise5"},
        {"Ringer lactato", "500ml", "Venoclise1"},     {"Glicofisiológico", "500ml", "Venoclise6"},
        {"Glicosada 10%", "500ml", "Venoclise7"},      {"Glicosada 5%", "250ml", "Venoclise8"},
        {"Glicosada 5%", "500ml", "Venoclise9"},       {"Glicosada 5%", "100ml", "Venoclise10"},
    };
    const QString nome = solucao.trimmed();
    const QString tamanho = apresentacao.trimmed();
    const QString fisiologico = QStringLiteral("Fisiológico 0,9%");
    for (const Solucao &s : tabelaDoPedido ? std::span<const Solucao>(pedido) : std::span<const Solucao>(saida)) {
        const QString n = QString::fromUtf8(s.solucao);
        // Only the request's table accepts text after the 16 characters of the saline name; other
        // names must match whole. The size must match whole in both tables.
        const bool mesmoNome = tabelaDoPedido && n == fisiologico ? nome.left(16) == n : nome == n;
        if (mesmoNome && tamanho == QLatin1String(s.tamanho))
            return QLatin1String(s.parametro);
    }
    return {};
}

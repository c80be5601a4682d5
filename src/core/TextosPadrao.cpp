/*
 * Keeps two sets of standard texts: a constant table of English and Portuguese pairs, and a
 * changeable list that texto() reads. The list starts as the English column on first use;
 * TraduzMensagensVCL then overwrites it entry by entry through TrocaResourceString. BotaoSim,
 * index 4, thus goes from "&Yes" to "&Sim".
 */
#include "core/TextosPadrao.h"

#include <array>

namespace {

struct Par {
    const char16_t *proprio;
    const char16_t *portugues;
};

// In the order of TextosPadrao::Entrada.
constexpr std::array<Par, TextosPadrao::Quantidade> Tabela{{
    {u"Information", u"Informação"},
    {u"Warning", u"Atenção"},
    {u"Error", u"Erro"},
    {u"Confirm", u"Confirme"},
    {u"&Yes", u"&Sim"},
    {u"&No", u"&Não"},
    {u"OK", u"&Ok"},
    {u"Cancel", u"&Cancelar"},
    {u"&Help", u"&Ajuda"},
    {u"Help", u"&Ajuda"},
    {u"&Abort", u"&Abortar"},
    {u"&Retry", u"&Repetir"},
    {u"&Ignore", u"&Ignorar"},
    {u"&All", u"&Tudo"},
    {u"N&o to All", u"N&ão para Tudo"},
    {u"Yes to &All", u"Sim para &Tudo"},
    {u"&Close", u"&Fechar"},
    {u"Field '%s' must have a value", u"Campo '%s' deve possuir um valor"},
    {u"Record not found", u"Registro não encontrado"},
}};

// Returned by reference because TrocaResourceString writes through it; creating it on first use
// avoids depending on static initialisation order.
std::array<QString, TextosPadrao::Quantidade> &atuais()
{
    static std::array<QString, TextosPadrao::Quantidade> textos = [] {
        std::array<QString, TextosPadrao::Quantidade> t;
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = QString::fromUtf16(Tabela[i].proprio);
        return t;
    }();
    return textos;
}

} // namespace

QString TextosPadrao::texto(Entrada e)
{
    return atuais()[size_t(e)];
}

QString TextosPadrao::portugues(Entrada e)
{
    return QString::fromUtf16(Tabela[size_t(e)].portugues);
}

void TraduzMensagensVCL()
{
    // Relies on the enumerators running from 0 without gaps, and replaces any text installed
    // earlier for an entry.
    for (int i = 0; i < TextosPadrao::Quantidade; ++i)
        TrocaResourceString(TextoPadrao(i), TextosPadrao::portugues(TextoPadrao(i)));
}

void TrocaResourceString(TextoPadrao entrada, const QString &texto)
{
    atuais()[size_t(entrada)] = texto;
}

/*
 * Spells a money amount in Portuguese capitals. The amount is rounded to cents and split into
 * millions, thousands, units and cents, and one routine spells each group onto a shared text. The
 * groups must run from highest to lowest because the text is only appended to. An amount of zero
 * gives empty text.
 */
#include "core/FuncoesExtenso.h"

#include "data/DbError.h"

namespace {

constexpr const char16_t *unidades[] = {u"", u"UM ", u"DOIS ", u"TRES ", u"QUATRO ", u"CINCO ",
                                        u"SEIS ", u"SETE ", u"OITO ", u"NOVE "};
constexpr const char16_t *dezADezenove[] = {u"DEZ ", u"ONZE ", u"DOZE ", u"TREZE ", u"QUATORZE ",
                                            u"QUINZE ", u"DEZESSEIS ", u"DEZESSETE ", u"DEZOITO ",
                                            u"DEZENOVE "};
constexpr const char16_t *dezenas[] = {u"", u"", u"VINTE ", u"TRINTA ", u"QUARENTA ", u"CINQUENTA ",
                                       u"SESSENTA ", u"SETENTA ", u"OITENTA ", u"NOVENTA "};
constexpr const char16_t *centenas[] = {u"", u"CENTO ", u"DUZENTOS ", u"TREZENTOS ", u"QUATROCENTOS ",
                                        u"QUINHENTOS ", u"SEISCENTOS ", u"SETECENTOS ", u"OITOCENTOS ",
                                        u"NOVECENTOS "};

enum class Ordem { Milhoes, Milhares, Unidades, Centavos };

struct Extenso {
    const QString &moedaSingular;
    const QString &moedaPlural;
    qint64 inteiro;      // whole part of the amount
    int centavos;        // its cents
    QString texto;

    // One group of three digits; the hundreds, tens and units join with "E ".
    void grupo(int g, Ordem ordem)
    {
        // An empty group writes nothing, not even its scale or currency word; ValorPorExtenso adds
        // the currency when the units are 0.
        if (g == 0)
            return;
        if (ordem == Ordem::Centavos && inteiro > 0)
            texto += u" E ";
        const int h = g / 100;
        const int tu = g % 100;
        const int t = tu / 10;
        const int u = tu % 10;
        // "CEM" is for exactly 100; 101 becomes "CENTO E UM ".
        if (h != 0)
            texto += (h == 1 && tu == 0) ? u"CEM " : centenas[h];
        if (tu >= 10 && tu <= 19) {
            if (h != 0)
                texto += u"E ";
            texto += dezADezenove[tu - 10];
        }
        if (t >= 2) {
            if (h != 0)
                texto += u"E ";
            texto += dezenas[t];
        }
        if (u != 0 && !(tu >= 10 && tu <= 19)) {
            if (h != 0 || t != 0)
                texto += u"E ";
            texto += unidades[u];
        }
        switch (ordem) {
        case Ordem::Milhoes: texto += g == 1 ? u"MILHAO " : u"MILHOES "; break;
        case Ordem::Milhares: texto += u"MIL "; break;
        // The whole amount decides the plural, not this group: 1001 ends in a group of 1 but takes
        // the plural.
        case Ordem::Unidades: texto += inteiro < 2 ? moedaSingular : moedaPlural; break;
        case Ordem::Centavos: texto += g == 1 ? u"CENTAVO" : u"CENTAVOS"; break;
        }
    }
};

} // namespace

QString ValorPorExtenso(const QString &moedaSingular, const QString &moedaPlural, Decimal valor)
{
    const qint64 emCentavos = valor.rounded(2, Decimal::Rounding::HalfAwayFromZero).toScaled(2);
    // Tested after rounding, so 999999999.995 becomes a full billion and is refused.
    if (emCentavos < 0 || emCentavos >= Q_INT64_C(100000000000))
        throw DataError(QStringLiteral("Valor fora da faixa do extenso: %1").arg(valor.toBrString()));

    Extenso e{moedaSingular, moedaPlural, emCentavos / 100, int(emCentavos % 100), {}};
    const int m = int(e.inteiro / 1000000);
    const int k = int(e.inteiro / 1000 % 1000);
    const int u = int(e.inteiro % 1000);

    e.grupo(m, Ordem::Milhoes);
    // Joins millions to a small remainder, as in 1000005, "UM MILHAO E CINCO ". The second test
    // also holds without millions, as for 200000, and the leading "E " it leaves is removed at the
    // end.
    if (!(k == 0 && u == 0) && ((m != 0 && k <= 100) || (k % 100 == 0 && u == 0)))
        e.texto += u"E ";
    e.grupo(k, Ordem::Milhares);
    if (k != 0 && u != 0)
        e.texto += u"E ";
    e.grupo(u, Ordem::Unidades);
    // Exact millions take "DE" before the currency, "DOIS MILHOES DE ...", while 5000 goes
    // straight to it.
    if (u == 0 && k == 0 && m != 0)
        e.texto += u"DE ";
    if (u == 0 && (m != 0 || k != 0))
        e.texto += moedaPlural;
    e.grupo(e.centavos, Ordem::Centavos);
    if (e.texto.startsWith(u"E "))
        e.texto.remove(0, 2);
    return e.texto;
}

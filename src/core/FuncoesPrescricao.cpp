#include "core/FuncoesPrescricao.h"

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
    const QStringView inicio = frequencia.left(3);
    for (const Regra &r : regras) {
        if (inicio == r.inicio)
            return r.doses;
    }
    return 1;
}

#include "stockreports/RelatorioAnalise.h"

#include "reportkit/MobiliaRelatorio.h"

#include "report/ReportBand.h"

#include <cfenv>
#include <cmath>
#include <vector>

ReportBand &RelatorioAnalise::Titulo(MobiliaRelatorio &mobilia, const QString &titulo,
                                     std::initializer_list<const QString *> campos, bool custos)
{
    ReportBand &banda = mobilia.Titulo(titulo);
    if (custos) {
        mobilia.LinhaIntervalo(banda, banda.height, QStringLiteral("Centro de Custo:"), QStringLiteral("x_Classe1"),
                               QStringLiteral("x_Classe2"), 0, 22);
        banda.height += 5;
    }
    static const char *const Nomes[] = {"w_Titulo", "w_DataInicial", "w_DataFinal", "x_Classe1", "x_Classe2"};
    std::vector<std::pair<QString, const QString *>> ligacoes;
    int i = 0;
    for (const QString *c : campos)
        ligacoes.emplace_back(QString::fromLatin1(Nomes[i++]), c);
    auto antes = banda.beforePrint;
    banda.beforePrint = [antes, ligacoes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        for (const auto &[nome, texto] : ligacoes)
            if (ReportElement *e = b.element(nome))
                e->text = *texto;
    };
    return banda;
}

double RelatorioAnalise::ArredondaPar(long double valor, int casas)
{
    const long double escala = std::pow(10.0L, casas);
    const int antes = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double r = std::nearbyint(valor * escala);
    std::fesetround(antes);
    return double(r / escala);
}

/*
 * Wraps a band's beforePrint handler in one that also reads captions through stored pointers, so
 * those strings must live as long as the band can print.
 */
#include "stockreports/TextosDaFaixa.h"

#include "report/ReportBand.h"

void TextosDaFaixa(ReportBand &banda, std::vector<std::pair<QString, const QString *>> textos)
{
    auto antes = banda.beforePrint;
    banda.beforePrint = [antes, textos = std::move(textos)](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        for (const auto &[nome, texto] : textos)
            if (ReportElement *e = b.element(nome))
                e->text = *texto;
    };
}

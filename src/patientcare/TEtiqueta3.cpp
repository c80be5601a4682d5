/*
 * Lays out one detail band without a dataset as a grid of two columns by three rows, repeating the
 * same eight captioned texts in each block. The values are bound through member pointers.
 */
#include "patientcare/TEtiqueta3.h"

#include "report/ReportElement.h"

TEtiqueta3::TEtiqueta3()
{
    title = QStringLiteral("Etiqueta de Identificação Paciente (modelo 3)");
    page.paper = PaperSize::A4;
    page.margins = QMarginsF(10.16, 12.7, 10.16, 12.7);
    // The height is three blocks of 33.6, so changing the row pitch below means changing this too.
    ReportBand &b = detail(nullptr, 100.8).band();
    const double largura = page.contentRect().width() / 2;
    // The lambda reads the member when the expression is evaluated, so the texts may be filled
    // after construction.
    const auto texto = [this](QString TEtiqueta3::*membro) {
        return [this, membro](const PrintContext &) -> QVariant { return this->*membro; };
    };
    const std::pair<const char *, QString TEtiqueta3::*> linhas[] = {
        {"Nome:", &TEtiqueta3::Nome},           {"Leito:", &TEtiqueta3::Leito},
        {"CPS:", &TEtiqueta3::CPS},             {"Data:", &TEtiqueta3::Data},
        {"Nascimento:", &TEtiqueta3::Nascimento}, {"Idade:", &TEtiqueta3::Idade},
        {"Convênio:", &TEtiqueta3::Convenio},   {"Dr(a):", &TEtiqueta3::Medico}};
    for (int coluna = 0; coluna < 2; ++coluna)
        for (int linha = 0; linha < 3; ++linha) {
            // For the last row, topo is 2 * 33.6 + 1 = 68.2. Eight lines at a 3.9 step take 31.2
            // and end at 99.4, inside the band.
            const double x = coluna * largura + 2, topo = linha * 33.6 + 1;
            double y = topo;
            for (const auto &[rotulo, membro] : linhas) {
                b.label(QString::fromUtf8(rotulo), {x, y, 20, 3.8}).fontSize(8);
                ReportElement &v = b.expression(texto(membro), {x + 20, y, largura - 24, 3.8}).fontSize(8);
                if (membro == &TEtiqueta3::Nome)
                    v.bold();
                y += 3.9;
            }
        }
}

#include "patientcare/TRelSinteseTransf.h"

#include "data/Dataset.h"
#include "report/ReportElement.h"

#include <memory>

TRelSinteseTransf::TRelSinteseTransf(Dataset &movimentos, Dataset &paciente, TDados *dados)
    : m_fonte(movimentos), m_mobilia(*this, dados)
{
    page.paper = PaperSize::A4;
    page.margins = QMarginsF(10, 10, 10, 15);
    const double w = page.contentRect().width();
    title = QStringLiteral("Relatório do Quandel");
    m_mobilia.Titulo(QStringLiteral("Síntese de Transferência"), MobiliaRelatorio::LinhaData::Nenhuma);

    ReportBand &cabecalho = columnHeader(16);
    const auto dePaciente = [&paciente](const char *nome) {
        return [&paciente, nome](const PrintContext &) -> QVariant {
            if (!paciente.active() || paciente.isEmpty())
                return {};
            return paciente.fieldByName(QString::fromLatin1(nome)).asString();
        };
    };
    cabecalho.label(QStringLiteral("Prontúario:"), {0, 1, 22, 5}).bold();
    cabecalho.expression(dePaciente("CODIGOCPS"), {23, 1, 25, 5}).bold().named(QStringLiteral("CODIGOCPS"));
    cabecalho.expression(dePaciente("A_NOME"), {50, 1, w - 50, 5}).bold().named(QStringLiteral("A_NOME"));
    cabecalho.label(QStringLiteral("Ala"), {0, 10, 60, 5}).bold();
    cabecalho.label(QStringLiteral("Leito"), {62, 10, 50, 5}).bold();
    cabecalho.label(QStringLiteral("Entrada"), {114, 6, 40, 4}).bold().alignCenter();
    cabecalho.label(QStringLiteral("Data"), {114, 10, 22, 5}).bold();
    cabecalho.label(QStringLiteral("Hora"), {138, 10, 16, 5}).bold();
    m_mobilia.ColoreComCorRelatorio(cabecalho);

    ReportBand &linha = detail(&m_fonte, 5).band();
    linha.field(QStringLiteral("A_NOME"), {0, 0.5, 60, 4});
    linha.field(QStringLiteral("A_NOME1"), {62, 0.5, 50, 4});
    linha.field(QStringLiteral("DATA"), {114, 0.5, 22, 4});
    linha.field(QStringLiteral("HORA"), {138, 0.5, 16, 4});
    m_mobilia.Zebrado(linha);
    m_mobilia.Rodape(QStringLiteral("RelSinteseTrans"), MobiliaRelatorio::CorRodape::CorRelatorio);
    // The list is the screen's: it stays open and on its row after printing.
    const auto posicao = std::make_shared<int>(0);
    beforePrint = [&movimentos, posicao](Report &) { *posicao = movimentos.active() ? movimentos.recNo() : 0; };
    afterPrint = [&movimentos, posicao](Report &) {
        if (movimentos.active() && *posicao > 0)
            movimentos.setRecNo(*posicao);
    };
}

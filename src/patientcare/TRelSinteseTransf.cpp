/*
 * Lays out a tabular report over two datasets handed in by the caller: the movement rows feed the
 * detail band through m_fonte, while the patient's fields are read by callbacks as the heading
 * prints. The callbacks hold references, so both datasets must stay alive as long as the report.
 * Hooks around printing save and restore the movement list's row.
 */
#include "patientcare/TRelSinteseTransf.h"

#include "data/Dataset.h"
#include "report/ReportElement.h"
#include "reportkit/RelatorioTabular.h"

#include <memory>

TRelSinteseTransf::TRelSinteseTransf(Dataset &movimentos, Dataset &paciente, TDados *dados)
    : m_fonte(movimentos), m_mobilia(*this, dados)
{
    page.paper = PaperSize::A4;
    page.margins = QMarginsF(10, 10, 10, 15);
    const double w = page.contentRect().width();
    title = QStringLiteral("Relatório do Quandel");
    m_mobilia.Titulo(QStringLiteral("Síntese de Transferência"), MobiliaRelatorio::LinhaData::Nenhuma);

    // The field name is kept as a bare pointer, which holds because the callers pass string
    // literals. A closed or empty patient dataset gives a blank instead of a field read.
    const auto dePaciente = [&paciente](const char *nome) {
        return [&paciente, nome](const PrintContext &) -> QVariant {
            if (!paciente.active() || paciente.isEmpty())
                return {};
            return paciente.fieldByName(QString::fromLatin1(nome)).asString();
        };
    };
    RelatorioTabular t;
    // The patient over the titles, and the admission's caption over its date and time.
    t.faixaTitulos = {16,
                      {},
                      {},
                      {{.texto = QStringLiteral("Prontúario:"), .rect = Milimetros::r(0, 1, 22, 5), .negrito = true},
                       {.funcao = dePaciente("CODIGOCPS"), .rect = Milimetros::r(23, 1, 25, 5), .negrito = true,
                        .nome = QStringLiteral("CODIGOCPS")},
                       {.funcao = dePaciente("A_NOME"), .rect = Milimetros::r(50, 1, w - 50, 5), .negrito = true,
                        .nome = QStringLiteral("A_NOME")},
                       {.texto = QStringLiteral("Entrada"), .rect = Milimetros::r(114, 6, 40), .alinhamento = Qt::AlignHCenter,
                        .negrito = true}}};
    t.yTitulos = 10;
    // Data starts at 114 and Hora ends at 138 + 16 = 154, the same span as the Entrada caption
    // above (114, width 40); move them together.
    t.colunas = {
        {.titulo = QStringLiteral("Ala"), .campo = QStringLiteral("A_NOME"), .x = 0, .largura = 60},
        {.titulo = QStringLiteral("Leito"), .campo = QStringLiteral("A_NOME1"), .x = 62, .largura = 50},
        {.titulo = QStringLiteral("Data"), .campo = QStringLiteral("DATA"), .x = 114, .largura = 22},
        {.titulo = QStringLiteral("Hora"), .campo = QStringLiteral("HORA"), .x = 138, .largura = 16},
    };
    t.fonte = &m_fonte;
    t.yLinha = 0.5;
    t.rodape = QStringLiteral("RelSinteseTrans");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    m_mobilia.Zebrado(t.monta(*this, &m_mobilia).dados->band());
    // The list is the screen's: it stays open and on its row after printing.
    const auto posicao = std::make_shared<int>(0);
    // The two hooks share the saved row number through posicao; 0 means the list was closed and
    // nothing is restored.
    beforePrint = [&movimentos, posicao](Report &) { *posicao = movimentos.active() ? movimentos.recNo() : 0; };
    afterPrint = [&movimentos, posicao](Report &) {
        if (movimentos.active() && *posicao > 0)
            movimentos.setRecNo(*posicao);
    };
}

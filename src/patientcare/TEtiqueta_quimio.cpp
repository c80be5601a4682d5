/*
 * Lays out the chemotherapy compounding label as one detail band that has no row source. The
 * constructor stacks the lines downward with a running y, and the expressions read the public
 * strings only when printing, so the caller may fill them any time before the print. Just before
 * printing, the company name is refreshed from the open company dataset.
 */
#include "patientcare/TEtiqueta_quimio.h"

#include "core/TDados.h"
#include "data/Dataset.h"
#include "report/DataBand.h"
#include "report/ReportElement.h"

TEtiqueta_quimio::TEtiqueta_quimio(TDados *dados) : m_dados(dados)
{
    title = QStringLiteral("Etiqueta Quimioterapia");
    page.paper = PaperSize::Letter;
    page.margins = QMarginsF(4.8, 12.7, 4.8, 10);
    page.columns = 3;
    page.columnOrder = ColumnOrder::Across;
    page.columnSpacing = 3;
    const double largura = page.columnWidth();
    ReportBand &b = detail(nullptr, 70).band();
    // Takes a pointer to a member rather than its text: the value is looked up through this at
    // print time, so one reader serves all the strings and sees their latest content.
    const auto texto = [this](QString TEtiqueta_quimio::*membro) {
        return [this, membro](const PrintContext &) -> QVariant { return this->*membro; };
    };
    b.expression(texto(&TEtiqueta_quimio::Empresa), {0, 0, largura, 4}).bold().alignCenter();
    double y = 5;
    const std::pair<const char *, QString TEtiqueta_quimio::*> cabecalho[] = {
        {"Paciente:", &TEtiqueta_quimio::Paciente}, {"Mãe:", &TEtiqueta_quimio::Mae},
        {"Data Nascimento:", &TEtiqueta_quimio::Nascimento}, {"Registro:", &TEtiqueta_quimio::Registro},
        {"Prontuário:", &TEtiqueta_quimio::Prontuario},
    };
    for (const auto &[rotulo, membro] : cabecalho) {
        b.label(QString::fromUtf8(rotulo), {0, y, 24, 3.5}).fontSize(7).bold();
        b.expression(texto(membro), {24, y, largura - 24, 3.5}).fontSize(7);
        y += 3.6;
    }
    // The header's five lines end with y at 23 (5 + 5 × 3.6), so the drugs start at 23.5. They are
    // one wrapping element with a drug per line, not one element each, because their number
    // varies.
    b.expression([this](const PrintContext &) -> QVariant { return Medicamentos.join(u'\n'); }, {0, y + 0.5, largura, 3.5})
        .named(QStringLiteral("Medicamentos"))
        .fontSize(7)
        .wrap();
    y += 4.5;
    b.expression(texto(&TEtiqueta_quimio::VT), {0, y, largura, 3.5}).named(QStringLiteral("VT")).fontSize(7).bold();
    y += 3.6;
    const std::pair<const char *, QString TEtiqueta_quimio::*> rodape[] = {
        {"Via/Acesso:", &TEtiqueta_quimio::Via}, {"Tratamento:", &TEtiqueta_quimio::Tratamento},
        {"Tempo de Infusão:", &TEtiqueta_quimio::TempoInfusao},
    };
    for (const auto &[rotulo, membro] : rodape) {
        b.label(QString::fromUtf8(rotulo), {0, y, 24, 3.5}).fontSize(7).bold();
        b.expression(texto(membro), {24, y, largura - 24, 3.5}).fontSize(7);
        y += 3.6;
    }
    b.expression(texto(&TEtiqueta_quimio::RespManip), {0, y, largura, 3.5}).named(QStringLiteral("RespManip")).fontSize(7);
    y += 3.6;
    b.expression(texto(&TEtiqueta_quimio::FarmResp), {0, y, largura, 3.5}).named(QStringLiteral("FarmResp")).fontSize(7);
    y += 3.6;
    b.label(QStringLiteral("Data/Hora Preparo:"), {0, y, 26, 3.5}).fontSize(7).bold();
    b.system(SystemField::Date, {26, y, largura - 26, 3.5}, QStringLiteral("Data: ")).fontSize(7);

    // Empresa is replaced only when there is a TDados whose company dataset is open and has a row;
    // otherwise the text already in it is printed.
    beforePrint = [this](Report &) {
        if (!m_dados)
            return;
        Dataset &e = m_dados->Empresas();
        if (e.active() && !e.isEmpty())
            Empresa = e.fieldByName("RAZAOSOCIAL").asString();
    };
}

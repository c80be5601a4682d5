/*
 * Prints the cover of a patient's folder in large, widely spaced lines. The constructor lays out
 * the slots, and before each print le() loads the account that fills the PAC and CPS keys.
 */
#include "patientcare/TFicha_CapaInterna.h"

#include "report/ReportElement.h"

TFicha_CapaInterna::TFicha_CapaInterna(TDados *dados)
    : FichaInternacao(dados, QStringLiteral("Relatório do Quandel - Boletim Internamento"))
{
    const double w = page.contentRect().width();
    ReportBand &cab = pageHeader(0);
    // The header takes its height from the company block, plus 2, so a taller block does not run
    // into the title.
    cab.height = m_mobilia.BlocoEmpresa(cab, QString()) + 2;
    ReportBand &t = titleBand(80);
    t.label(QStringLiteral("PRONTUÁRIO"), {0, 2, w, 10}).bold().fontSize(20).alignCenter();
    linha(t, 0, 18, QStringLiteral("Paciente:"), "PAC.A_NOME", 20, w - 20);
    linha(t, 0, 26, QStringLiteral("Idade:"), "IDADE", 20, 20);
    linha(t, 60, 26, QStringLiteral("Registro:"), "PAC.CODIGOPAC", 20, 30);
    campo(t, "w_Ala", {0, 34, w / 2, 5}).bold();
    campo(t, "w_Leito", {w / 2, 34, w / 2, 5}).bold();
    linha(t, 0, 42, QStringLiteral("Atendimento:"), "CPS.CODIGOCPS", 24, 30);
    linha(t, 0, 50, QStringLiteral("Data de Nascimento:"), "PAC.NASC", 36, 30);
    linha(t, 0, 58, QStringLiteral("Data de Admissão:"), "CPS.A_DATAFAT", 36, 30);
    linha(t, 70, 58, QStringLiteral("Hora:"), "CPS.A_HORA", 12, 20);
    linha(t, 0, 66, QStringLiteral("Data Alta:"), "CPS.DATASAIDA", 36, 30);
    linha(t, 70, 66, QStringLiteral("Hora:"), "CPS.HORASAIDA", 12, 20);
    m_mobilia.Rodape(QStringLiteral("Ficha_CapaInterna"));
    // The ward and bed are members of the form, so they are put into their slots here, at print
    // time, after the account has been loaded.
    beforePrint = [this](Report &) {
        le();
        poe("w_Ala", w_Ala);
        poe("w_Leito", w_Leito);
    };
}

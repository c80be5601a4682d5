/*
 * Chooses a report's paper, exports the report to PDF and writes lists of rows to a workbook.
 * Settings come from the ini file the caller passes or, failing that, from the running context,
 * and fixed defaults stand in for missing measures. The paper has to be set before the export,
 * which prepares the report as it then stands. The PDF functions hand a failure back to the
 * caller, while the workbook function shows the outcome itself.
 */
#include "reportkit/FuncoesRelatorio.h"

#include "base/Prompter.h"
#include "report/PdfRenderer.h"
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "report/XlsxRenderer.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const IniFile *configuracao(const IniFile *config)
{
    if (config)
        return config;
    return ContextoSistema::existe() ? ContextoSistema::atual().IniConfig() : nullptr;
}

// A size in millimetres; decimals with comma or point. A missing, unreadable or non-positive
// value reads as the default, since a page without width or length cannot hold a report.
double medida(const IniFile *config, const QString &chave, double padrao)
{
    if (!config)
        return padrao;
    QString texto = config->readString(QStringLiteral("relatorios"), chave).trimmed();
    bool ok = false;
    // "215,9" becomes "215.9" and is accepted; "1.234,5" becomes "1.234.5", fails to parse and
    // gives the default.
    double valor = QString(texto).replace(u',', u'.').toDouble(&ok);
    return ok && valor > 0 ? valor : padrao;
}

} // namespace

void ConfiguraPaginaRelatorio(Report &relatorio, const QString &Pagina, const IniFile *config)
{
    const IniFile *ini = configuracao(config);
    QString pagina = Pagina;
    // A page name passed in wins over the setting. The comparison below is exact, so "a4" matches
    // no branch.
    if (pagina.isEmpty() && ini)
        pagina = ini->readString(QStringLiteral("relatorios"), QStringLiteral("pagina"));
    if (pagina == u"A4") {
        relatorio.page.paper = PaperSize::A4;
    } else if (pagina == u"CARTA") {
        relatorio.page.paper = PaperSize::Letter;
    } else if (pagina == u"OFICIO") {
        relatorio.page.paper = PaperSize::Legal;
    } else if (pagina == u"PERSONALIZADO") {
        // The measures come from the ini file even when the caller named the page; without an ini
        // file the sheet is 210 by 297.
        relatorio.page.setCustomSize(medida(ini, QStringLiteral("paginalargura"), 210),
                                     medida(ini, QStringLiteral("paginaaltura"), 297));
    }
    if (relatorio.title.isEmpty())
        relatorio.title = TituloPadraoRelatorio;
}

ExportResult ExportaRelatorioPDF(Report &relatorio, const QString &arquivo)
{
    // A file that exists but cannot be removed ends the export here, before the report is
    // prepared.
    if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo))
        return ExportResult::failure(
            QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\": o arquivo existente não pôde ser substituído.")
                .arg(QDir::toNativeSeparators(arquivo)));
    ReportDocument documento = relatorio.prepare();
    return PdfRenderer::render(documento, arquivo);
}

ExportResult SalvaRelatorioPDF(Report &relatorio, const QString &arquivo)
{
    return ExportaRelatorioPDF(relatorio, arquivo);
}

bool GravaPlanilha(const QList<QVariantList> &linhas, const QString &arquivo, const QString &aba)
{
    const ExportResult r = XlsxRenderer::renderRows(linhas, arquivo, aba);
    if (!r.ok) {
        Prompter::current().error(r.message);
        return false;
    }
    Prompter::current().message(Prompter::Kind::Information, QStringLiteral("Processo concluido com sucesso!"),
                                Prompter::Ok, QStringLiteral("Fim do Processo"));
    return true;
}

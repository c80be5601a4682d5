#pragma once

#include "report/ExportResult.h"

#include <QList>
#include <QString>
#include <QVariantList>

class IniFile;
class Report;

// The paper of the installation and the PDF export, for any report.

// The title a report gets from ConfiguraPaginaRelatorio when it has none.
inline const QString TituloPadraoRelatorio = QStringLiteral("Relatório do Quandel");

// Sets the report's paper from `Pagina` or, when it is empty, from [relatorios] pagina of
// `config` (the run's config.ini from ContextoSistema when null): exactly "A4", "CARTA"
// (letter), "OFICIO" (legal), or "PERSONALIZADO" with [relatorios] paginalargura and
// paginaaltura in millimetres (210 and 297 when missing); any other text leaves the paper as
// it is. A report without a title gets TituloPadraoRelatorio.
void ConfiguraPaginaRelatorio(Report &relatorio, const QString &Pagina, const IniFile *config = nullptr);

// Prepares the report and writes it to `arquivo` as PDF. A file of that name is removed
// before the report is prepared, so neither a failed write nor a failed preparation leaves an
// older file there to be taken for this one; a write that fails returns the reason (nothing is
// shown: the caller decides). Database errors of the report's queries propagate.
ExportResult ExportaRelatorioPDF(Report &relatorio, const QString &arquivo);

// The same as ExportaRelatorioPDF, for the report filters' "PDF" button.
ExportResult SalvaRelatorioPDF(Report &relatorio, const QString &arquivo);

// Writes `linhas` to the workbook `arquivo` (XlsxRenderer::renderRows, sheet `aba`) and tells
// the user how it went: the reason it could not be written, or "Processo concluido com
// sucesso!" (caption "Fim do Processo"). False when the file was not written.
bool GravaPlanilha(const QList<QVariantList> &linhas, const QString &arquivo, const QString &aba = {});

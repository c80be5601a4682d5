#pragma once

#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "reportkit/FiltroRelatorio.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <optional>
#include <vector>

// A report filter's output for tests, recorded instead of shown: where each report went
// ("tela", "impressora", "pdf <file name>", "planilha"), every document, and the texts of the
// last one, page after page. `falha` makes the printer, PDF and spreadsheet outputs fail. With
// ZELVARO_CAPTURA naming a folder each output is also written there as PDF, to look at.
//
//   SaidaRelatorioGravada saida;
//   filtro.setSaida(&saida);
//   filtro.BotaoSaidaClick(FiltroRelatorio::TagTela);
//   EXPECT_EQ(saida.chamadas, QStringList{"tela"});
struct SaidaRelatorioGravada : SaidaRelatorio {
    QStringList chamadas;
    QStringList textos;
    std::vector<ReportDocument> documentos;
    // The last document.
    ReportDocument doc;
    std::optional<ExportResult> falha;

    void grava(const QString &o, const ReportDocument &d)
    {
        if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
            PdfRenderer::render(d, QDir(pasta).filePath(QStringLiteral("%1-%2.pdf").arg(d.title).arg(chamadas.size())));
        chamadas << o;
        documentos.push_back(d);
        doc = d;
        textos.clear();
        for (const ReportPage &p : d.pages)
            textos << p.texts();
    }
    // The texts element `elemento` printed in the last document, in order.
    QStringList de(const char *elemento) const
    {
        QStringList t;
        for (const ReportPage &p : doc.pages)
            for (const ReportItem &i : p.items)
                if (i.kind == ReportItem::Kind::Text && i.element == QLatin1String(elemento))
                    t << i.text;
        return t;
    }

    void tela(const ReportDocument &d) override { grava(QStringLiteral("tela"), d); }
    ExportResult impressora(const ReportDocument &d) override
    {
        grava(QStringLiteral("impressora"), d);
        return falha.value_or(ExportResult::success());
    }
    ExportResult pdf(const ReportDocument &d, const QString &arquivo) override
    {
        grava(arquivo.isEmpty() ? QStringLiteral("pdf") : QStringLiteral("pdf ") + QFileInfo(arquivo).fileName(), d);
        return falha.value_or(ExportResult::success());
    }
    ExportResult planilha(const ReportDocument &d) override
    {
        grava(QStringLiteral("planilha"), d);
        return falha.value_or(ExportResult::success());
    }
};

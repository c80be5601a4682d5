#pragma once

#include "reportkit/FiltroRelatorio.h"
#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"

#include <QDir>

// The output of a report filter, recorded instead of shown: which output each click asked
// for and the last document. With ZELVARO_CAPTURAS set to a folder each output is also
// written there as PDF, to look at.
struct SaidaRegistrada : SaidaRelatorio {
    QStringList chamadas;
    ReportDocument doc;
    void grava(const QString &o, const ReportDocument &d)
    {
        if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURAS"); !pasta.isEmpty())
            PdfRenderer::render(d, QDir(pasta).filePath(QStringLiteral("%1-%2.pdf").arg(d.title).arg(chamadas.size())));
        chamadas << o;
        doc = d;
    }
    void tela(const ReportDocument &d) override { grava(QStringLiteral("tela"), d); }
    ExportResult impressora(const ReportDocument &d) override { return grava(QStringLiteral("impressora"), d), ExportResult::success(); }
    ExportResult pdf(const ReportDocument &d, const QString &) override { return grava(QStringLiteral("pdf"), d), ExportResult::success(); }
    ExportResult planilha(const ReportDocument &d) override { return grava(QStringLiteral("planilha"), d), ExportResult::success(); }

    QStringList textos() const
    {
        QStringList t;
        for (const ReportPage &p : doc.pages)
            t << p.texts();
        return t;
    }
    // The texts an element printed, in order.
    QStringList de(const char *elemento) const
    {
        QStringList t;
        for (const ReportPage &p : doc.pages)
            for (const ReportItem &i : p.items)
                if (i.kind == ReportItem::Kind::Text && i.element == QLatin1String(elemento))
                    t << i.text;
        return t;
    }
};

#pragma once

#include "report/ReportDocument.h"
#include "reportkit/FiltroRelatorio.h"

#include <QStringList>

// A report filter's output for tests: records where each report went ("tela", "impressora",
// "pdf", "planilha") and the texts of the last one, page after page.
//
//   SaidaRelatorioGravada saida;
//   filtro.setSaida(&saida);
//   filtro.BotaoSaidaClick(FiltroRelatorio::TagTela);
//   EXPECT_EQ(saida.chamadas, QStringList{"tela"});
struct SaidaRelatorioGravada : SaidaRelatorio {
    QStringList chamadas;
    QStringList textos;

    void grava(const QString &o, const ReportDocument &d)
    {
        chamadas << o;
        textos.clear();
        for (const ReportPage &p : d.pages)
            textos << p.texts();
    }
    void tela(const ReportDocument &d) override { grava(QStringLiteral("tela"), d); }
    ExportResult impressora(const ReportDocument &d) override
    {
        grava(QStringLiteral("impressora"), d);
        return ExportResult::success();
    }
    ExportResult pdf(const ReportDocument &d, const QString &) override
    {
        grava(QStringLiteral("pdf"), d);
        return ExportResult::success();
    }
    ExportResult planilha(const ReportDocument &d) override
    {
        grava(QStringLiteral("planilha"), d);
        return ExportResult::success();
    }
};

#pragma once

#include "report/ReportDocument.h"
#include "report/XlsxReader.h"
#include "report/XlsxRenderer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A laid-out report as the "Planilha" output writes it, read back from the file: each cell's
// text and whether it went in as a number.
inline XlsxReader::Sheet PlanilhaDoRelatorio(const ReportDocument &doc)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("relatorio.xlsx"));
    const ExportResult r = XlsxRenderer::render(doc, arquivo);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    return XlsxReader::readFirstSheet(arquivo);
}

// The first row of the sheet whose cell in `coluna` reads `texto`; 0 when none does.
inline int LinhaDaPlanilha(const XlsxReader::Sheet &s, int coluna, const QString &texto)
{
    for (int r = 1; r <= s.rows.size(); ++r)
        if (s.cell(r, coluna) == texto)
            return r;
    return 0;
}

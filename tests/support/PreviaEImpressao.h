#pragma once

// A laid-out report shown in the preview window and printed to PDF as the user would from it,
// for the tests that look at printouts on the demo databases. With ZELVARO_CAPTURA naming a
// folder, the preview is saved there as `nome`.png and the print as `nome`.pdf.
// Header only: GUI test programs link the report windows themselves.

#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline void mostraEImprime(const QString &nome, ReportDocument doc)
{
    SCOPED_TRACE(nome.toStdString());
    ASSERT_GE(doc.pageCount(), 1);
    ReportPreviewWindow w(doc, nullptr);
    w.resize(1100, 800);
    w.show();
    EXPECT_EQ(w.pageText(), QStringLiteral("Página 1 de %1").arg(doc.pageCount()));
    const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA");
    if (!pasta.isEmpty())
        w.grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));

    QTemporaryDir dir;
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(dir.filePath(QStringLiteral("impresso.pdf")));
    const ExportResult r = ReportPrinter::render(w.document(), impressora);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("impresso.pdf"))});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString saida = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(saida.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(doc.pageCount()))))
        << saida.toStdString();
    if (!pasta.isEmpty())
        QFile::copy(dir.filePath(QStringLiteral("impresso.pdf")), QDir(pasta).filePath(nome + QStringLiteral(".pdf")));
}

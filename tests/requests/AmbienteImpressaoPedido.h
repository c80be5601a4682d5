#pragma once

// Requests with the lines a print shows, and the printed request read back from its PDF.

#include "AmbientePedido.h"

#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "requests/TRelPV.h"
#include "support/ScriptedPrompter.h"

#include <QProcess>
#include <QTemporaryDir>

class ImpressaoPedido : public AmbientePedido {
protected:
    // Lines of product `produto` (or the first product) and kits added to request `numero`.
    void item(qint64 numero, double quantidade, qint64 produto = 0)
    {
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, FATOR, USER1) "
                               "VALUES (0, :N, COALESCE(NULLIF(:P, 0), (SELECT MIN(NUMERO) FROM PRODUTOS)), :Q, 1, 1)"),
                {{QStringLiteral("N"), numero}, {QStringLiteral("P"), produto}, {QStringLiteral("Q"), quantidade}});
    }
    void kit(qint64 numero, int kit, int quantidade)
    {
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PV3 (SEQUENCIA, NUMERO, KIT, NOMEKIT, QUANTIDADE) VALUES (0, :N, :K, :NOME, :Q)"),
                {{QStringLiteral("N"), numero}, {QStringLiteral("K"), kit},
                 {QStringLiteral("NOME"), QStringLiteral("KIT ") + QString::number(kit)}, {QStringLiteral("Q"), quantidade}});
    }

    // The printed request as text (pdftotext -layout), and its PDF file.
    QString imprime(TRelPV &rel, qint64 numero, bool condensado)
    {
        rel.Abre(numero, condensado);
        const QString pdf = pasta.filePath(QStringLiteral("pv%1.pdf").arg(++impressoes));
        const ReportDocument doc = rel.prepare();
        EXPECT_TRUE(PdfRenderer::render(doc, pdf).ok);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        ultimoPdf = pdf;
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QTemporaryDir pasta;
    QString ultimoPdf;
    int impressoes = 0;
    ScriptedPrompter p;
};

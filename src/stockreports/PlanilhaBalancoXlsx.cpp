/*
 * Collects cells in memory, in whatever order they come, then writes them as one workbook and has
 * it opened.
 */
#include "stockreports/PlanilhaBalancoXlsx.h"

#include <QDir>
#include <QTemporaryFile>

void PlanilhaBalancoXlsx::Celula(int linha, int coluna, const QVariant &valor)
{
    if (linha < 1 || coluna < 1)
        return;
    // Grows only as far as needed, so rows may differ in length: Celula(3, 2) on an empty sheet
    // makes two empty rows and a third of two cells.
    while (m_linhas.size() < linha)
        m_linhas.append(QVariantList());
    QVariantList &l = m_linhas[linha - 1];
    while (l.size() < coluna)
        l.append(QVariant());
    l[coluna - 1] = valor;
}

ExportResult PlanilhaBalancoXlsx::Conclui()
{
    if (m_arquivo.isEmpty()) {
        QTemporaryFile temporario(QDir::temp().filePath(QStringLiteral("balanco-XXXXXX.xlsx")));
        // The file must outlive this local object, whose destructor would otherwise delete it.
        temporario.setAutoRemove(false);
        if (!temporario.open())
            return ExportResult::failure(
                QStringLiteral("Não foi possível criar a planilha do relatório: %1.").arg(temporario.errorString()));
        // Keeping the name makes a later Conclui write to the same file.
        m_arquivo = temporario.fileName();
    }
    ExportResult r = XlsxRenderer::renderRows(m_linhas, m_arquivo, QStringLiteral("Plan1"));
    if (!r)
        return r;
    if (!Abre || !Abre(m_arquivo))
        // written, only not opened: the path is a notice, not a failure
        return ExportResult{true, QStringLiteral("A planilha foi gravada em \"%1\", mas não há programa para abri-la.")
                                         .arg(QDir::toNativeSeparators(m_arquivo))};
    return ExportResult::success();
}

#include "stockreports/PlanilhaBalancoXlsx.h"

#include <QDir>
#include <QTemporaryFile>

void PlanilhaBalancoXlsx::Celula(int linha, int coluna, const QVariant &valor)
{
    m_celulas[{linha, coluna}] = valor;
}

ExportResult PlanilhaBalancoXlsx::Conclui()
{
    if (m_arquivo.isEmpty()) {
        QTemporaryFile temporario(QDir::temp().filePath(QStringLiteral("balanco-XXXXXX.xlsx")));
        temporario.setAutoRemove(false);
        if (!temporario.open())
            return ExportResult::failure(
                QStringLiteral("Não foi possível criar a planilha do relatório: %1.").arg(temporario.errorString()));
        m_arquivo = temporario.fileName();
    }
    ExportResult r = XlsxRenderer::renderCells(m_celulas, QStringLiteral("Plan1"), m_arquivo);
    if (!r)
        return r;
    if (!Abre || !Abre(m_arquivo))
        return ExportResult::failure(QStringLiteral("A planilha foi gravada em \"%1\", mas não há programa para abri-la.")
                                         .arg(QDir::toNativeSeparators(m_arquivo)));
    return ExportResult::success();
}

#pragma once

#include "report/XlsxRenderer.h"
#include "stockreports/PlanilhaBalancoCC.h"

#include <functional>

// The program's sheet of the cost-centre listing: an .xlsx in the temporary folder, handed at
// the end of the run to the desktop's program for it (Abre, which the program's windows set;
// unset, the user is told where the file is).
class PlanilhaBalancoXlsx : public PlanilhaBalancoCC {
public:
    // Opens a file with the desktop's default application; false when none could.
    static inline std::function<bool(const QString &arquivo)> Abre;

    // `arquivo`: where to write; a new temporary file when empty.
    explicit PlanilhaBalancoXlsx(QString arquivo = {}) : m_arquivo(std::move(arquivo)) {}

    void Celula(int linha, int coluna, const QVariant &valor) override;
    ExportResult Conclui() override;

    const QString &arquivo() const { return m_arquivo; }

private:
    QString m_arquivo;
    // rows and columns from 0
    QList<QVariantList> m_linhas;
};

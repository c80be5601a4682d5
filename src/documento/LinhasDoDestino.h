#pragma once

#include "documento/DestinoLinhasDocumento.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Dataset;

// How a document's line dataset finds and completes the lines the barcode dialogs name: the
// work every DestinoLinhasDocumento shares, given the dataset, its product column and the
// ORDER BY line that lists it by product. Lines are named by their SEQUENCIA. Posts go through
// the dataset, so the document's rules hang on them as on any other post.
//
//   LinhasDoDestino linhas(DEV2, "NUMERO", "ORDER BY DEV2.NUMERO, DEV2.SEQUENCIA");
//   for (const LinhaDocumento &l : linhas.PorProduto()) ...
//   linhas.Preenche(l.sequencia, {0, "L12", validade, "R120"});
class LinhasDoDestino {
public:
    LinhasDoDestino(Dataset &linhas, QString campoProduto, QString ordemPorProduto);

    std::vector<LinhaDocumento> PorProduto();
    std::optional<LinhaDocumento> PrimeiraDoProduto(qint64 produto);
    void Preenche(qint64 sequencia, const LinhaLida &lida);
    // `incluiResto` appends the new line through the document's own writer.
    void Divide(qint64 sequencia, Decimal fica, const LinhaLida &lida,
                const std::function<void(const LinhaLida &)> &incluiResto);

private:
    Dataset &m_linhas;
    QString m_campoProduto;
    QString m_ordem;
    LinhaDocumento atual() const;
    std::vector<LinhaDocumento> todas();
    void posiciona(qint64 sequencia);
};

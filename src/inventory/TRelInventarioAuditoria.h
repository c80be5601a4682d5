#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>

class TDados;
class Transaction;

// "Auditoria de Estoque": each product's quantity at the end of a period (opening plus entries
// and returns less exits, from INVENTARIO), its final unit cost and value, a mark on every
// product whose balance went negative, the total value and, when a mark was printed, its
// legend. Kept for the run by its filter; Prepara() rewrites the query in full each time.
//
//   TRelInventarioAuditoria rel(sgbd.TransZelva());
//   rel.Prepara({QDate(2026, 1, 1), QDate(2026, 1, 31), 1, 1, 3, std::nullopt, ...});
//   PdfRenderer::render(rel.prepare(), arquivo);
class TRelInventarioAuditoria : public Report {
public:
    explicit TRelInventarioAuditoria(Transaction &trZelva, TDados *dados = nullptr);

    enum class Ordem { Quantidade, Valor, Alfabetica };
    struct Opcoes {
        QDate data1, data2;
        // 0: every stock.
        int estoque = 0;
        QString nomeEstoque;
        int classe1 = 0, classe2 = 0;
        // The group range, when one is chosen.
        std::optional<std::pair<int, int>> grupos;
        // The class codes as the user typed them, for the header.
        QString textoClasse1, textoClasse2;
        Ordem ordem = Ordem::Quantidade;
        bool zebra = true;
    };
    void Prepara(const Opcoes &opcoes);

    // The condition INVENTARIO applies to the products, composed from whole numbers only.
    static QString Condicao(int classe1, int classe2, const std::optional<std::pair<int, int>> &grupos);
    // "#" negative before and within the period, "*" before only, "**" within only.
    static QString StatusProdutos(const QString &negativoAnt, const QString &negativo);

    Dataset Query1;
    // Summed before the rows print.
    Decimal x_Total;
    bool x_TemMarca = false;

private:
    void somaTotais();

    DatasetRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
    bool m_zebra = true;
};

#pragma once

#include "registers/CadastroSimples.h"

// The product classes register: the family's whole-list register over CLASSES with the
// defaults of a new class, its coded lists, audit box, listing and the deactivation of a
// class's products in one stock.
class TTipoProduto : public CadastroSimples {
    Q_OBJECT
public:
    explicit TTipoProduto(Transaction &tr, QObject *parent = nullptr);
    ~TTipoProduto() override;

    // Company parameters: the three export columns and the deactivation button.
    static bool MostraColunasExportacao();
    static bool MostraDesativar();

    // Asks "Somente Ativos?" and lays out the listing.
    ReportDocument Imprime();

    // Deactivates the class's products in the stock the user types.
    void DesativaParaEstoque();

    void ClasseAfterInsert(Dataset &ds);
};

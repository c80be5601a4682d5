#pragma once

#include "data/Dataset.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// Lot and expiry control: per product, its lots with a positive balance in the stock at the
// end of the period (a lot whose movements net to zero or less is left out).
//
// The caller sets the parameters consulta (a condition over produtos starting "where ",
// composed from whole numbers), inicio, final and stok (the running stock, as text) and lays
// it out; the report closes its query after each run, so the next one prepares the new
// condition.
class TRelCtrlLoteValidadeRastro : public Report {
public:
    TRelCtrlLoteValidadeRastro(Transaction &TransZelva, TDados *dados = nullptr);
    ~TRelCtrlLoteValidadeRastro();

    Dataset Produtos;
    QString w_Titulo = QStringLiteral("Controle de Lote e Validade");
    QString w_DataInicial, w_DataFinal;

    const MemoryRowSource &linhas() const { return m_linhas; }

private:
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};

#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>

#include <optional>

class TDados;
class Transaction;

// The quotation list ("Relação de Pedidos"): the quotations of a period grouped by status name,
// with number, date, cost centre, total and validity: the printed form of the quotation
// search. The search's filters come as values and are bound; the product and supplier filters
// keep a quotation that has such a line, listed once however many lines match. It prints
// even when the period has no quotation.
//
// Kept by its caller for the run; each run reads the database again.
//
//   TRel_Autoriza rel(sgbd.TransZelva());
//   rel.Periodo(inicio, fim);
//   rel.Filtra({.produto = 12});
//   ReportPreviewWindow::preview(rel.prepare(), this);
class TRel_Autoriza : public Report {
public:
    explicit TRel_Autoriza(Transaction &tr, TDados *dados = nullptr);

    // The search's ticked filters; an empty one is not ticked.
    struct Filtro {
        std::optional<qint64> ccusto{}, produto{}, fornecedor{};
        std::optional<int> situacao{};
    };

    // The quotations (parameters DATA1 and DATA2), with the calculated column NOMESITUACAO.
    Dataset Pedido;

    // The period: the quotations' dates and the captions w_DataInicial and w_DataFinal.
    void Periodo(const QDate &inicio, const QDate &fim);
    // Replaces the filter line with the conditions of `filtro`, in the search's order.
    void Filtra(const Filtro &filtro);

    // "Cancelada" ... "Concluída" for 1 to 8; empty for any other status.
    static QString NomeSituacao(const QVariant &situacao);

private:
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
};

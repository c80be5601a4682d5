#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "data/Query.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class RelatorioTabular;
class TDados;
class Transaction;

// The purchase request of one quotation ("Solicitação de Compra"): its lines by product class
// and group with the class, group and grand totals, a line without a value priced at the
// product's last purchase and marked "*", and the signature block the company parameter
// `MultiplasAssinaturas` chooses at each run. A line whose product lacks a class, a group or a
// unit still prints, under an empty heading: a request people sign must show every line.
// Nothing prints for a quotation without lines.
//
// Kept by its caller for the run; each run opens the queries for the number set and closes
// them afterwards.
//
//   TRelSolicitaCompra rel(sgbd.TransZelva());
//   rel.Pedido.setParam(QStringLiteral("NUMERO"), cotacao);
//   ReportPreviewWindow::preview(rel.prepare(), this);
class TRelSolicitaCompra : public Report {
public:
    explicit TRelSolicitaCompra(Transaction &tr, TDados *dados = nullptr);

    // The quotation (parameter NUMERO) and its lines, a detail of it.
    Dataset Pedido;
    Dataset PedidoItem;

    // Totals of the last run, as printed.
    Decimal TotalClasse() const { return m_totalClasse; }
    Decimal TotalGrupo() const { return m_totalGrupo; }
    Decimal TotalGeral() const { return m_totalGeral; }
    // The block of the last run: several signatures (with the grand total) or one.
    bool MultiplasAssinaturas() const { return m_multiplas; }

    // The description of a line: the public code and the name when the public code is a code
    // of its own, else the name alone.
    static QString Descricao(const QString &codPublico, qint64 codigo, const QString &nome);

private:
    // The table, whose titles the first page's header takes.
    RelatorioTabular montaLinhas();
    void montaCabecalho(const RelatorioTabular &tabela);
    void montaAssinaturas();
    void calculaLinha();
    QString cabecalho(const char *campo) const;

    Query m_preco;
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
    Decimal m_totalLinha, m_totalClasse, m_totalGrupo, m_totalGeral;
    bool m_referencia = false;
    bool m_multiplas = false;
};

#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "data/Query.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QStringList>

class TDados;
class Transaction;

// The mirror of a quotation ("Solicitação de Compra", landscape): what a buyer checks before
// authorising each line: the balance over all stocks, the monthly consumption of the last 90
// days, the last purchase with its price, supplier and date (or "Não houve compra."), the
// reference total at the last prices, and the notes the caller gathers followed by the
// quotation's reason. A line whose product has no packing unit prints its name alone. Nothing
// prints for a quotation without lines.
//
// Made for one print and let go by its caller.
//
//   TRelEspelhoAutoriza rel(sgbd.TransZelva());
//   rel.Pedido.setParam(QStringLiteral("NUMERO"), cotacao);
//   rel.PreencheObservacoes(cot.PedidoItem);
//   ReportPreviewWindow::preview(rel.prepare(), this);
class TRelEspelhoAutoriza : public Report {
public:
    explicit TRelEspelhoAutoriza(Transaction &tr, TDados *dados = nullptr);

    // The quotation (parameter NUMERO) and its lines, a detail of it, with the calculated
    // columns SaldoGeral, Media, PrecoUltCompra, Ultfornecedor and DataCompra.
    Dataset Pedido;
    Dataset PedidoItem;
    // The notes box, one line each, filled by the caller.
    QStringList QRMemo1;

    // Empties the notes box and adds the non-empty note (OBS) of every line of `linhas`, from
    // its first line on (from its current line with `daLinhaAtual`); the lines' cursor is put
    // back where it stood.
    void PreencheObservacoes(Dataset &linhas, bool daLinhaAtual = false);

    // The reference total of the last run.
    Decimal TotalReferencia() const { return m_total; }
    // The notes as the summary prints them: the notes box, then the reason of the quotation
    // last printed.
    QString Observacao() const;

private:
    void montaCabecalho();
    void montaLinhas();
    void montaResumo();
    void calcula(Dataset &d);

    TDados *m_dados;
    Query m_compra, m_consumo;
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
    Decimal m_total;
    QString m_motivo;
};

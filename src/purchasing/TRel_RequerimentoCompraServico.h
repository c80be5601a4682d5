#pragma once

#include "data/Dataset.h"
#include "data/Query.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// The purchase and service requisition form ("Requerimento RC/RS"): one page-high form for each
// purchase order generated from the quotation (one form with the order's fields empty when
// there is none), its boxes ticked from the order: products (RC) or services (RS), consumption
// or permanent material, instalments, the contract kind the caller chose, and the collection
// form by how many suppliers have quoted the quotation's products. The requester comes from the
// main database, the delivery place from the company row. Every value is bound.
//
// Made for one print and let go by its caller.
//
//   TRel_RequerimentoCompraServico rel(sgbd.TransZelva(), sgbd.TransFatura());
//   rel.CheckBox_ComContrato = comContrato;
//   rel.CheckBox_SemContrato = !comContrato;
//   rel.NumPedido = cotacao;
//   ReportPreviewWindow::preview(rel.prepare(), this);
class TRel_RequerimentoCompraServico : public Report {
public:
    TRel_RequerimentoCompraServico(Transaction &zelva, Transaction &fatura, TDados *dados = nullptr);

    bool CheckBox_ComContrato = false;
    bool CheckBox_SemContrato = true;
    qint64 NumPedido = 0;

    // One row per order of the quotation, with the calculated columns Funcionario,
    // FuncaoMatricula, CCustosNome, FormaColeta, MatPermanente and MatConsumo.
    Dataset Pedido;

    // The company's address as the form prints it: street, number, district, city and state.
    static QString Endereco(const MobiliaRelatorio::Empresa &e);

private:
    void montaFormulario();
    void preencheFormulario(ReportBand &banda);
    void calcula(Dataset &d);
    qint64 conta(const QString &sql);

    Transaction &m_zelva;
    Query m_usuario;
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
    MobiliaRelatorio::Empresa m_empresa;
};

#pragma once

#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QString>

#include <memory>

class Dataset;
class IniFile;
class TDados;

// The price request form ("Pedido/Orçamento de Compras", Letter) sent to suppliers to fill
// in: the company's purchasing e-mail and fax (config.ini [main] `emailcompras`, by default
// the company's e-mail, and `faxcompras`), and for each line of the quotation on screen its
// code, description, brand and authorised quantity, with the factor, unit price and subtotal
// left blank. The company parameter `imprimelinhaped` "S" rules a line under each item. The
// form prints even without lines.
//
// Kept by its caller for the run; it reads the lines of the dataset it is given, in that
// dataset's order, from its first row, and puts the dataset back on the row it stood on (the
// screen's grid does not see the pass).
//
//   TRelOrcamento rel;
//   rel.setItens(cot.PedidoItem);
//   rel.NumeroCotacao = cot.CotacaoMostrada();
//   ReportPreviewWindow::preview(rel.prepare(), this);
class TRelOrcamento : public Report {
public:
    // `config` defaults to the running program's config.ini.
    explicit TRelOrcamento(TDados *dados = nullptr, const IniFile *config = nullptr);

    // The lines printed (CODIGOMM, A_NOME, MARCA, QTDEAUTORIZ); not owned.
    void setItens(Dataset &itens);
    // Printed beside "Gerado conf. Cotação:"; 0 leaves it blank.
    qint64 NumeroCotacao = 0;

    // The purchasing contacts of the last run.
    QString Email() const { return m_email; }
    QString Fax() const { return m_fax; }

    // The header's height on the first page and on the pages after it (mm).
    static constexpr double AlturaPrimeiraPagina = 30.4;
    static constexpr double AlturaOutrasPaginas = 39.2;

private:
    void montaCabecalho();
    void montaLinhas();

    const IniFile *m_config;
    Dataset *m_itens = nullptr;
    quint64 m_volta = 0;
    bool m_devolve = false;
    std::unique_ptr<DatasetRowSource> m_fonte;
    MobiliaRelatorio m_mobilia;
    MobiliaRelatorio::Empresa m_empresa;
    QString m_email, m_fax;
    int m_pagina = 0;
};

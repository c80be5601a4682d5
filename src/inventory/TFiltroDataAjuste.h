#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <memory>

class TListaAjusteEstoque;

// "Filtro Ajuste de Estoque": the period, the stock (back to this copy's at each activation),
// one product or all, and "Exibir Relatório com Valores ?" of the stock-adjustment listing.
// The report is made on the first output and kept for the run.
class TFiltroDataAjuste : public FiltroRelatorio {
    Q_OBJECT
public:
    TFiltroDataAjuste(TDados &dados, QObject *parent = nullptr);
    explicit TFiltroDataAjuste(QObject *parent = nullptr);
    ~TFiltroDataAjuste() override;

    bool cbComValor() const;

    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

    TListaAjusteEstoque *relatorio() const { return m_relatorio.get(); }

private:
    // Whether this installation's listing also totals returns and exits apart: its company tax
    // number is among config.ini [main] cnpjdevolucaosaidas (tax numbers separated by commas,
    // punctuation ignored).
    bool devolucaoSaidas();

    std::unique_ptr<TListaAjusteEstoque> m_relatorio;
};

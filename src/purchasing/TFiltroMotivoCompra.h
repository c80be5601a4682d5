#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <memory>

class TEstMotivoCompra;

// "Estatistica por Motivo de Compras": the period, with its presets, of the statistics of
// purchase requisitions by reason; "&Tela" previews, "&Impressora" prints. The report is made
// on the first output and kept for the run.
class TFiltroMotivoCompra : public FiltroRelatorio {
    Q_OBJECT
public:
    explicit TFiltroMotivoCompra(TDados &dados, QObject *parent = nullptr);
    explicit TFiltroMotivoCompra(QObject *parent = nullptr);
    ~TFiltroMotivoCompra() override;

    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

    TEstMotivoCompra *relatorio() const { return m_relatorio.get(); }

private:
    std::unique_ptr<TEstMotivoCompra> m_relatorio;
};

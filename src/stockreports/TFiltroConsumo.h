#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <functional>
#include <memory>

class TListaMovimentoEstoques;

// The filter of the two movement-by-stock listings, told apart by its caption: "Relatório de
// Consumo" gives the consumption listing, any other caption the entries listing. Only the
// period; "&Tela" previews, "&Impressora" prints. One instance for the run, owning each listing
// once made.
//
//   TFiltroConsumo f(dados);
//   f.Caption = TFiltroConsumo::Consumo;
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroConsumo : public FiltroRelatorio {
    Q_OBJECT
public:
    static inline const QString Consumo = QStringLiteral("Relatório de Consumo");
    static inline const QString Entradas = QStringLiteral("Relatório de Todas as Entradas");

    explicit TFiltroConsumo(TDados &dados, QObject *parent = nullptr);
    explicit TFiltroConsumo(QObject *parent = nullptr);
    ~TFiltroConsumo() override;

    TListaMovimentoEstoques &ListaConsumo();
    TListaMovimentoEstoques &ListaEntradas();
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

private:
    void FormCreate();

    std::unique_ptr<TListaMovimentoEstoques> m_consumo;
    std::unique_ptr<TListaMovimentoEstoques> m_entradas;
};

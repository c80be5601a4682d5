#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <QStringList>

#include <memory>

class TRelacaodeNF;

// The filter of the invoice list ("Relação de Nota Fiscal"): the period with "Todos os
// Estoques?" (ticked at first), the cost-centre, class and group ranges and the date the
// period bounds (" Tipo de Data do Relatório "). Outputs TRelacaodeNF to the screen or the
// printer. One instance for the run, which owns the report once it has made it.
class TFiltroDataNF : public FiltroRelatorio {
    Q_OBJECT
public:
    TFiltroDataNF(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroDataNF(QObject *parent = nullptr);
    ~TFiltroDataNF() override;

    static inline const QString CaixaTodosEstoques = QStringLiteral("w_TodosEstoques");
    static const QStringList ItensTipoData;
    // 0: the entry (receipt) date; 1: the invoice's issue date.
    int TipoData = 0;

    FaixaFiltro &Custos() const { return *faixa(FaixaFiltro::Tipo::Custos); }
    FaixaFiltro &Classes() const { return *faixa(FaixaFiltro::Tipo::Classe); }
    FaixaFiltro &Grupos() const { return *faixa(FaixaFiltro::Tipo::Grupo); }

    TRelacaodeNF &Relatorio();
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

private:
    void configura();

    std::unique_ptr<TRelacaodeNF> m_relatorio;
};

#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <memory>
#include <optional>
#include <utility>

class TRelEntraCC;

// The filter of the purchase entries by cost centre (menu "Entradas por Centro de Custo",
// caption "Relatório de Entradas por Centro de Custos"): the period, the finance department
// range and the nature-of-operation range, each with "Todos", and "Relatório Analitico".
// Outputs TRelEntraCC to the screen or the printer. One instance for the run, which owns the
// report once it has made it.
//
//   TFiltroCentroCusto f(dados, tabFin);
//   f.FormActivate();
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroCentroCusto : public FiltroRelatorio {
    Q_OBJECT
public:
    TFiltroCentroCusto(TDados &dados, TTabFiltroFin *tabFiltroFin, QObject *parent = nullptr);
    explicit TFiltroCentroCusto(QObject *parent = nullptr);
    ~TFiltroCentroCusto() override;

    static inline const QString CaixaAnalitico = QStringLiteral("cbAnalitico");

    FaixaFiltro &Deptos() const { return *faixa(FaixaFiltro::Tipo::Depto); }
    FaixaFiltro &Naturezas() const { return *faixa(FaixaFiltro::Tipo::Natureza); }

    // The report's filter line: purchase entries of the period by entry date, and each range
    // that is given. Dates are written by the program ("mm/dd/yyyy"), codes are whole numbers.
    using Faixa = std::optional<std::pair<int, int>>;
    static QString LinhaFiltro(const QDate &inicio, const QDate &fim, const Faixa &deptos, const Faixa &naturezas);

    TRelEntraCC &Relatorio();
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

private:
    void configura();

    std::unique_ptr<TRelEntraCC> m_relatorio;
};

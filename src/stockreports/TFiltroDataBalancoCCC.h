#pragma once

#include "stockreports/FiltroConsumoCC.h"

#include <functional>
#include <optional>

class TBalancoEstoqueCCC;

// The filter dialog of the stock consumption report (menu "Consumo de Estoque"): period,
// cost centres, classes, groups, a product, a stock, the exit type, the product flags and
// which of classes, groups and sub-groups the report shows; the company type given by
// TipoEmpresa, when set, replaces the report's. It outputs TBalancoEstoqueCCC,
// whatever its caption, to the screen or the printer. One instance for the run, which owns the
// report once it has made it.
//
//   TFiltroDataBalancoCCC f(dados, tab);
//   f.FormShow(); f.FormActivate();
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroDataBalancoCCC : public FiltroConsumoCC {
    Q_OBJECT
public:
    TFiltroDataBalancoCCC(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroDataBalancoCCC(QObject *parent = nullptr);
    ~TFiltroDataBalancoCCC() override;

    void FormShow();
    void FormActivate() override;
    void CaixaClick(const QString &nome, bool marcado) override;

    // The filter line; none after a refused product code (message shown, focus asked for).
    std::optional<QString> LinhaFiltro();
    QString Ordenacao() const;

    // The report, made on first use.
    TBalancoEstoqueCCC &Relatorio();
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

private:
    std::unique_ptr<TBalancoEstoqueCCC> m_relatorio;
};

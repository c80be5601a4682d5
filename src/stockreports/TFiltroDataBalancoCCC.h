#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <functional>
#include <optional>

class TBalancoEstoqueCCC;

// The filter dialog of the stock consumption report (menu "Consumo de Estoque"): period,
// cost centres, classes, groups, a product, a stock, the exit type, the product flags and
// which of classes, groups and sub-groups the report shows. It outputs TBalancoEstoqueCCC,
// whatever its caption, to the screen or the printer. One instance for the run, which owns the
// report once it has made it.
//
//   TFiltroDataBalancoCCC f(dados, tab);
//   f.FormShow(); f.FormActivate();
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroDataBalancoCCC : public FiltroRelatorio {
    Q_OBJECT
public:
    TFiltroDataBalancoCCC(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroDataBalancoCCC(QObject *parent = nullptr);
    ~TFiltroDataBalancoCCC() override;

    // The running program's settings, which tests replace: the logged user's parameter
    // (section main), the access check of an action, the report's company type.
    std::function<QString(const QString &parametro)> ParametroUsuario;
    std::function<bool(const QString &programa, const QString &tipo)> Acesso;
    std::function<QString()> TipoEmpresa;

    QStringList ComboBox1Itens;
    int ComboBox1 = 1;

    bool marcada(const QString &caixa) const;
    void FormShow();
    void FormActivate() override;
    void w_TodosEstoquesClick(bool marcado) override;
    void CaixaClick(const QString &nome, bool marcado) override;

    // The filter line; none after a refused product code (message shown, focus asked for).
    std::optional<QString> LinhaFiltro();
    QString Ordenacao() const;

    // The report, made on first use.
    TBalancoEstoqueCCC &Relatorio();
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

private:
    void mostra(const QString &caixa, bool visivel);
    void marca(const QString &caixa, bool marcado);

    std::unique_ptr<TBalancoEstoqueCCC> m_relatorio;
};

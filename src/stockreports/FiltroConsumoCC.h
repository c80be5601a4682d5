#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

class Dataset;
class RelatorioBalancoCC;
class TDados;

// What the filters of the consumption by cost centre (TFiltroDataBalancoCC and
// TFiltroDataBalancoCCC) share on top of the filter base: the cost-centre, class and group
// ranges, the boxes "Custo Geral" and " Consumo de CPS", the exit type, the product flags and
// code as conditions of the query's text, the stock group shown only to those allowed to print
// every inventory, and the period, ranges, stock and title they set on a RelatorioBalancoCC.
//
// The dialog adds its own boxes after these, then its rules; its FormShow starts with
// IniciaExibicao().
//
//   class TFiltroDataBalancoCCC : public FiltroConsumoCC { ... };
//   QStringList c;
//   if (!ValidaProduto(QStringLiteral("B.")) ...
//   condicoesProduto(c, QStringLiteral("P."));
class FiltroConsumoCC : public FiltroRelatorio {
    Q_OBJECT
public:
    // The running program's settings, which tests replace: the logged user's parameter
    // (section main), the access check of an action, the company's type for the report.
    std::function<QString(const QString &parametro)> ParametroUsuario;
    std::function<bool(const QString &programa, const QString &tipo)> Acesso;
    std::function<QString()> TipoEmpresa;

    // ---- "Tipo Saída"
    QStringList ComboBox1Itens;
    int ComboBox1 = 1;

    bool marcada(const QString &caixa) const;
    void w_TodosEstoquesClick(bool marcado) override;

    // data1, data2 (text dd/mm/yyyy), custo1, custo2, tipo1, tipo2 and stok, in that order.
    QVariantList Parametros() const;
    // "Relatório de Consumo - " and the stock's name, or "- Geral" for all stocks (0).
    QString Titulo(int estoque);
    // The last purchase price values only all-stocks outputs, when the user's parameter asks.
    bool UltimaCompra(int estoque) const;

    // A typed code as the whole number it must be before it goes into a query's text.
    static std::optional<int> Inteiro(const QString &texto);
    // The current company's type (TIPOEMPRESA).
    static QString TipoEmpresaDe(TDados &dados);

protected:
    FiltroConsumoCC(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent);
    // The running program's central data module; `quem` names the dialog when there is none yet.
    static TDados &DadosDoSistema(const char *quem);

    void mostra(const QString &caixa, bool visivel);
    void marca(const QString &caixa, bool marcado);
    // The exit types again, the stock group for those allowed, "Custo Geral" while one stock
    // is chosen.
    void IniciaExibicao();
    // The chosen exit type's code and its caption with a full stop; empty for "all" and for
    // the usual exits.
    QString CodigoTipoSaida() const;
    QString LegendaTipoSaida() const;
    // "Favor selecionar um produto" and the focus on the code, for a code that is no number.
    bool ValidaCodigoProduto();
    // `campo` equal to the product code (asked for only after ValidaCodigoProduto()).
    QString condicaoProduto(const QString &campo) const;
    // The ticked product flags over the products table `p` ("produtos." or "P.").
    void condicoesProduto(QStringList &c, const QString &p) const;
    QString condicaoGrupo(const QString &p) const;
    // The conditions joined after `onde` ("where " or "WHERE ").
    static QString junta(const QStringList &condicoes, const QString &onde);
    // The period, ranges and stock on the report's query and captions, "Custo Geral" and the
    // title of the chosen stock.
    void preparaBalanco(RelatorioBalancoCC &rel);
};

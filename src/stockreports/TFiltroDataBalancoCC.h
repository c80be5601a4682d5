#pragma once

#include "stockreports/FiltroConsumoCC.h"
#include "stockreports/TFiltroData.h"

#include <functional>
#include <optional>

class TBalancoEstoqueCC;

// The filter dialog of the consumption balance by cost centre (caption "Balanço por Centro de
// Custo", opened by two menu items). It fills the run's shared TBalancoEstoqueCC in one of four
// layouts (by cost centre, summary without cost centres, by product, by business unit) and
// sends it to the screen, the printer, a PDF file or the screen with an Excel workbook;
// "&Arquivo" hands the same filter, reduced, to the accounting export.
//
// One instance for the run. Every output sets every query line, layout field and flag of the
// report it uses, so no output inherits a choice of an earlier one.
//
//   TFiltroDataBalancoCC f(dados, tab);  f.Balanco = [&]() -> TBalancoEstoqueCC & { return rel; };
//   f.FormShow(); f.FormActivate();
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroDataBalancoCC : public FiltroConsumoCC {
    Q_OBJECT
public:
    static inline const QString Titulo = QStringLiteral("Balanço por Centro de Custo");
    static const QStringList ItensTipoConsumo;

    TFiltroDataBalancoCC(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroDataBalancoCC(QObject *parent = nullptr);

    // The running program's settings, which tests replace: a company parameter, whether this
    // installation values the balance with an inflation index, and the report of the run.
    std::function<QString(const QString &parametro)> Parametro;
    std::function<bool()> ComInflacao;
    std::function<TBalancoEstoqueCC &()> Balanco;
    // ---- the simple layout's figure
    int cbTipoCosumo = 0;
    bool cbTipoCosumoVisivel = false;
    // ---- " Sub-Grupo de Produtos ": the sub-group code (GRUPO2.CODIGOANT) and "Todos"
    bool CheckBox6 = true;
    QString ed2subgrupo1;
    void CheckBox6Click(bool marcado);
    // The pick list `w_Sub2Grupo1`: the distinct sub-groups of the group current in the central
    // group dataset (key CODIGOANT), read again at every show; picking one writes its code.
    const std::vector<ItemLookup> &itensSubGrupo() const { return m_itensSubGrupo; }
    void w_Sub2Grupo1Click(int indice);

    void FormShow();
    void FormActivate() override;
    void w_ResumoClick(bool marcado) override;
    void CaixaClick(const QString &nome, bool marcado) override;

    // The report's filter line (empty without conditions); none after a refused product or
    // sub-group code, with the message shown and the focus asked for.
    std::optional<QString> LinhaFiltro();
    // The accounting export's reduced filter line and its seven parameters.
    std::optional<TFiltroData::ParametrosExportaContabil> ExportaContabil();
    // "&Arquivo".
    void BitBtn1Click();

    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

private:
    void leSubGrupos();
    QString parametro(const QString &nome) const;
    bool ValidaCodigos();
    void SimplesClick();
    QString condicaoTipo(bool contabil) const;
    void condicoesGrupo(QStringList &condicoes) const;

    std::vector<ItemLookup> m_itensSubGrupo;
};

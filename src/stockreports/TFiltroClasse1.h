#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <memory>

class LinhaFiltro;
class TListaEstoque2;
class TListagemSaidaDiariaProcedure;
class TRelConsumo;

// The filter behind three reports, chosen by the caption the menu gives it: the balance
// listing ("Listagem de Saldos", TListaEstoque2), the daily exit listing ("Saida Diaria do
// Estoque", TListagemSaidaDiariaProcedure) and the consumption report ("Relação de Consumo",
// TRelConsumo). Which groups show follows the caption, on every show and activation.
//
// Unlike the other filters, an activation does not preset the ranges nor the stock: a range
// chosen before a preview is still chosen when the preview closes (the combos take the codes
// of their edits again). The class and group ranges are preset once, at the first activation.
// One instance for the run; each report is made on its first output and kept.
//
//   TFiltroClasse1 f(dados, tab);
//   f.Caption = TFiltroClasse1::TituloConsumo;
//   f.FormShow();
//   f.FormActivate();
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroClasse1 : public FiltroRelatorio {
    Q_OBJECT
public:
    TFiltroClasse1(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroClasse1(QObject *parent = nullptr);
    ~TFiltroClasse1() override;

    static inline const QString TituloSaldos = QStringLiteral("Listagem de Saldos");
    static inline const QString TituloSaidaDiaria = QStringLiteral("Saida Diaria do Estoque");
    static inline const QString TituloConsumo = QStringLiteral("Relação de Consumo");

    static const QStringList ItensTipoPro;
    static const QStringList ItensPadronizados;
    // The exit types as the consumption report names them; the daily listing reads "Todas"
    // in place of the first.
    static const QStringList ItensTipodeSaida;

    // " Tipo de Situação de Produtos ": all, active only, inactive only.
    int w_TipoPro = 1;
    bool w_TipoProVisivel = true;
    // " Padronização ": all, standardised only, not standardised only.
    int X_Padronizados = 0;
    enum TipoSaida { Todas = 0, ParaPaciente, Transferencia, Perda, SaidasNormais };
    int w_TipodeSaida = SaidasNormais;
    QStringList w_TipodeSaidaItens = ItensTipodeSaida;
    bool w_TipodeSaidaVisivel = true;
    // The stock box and its label, hidden while "Todos os Estoques" is ticked.
    bool w_EstoqueVisivel = true;

    bool marcada(const QString &caixa) const;

    // Presets the class and group ranges to their first and last keys and the stock to this
    // copy's; runs once, at the first activation.
    void FormCreate();
    // The dates go back to today; the groups shown follow the caption.
    void FormShow();
    void FormActivate() override;
    // Shows and hides the groups by the caption; a caption of none of the three reports
    // leaves them as they are.
    void AplicaVisibilidade();
    // Ticked: every stock (key 0), the stock box hidden; unticked: stock 1, shown again.
    void w_TodosEstoquesClick(bool marcado) override;

    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

    TListaEstoque2 &ListaEstoque2();
    TListagemSaidaDiariaProcedure &SaidaDiaria();
    TRelConsumo &RelConsumo();

private:
    void preparaSaldos();
    void preparaSaidaDiaria();
    void preparaConsumo();
    QString chaveTexto(FaixaFiltro::Tipo tipo, bool primeira) const;

    bool m_criado = false;
    std::unique_ptr<TListaEstoque2> m_saldos;
    std::unique_ptr<TListagemSaidaDiariaProcedure> m_saidaDiaria;
    std::unique_ptr<TRelConsumo> m_consumo;
};

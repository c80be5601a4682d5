#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <QStringList>

#include <functional>
#include <memory>

class TRelacaoEntrada;

// The filter of the entry list by date ("Relação de Entradas de Produtos"): the period, the
// cost-centre and class ranges, the entry type, "Resumo" and the product options, the stock
// (its group shown to users with the right "Imprimir todos os Inventários") and the date the
// period bounds and the list follows (" Ordernar por Data "). Outputs TRelacaoEntrada to the
// screen, the printer or a PDF file. One instance for the run, which owns the report once it
// has made it.
//
//   TFiltroDataCompras f(dados, tabZelva);
//   f.FormShow();
//   f.FormActivate();
//   f.w_TipodaData = TFiltroDataCompras::DataNotaFiscal;
//   f.BotaoSaidaClick(FiltroRelatorio::TagPDF);
class TFiltroDataCompras : public FiltroRelatorio {
    Q_OBJECT
public:
    TFiltroDataCompras(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroDataCompras(QObject *parent = nullptr);
    ~TFiltroDataCompras() override;

    static inline const QString CaixaControlado = QStringLiteral("X_CONTROLADO");
    static inline const QString CaixaCCIH = QStringLiteral("x_CCIH");
    static inline const QString CaixaAntibiotico = QStringLiteral("x_ANTIBIOTICO");
    static inline const QString CaixaPadrao = QStringLiteral("X_PADRAO");
    static inline const QString ArquivoPdfPadrao = QStringLiteral("Balanço por Centro de Custo");

    // " Ordernar por Data ": the entry (receipt) date, the invoice date, the date it was typed.
    enum TipoData { DataEntrada = 0, DataNotaFiscal = 1, DataDigitacao = 2 };
    static const QStringList ItensTipoData;
    int w_TipodaData = DataEntrada;

    // "Tipo de Entrada": filled on show, the first item chosen; an item's code is its first
    // character.
    static const QStringList ItensTipoEntrada;
    QStringList ComboBox1Itens;
    int ComboBox1 = 0;

    FaixaFiltro &Custos() const { return *faixa(FaixaFiltro::Tipo::Custos); }
    FaixaFiltro &Classes() const { return *faixa(FaixaFiltro::Tipo::Classe); }

    // The access check (VerificaAcesso's arguments); tests replace it.
    std::function<bool(const QString &programa, int horizontal, int vertical, int submenu, const QString &tipo)> Acesso;

    // Fills the type list, shows the stock group by the user's right and registers the report.
    void FormShow();

    TRelacaoEntrada &Relatorio();
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

private:
    void configura();
    QString nomeDaFaixa(const FaixaFiltro &f, const QVariant &chave) const;

    std::unique_ptr<TRelacaoEntrada> m_relatorio;
};

#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <QStringList>

#include <functional>
#include <memory>

class TRelMovAnual;

// The filter of the annual product movement ("Movimentação Anual"): the year (a list from
// 2010 to the year after the current one, none chosen at first), "Padronizados" and "Saldo
// Maior que Zero", one product or all, and the class range. "&Tela" previews, "&Impressora"
// prints TRelMovAnual. One instance for the run, which owns the report once it has made it.
//
//   TFiltroMoviAnual f(dados, tabZelva);
//   f.FormShow();
//   f.FormActivate();
//   f.w_IntervaloChange(f.w_IntervaloItens.indexOf("2026"));
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroMoviAnual : public FiltroRelatorio {
    Q_OBJECT
public:
    TFiltroMoviAnual(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroMoviAnual(QObject *parent = nullptr);
    ~TFiltroMoviAnual() override;

    static inline const QString CaixaPadronizados = QStringLiteral("cbPadronizados");
    static inline const QString CaixaSaldo = QStringLiteral("cbSaldoMaiorZero");
    static inline const QString MensagemAno = QStringLiteral("Selecione por favor um tipo de relatório para contagem");

    // The years the list offers: 2010 to the current year plus one.
    static QStringList Anos(const QDate &hoje);
    // The year as the list holds it (chosen or typed); empty when none.
    QString Ano;
    void w_IntervaloChange(int indice) override;
    // A year typed into the list's box.
    void AnoDigitado(const QString &texto);

    FaixaFiltro &Classes() const { return *faixa(FaixaFiltro::Tipo::Classe); }
    // " Todos" of the products: the base rule, and ticking it ticks "Padronizados", unticking
    // it unticks both boxes.
    void TodosProdutosClick(bool marcado);
    // The product group's title once the dialog is shown.
    QString GrupoProdutoCaption = QStringLiteral(" Produto ");

    // The access check (VerificaAcesso's arguments); tests replace it.
    std::function<bool(const QString &programa, int horizontal, int vertical, int submenu, const QString &tipo)> Acesso;
    // Registers the report for access control, retitles the product group and lists every
    // product in its pick list.
    void FormShow();

    TRelMovAnual &Relatorio();
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

private:
    void configura();

    std::unique_ptr<TRelMovAnual> m_relatorio;
};

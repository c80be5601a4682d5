#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <QVariantMap>

#include <memory>

class Dataset;
class TListaClasseExcel;
class TListaClasseProd;
class TListaClasseProdABC;
class TListaClasseProdABC2;
class TListaClasseProdSubst;
class TListaEstoque3;
class TListaPontoPedido;
class TListaPrecoVenda;
class TListaProdABC_Barra;
class TListaUltCompra_Faturamento;

// The filter behind the catalogue listings, the reorder-point report, the last-purchase-price
// report and the price list, chosen by the caption the menu gives it. What the dialog offers
// follows the caption on every activation; under "Listagem de Produtos por Classificação" the
// format chosen in `w_Tipo` picks one of seven listings.
//
// Every activation presets the class, group and sub-group ranges to their full extent. The
// class keys, group keys and sub-group keys reach the queries as bound whole numbers only.
// One instance for the run; each report is made on its first output and kept.
//
//   TFiltroClasse f(dados, tab);
//   f.Caption = TFiltroClasse::TituloClassificacao;
//   f.FormShow();
//   f.FormActivate();
//   f.w_Tipo = TFiltroClasse::Alfabetica;
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroClasse : public FiltroRelatorio {
    Q_OBJECT
public:
    TFiltroClasse(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroClasse(QObject *parent = nullptr);
    ~TFiltroClasse() override;

    static inline const QString TituloUltCompra = QStringLiteral("Ult. Preço de Compra");
    static inline const QString TituloPontoPedido = QStringLiteral("Relatório de Ponto de Pedido");
    static inline const QString TituloClassificacao = QStringLiteral("Listagem de Produtos por Classificação");
    static inline const QString TituloPrecos = QStringLiteral("Listagem de Preços");

    static const QStringList ItensAtivo;
    static const QStringList ItensPadrao;
    static const QStringList ItensTipo;

    enum Formato { PorClasse = 0, Alfabetica, Substancia, ComparaCustos, CodigoBarra, OutrasInformacoes, Excel };
    // " Ativos ": active, inactive, both.
    int w_Ativo = 2;
    // " Padronização ": standardised, not standardised, both.
    int w_Padrao = 2;
    // " Formato do Relatório ".
    int w_Tipo = PorClasse;
    bool w_TipoVisivel = true;
    // " Nº Dias ": products moved in the last `w_Dias` days.
    bool w_NumDiasVisivel = false;
    bool cbNumDias = false;
    QString w_Dias;
    bool w_DiasHabilitado() const { return cbNumDias; }
    void cbNumDiasClick(bool marcado);
    // "Estoque Geral".
    bool cbTodosEstoques() const;

    // On show: the classification listing registers its title and offers the sub-groups.
    void FormShow();
    // Presets the ranges and applies what the caption shows.
    void FormActivate() override;
    void AplicaVisibilidade();

    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

    // The two product lines a member gets: the base line (class range and standardisation)
    // and the second (group range, sub-group range, activity, stock), with their values.
    struct LinhasProduto {
        QString base;
        QString segunda;
        QVariantMap valores;
    };
    enum class Membro { PorClasse, Alfabetica, Substancia, PrecoVenda, ComparaCustos, UltCompra };
    LinhasProduto Linhas(Membro membro);
    // Writes the lines into the report's query at `linhaBase` and the line after it.
    static void Aplica(const LinhasProduto &linhas, Dataset &consulta, int linhaBase);

    TListaClasseProd &ListaClasseProd();
    TListaClasseProdABC &ListaClasseProdABC();
    TListaClasseProdSubst &ListaClasseProdSubst();
    TListaEstoque3 &ListaEstoque3();
    TListaProdABC_Barra &ListaProdABC_Barra();
    TListaClasseProdABC2 &ListaClasseProdABC2();
    TListaClasseExcel &ListaClasseExcel();
    TListaPontoPedido &ListaPontoPedido();
    TListaUltCompra_Faturamento &ListaUltCompra();
    TListaPrecoVenda &ListaPrecoVenda();

private:
    Report *preparaClassificacao();
    Report *preparaPontoPedido();
    void escreveClasses(Report &relatorio);

    std::unique_ptr<TListaClasseProd> m_classeProd;
    std::unique_ptr<TListaClasseProdABC> m_abc;
    std::unique_ptr<TListaClasseProdSubst> m_subst;
    std::unique_ptr<TListaEstoque3> m_estoque3;
    std::unique_ptr<TListaProdABC_Barra> m_barra;
    std::unique_ptr<TListaClasseProdABC2> m_abc2;
    std::unique_ptr<TListaClasseExcel> m_excel;
    std::unique_ptr<TListaPontoPedido> m_pontoPedido;
    std::unique_ptr<TListaUltCompra_Faturamento> m_ultCompra;
    std::unique_ptr<TListaPrecoVenda> m_precoVenda;
};

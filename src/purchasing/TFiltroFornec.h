#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Dataset;
class TRelCompraClasse;
class TRelEntraFornec;
class TRelEntraFornec2;
class TRelEntraProduto;
class TRelEntraProdutoClasse;

// The filter of the stock-entry reports (design caption "Relatório..."), one dialog for four
// titles, which its caption tells apart: the entries by supplier (detailed, or condensed with
// "Condensado"), by product (or by class with "Pela Classe"), and the purchase value by product
// class or by purchase reason. Each title shows its own controls: the supplier or product code
// with its pick list and " Todos", the period and its kind ("Data N.F."), the entry type and
// destination, the cost-centre range, and for the list by class the class range and one
// product sub-group. "&Tela" previews, "&Impressora" prints, for every title.
//
// Codes typed by the user (supplier, product, ranges, group and sub-group) reach a report only
// as whole numbers; anything else is refused with a message naming it, the focus on its box,
// and nothing is output. One instance for the run; each report is made on its first output.
//
//   TFiltroFornec f(dados, tab);
//   f.Caption = TFiltroFornec::TituloFornecedor;
//   f.FormShow();
//   f.FormActivate();
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroFornec : public FiltroRelatorio {
    Q_OBJECT
public:
    static const QString TituloFornecedor;
    static const QString TituloProduto;
    static const QString TituloClassificacao;
    static const QString TituloMotivo;
    // The items of "Tipo Entrada" (`ComboBox1`): the first means every type; an entry type's
    // code is the first character of its item.
    static const QStringList TiposEntrada;
    // The items of "Destinação" (`comboDestinacao`).
    static const QStringList Destinacoes;

    // Object names of the check boxes the kit lays out in " Intervalo de Data ".
    static inline const QString CaixaDataNF = QStringLiteral("CheckBox5");
    static inline const QString CaixaCondensado = QStringLiteral("CheckBox3");
    static inline const QString CaixaSomenteTotal = QStringLiteral("CheckBox4");

    TFiltroFornec(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroFornec(QObject *parent = nullptr);
    ~TFiltroFornec() override;

    bool porProduto() const { return Caption == TituloProduto; }
    bool porClasseOuMotivo() const { return Caption == TituloClassificacao || Caption == TituloMotivo; }

    // ---- " Fornecedor " / " Produtos " (`Grupo`): w_Codigo and w_CodInicial are the kit's
    QString GrupoCaption = QStringLiteral("Fornecedor");
    bool CheckBox1 = true;
    bool codigoHabilitado() const { return !CheckBox1; }
    const std::vector<ItemLookup> &itensCodigo() const { return m_itensCodigo; }
    int indiceCodigo() const;
    void CheckBox1Click(bool marcado);
    // Leaving the code: an empty box leaves the pick as it is; a whole number becomes the
    // pick's key; anything else is refused.
    void w_CodigoExit(const QString &texto);
    void w_CodInicialClick(int indice);
    // A code chosen in the supplier or product lookup (F1 or the space bar in the code box).
    void CodigoConsultado(qlonglong codigo);

    // "Pela Classe" (product title only)
    bool CheckBox7 = false;
    bool CheckBox7Visivel = false;
    void CheckBox7Click(bool marcado);

    // ---- " Intervalo de Data ": the entry type and destination lists
    int ComboBox1 = 0;
    int comboDestinacao = 0;
    bool TipoEntradaVisivel = true;
    bool DestinacaoVisivel = true;
    bool marcada(const QString &caixa) const;

    // ---- " Sub-Grupo de Produtos " (`w_Grupinho`)
    bool w_GrupinhoVisivel = false;
    bool CheckBox8 = true;
    QString edClasse3;
    QVariant w_Classe3;
    QString ed2subgrupo1;
    QVariant w_Sub2Grupo1;
    const std::vector<ItemLookup> &itensClasse3() const { return m_itensClasse3; }
    const std::vector<ItemLookup> &itensSubGrupo() const { return m_itensSubGrupo; }
    bool grupinhoHabilitado() const { return !CheckBox8; }
    void CheckBox8Click(bool marcado);
    void w_Classe3Click(int indice);
    void edClasse3Exit(const QString &texto);
    void w_Sub2Grupo1Click(int indice);
    void ed2subgrupo1Exit(const QString &texto);

    // ---- events
    // Configures the controls for the caption's title and registers the title for access control.
    void FormShow();
    void FormActivate() override;

    // What the chosen options give every report, codes already whole numbers.
    struct Escolha {
        QDate data1, data2;
        int estoque = 0;
        bool dataNF = false;
        std::optional<int> fornecedor;
        std::optional<int> produto;
        std::optional<std::pair<int, int>> custos;
        // An entry type's code and item text; empty for every type.
        QString tipo, tipoTexto;
        // A destination's code and item text; empty for "Todos".
        QString destino, destinoTexto;
        std::pair<int, int> classes{0, 0};
        std::optional<int> subGrupo;
    };
    // The filter line of the purchase value by class or reason (every stock; transfers left out
    // unless they are the type chosen).
    static QString FiltroCompraClasse(const Escolha &e);
    // The filter lines of the detailed supplier list (its query's lines 6 to 11).
    static QStringList FiltroEntraFornec(const Escolha &e);
    // The filter lines of the condensed supplier list (lines 6 to 10).
    static QStringList FiltroEntraFornec2(const Escolha &e);
    // The filter lines of the product list (lines 4 to 7).
    static QStringList FiltroEntraProduto(const Escolha &e);
    // The filter lines of the list by class (lines 5 to 7).
    static QStringList FiltroEntraProdutoClasse(const Escolha &e);
    // The memo lines under the title of the class and reason report.
    QStringList MemoCompraClasse(const Escolha &e) const;

    // The access check (VerificaAcesso's arguments); tests replace it.
    std::function<bool(const QString &programa, int horizontal, int vertical, int submenu, const QString &tipo)> Acesso;

    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

    TRelCompraClasse *relCompraClasse() const { return m_compraClasse.get(); }
    TRelEntraFornec *relEntraFornec() const { return m_entraFornec.get(); }
    TRelEntraFornec2 *relEntraFornec2() const { return m_entraFornec2.get(); }
    TRelEntraProduto *relEntraProduto() const { return m_entraProduto.get(); }
    TRelEntraProdutoClasse *relEntraProdutoClasse() const { return m_entraProdutoClasse.get(); }

private:
    void FormCreate();
    void mostraPelaClasse();
    void leCodigos();
    void leSubGrupos(const QVariant &grupo);
    void presetSubGrupo();
    QString nomeCodigo() const;
    // The whole number in `texto`, or a refusal naming it with the focus on `controle`.
    int inteiro(const QString &texto, const QString &controle);
    Escolha escolha(bool digitadoVence, bool comCustos);

    std::vector<ItemLookup> m_itensCodigo;
    std::vector<ItemLookup> m_itensClasse3;
    std::vector<ItemLookup> m_itensSubGrupo;
    std::unique_ptr<Dataset> m_grupo2SoDescricao;
    std::unique_ptr<TRelCompraClasse> m_compraClasse;
    std::unique_ptr<TRelEntraFornec> m_entraFornec;
    std::unique_ptr<TRelEntraFornec2> m_entraFornec2;
    std::unique_ptr<TRelEntraProduto> m_entraProduto;
    std::unique_ptr<TRelEntraProdutoClasse> m_entraProdutoClasse;
};

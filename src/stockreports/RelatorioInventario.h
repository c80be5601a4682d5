#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"
#include "reportkit/RelatorioTabular.h"
#include "stockreports/ValoracaoInventario.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class Query;
class TDados;
class Transaction;

// What the four layouts of the stock inventory share: the query Produtos over INVENTARIO (or
// a variant) that the caller fills and usually opens, the captions it sets (stock beside the
// title, period "dd/mm/yyyy", cost-centre range), the general-cost switch, the company
// parameters, the average costs of PRODUTOCMU and the closing valuation of a product a day
// after the period. Each report reads the rows once per run into linhas(), with its computed
// columns, and its bands print and add up those.
class RelatorioInventario : public Report {
public:
    Dataset Produtos;

    // ---- the caller's settings
    bool CustoGeral = false;
    int x_Zebra = 0;
    QString w_Titulo;
    QString w_titulo2, w_DataInicial, w_DataFinal, x_Classe1, x_Classe2;

    // A company parameter; the running program's, which tests replace.
    std::function<QString(const QString &parametro)> Parametro;

    // The rows of the last run with their computed columns, as printed.
    const MemoryRowSource &linhas() const { return m_linhas; }

    // The day after the period as the closing valuation asks for it ("dd/mm/yyyy").
    QString DiaSeguinte() const;

protected:
    // `linhas`: Produtos' stored select (none: the caller writes it whole for each run);
    // `consulta`: the row columns read from it; `calculadas`: those the report works out.
    RelatorioInventario(Transaction &TransZelva, TDados *dados, const QString &titulo, const QStringList &linhas,
                        std::span<const char *const> consulta, std::span<const char *const> calculadas);
    ~RelatorioInventario();

    // The columns of the complete select, which the full valuation and the revaluation at last
    // purchase price read.
    static constexpr const char *ColunasCompleto[] = {
        "GRUPO",      "SUBGRUPO",  "CODIGOMM",  "AGRUPAMENTO", "A_NOME", "ORTESEPROTESE", "MEDIDA",
        "CODPUBLICO", "SALDOANTERIOR", "SAIDA", "DEVOLUCAO", "ENTRADA",    "CUSTOA", "CUSTOE",
        "CUSTOS",     "CUSTOD",    "CUSTOT",    "NEGATIVOANT", "NEGATIVO", "CLASSEABC"};
    // The seven stored lines over INVENTARIO: `select`, the joins of the product, its unit, its
    // class and its group, an empty filter line (4), `agrupa` and `ordem` (6).
    static QStringList LinhasInventario(const QString &select, const QString &agrupa, const QString &ordem);
    // The same for the complete select, in `ordem`.
    static QStringList LinhasCompleto(const QString &ordem);

    // The page, the report's font size and the title band: company, w_Titulo with w_titulo2
    // beside it, the period and, with `custos`, "Centro de Custo:" `x_Classe1` "até" `x_Classe2`.
    ReportBand &montaTitulo(PageOrientation orientacao, double tamanhoFonte, bool custos = true);
    QString parametro(const QString &nome) const;
    // The detail over linhas() ("Lista", zebra rows) inside a class group on GRUPO and a
    // product-group group on SUBGRUPO, whose headers print `rotuloClasse` and `rotuloGrupo`
    // (`recuo`: the group header's indent) before the names.
    DataBand &gruposDeProdutos(double alturaLinha, const QString &rotuloClasse, double larguraClasse,
                               const QString &rotuloGrupo, double recuo, double larguraGrupo);
    // The row's closing quantity (`QuantSaldo`) prints red where the balance is below zero.
    void saldoNegativoEmVermelho(ReportBand &linha);

    // PRODUTOCMU over all stocks for the product and period.
    struct CustosCMU {
        Decimal custo1, custoE, custoS, custoD, custo2;
    };
    CustosCMU ProdutoCMU(int produto, const QVariant &data1, const QVariant &data2);

    // The product's balance at the end of the period and its value: INVENTARIO for the day
    // after the period, in the main query's stock. `custo` replaces the unit cost it gives;
    // none when the procedure gives no row.
    struct Fechamento {
        Decimal saldo, custo, valor;
    };
    std::optional<Fechamento> ProdutosSF(int produto, std::optional<Decimal> custo = {});
    // The current row's quantities.
    ValoracaoInventario::Quantidades quantidades();
    // The current row's unit costs; with CustoGeral those of every stock for the period
    // (PRODUTOCMU), which `geral` then also receives.
    ValoracaoInventario::Custos custos(int produto, std::optional<CustosCMU> &geral);

    // A total line of the five-block layouts: a rule over the blocks at the top (`regua`), the
    // label, or in its place the names of `campo`, the count of rows at x 46 and, under each
    // block's unit cost and value, the sum of its value column. Empty names name nothing.
    struct TotaisBlocos {
        QString rotulo{};
        double xRotulo = 0;
        double y = 1;
        bool regua = false;
        QString formato = QStringLiteral("#,##0.00");
        QString campo{};
        double larguraCampo = 0;
        QString nomeRegua{};
        QString nomeRotulo{};
        QString nomeCampo{};
        std::array<QString, 5> nomesSomas{};
    };
    // The five-block layout (the full valuation and the revaluation): a landscape page in 6.5
    // points with the title; the column header of "Produto" and "Descrição" and the blocks
    // "Saldo Anterior", "Entradas", "Saídas", "Devolução" and "Saldo", each over "Quant.",
    // "Unitário" and "Total" (`nomes`, five triples of heading, unit-cost and value label, names
    // them when given); the class ("Tipo de Produtos:") and product-group ("Grupo:") groups;
    // the row's mark, code, name (`larguraNome` wide, `w_Variavel2`) and unit, then per block its
    // quantity ("0.###"; the closing one `QuantSaldo`, red below zero), unit cost
    // (`formatoUnitario`, from `unitarios`) and value ("0.00", from `totais`); the totals of the
    // group footer, the class footer (named `nomeRodapeClasse`) and the summary, the closing
    // value by category (the last one captioned `rotuloOutros`), the legend of the marks and
    // the page footer. `ajustaColunas` names or changes the row's columns before they are laid
    // out (ColunaDoBloco finds a block's).
    struct Blocos {
        const char *const (*nomes)[3] = nullptr;
        double larguraNome = 0;
        QString formatoUnitario{};
        std::array<const char *, 5> unitarios{}, totais{};
        std::function<void(std::vector<ColunaTabular> &)> ajustaColunas{};
        TotaisBlocos grupo{}, classe{}, geral{};
        QString nomeRodapeClasse{};
        QString rotuloOutros{};
    };
    DataBand &montaBlocos(const Blocos &b);
    // Where the blocks start and the width of each of their columns.
    static constexpr double XBlocos = 62, LarguraColuna = 14.3;
    // Index in the row's columns of block `bloco`'s column (0 quantity, 1 unit cost, 2 value).
    static constexpr size_t ColunaDoBloco(int bloco, int coluna) { return size_t(4 + bloco * 3 + coluna); }

    // The legend of the negative-balance marks at `y` of the summary band, shown with
    // w_MostraLegenda, the band `semLegenda` high without it.
    void legenda(ReportBand &fim, double y, double largura, double semLegenda);
    bool w_MostraLegenda = false;

    // ---- the rows of a run
    // linhas() emptied, no mark seen yet, Produtos opened if the caller left it closed.
    void iniciaLinhas();
    // Produtos' current row as far as the select goes (the `consulta` columns).
    QVariantList linhaLida();
    // A computed column of a row, which grows to hold it.
    void poe(QVariantList &linha, const char *coluna, const QVariant &valor) const;
    // What the five-block layouts work out alike: the unit costs, the values, the name with its
    // ABC letter, the negative-balance mark (a mark shows the legend) and the closing value
    // under its category.
    void poeValoracao(QVariantList &linha, const ValoracaoInventario::Custos &c, const ValoracaoInventario::Valores &v);
    // The closing value under the row's category (medicines, materials, OPME, the others).
    void poeCategoria(QVariantList &linha, Decimal valorFinal);
    // Produtos' value of a column, null when the select leaves it out.
    QVariant valor(const char *coluna);
    Decimal decimal(const char *coluna);
    QVariant parametroProdutos(const char *nome);
    void fechaConsultas();

    MemoryRowSource m_linhas;
    TDados *m_dados;
    MobiliaRelatorio m_mobilia;

private:
    static const QStringList &JuncoesPadrao();
    ReportBand &cabecalhoBlocos(const Blocos &b);
    std::vector<ColunaTabular> colunasBlocos(const Blocos &b) const;
    void montaColunas(std::vector<ColunaTabular> colunas);
    void totaisBlocos(ReportBand &banda, const std::array<const char *, 5> &somas, const TotaisBlocos &t);
    void totaisPorCategoria(ReportBand &fim, const QString &rotuloOutros);

    std::span<const char *const> m_consulta;
    std::unique_ptr<Query> m_cmu, m_sf;
};

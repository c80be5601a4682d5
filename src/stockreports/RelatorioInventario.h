#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"
#include "reportkit/RelatorioTabular.h"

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
    // `colunas`: the row columns, read from the select and then computed.
    RelatorioInventario(Transaction &TransZelva, TDados *dados, const QString &titulo,
                        std::span<const char *const> colunas);
    ~RelatorioInventario();

    // The title band: company, w_Titulo with w_titulo2 beside it, the period and, with
    // `custos`, "Centro de Custo:" `x_Classe1` "até" `x_Classe2`.
    ReportBand &montaTitulo(bool custos = true);
    QString parametro(const QString &nome) const;
    // The detail over linhas() ("Lista", zebra rows) inside a class group on GRUPO and a
    // product-group group on SUBGRUPO, whose headers print `rotuloClasse` and `rotuloGrupo`
    // (`recuo`: the group header's indent) before the names.
    DataBand &gruposDeProdutos(double alturaLinha, const QString &rotuloClasse, double larguraClasse,
                               const QString &rotuloGrupo, double recuo, double larguraGrupo);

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

    // The column header of the five-block layouts: "Produto" and "Descrição", then "Saldo
    // Anterior", "Entradas", "Saídas", "Devolução" and "Saldo", each over "Quant.", "Unitário"
    // and "Total", the blocks from `xBlocos` in columns `larguraColuna` wide. `nomes` (five
    // triples: heading, unit-price label, total label), when given, names the labels.
    ReportBand &cabecalhoBlocos(double xBlocos, double larguraColuna, const char *const (*nomes)[3] = nullptr);

    // The detail's columns of the five-block layouts: the negative-balance mark, the code, the
    // name (`larguraNome` wide, `w_Variavel2`), the unit, then for each block its quantity
    // ("0.###"; the closing one `QuantSaldo`), unit cost (`formatoUnitario`) and value ("0.00")
    // from `unitarios` and `totais`. The report names or changes entries, then lays them out
    // with montaColunas over the detail of gruposDeProdutos.
    static std::vector<ColunaTabular> colunasBlocos(double xBlocos, double larguraColuna, double larguraNome,
                                                    const QString &formatoUnitario, const char *const (&unitarios)[5],
                                                    const char *const (&totais)[5]);
    // Index in colunasBlocos of block `bloco`'s column (0 quantity, 1 unit cost, 2 value).
    static constexpr size_t ColunaDoBloco(int bloco, int coluna) { return size_t(4 + bloco * 3 + coluna); }
    void montaColunas(std::vector<ColunaTabular> colunas);

    // A total line of the five-block layouts: a rule over the blocks at the top (`regua`), the
    // label, or in its place the names of `campo`, the count of rows at x 46 and, under each
    // block's unit cost and value, the sum of its column of `somas`. Empty names name nothing.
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
    void totaisBlocos(ReportBand &banda, double xBlocos, double larguraColuna, const char *const (&somas)[5],
                      const TotaisBlocos &t);
    // Under the grand total: a rule at 6 (`QRShape8`) and the closing value of medicines,
    // materials, OPME and the rest (`rotuloOutros`).
    void totaisPorCategoria(ReportBand &fim, double xBlocos, const QString &rotuloOutros);

    // The joins of the stored selects of the full valuation and the class summary (lines 1 to 3).
    static const QStringList &JuncoesPadrao();

    // The legend of the negative-balance marks at `y` of the summary band, shown with
    // w_MostraLegenda, the band `semLegenda` high without it.
    void legenda(ReportBand &fim, double y, double largura, double semLegenda);
    bool w_MostraLegenda = false;

    // Produtos' value of a column, null when the select leaves it out.
    QVariant valor(const char *coluna);
    // Produtos' values of `colunas` up to the first computed one, `primeiraCalculada`.
    QVariantList colunas(std::span<const char *const> colunas, const char *primeiraCalculada);
    Decimal decimal(const char *coluna);
    QVariant parametroProdutos(const char *nome);
    void fechaConsultas();

    MemoryRowSource m_linhas;
    TDados *m_dados;
    MobiliaRelatorio m_mobilia;

private:
    std::unique_ptr<Query> m_cmu, m_sf;
};

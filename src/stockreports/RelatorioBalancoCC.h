#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/ExportaRelatorioTxt.h"
#include "reportkit/MobiliaRelatorio.h"
#include "reportkit/RelatorioTabular.h"
#include "stockreports/CustosProdutoCC.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <span>
#include <string_view>
#include <vector>

class FiltroRelatorio;
class TDados;
class Transaction;

// The positions of a listing's row columns: those read from the caller's select, then the
// computed ones; -1 for a name of neither.
constexpr int PosicaoColuna(std::span<const char *const> consulta, std::span<const char *const> calculadas,
                            std::string_view nome)
{
    int i = 0;
    for (const auto lista : {consulta, calculadas})
        for (const char *c : lista) {
            if (nome == c)
                return i;
            ++i;
        }
    return -1;
}

// The same for a name that must be one of them: a name of neither stops the build.
consteval int ColunaObrigatoria(std::span<const char *const> consulta, std::span<const char *const> calculadas,
                                std::string_view nome)
{
    const int i = PosicaoColuna(consulta, calculadas, nome);
    if (i < 0)
        throw "no such column";
    return i;
}

// A column group: its caption over three columns (quantity, unit cost "0.000", value
// "0.00") titled "Quant.", "Unitário" and "Total"; `nomeLegenda` names the caption.
struct GrupoColunasCC {
    QString legenda;
    const char *quantidade, *unitario, *total;
    double x;
    QString formatoQuantidade = QStringLiteral("#,##0.###");
    QString nomeLegenda{};
    double larguraQuantidade = 14, larguraUnitario = 15, larguraTotal = 19;
    double xTotal() const { return x + larguraQuantidade + larguraUnitario; }
};

// What the cost-centre listings (TBalancoEstoqueCC, TBalancoEstoqueCCSaldo, TBalancoEstoqueCCC)
// share: the query Produtos over BALANCOCCUSTO with its nine lines, the captions and flags a
// caller sets (period dd/mm/yyyy, cost-centre range, title, the third column group's mode), the
// company parameters of each run, the per-product cost cache, the negative-quantity list and
// the text export, the title band with the period and cost-centre lines, and the table they lay
// out: code and product columns, column groups of quantity, unit cost and value under a caption,
// zebra rows, the total lines under the groups and the summary's memos.
class RelatorioBalancoCC : public Report {
public:
    using GrupoColunas = GrupoColunasCC;

    Dataset Produtos;

    // ---- the caller's settings
    bool PrecoVenda = false;
    // The last purchase price up to the period's end instead of the period's average costs.
    bool PrecoUltimaCompra = false;
    // The text the summary's stock sentence follows (empty or ending in ".").
    QString QRLabel2;
    bool CustoGeral = false;
    bool cbUnidade = false;
    int x_Zebra = 0;
    QString w_DataInicial, w_DataFinal, x_Classe1, x_Classe2;
    QString w_Titulo;
    // The third column group's mode: "Consumo", "Saldo" or the listing's own.
    QString QRLabel27;

    // A company parameter and the company's type ("3" keeps only the OPME and other totals);
    // the running program's, which tests replace.
    std::function<QString(const QString &parametro)> Parametro;
    std::function<QString()> TipoEmpresa;

    // ---- set by the report at each run
    bool ExibirProdNegativo = false;
    QString RelCodPublico;
    QStringList QRMemoStatus;
    // The summary by product group.
    QStringList QRMemo1;
    ExportaRelatorioTxt Texto;
    CustosProdutoCC Custos;

    // The export's header when the switch is on.
    static const QString CabecalhoTexto;
    // The classes' grouping codes (AGRUPAMENTO) of medicines and of materials.
    static const QStringList CodigosMedicamento, CodigosMaterial;

    // A filter's period (dd/mm/yyyy), cost-centre and class ranges and stock, as parameters
    // data1, data2, custo1, custo2, tipo1, tipo2 and stok take them, in that order.
    static QVariantList ParametrosFiltro(const FiltroRelatorio &f);
    // The same on Produtos, with the period and cost-centre captions and "Custo Geral".
    void DefineFiltro(const FiltroRelatorio &f);

    // The rows of the last run with their computed columns, as printed.
    const MemoryRowSource &linhas() const { return m_linhas; }
    // The stock sentence the last run's summary prints: QRLabel2 and the stock of the run.
    virtual QString FraseEstoque() const;

protected:
    // `linhas`: Produtos' nine stored lines (an ABC class parameter starts null: every class);
    // `consulta`: the row columns read from the select; `calculadas`: those the report adds.
    RelatorioBalancoCC(Transaction &TransZelva, TDados *dados, const QString &titulo, const QString &modo,
                       const QStringList &linhas, std::span<const char *const> consulta,
                       std::span<const char *const> calculadas);

    // A landscape page and the title band: company, title, period, and the cost-centre range
    // in a line of its own.
    void montaTitulo();
    QString parametro(const QString &nome) const;
    // The run's start: the company parameters and type, the stock parameter, the lists and
    // export emptied, Produtos opened if the caller left it closed.
    void iniciaRun();
    static QDate dataDe(const QString &texto);
    // The rows of Produtos, each widened to `largura`: the named columns, empty where the
    // caller's select leaves one out.
    std::vector<QVariantList> leLinhas(std::span<const char *const> colunas, int largura);
    // The product's unit of measure (`juncao`: how MEDIDAS meets PRODUTOS).
    QString unidade(int produto, const QString &juncao);
    QString descProduto(const QVariant &codPublico, const QString &produto) const;
    // A row's figures: its costs from the cache, the values of its exits and returns, and the
    // third column group, net of returns in mode `modoLiquido` (the net value never below 0
    // with `liquidoSemNegativo`), the balance at the end in mode "Saldo", nothing in another.
    // The unit costs come back 0 where there is no quantity, as they show.
    struct Figuras {
        Decimal cmu, cmudev, totalSaida, totalDev, consQtde, cmuTotal, totalCons;
        // costed at 0 though issued, when the report marks those
        bool vermelho = false;
    };
    Figuras figuras(int produto, Decimal saida, Decimal devolucao, const QString &modoLiquido, bool liquidoSemNegativo);
    // A row's quantity column as an exact value, which the row keeps from then on (the select
    // gives it as a float); empty reads 0 and stays empty.
    static Decimal quantidadeExata(QVariantList &linha, int coluna);
    static QVariant dv(Decimal d) { return QVariant::fromValue(d); }
    // A line of the negative-quantity list.
    static QString linhaNegativa(const QString &prefixo, const QVariant &codigo, const QString &produto,
                                 const QString &custo, Decimal saida, Decimal devolucao, Decimal consumo,
                                 const QString &legendaConsumo);

    // The row's figures into its columns CMU, CMUDEV, CMUTOTAL, TOTALSAIDA, TOTALDEV, TOTALCONS,
    // CONSQTDE and VERMELHO.
    void poeFiguras(QVariantList &linha, const Figuras &f) const;
    // The export's line of a printed row when the switch is on (cost centre, class, group, code,
    // product, unit and the three column groups).
    void linhaTexto(const QVariantList &linha, const QString &nomeGrupo, const QString &medida, Decimal saida,
                    Decimal devolucao, const Figuras &f);

    // ---- the table
    // The table over the rows of the run: a column header 10 high with the titles at 5, rows 4
    // high, the page footer `rodape` on the report colour.
    RelatorioTabular tabela(const QString &rodape);
    // The group's caption among the titles' cells and its three columns after those `t` has.
    static void poeGrupo(RelatorioTabular &t, const GrupoColunas &g);
    // Builds `t`; the rows are zebra while `zebra` says so, and the product cell
    // (`w_Variavel2`), where there is one, turns red on the rows marked VERMELHO.
    RelatorioTabular::Bandas montaTabela(const RelatorioTabular &t, std::function<bool()> zebra);
    // A total line: `legenda` at 14, then under each group's quantity and value their sums,
    // in `formatoQuantidade` and `formatoValor`. With a `nome`, the caption takes it and each
    // sum the name plus its column. Returns the sums, two for each group, in order.
    std::vector<ReportElement *> somas(ReportBand &b, double y, const QString &legenda, double larguraLegenda,
                                       std::span<const GrupoColunas> grupos, const QString &formatoQuantidade,
                                       const QString &formatoValor, const QString &nome = {});
    // The summary's stock sentence, and a list of lines in a fixed-width font.
    void poeFrase(ReportBand &b, const QRectF &caixa);
    void poeMemo(ReportBand &b, const QStringList &linhas, const QRectF &caixa, const QString &nome);
    // The band's handler runs `depois` after the one it has.
    static void encadeia(ReportBand &b, std::function<void(ReportBand &, bool &)> depois);
    // `legenda` and the sentence naming the stock of the run, or all stocks.
    QString fraseMovimento(const QString &legenda) const;
    // The summary by product group: a heading, a rule and each group with a total not 0.
    static QStringList ResumoGrupos(const QStringList &grupos, const std::vector<Decimal> &totais, const char *formato);
    static QString formata(Decimal valor, const char *mascara);

    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
    // Parameter stok as text ("0": every stock).
    QString m_stok;
    QString m_tipoEmpresa;
};

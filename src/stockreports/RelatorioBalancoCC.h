#pragma once

#include "data/Dataset.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/ExportaRelatorioTxt.h"
#include "reportkit/MobiliaRelatorio.h"
#include "stockreports/CustosProdutoCC.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <span>
#include <string_view>
#include <vector>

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

// What the two cost-centre listings (TBalancoEstoqueCC and TBalancoEstoqueCCSaldo) share:
// the query Produtos over BALANCOCCUSTO with its nine lines, the captions and flags a caller
// sets (period dd/mm/yyyy, cost-centre range, title, the third column group's mode), the
// company parameters of each run, the per-product cost cache, the negative-quantity list and
// the text export, and the title band with the period and cost-centre lines.
class RelatorioBalancoCC : public Report {
public:
    Dataset Produtos;

    // ---- the caller's settings
    bool PrecoVenda = false;
    bool CustoGeral = false;
    bool cbUnidade = false;
    int x_Zebra = 0;
    QString w_DataInicial, w_DataFinal, x_Classe1, x_Classe2;
    QString w_Titulo;
    QString QRLabel27;

    // A company parameter; the running program's, which tests replace.
    std::function<QString(const QString &parametro)> Parametro;

    // ---- set by the report at each run
    bool ExibirProdNegativo = false;
    QString RelCodPublico;
    QStringList QRMemoStatus;
    ExportaRelatorioTxt Texto;
    CustosProdutoCC Custos;

    // The export's header when the switch is on.
    static const QString CabecalhoTexto;

    // The rows of the last run with their computed columns, as printed.
    const MemoryRowSource &linhas() const { return m_linhas; }

protected:
    // `consulta`: the row columns read from the select; `calculadas`: those the report adds.
    RelatorioBalancoCC(Transaction &TransZelva, TDados *dados, const QString &titulo, const QString &modo,
                       std::span<const char *const> consulta, std::span<const char *const> calculadas);

    // A landscape page and the title band: company, title, period, and the cost-centre range
    // in a line of its own.
    void montaTitulo();
    QString parametro(const QString &nome) const;
    // The run's start: the company parameters, the stock parameter, the lists and export emptied,
    // Produtos opened if the caller left it closed.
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
        double cmu = 0, cmudev = 0, totalSaida = 0, totalDev = 0, consQtde = 0, cmuTotal = 0, totalCons = 0;
        // costed at 0 though issued, when the report marks those
        bool vermelho = false;
    };
    Figuras figuras(int produto, double saida, double devolucao, const QString &modoLiquido, bool liquidoSemNegativo);
    // A line of the negative-quantity list.
    static QString linhaNegativa(const QString &prefixo, const QVariant &codigo, const QString &produto,
                                 const QString &custo, double saida, double devolucao, double consumo,
                                 const QString &legendaConsumo);

    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
    // Parameter stok as text ("0": every stock).
    QString m_stok;
};

#pragma once

#include "stockreports/PlanilhaBalancoCC.h"
#include "stockreports/RelatorioBalancoCC.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TDados;
class Transaction;

// The exits and returns by cost centre ("Listagem Resumida de Saída", "Balanço por Centro de
// Custo"): for a period, cost-centre and class ranges and a stock (0: all), each product with
// its quantities issued and returned, their unit costs and values, and a third column group of
// consumption ("Consumo"), balance at the end ("Saldo") or the caller's own; rows grouped by
// cost centre, class and product group with their totals; grand totals, totals by category
// (medicine, material, OPME, others), a summary by product group and the rows with negative
// quantities. An Excel run fills a sheet with one row per cost centre; the text export
// collects a line per printed row.
//
// One object serves every caller for the run. Each caller, on every run: closes Produtos and
// sets its lines 0, 6, 7 and 8 and parameters data1, data2 (dd/mm/yyyy), custo1, custo2,
// tipo1, tipo2, stok (and classeabc); the captions below; the layout; the public flags,
// TipoExcel included; then outputs. A column the caller's select leaves out reads empty.
//
//   rel.Produtos.close();
//   rel.Produtos.selectSql()[6] = where;
//   rel.Produtos.setParam("data1", "01/03/2026"); ...
//   rel.w_DataInicial = "01/03/2026"; rel.w_DataFinal = "31/03/2026"; rel.QRLabel27 = "Consumo";
//   rel.TipoExcel = false;
//   filtro.Saida(rel, Tag, opcoes);
class TBalancoEstoqueCC : public RelatorioBalancoCC {
public:
    TBalancoEstoqueCC(Transaction &TransZelva, TDados *dados = nullptr);

    // The nine lines of Produtos: select list and procedure call, the joins of cost centre,
    // product, class, group and sub-group, the caller's filter, group by, order by.
    static const QStringList LinhasPadrao;

    // ---- the caller's settings, beyond the shared ones
    double Inflacao = 1.0;
    bool SoProduto = false;
    // true: no class footer; true: no group footer (the groupings are off)
    bool cbAgruparGrupo = false;
    bool AgruparSubGrupo = false;
    bool TipoExcel = false;

    // ---- layout
    // The first grouping: "A_NOME" (cost centres) or "PRODUTO" (products), its captions and
    // whether each group starts a page.
    QString ExpressaoGrupo1 = QStringLiteral("A_NOME");
    QString QRLabel1 = QStringLiteral("Centro de Custo:");
    QString QRLabel14 = QStringLiteral("Total do C. Custo:");
    QString QRLabel11 = QStringLiteral("Descrição");
    bool Grupo1NovaPagina = false;
    // Enabled groupings and footers, and whether the class and group headers print. The class
    // grouping needs no switch: it is on whenever the class range holds more than one class.
    bool QRGroup1 = true, QRBand3 = true, QRGroup3 = true, QRBand4 = true;
    bool QRGroup2Visivel = true, QRGroup3Visivel = true;
    // Rows printed (false: totals only).
    bool Lista = true;
    // "Simples": the exits and returns columns go, the unit column shows, the product column
    // reads Variavel2 ("PRODUTO" or "DescProduto").
    bool Simples = false;
    QString Variavel2 = QStringLiteral("PRODUTO");
    // The first column and, outside "Simples", the description column (the per-product
    // layout lists cost centres there: "CCUSTO" and "A_NOME").
    QString Variavel1 = QStringLiteral("CODIGOMM");
    QString Variavel3 = QStringLiteral("PRODUTO");
    // Which figures the third column group and its sums show in "Simples": "Consumo",
    // "Devolução" or "Saida". Outside "Simples" it is always the consumption.
    QString ColunaConsumo = QStringLiteral("Consumo");

    // ---- the running program's sheet, which tests replace
    std::function<std::unique_ptr<PlanilhaBalancoCC>()> NovaPlanilha;

    // ---- set by the report at each run
    QString CCustosVendaSaida;
    int linha = 4;
    Decimal x_TotalMedicamento, x_TotalMaterial, x_TotalOrteseProtese, x_Outros;
    Decimal y_TotalMedicamento, y_TotalMaterial, y_TotalOrteseProtese, y_Outros;

    // What a run works out before it lays the report out (the output runs it): the rows with
    // their costs, the totals, the lists, the export lines and the sheet.
    void Calcula();

    // The last Excel run's sheet failure, shown to the user; the preview still shows.
    QString ErroPlanilha;

private:
    struct Rodapes {
        std::vector<bool> grupo, classe;
    };
    void iniciaSaida();
    void preparaLinhas();
    void montaLayout();
    // The band's elements (by default those under the exits and returns groups) show only
    // outside the simple layout.
    void ocultaNoSimples(ReportBand &b, std::vector<ReportElement *> elementos = {});

    ReportGroup *m_grupo1 = nullptr, *m_grupo2 = nullptr, *m_grupo3 = nullptr;
    Rodapes m_imprime;
    size_t m_rodapeGrupo = 0, m_rodapeClasse = 0;
    Decimal m_ultimoTotalGrupo;
};

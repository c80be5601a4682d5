/*
 * Prints one block per product of a stock in two page columns: the name, then the number as text
 * and as a Code 128 barcode. Prepara binds the stock and updates the title, so it has to run
 * before the layout; afterPrint closes the query.
 */
#include "stockreports/TRelProdutosCodBarra.h"

#include "report/ReportElement.h"
#include "reportkit/RelatorioTabular.h"

TRelProdutosCodBarra::TRelProdutosCodBarra(Transaction &trZelva, TDados *dados)
    : Produtos(trZelva), m_mobilia(*this, dados)
{
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    Produtos.selectSql() = QStringList{QStringLiteral("select produtos.numero, produtos.a_nome from produtos"),
                                       QStringLiteral("inner join prodstok on (produtos.numero = prodstok.produto )"),
                                       QStringLiteral("where prodstok.stok = :stok and ( produtos.ativo = 'S' or "
                                                      "produtos.ativo is null)"),
                                       QStringLiteral("order by produtos.a_nome asc")};
    // Two blocks of 90 and the gap of 6 take up 186 of the page's width.
    page.columns = 2;
    page.columnSpacing = 6;
    ReportBand &topo = pageHeader(0);
    // The title text is left empty here, as it depends on the stock given to Prepara.
    topo.height = m_mobilia.BlocoEmpresa(topo, QString()) + 2;
    RelatorioTabular t;
    t.titulos = RelatorioTabular::Titulos::Nenhum;
    // These columns are stacked by their y: the name on top, the number and bars below it. The
    // bars end at 5.5 + 9.3 = 14.8, inside the row height of 22.
    t.colunas = {{.campo = QStringLiteral("A_NOME"), .x = 0, .largura = 90, .negrito = true, .y = 1},
                 {.campo = QStringLiteral("NUMERO"), .x = 0, .largura = 20, .y = 5.5},
                 {.campo = QStringLiteral("NUMERO"), .x = 22, .largura = 55, .nome = QStringLiteral("QRBarcode1"), .altura = 9.3,
                  .y = 5.5, .barras = BarcodeType::Code128A}};
    t.fonte = &m_fonte;
    t.alturaLinha = 22;
    t.rodape = QStringLiteral("RelProdutosCodBarra");
    t.monta(*this, &m_mobilia);
    afterPrint = [this](Report &) { Produtos.close(); };
}

void TRelProdutosCodBarra::Prepara(int stok)
{
    // Closed before the stock changes, so rows of the previous stock are not kept.
    Produtos.close();
    Produtos.setParam(QStringLiteral("stok"), stok);
    title = QStringLiteral("Relação de Produtos e Cód. Barra do Estoque  ") + QString::number(stok);
    // The label already exists from the constructor and does not follow title by itself, so it is
    // updated too.
    if (ReportElement *e = element(QStringLiteral("w_Titulo")))
        e->text = title;
}

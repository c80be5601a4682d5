#include "stockreports/TRelProdutosCodBarra.h"

#include "report/ReportElement.h"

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
    page.columns = 2;
    page.columnSpacing = 6;
    ReportBand &topo = pageHeader(0);
    topo.height = m_mobilia.BlocoEmpresa(topo, QString()) + 2;
    ReportBand &linha = detail(&m_fonte, 22).band();
    linha.field(QStringLiteral("A_NOME"), {0, 1, 90, 4}).bold();
    linha.field(QStringLiteral("NUMERO"), {0, 5.5, 20, 4});
    linha.barcode(BarcodeType::Code128A, QStringLiteral("NUMERO"), {22, 5.5, 55, 9.3}).named(QStringLiteral("QRBarcode1"));
    m_mobilia.Rodape(QStringLiteral("RelProdutosCodBarra"));
    afterPrint = [this](Report &) { Produtos.close(); };
}

void TRelProdutosCodBarra::Prepara(int stok)
{
    Produtos.close();
    Produtos.setParam(QStringLiteral("stok"), stok);
    title = QStringLiteral("Relação de Produtos e Cód. Barra do Estoque  ") + QString::number(stok);
    if (ReportElement *e = element(QStringLiteral("w_Titulo")))
        e->text = title;
}

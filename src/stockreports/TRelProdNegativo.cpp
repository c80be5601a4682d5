#include "stockreports/TRelProdNegativo.h"

#include "report/ReportElement.h"
#include "report/ReportGroup.h"

TRelProdNegativo::TRelProdNegativo(Transaction &trZelva, TDados *dados)
    : ProdNegativo(trZelva), m_linhas(ProdNegativo), m_mobilia(*this, dados)
{
    ProdNegativo.setObjectName(QStringLiteral("ProdNegativo"));
    ProdNegativo.setReadOnly(true);

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Relação de Produtos com Saldo Negativo"),
                                          MobiliaRelatorio::LinhaData::Nenhuma);
    const double y = titulo.height;
    titulo.height = y + 6;
    titulo.label(QStringLiteral("Estoque"), {0, y, 18, 4.5}).bold();
    titulo.label(QString(), {19, y, 30, 4.5}).named(QStringLiteral("Numero"));

    ReportBand &cab = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Código"), {0, 1, 20, 4}).bold();
    cab.label(QStringLiteral("Produto"), {21, 1, 130, 4}).bold();
    cab.label(QStringLiteral("Saldo"), {152, 1, 38, 4}).bold().alignRight();

    DataBand &detalhe = detail(&m_linhas, 4.5);
    ReportGroup &classe = detalhe.addGroup(QStringLiteral("CLASSE"), 6);
    classe.name = QStringLiteral("QRGroup1");
    classe.header().label(QStringLiteral("Classe:"), {0, 1, 16, 4.5}).bold();
    classe.header().field(QStringLiteral("NOME"), {17, 1, 160, 4.5}).bold();
    ReportBand &linha = detalhe.band();
    linha.field(QStringLiteral("NUMERO"), {0, 0.25, 20, 4});
    linha.field(QStringLiteral("A_NOME"), {21, 0.25, 130, 4});
    linha.field(QStringLiteral("SALDO"), {152, 0.25, 38, 4}).alignRight();

    m_mobilia.Rodape(QStringLiteral("RelProdNegativo"));
    beforePrint = [this](Report &) {
        if (ReportElement *e = element(QStringLiteral("Numero")))
            e->text = QString::number(m_estoque);
        ProdNegativo.close();
        ProdNegativo.open();
    };
    afterPrint = [this](Report &) { ProdNegativo.close(); };
}

void TRelProdNegativo::Prepara(int estoque)
{
    m_estoque = estoque;
    ProdNegativo.close();
    ProdNegativo.setSelectSql(QStringLiteral(
        "select produtos.numero, produtos.a_nome, prodstok.saldo, classes.classe, classes.nome from produtos "
        "inner join prodstok on (produtos.Numero=prodstok.produto) inner join classes on "
        "(classes.CLASSE=PRODUTOS.TIPO) WHERE (prodstok.saldo<0) and (Produtos.ATIVO<>'N') and "
        "(prodstok.Stok=:STOK)\norder by classes.classe, produtos.a_nome"));
    ProdNegativo.setParam(QStringLiteral("STOK"), estoque);
}

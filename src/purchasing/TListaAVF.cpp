#include "purchasing/TListaAVF.h"

#include "report/ReportGroup.h"

TListaAVF::TListaAVF(Transaction &trZelva, TDados *dados)
    : IBQuery1(trZelva), IBQuery2(trZelva), m_produtos(IBQuery1), m_precos(IBQuery2), m_mobilia(*this, dados)
{
    IBQuery1.setObjectName(QStringLiteral("IBQuery1"));
    IBQuery1.setReadOnly(true);
    // A product keeps its sub-group as the pair (GRUPO, SUBGRUPO) = (A_VINCULO, CODIGOANT) of
    // GRUPO2; matching SUBGRUPO against the sub-group's own key named the wrong sub-group, and an
    // inner join there dropped every product without one.
    IBQuery1.setSelectSql(QStringLiteral(
        "SELECT Classes.CLASSE, Classes.NOME, Produtos.NUMERO, Produtos.GRUPO, Produtos.SUBGRUPO, Produtos.TIPO, "
        "Produtos.FABRICANTE, Produtos.A_NOME, Substancias.SUB_DESC\n"
        "FROM PRODUTOS Produtos\n"
        "INNER JOIN CLASSES Classes ON  (Produtos.TIPO = Classes.CLASSE)\n"
        "INNER JOIN SUBSTANCIAS  ON  (Substancias.SUB_CODIX = Produtos.SUB_CODI)\n"
        "LEFT JOIN GRUPO2 Grupo2  ON  (Grupo2.A_VINCULO = Produtos.GRUPO AND Grupo2.CODIGOANT = Produtos.SUBGRUPO)\n"
        "WHERE PRODUTOS.TIPO = 1\n"
        "AND PRODUTOS.ATIVO = 'S'\n"
        "ORDER BY Substancias.SUB_DESC, Produtos.A_NOME\n"
        "ASC"));
    IBQuery2.setObjectName(QStringLiteral("IBQuery2"));
    IBQuery2.setReadOnly(true);
    IBQuery2.setSelectSql(QStringLiteral(
        "SELECT Vinculo.PRODUTO, Vinculo.FORNECEDOR, Vinculo.REFERENCIA, Vinculo.PRECO, Vinculo.NUMERO, "
        "Vinculo.DATA, Cadastro.NOME\n"
        "FROM VINCULO Vinculo\n"
        "INNER JOIN CADASTRO Cadastro ON  (Vinculo.FORNECEDOR = Cadastro.FORNECEDOR)\n"
        "WHERE Vinculo.PRODUTO = :NUMERO\n"
        "ORDER BY Vinculo.DATA\n"
        "ASC"));
    IBQuery2.setMaster(&IBQuery1);

    const QString titulo = QStringLiteral("Listagem de Produtos - Substância");
    title = titulo;
    m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);
    ReportBand &cabecalho = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cabecalho);
    cabecalho.label(QStringLiteral("Produto"), {0, 1, 20, 4}).bold();
    cabecalho.label(QStringLiteral("Descrição"), {22, 1, 120, 4}).bold();

    DataBand &produtos = detail(&m_produtos, 5);
    ReportGroup &substancia = produtos.addGroup(QStringLiteral("SUB_DESC"), 7);
    substancia.header().label(QStringLiteral("Classe:"), {0, 1.5, 16, 5}).bold();
    substancia.header().field(QStringLiteral("SUB_DESC"), {17, 1.5, 170, 5}).bold();
    ReportBand &produto = produtos.band();
    produto.field(QStringLiteral("NUMERO"), {0, 0.5, 20, 4}).bold();
    produto.field(QStringLiteral("A_NOME"), {22, 0.5, 110, 4}).bold();
    produto.field(QStringLiteral("FABRICANTE"), {134, 0.5, 56, 4}).bold();

    // A product without prices prints one empty line under it.
    ReportBand &semPrecos = produto.child(4.5);
    semPrecos.beforePrint = [this](ReportBand &, bool &imprime) {
        if (!IBQuery2.active())
            IBQuery2.open();
        imprime = IBQuery2.isEmpty();
    };
    DataBand &precos = produtos.addSubDetail(&m_precos, 4.5);
    ReportBand &preco = precos.band();
    preco.field(QStringLiteral("FORNECEDOR"), {10, 0.25, 18, 4});
    preco.field(QStringLiteral("NOME"), {30, 0.25, 100, 4});
    preco.field(QStringLiteral("DATA"), {132, 0.25, 22, 4}).format(QStringLiteral("dd/mm/yyyy"));
    preco.field(QStringLiteral("PRECO"), {156, 0.25, 32, 4}).format(QStringLiteral("#,##0.00")).alignRight();

    m_mobilia.Rodape(QStringLiteral("ListaAVF"), MobiliaRelatorio::CorRodape::CorRelatorio);
    afterPrint = [this](Report &) {
        IBQuery2.close();
        IBQuery1.close();
    };
}

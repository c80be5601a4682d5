/*
 * Sets up a complete product listing in its constructor: a master query of products, a detail
 * query of each product's supplier prices, and a tabular layout that groups the products by
 * substance and prints the prices beneath them. Two callbacks do the work left for print time: one
 * decides on the blank line under a product, the other closes both queries.
 */
#include "purchasing/TListaAVF.h"

#include "reportkit/RelatorioTabular.h"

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
    // The TIPO test counts a missing type as 'P': NULL or blanks become NULL through NULLIF and
    // then 'P' through COALESCE, so the row stays, while any other letter is left out.
    IBQuery2.setSelectSql(QStringLiteral(
        "SELECT Vinculo.PRODUTO, Vinculo.FORNECEDOR, Vinculo.REFERENCIA, Vinculo.PRECO, Vinculo.NUMERO, "
        "Vinculo.DATA, Cadastro.NOME\n"
        "FROM VINCULO Vinculo\n"
        "INNER JOIN CADASTRO Cadastro ON  (Vinculo.FORNECEDOR = Cadastro.FORNECEDOR)\n"
        "WHERE Vinculo.PRODUTO = :NUMERO AND COALESCE(NULLIF(TRIM(Vinculo.TIPO), ''), 'P') = 'P'\n"
        "ORDER BY Vinculo.DATA\n"
        "ASC"));
    // The :NUMERO parameter carries the name of the master's NUMERO field, which must therefore
    // stay in the first query's select list.
    IBQuery2.setMaster(&IBQuery1);

    const QString titulo = QStringLiteral("Listagem de Produtos - Substância");
    title = titulo;
    m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);
    RelatorioTabular t;
    // The description's title is wider than its data: it runs from 22 to 142, past the third
    // column's start at 134, which is free because that column has no title.
    t.colunas = {{.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("NUMERO"), .x = 0, .largura = 20, .negrito = true},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 22, .largura = 110,
                  .larguraTitulo = 120, .negrito = true},
                 {.campo = QStringLiteral("FABRICANTE"), .x = 134, .largura = 56, .negrito = true}};
    t.fonte = &m_produtos;
    t.yLinha = 0.5;
    // Grouping relies on the query's ORDER BY starting with SUB_DESC; in another order the same
    // substance would head several groups.
    t.grupos = {{.campo = QStringLiteral("SUB_DESC"),
                 .cabecalho = {7, {}, {},
                               {{.texto = QStringLiteral("Classe:"), .rect = Milimetros::r(0, 1.5, 16, 5), .negrito = true},
                                {.campo = QStringLiteral("SUB_DESC"), .rect = Milimetros::r(17, 1.5, 170, 5), .negrito = true}}}}};
    // A product without prices prints one empty line under it.
    t.linhasSeguintes = {{.altura = 4.5}};
    // Each price column starts 2 after the previous one ends: 10 + 18 = 28, so the name begins at
    // 30.
    t.subTabelas = {{.colunas = {{.campo = QStringLiteral("FORNECEDOR"), .x = 10, .largura = 18},
                                 {.campo = QStringLiteral("NOME"), .x = 30, .largura = 100},
                                 {.campo = QStringLiteral("DATA"), .x = 132, .largura = 22, .formato = QStringLiteral("dd/mm/yyyy")},
                                 {.campo = QStringLiteral("PRECO"), .x = 156, .largura = 32, .alinhamento = Qt::AlignRight,
                                  .formato = QStringLiteral("#,##0.00")}},
                     .fonte = &m_precos,
                     .yLinha = 0.25}};
    t.rodape = QStringLiteral("ListaAVF");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    t.monta(*this, &m_mobilia).linhasSeguintes.front()->beforePrint = [this](ReportBand &, bool &imprime) {
        // The detail query must be open before isEmpty can tell whether this product has prices;
        // with three prices it is false and the blank line is skipped.
        if (!IBQuery2.active())
            IBQuery2.open();
        imprime = IBQuery2.isEmpty();
    };

    afterPrint = [this](Report &) {
        // The detail closes before the master it depends on, and the next printing has to open
        // both again and so reads fresh rows.
        IBQuery2.close();
        IBQuery1.close();
    };
}

/*
 * Prints one framed tag per product, for counting by hand. The constructor places each element of
 * the tag directly on the detail band, and Prepara() supplies the query and decides whether the
 * balance is shown. Query1 is left closed by Prepara() and closed again after printing. The
 * subGrupo and lote options have no effect here.
 */
#include "inventory/TListaProdutosContagem2.h"

#include "report/ReportElement.h"

TListaProdutosContagem2::TListaProdutosContagem2(Transaction &trZelva, TDados *dados)
    : Query1(trZelva), m_linhas(Query1), m_mobilia(*this, dados)
{
    Query1.setObjectName(QStringLiteral("Query1"));
    Query1.setReadOnly(true);
    printIfEmpty = false;
    m_mobilia.Titulo(QStringLiteral("Etiqueta para Contagem"), MobiliaRelatorio::LinhaData::Nenhuma);

    // The frame runs from 1 to 44 in a band of 46, which keeps neighbouring tags apart.
    ReportBand &tag = detail(&m_linhas, 46).band();
    tag.shape(ShapeKind::Rectangle, {0, 1, 190, 43});
    tag.label(QStringLiteral("Codigo"), {3, 3, 16, 5}).bold();
    tag.field(QStringLiteral("NUMERO"), {20, 3, 25, 5}).bold().fontSize(12);
    tag.field(QStringLiteral("CODPUBLICO"), {50, 3, 40, 5});
    tag.field(QStringLiteral("NOME"), {95, 3, 92, 5}).alignRight();
    tag.label(QStringLiteral("Descrição"), {3, 10, 25, 5}).bold();
    tag.shape(ShapeKind::Rectangle, {3, 15, 184, 10});
    tag.field(QStringLiteral("PRODUTO"), {5, 16, 180, 8}).fontSize(13).bold();
    tag.field(QStringLiteral("NOMEMEDIDA"), {3, 27, 60, 5});
    tag.label(QStringLiteral("Saldo"), {70, 27, 14, 5}).bold().named(QStringLiteral("t_Saldo"));
    tag.field(QStringLiteral("SALDO"), {85, 27, 30, 5}).format(QStringLiteral("#,##0.##")).named(QStringLiteral("d_Saldo"));
    const char *caixas[] = {"1º Contagem", "2º Contagem", "Recontagem"};
    for (int i = 0; i < 3; ++i) {
        // The three blocks start at 3, 65 and 127. Each box begins 25 further on and is 33 wide,
        // so the last one ends at 185, inside the 190 frame.
        const double x = 3 + i * 62;
        tag.label(QString::fromUtf8(caixas[i]), {x, 33, 58, 4}).bold();
        tag.shape(ShapeKind::Rectangle, {x + 25, 32, 33, 8});
    }
    tag.background = MobiliaRelatorio::CorZebra();
    m_mobilia.Zebrado(tag, MobiliaRelatorio::CorZebrado::CorRelatorio1);
    m_mobilia.Rodape(QStringLiteral("ListaProdutosContagem2"));
    afterPrint = [this](Report &) { Query1.close(); };
}

void TListaProdutosContagem2::Prepara(const EscolhaContagem &e)
{
    Query1.close();
    // The stock test sits in the ON clause so that a product without a row in this stock keeps its
    // tag, with a null balance; in the WHERE it would drop the product. The unit comes through
    // FATOR_DE_ENTRADA, not COD_EMBALAGEM as in TListaProdutosContagem1, and a product with no
    // matching unit gets no tag.
    Query1.setSelectSql(QStringLiteral("SELECT CLASSES.NOME, PRODUTOS.NUMERO, PRODUTOS.CODPUBLICO, PRODUTOS.A_NOME AS PRODUTO,\n"
                                       "  MEDIDAS.NOME AS NOMEMEDIDA, PRODSTOK.SALDO\n"
                                       "FROM PRODUTOS\n"
                                       "JOIN CLASSES ON CLASSES.CLASSE = PRODUTOS.TIPO\n"
                                       "JOIN MEDIDAS ON MEDIDAS.UNIDADE = PRODUTOS.FATOR_DE_ENTRADA\n"
                                       "LEFT JOIN PRODSTOK ON PRODSTOK.PRODUTO = PRODUTOS.NUMERO AND PRODSTOK.STOK = :STOK\n"
                                       "WHERE 1 = 1")
                        + e.Condicoes() + QStringLiteral("\nORDER BY CLASSES.NOME, PRODUTOS.A_NOME"));
    Query1.setParam(QStringLiteral("STOK"), e.estoque);
    e.Parametros(Query1);
    // Set on each call, because the report object is reused with other choices.
    for (const char *n : {"t_Saldo", "d_Saldo"})
        if (ReportElement *el = element(QLatin1String(n)))
            el->visible = e.saldo;
}

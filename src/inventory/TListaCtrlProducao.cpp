/*
 * Prints production batches, each followed by the ingredients used in it. Everything is fixed in
 * the constructor: a master query for the batches, a detail query tied to it, and one table layout
 * with a nested table. There is nothing to choose before a print, and afterPrint closes both
 * datasets.
 */
#include "inventory/TListaCtrlProducao.h"

#include "reportkit/RelatorioTabular.h"

// The row sources are built from the datasets, which the class declares before them; members are
// initialised in declaration order, so that order must be kept.
TListaCtrlProducao::TListaCtrlProducao(Transaction &trZelva, TDados *dados)
    : Lotes(trZelva), Itens(trZelva), m_lotes(Lotes), m_itens(Itens), m_mobilia(*this, dados)
{
    Lotes.setReadOnly(true);
    // The state is the database's evaluation of the samples, the same one the screen shows.
    Lotes.setSelectSql(QStringLiteral(
        "SELECT CTRLPRODUCAO.INDICE, CTRLPRODUCAO.MANIPULADO, MANIPULADO.DESCRICAO, CTRLPRODUCAO.DATA,\n"
        "       CTRLPRODUCAO.VALIDADE, CTRLPRODUCAO.QTDE, CTRLPRODUCAO.SAIDA,\n"
        "       (SELECT STATUS FROM AVALPRODUCAO(CTRLPRODUCAO.INDICE)) AS STATUS\n"
        "FROM CTRLPRODUCAO\n"
        "LEFT JOIN MANIPULADO ON MANIPULADO.INDICE = CTRLPRODUCAO.MANIPULADO\n"
        "WHERE CTRLPRODUCAO.INDICE >= 1\n"
        "ORDER BY CTRLPRODUCAO.DATA, CTRLPRODUCAO.INDICE"));
    Itens.setReadOnly(true);
    Itens.setSelectSql(QStringLiteral(
        "SELECT CTRLPRODUCAOITEM.PRODUTO, PRODUTOS.A_NOME, CTRLPRODUCAOITEM.LOTE, CTRLPRODUCAOITEM.QTDE\n"
        "FROM CTRLPRODUCAOITEM\n"
        "LEFT JOIN PRODUTOS ON PRODUTOS.NUMERO = CTRLPRODUCAOITEM.PRODUTO\n"
        "WHERE CTRLPRODUCAOITEM.CTRLPRODUCAO = :INDICE\n"
        "ORDER BY CTRLPRODUCAOITEM.INDICE"));
    // The detail's :INDICE corresponds to the batch's INDICE, so that column must remain in the
    // master select.
    Itens.setMaster(&Lotes);

    const QString titulo = QStringLiteral("Listagem de Produtos Manipulados");
    title = titulo;
    m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);
    RelatorioTabular t;
    const QString data = QStringLiteral("dd/mm/yyyy"), quantidade = QStringLiteral("#,##0.##");
    t.colunas = {{.titulo = QStringLiteral("Lote"), .campo = QStringLiteral("INDICE"), .x = 0, .largura = 14, .negrito = true},
                 {.titulo = QStringLiteral("Produto Manipulado"), .campo = QStringLiteral("DESCRICAO"), .x = 16, .largura = 70, .negrito = true},
                 {.titulo = QStringLiteral("Data"), .campo = QStringLiteral("DATA"), .x = 88, .largura = 20, .formato = data},
                 {.titulo = QStringLiteral("Validade"), .campo = QStringLiteral("VALIDADE"), .x = 110, .largura = 20, .formato = data},
                 {.titulo = QStringLiteral("Qtde"), .campo = QStringLiteral("QTDE"), .x = 132, .largura = 16,
                  .alinhamento = Qt::AlignRight, .formato = quantidade},
                 {.titulo = QStringLiteral("Saída"), .campo = QStringLiteral("SAIDA"), .x = 150, .largura = 14},
                 {.titulo = QStringLiteral("Status"), .campo = QStringLiteral("STATUS"), .x = 166, .largura = 24}};
    t.fonte = &m_lotes;
    t.alturaLinha = 6;
    t.yLinha = 1;
    // Ingredients start at 16, level with the formula's name, which leaves the batch number alone
    // in the left margin.
    t.subTabelas = {{.colunas = {{.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("PRODUTO"), .x = 16, .largura = 18},
                                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 36, .largura = 90},
                                 {.titulo = QStringLiteral("Lote"), .campo = QStringLiteral("LOTE"), .x = 128, .largura = 30},
                                 {.titulo = QStringLiteral("Qtde"), .campo = QStringLiteral("QTDE"), .x = 160, .largura = 20,
                                  .alinhamento = Qt::AlignRight, .formato = quantidade}},
                     .fonte = &m_itens,
                     .yLinha = 0.25,
                     .faixaTitulos = {4.5},
                     .yTitulos = 0.25,
                     .titulosItalico = true}};
    t.rodape = QStringLiteral("ListaCtrlProducao");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    // The layout description t ends with the constructor, but the row sources it points to are
    // members and last as long as the report.
    t.monta(*this, &m_mobilia);

    // Closes the detail before the master it depends on.
    afterPrint = [this](Report &) {
        Itens.close();
        Lotes.close();
    };
}

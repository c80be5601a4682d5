#include "inventory/TListaCtrlProducao.h"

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
    Itens.setMaster(&Lotes);

    const QString titulo = QStringLiteral("Listagem de Produtos Manipulados");
    title = titulo;
    m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);
    ReportBand &cabecalho = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cabecalho);
    cabecalho.label(QStringLiteral("Lote"), {0, 1, 14, 4}).bold();
    cabecalho.label(QStringLiteral("Produto Manipulado"), {16, 1, 70, 4}).bold();
    cabecalho.label(QStringLiteral("Data"), {88, 1, 20, 4}).bold();
    cabecalho.label(QStringLiteral("Validade"), {110, 1, 20, 4}).bold();
    cabecalho.label(QStringLiteral("Qtde"), {132, 1, 16, 4}).bold().alignRight();
    cabecalho.label(QStringLiteral("Saída"), {150, 1, 14, 4}).bold();
    cabecalho.label(QStringLiteral("Status"), {166, 1, 24, 4}).bold();

    DataBand &lotes = detail(&m_lotes, 6);
    ReportBand &lote = lotes.band();
    lote.field(QStringLiteral("INDICE"), {0, 1, 14, 4}).bold();
    lote.field(QStringLiteral("DESCRICAO"), {16, 1, 70, 4}).bold();
    lote.field(QStringLiteral("DATA"), {88, 1, 20, 4}).format(QStringLiteral("dd/mm/yyyy"));
    lote.field(QStringLiteral("VALIDADE"), {110, 1, 20, 4}).format(QStringLiteral("dd/mm/yyyy"));
    lote.field(QStringLiteral("QTDE"), {132, 1, 16, 4}).format(QStringLiteral("#,##0.##")).alignRight();
    lote.field(QStringLiteral("SAIDA"), {150, 1, 14, 4});
    lote.field(QStringLiteral("STATUS"), {166, 1, 24, 4});

    DataBand &itens = lotes.addSubDetail(&m_itens, 4.5);
    ReportBand &titulos = itens.header(4.5);
    titulos.label(QStringLiteral("Produto"), {16, 0.25, 18, 4}).italic();
    titulos.label(QStringLiteral("Descrição"), {36, 0.25, 90, 4}).italic();
    titulos.label(QStringLiteral("Lote"), {128, 0.25, 30, 4}).italic();
    titulos.label(QStringLiteral("Qtde"), {160, 0.25, 20, 4}).italic().alignRight();
    ReportBand &linha = itens.band();
    linha.field(QStringLiteral("PRODUTO"), {16, 0.25, 18, 4});
    linha.field(QStringLiteral("A_NOME"), {36, 0.25, 90, 4});
    linha.field(QStringLiteral("LOTE"), {128, 0.25, 30, 4});
    linha.field(QStringLiteral("QTDE"), {160, 0.25, 20, 4}).format(QStringLiteral("#,##0.##")).alignRight();

    m_mobilia.Rodape(QStringLiteral("ListaCtrlProducao"), MobiliaRelatorio::CorRodape::CorRelatorio);
    afterPrint = [this](Report &) {
        Itens.close();
        Lotes.close();
    };
}

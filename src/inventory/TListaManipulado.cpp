#include "inventory/TListaManipulado.h"

TListaManipulado::TListaManipulado(Transaction &trZelva, TDados *dados)
    : Formulas(trZelva), Ingredientes(trZelva), m_formulas(Formulas), m_ingredientes(Ingredientes),
      m_mobilia(*this, dados)
{
    Formulas.setReadOnly(true);
    Ingredientes.setReadOnly(true);
    Ingredientes.setSelectSql(QStringLiteral(
        "SELECT PRODMANIPULADO.PRODUTO, PRODUTOS.A_NOME, MEDIDAS.NOME AS UNIDADE, PRODMANIPULADO.QTDE\n"
        "FROM PRODMANIPULADO\n"
        "LEFT JOIN PRODUTOS ON PRODUTOS.NUMERO = PRODMANIPULADO.PRODUTO\n"
        "LEFT JOIN MEDIDAS ON MEDIDAS.UNIDADE = PRODUTOS.COD_EMBALAGEM\n"
        "WHERE PRODMANIPULADO.MANIPULADO = :INDICE\n"
        "ORDER BY PRODUTOS.A_NOME"));
    Ingredientes.setMaster(&Formulas);
    Seleciona(false);

    const QString titulo = QStringLiteral("Listagem de Produtos Manipulados");
    title = titulo;
    m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);
    ReportBand &cabecalho = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cabecalho);
    cabecalho.label(QStringLiteral("Código"), {0, 1, 18, 4}).bold();
    cabecalho.label(QStringLiteral("Descrição"), {20, 1, 110, 4}).bold();
    cabecalho.label(QStringLiteral("Valor"), {140, 1, 30, 4}).bold().alignRight();
    cabecalho.label(QStringLiteral("Ativo"), {176, 1, 14, 4}).bold();

    DataBand &formulas = detail(&m_formulas, 6);
    ReportBand &formula = formulas.band();
    formula.field(QStringLiteral("INDICE"), {0, 1, 18, 4}).bold();
    formula.field(QStringLiteral("DESCRICAO"), {20, 1, 118, 4}).bold();
    formula.field(QStringLiteral("VALOR"), {140, 1, 30, 4}).format(QStringLiteral("#,##0.00")).alignRight();
    formula.field(QStringLiteral("ATIVO"), {176, 1, 14, 4});

    DataBand &ingredientes = formulas.addSubDetail(&m_ingredientes, 4.5);
    ReportBand &titulos = ingredientes.header(4.5);
    titulos.label(QStringLiteral("Produto"), {8, 0.25, 20, 4}).italic();
    titulos.label(QStringLiteral("Descrição"), {30, 0.25, 110, 4}).italic();
    titulos.label(QStringLiteral("Unidade"), {142, 0.25, 26, 4}).italic();
    titulos.label(QStringLiteral("Qtde"), {170, 0.25, 20, 4}).italic().alignRight();
    ReportBand &linha = ingredientes.band();
    linha.field(QStringLiteral("PRODUTO"), {8, 0.25, 20, 4});
    linha.field(QStringLiteral("A_NOME"), {30, 0.25, 110, 4});
    linha.field(QStringLiteral("UNIDADE"), {142, 0.25, 26, 4});
    linha.field(QStringLiteral("QTDE"), {170, 0.25, 20, 4}).alignRight();

    m_mobilia.Rodape(QStringLiteral("ListaManipulado"), MobiliaRelatorio::CorRodape::CorRelatorio);
    afterPrint = [this](Report &) {
        Ingredientes.close();
        Formulas.close();
    };
}

void TListaManipulado::Seleciona(bool somenteAtivos)
{
    Formulas.close();
    Formulas.setSelectSql(QStringLiteral("SELECT INDICE, DESCRICAO, VALOR, ATIVO FROM MANIPULADO\n"
                                         "WHERE INDICE >= 1")
                          + (somenteAtivos ? QStringLiteral(" AND ATIVO = 'S'") : QString())
                          + QStringLiteral("\nORDER BY DESCRICAO, INDICE"));
}

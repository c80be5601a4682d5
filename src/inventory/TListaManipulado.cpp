/*
 * Prints formulas with their ingredients as a master table and a nested one. The constructor fixes
 * the ingredient query and the layout, while Seleciona writes the formula query and may be called
 * again between prints to change the choice. Closing both datasets after a print leaves no result
 * open for the next one.
 */
#include "inventory/TListaManipulado.h"

#include "reportkit/RelatorioTabular.h"

TListaManipulado::TListaManipulado(Transaction &trZelva, TDados *dados)
    : Formulas(trZelva), Ingredientes(trZelva), m_formulas(Formulas), m_ingredientes(Ingredientes),
      m_mobilia(*this, dados)
{
    Formulas.setReadOnly(true);
    Ingredientes.setReadOnly(true);
    // Left joins keep an ingredient on the list when its product or its unit is missing; the name
    // or unit is then blank. The unit comes from the product's record, not from the formula.
    Ingredientes.setSelectSql(QStringLiteral(
        "SELECT PRODMANIPULADO.PRODUTO, PRODUTOS.A_NOME, MEDIDAS.NOME AS UNIDADE, PRODMANIPULADO.QTDE\n"
        "FROM PRODMANIPULADO\n"
        "LEFT JOIN PRODUTOS ON PRODUTOS.NUMERO = PRODMANIPULADO.PRODUTO\n"
        "LEFT JOIN MEDIDAS ON MEDIDAS.UNIDADE = PRODUTOS.COD_EMBALAGEM\n"
        "WHERE PRODMANIPULADO.MANIPULADO = :INDICE\n"
        "ORDER BY PRODUTOS.A_NOME"));
    // :INDICE corresponds to the formula's INDICE, which Seleciona must therefore always select.
    Ingredientes.setMaster(&Formulas);
    // Starts with all formulas, so the report has a query even if Seleciona is never called from
    // outside.
    Seleciona(false);

    const QString titulo = QStringLiteral("Listagem de Produtos Manipulados");
    title = titulo;
    m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Código"), .campo = QStringLiteral("INDICE"), .x = 0, .largura = 18, .negrito = true},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("DESCRICAO"), .x = 20, .largura = 118,
                  .larguraTitulo = 110, .negrito = true},
                 {.titulo = QStringLiteral("Valor"), .campo = QStringLiteral("VALOR"), .x = 140, .largura = 30,
                  .alinhamento = Qt::AlignRight, .formato = QStringLiteral("#,##0.00")},
                 {.titulo = QStringLiteral("Ativo"), .campo = QStringLiteral("ATIVO"), .x = 176, .largura = 14}};
    t.fonte = &m_formulas;
    t.alturaLinha = 6;
    t.yLinha = 1;
    t.subTabelas = {{.colunas = {{.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("PRODUTO"), .x = 8, .largura = 20},
                                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 30, .largura = 110},
                                 {.titulo = QStringLiteral("Unidade"), .campo = QStringLiteral("UNIDADE"), .x = 142, .largura = 26},
                                 {.titulo = QStringLiteral("Qtde"), .campo = QStringLiteral("QTDE"), .x = 170, .largura = 20,
                                  .alinhamento = Qt::AlignRight}},
                     .fonte = &m_ingredientes,
                     .yLinha = 0.25,
                     .faixaTitulos = {4.5},
                     .yTitulos = 0.25,
                     .titulosItalico = true}};
    t.rodape = QStringLiteral("ListaManipulado");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    t.monta(*this, &m_mobilia);

    // Detail first, then the master it follows.
    afterPrint = [this](Report &) {
        Ingredientes.close();
        Formulas.close();
    };
}

// Rebuilds the whole text on each call, so no filter remains from the previous choice. With
// somenteAtivos only rows with ATIVO equal to 'S' pass, which also leaves out a null. Formulas
// with the same description are ordered by INDICE, so 4 prints before 9.
void TListaManipulado::Seleciona(bool somenteAtivos)
{
    Formulas.close();
    Formulas.setSelectSql(QStringLiteral("SELECT INDICE, DESCRICAO, VALOR, ATIVO FROM MANIPULADO\n"
                                         "WHERE INDICE >= 1")
                          + (somenteAtivos ? QStringLiteral(" AND ATIVO = 'S'") : QString())
                          + QStringLiteral("\nORDER BY DESCRICAO, INDICE"));
}

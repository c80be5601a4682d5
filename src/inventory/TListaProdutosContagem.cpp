/*
 * Builds a count sheet grouped by class, group and sub-group, and holds the filter text that
 * EscolhaContagem lends to the other count sheets. The constructor lays out the bands once;
 * Prepara() then rewrites the SELECT, binds it and adjusts the few elements that depend on the
 * choice, leaving Query1 closed. Printing reads Query1 through m_linhas, and afterPrint closes it
 * again. Condicoes() and Parametros() form a pair: a placeholder written by one must be bound by
 * the other under the same test.
 */
#include "inventory/TListaProdutosContagem.h"

#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

QString EscolhaContagem::Condicoes() const
{
    // The text begins with " AND", so it can only follow a WHERE that already has a condition.
    // With grupos 3 to 7, ativo Sim, padrao Ambos and no medida it holds the class range, the
    // group range and ATIVO = 'S'. Both ends of a BETWEEN are included.
    QString c = QStringLiteral(" AND PRODUTOS.TIPO BETWEEN :CLASSE1 AND :CLASSE2");
    if (grupos)
        c += QStringLiteral(" AND PRODUTOS.GRUPO BETWEEN :GRUPO1 AND :GRUPO2");
    // Ambos adds no test at all, so a product whose PADRAO is neither 'S' nor 'N' is listed only
    // then. ATIVO below works the same way.
    if (padrao != Situacao::Ambos)
        c += padrao == Situacao::Sim ? QStringLiteral(" AND PRODUTOS.PADRAO = 'S'") : QStringLiteral(" AND PRODUTOS.PADRAO = 'N'");
    if (ativo != Situacao::Ambos)
        c += ativo == Situacao::Sim ? QStringLiteral(" AND PRODUTOS.ATIVO = 'S'") : QStringLiteral(" AND PRODUTOS.ATIVO = 'N'");
    if (medida)
        c += QStringLiteral(" AND PRODUTOS.COD_EMBALAGEM = :MEDIDA");
    return c;
}

void EscolhaContagem::Parametros(Dataset &ds) const
{
    ds.setParam(QStringLiteral("CLASSE1"), classe1);
    ds.setParam(QStringLiteral("CLASSE2"), classe2);
    // Same tests as in Condicoes(): these names exist in the SQL only when the option was chosen.
    if (grupos) {
        ds.setParam(QStringLiteral("GRUPO1"), grupos->first);
        ds.setParam(QStringLiteral("GRUPO2"), grupos->second);
    }
    if (medida)
        ds.setParam(QStringLiteral("MEDIDA"), *medida);
}

TListaProdutosContagem::TListaProdutosContagem(Transaction &trZelva, TDados *dados)
    : Query1(trZelva), m_linhas(Query1), m_mobilia(*this, dados)
{
    Query1.setObjectName(QStringLiteral("Query1"));
    Query1.setReadOnly(true);
    printIfEmpty = false;
    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Listagem de Produtos Para Contagem"),
                                          MobiliaRelatorio::LinhaData::Nenhuma);
    titulo.height = 37;
    // Empty here; Prepara() finds it by this name and writes the stock's name. It ends at 31 + 5 =
    // 36, inside the title height of 37.
    titulo.label(QString(), {0, 31, 190, 5}).named(QStringLiteral("w_Stok")).bold().alignCenter();

    RelatorioTabular t;
    t.colunas = {
        {.titulo = QStringLiteral("Código"), .campo = QStringLiteral("CODPRODUTO"), .x = 0, .largura = 14},
        {.titulo = QStringLiteral("Código Int."), .campo = QStringLiteral("CODPUBLICO"), .x = 15, .largura = 20},
        {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("DESCPRODUTO"), .x = 36, .largura = 70, .quebra = true},
        {.titulo = QStringLiteral("1ª Contagem"), .x = 107, .largura = 27, .texto = Caixa},
        {.titulo = QStringLiteral("2ª Contagem"), .x = 135, .largura = 27, .texto = Caixa},
        {.titulo = QStringLiteral("3ª Contagem"), .x = 163, .largura = 27, .texto = Caixa},
    };
    t.fonte = &m_linhas;
    t.yLinha = 0.5;
    // The order matches ORDER BY 1, 2, 3 in Prepara(). Sorted otherwise, one group would be split
    // into several.
    t.grupos = {GrupoRotulado(QStringLiteral("CLASSIFICACAO"), QStringLiteral("Classificação :"), 0, 28, 160),
                GrupoRotulado(QStringLiteral("GRUPO"), QStringLiteral("Grupo :"), 4, 16, 160),
                GrupoRotulado(QStringLiteral("NOMESUBGRUPO"), QStringLiteral("Sub-Grupo :"), 8, 22, 150)};
    t.rodape = QStringLiteral("ListaProdutosContagem");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // The rows start white again under each class.
    bandas.grupos[0]->header().beforePrint = [this](ReportBand &, bool &) { m_mobilia.ReiniciaZebrado(); };
    // Index 2 is NOMESUBGRUPO, the third entry of t.grupos; Prepara() shows or hides its header.
    m_subGrupo = bandas.grupos[2];

    ReportBand &linha = bandas.dados->band();
    linha.background = MobiliaRelatorio::CorZebra();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);

    afterPrint = [this](Report &) { Query1.close(); };
}

void TListaProdutosContagem::Prepara(const EscolhaContagem &e)
{
    Query1.close();
    // Without sub-groups a constant '0' still fills the third column, so the positions in GROUP BY
    // and ORDER BY hold and the hidden group never changes value. GRUPO1 is a LEFT JOIN, so
    // products without a group stay, unless a group range is chosen.
    Query1.setSelectSql(
        QStringLiteral("SELECT CLASSES.NOME AS CLASSIFICACAO, GRUPO1.A_NOME AS GRUPO, ")
        + (e.subGrupo ? QStringLiteral("CAST(GRUPO2.A_NOME AS VARCHAR(80))") : QStringLiteral("CAST('0' AS VARCHAR(80))"))
        + QStringLiteral(" AS NOMESUBGRUPO,\n"
                         "  TRIM(PRODUTOS.A_NOME) AS DESCPRODUTO, PRODUTOS.CODPUBLICO, PRODUTOS.NUMERO AS CODPRODUTO\n"
                         "FROM PRODUTOS\n"
                         "JOIN CLASSES ON CLASSES.CLASSE = PRODUTOS.TIPO\n"
                         "LEFT JOIN GRUPO1 ON GRUPO1.A_GRUPO = PRODUTOS.GRUPO\n")
        + (e.subGrupo ? QStringLiteral("LEFT JOIN GRUPO2 ON GRUPO2.A_GRUPO = PRODUTOS.SUBGRUPO\n") : QString())
        + QStringLiteral("WHERE 1 = 1") + e.Condicoes()
        + QStringLiteral("\nGROUP BY 1, 2, 3, 4, 5, 6\nORDER BY 1, 2, 3, 4"));
    e.Parametros(Query1);
    m_subGrupo->header().visible = e.subGrupo;
    if (ReportElement *s = element(QStringLiteral("w_Stok")))
        s->text = e.nomeEstoque.trimmed();
}

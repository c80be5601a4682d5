#include "inventory/TListaProdutosContagem.h"

#include "report/ReportElement.h"
#include "report/ReportGroup.h"

QString EscolhaContagem::Condicoes() const
{
    QString c = QStringLiteral(" AND PRODUTOS.TIPO BETWEEN :CLASSE1 AND :CLASSE2");
    if (grupos)
        c += QStringLiteral(" AND PRODUTOS.GRUPO BETWEEN :GRUPO1 AND :GRUPO2");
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
    titulo.label(QString(), {0, 31, 190, 5}).named(QStringLiteral("w_Stok")).bold().alignCenter();

    ReportBand &cab = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Código"), {0, 1, 14, 4}).bold();
    cab.label(QStringLiteral("Código Int."), {15, 1, 20, 4}).bold();
    cab.label(QStringLiteral("Descrição"), {36, 1, 70, 4}).bold();
    cab.label(QStringLiteral("1ª Contagem"), {107, 1, 27, 4}).bold();
    cab.label(QStringLiteral("2ª Contagem"), {135, 1, 27, 4}).bold();
    cab.label(QStringLiteral("3ª Contagem"), {163, 1, 27, 4}).bold();

    DataBand &linhas = detail(&m_linhas, 5);
    ReportGroup &classe = linhas.addGroup(QStringLiteral("CLASSIFICACAO"), 6);
    classe.header().label(QStringLiteral("Classificação :"), {0, 1, 28, 4.5}).bold();
    classe.header().field(QStringLiteral("CLASSIFICACAO"), {29, 1, 160, 4.5}).bold();
    // The rows start white again under each class.
    classe.header().beforePrint = [this](ReportBand &, bool &) { m_mobilia.ReiniciaZebrado(); };
    ReportGroup &grupo = linhas.addGroup(QStringLiteral("GRUPO"), 6);
    grupo.header().label(QStringLiteral("Grupo :"), {4, 1, 16, 4.5}).bold();
    grupo.header().field(QStringLiteral("GRUPO"), {21, 1, 160, 4.5}).bold();
    m_subGrupo = &linhas.addGroup(QStringLiteral("NOMESUBGRUPO"), 6);
    m_subGrupo->header().label(QStringLiteral("Sub-Grupo :"), {8, 1, 22, 4.5}).bold();
    m_subGrupo->header().field(QStringLiteral("NOMESUBGRUPO"), {31, 1, 150, 4.5}).bold();

    ReportBand &linha = linhas.band();
    linha.field(QStringLiteral("CODPRODUTO"), {0, 0.5, 14, 4});
    linha.field(QStringLiteral("CODPUBLICO"), {15, 0.5, 20, 4});
    linha.field(QStringLiteral("DESCPRODUTO"), {36, 0.5, 70, 4}).wrap();
    linha.label(Caixa, {107, 0.5, 27, 4});
    linha.label(Caixa, {135, 0.5, 27, 4});
    linha.label(Caixa, {163, 0.5, 27, 4});
    linha.background = MobiliaRelatorio::CorZebra();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);

    m_mobilia.Rodape(QStringLiteral("ListaProdutosContagem"), MobiliaRelatorio::CorRodape::CorRelatorio);
    afterPrint = [this](Report &) { Query1.close(); };
}

void TListaProdutosContagem::Prepara(const EscolhaContagem &e)
{
    Query1.close();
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

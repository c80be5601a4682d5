#include "stockreports/TListaClasseProd.h"

TListaClasseProd::TListaClasseProd(Transaction &trZelva, TDados *dados)
    : ListagemPorClasse(
          trZelva, dados, QStringLiteral("Listagem de Produtos - Classe"),
          {QStringLiteral("SELECT Produtos.NUMERO, Produtos.A_NOME, Produtos.FABRICANTE, Produtos.TIPO, Produtos.GRUPO, "
                          "Produtos.SUBGRUPO, Classes.NOME AS NOMECLASSE, Grupo1.A_NOME AS NOMEGRUPO, Grupo2.A_NOME as "
                          "NOMESUBGRUPO, Medidas.NOME"),
           QStringLiteral("FROM PRODUTOS Produtos"),
           QStringLiteral("LEFT JOIN CLASSES Classes ON  (Produtos.TIPO = Classes.CLASSE)"),
           QStringLiteral("LEFT JOIN GRUPO1 Grupo1  ON  (Produtos.GRUPO = Grupo1.A_GRUPO)"),
           // products keep the sub-group's code (CODIGOANT), not its key
           QStringLiteral("LEFT JOIN GRUPO2 Grupo2  ON  ( (Produtos.GRUPO = Grupo2.a_vinculo ) AND ( Produtos.SUBGRUPO = "
                          "Grupo2.CODIGOANT ) )"),
           QStringLiteral("LEFT JOIN MEDIDAS Medidas ON (Medidas.UNIDADE=Produtos.COD_EMBALAGEM)"), QString(), QString(),
           QStringLiteral("ORDER BY Classes.CLASSE, Grupo1.A_NOME, Grupo2.A_NOME, Produtos.A_NOME"),
           QStringLiteral("ASC")},
          QStringLiteral("NOME"))
{
    ReportBand &colunas = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(colunas);
    colunas.label(QStringLiteral("Produto/Descrição"), {12, 1, 140, 4}).bold();
    colunas.label(QStringLiteral("Unid. de Medida"), {155, 1, 35, 4}).bold();
    ReportBand &linha = detail().band();
    linha.expression(
        [this](const PrintContext &) -> QVariant {
            return m_linhas.value(QStringLiteral("NUMERO")).toString() + QStringLiteral(" - ")
                + m_linhas.value(QStringLiteral("A_NOME")).toString();
        },
        {12, 0.25, 140, 4});
    linha.field(QStringLiteral("EXTRA"), {155, 0.25, 35, 4});
}

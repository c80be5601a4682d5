/*
 * Supplies the SQL and the two columns of a product listing, and leaves reading and grouping the
 * rows to ListagemPorClasse. One column joins the product number to its name, the other shows the
 * unit of measure.
 */
#include "stockreports/TListaClasseProd.h"

#include "reportkit/RelatorioTabular.h"

// Counting from 0, the two empty strings are entries 6 and 7 of the SQL list. LinhaBase = 6 points
// at the first of them, so a join added above has to move that constant too. The class name is
// aliased, which leaves NOME free for the unit's name.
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
    Tabela({{.titulo = QStringLiteral("Produto/Descrição"),
             .funcao = [this](const PrintContext &) -> QVariant {
                 // Read from the current row when the cell is printed, for example "120 - Gaze".
                 return m_linhas.value(QStringLiteral("NUMERO")).toString() + QStringLiteral(" - ")
                     + m_linhas.value(QStringLiteral("A_NOME")).toString();
             },
             .x = 12,
             .largura = 140},
            {.titulo = QStringLiteral("Unid. de Medida"), .campo = QStringLiteral("EXTRA"), .x = 155, .largura = 35}});
}

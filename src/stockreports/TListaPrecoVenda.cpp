/*
 * Supplies the query, the price formatter and the columns, and leaves reading and grouping to
 * ListagemPorClasse. PRECOVENDA passes through the formatter given to the base and is printed from
 * the column EXTRA.
 */
#include "stockreports/TListaPrecoVenda.h"

#include "data/FieldType.h"
#include "reportkit/RelatorioTabular.h"
#include "stockreports/FormatoCatalogo.h"

TListaPrecoVenda::TListaPrecoVenda(Transaction &trZelva, TDados *dados)
    : ListagemPorClasse(
          trZelva, dados, QStringLiteral("Listagem de Produtos - Classe"),
          {QStringLiteral("SELECT Produtos.NUMERO, Produtos.precovenda, Produtos.A_NOME, Produtos.TIPO, Produtos.GRUPO, "
                          "Produtos.SUBGRUPO, Classes.NOME AS NOMECLASSE, Grupo1.A_NOME AS NOMEGRUPO, Grupo2.A_NOME as "
                          "NOMESUBGRUPO"),
           QStringLiteral("FROM PRODUTOS Produtos"),
           QStringLiteral("LEFT JOIN CLASSES Classes ON  (Produtos.TIPO = Classes.CLASSE)"),
           QStringLiteral("LEFT JOIN GRUPO1 Grupo1  ON  (Produtos.GRUPO = Grupo1.A_GRUPO)"),
           QStringLiteral("LEFT JOIN GRUPO2 Grupo2  ON  ( (Produtos.GRUPO = Grupo2.a_vinculo ) AND ( Produtos.SUBGRUPO = "
                          "Grupo2.CODIGOANT ) )"),
           QString(), QString(),
           QStringLiteral("ORDER BY Classes.CLASSE, Grupo1.A_NOME, Grupo2.A_NOME, Produtos.A_NOME"),
           QStringLiteral("ASC")},
          QStringLiteral("PRECOVENDA"),
          [](const QVariant &v) -> QVariant { return v.isValid() ? FormatoCatalogo::Valor(Convert::toDecimal(v)) : QString(); })
{
    Tabela({{.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("NUMERO"), .x = 12, .largura = 16,
             .alinhamento = Qt::AlignRight, .alinhamentoTitulo = Qt::AlignLeft},
            {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 30, .largura = 125},
            {.titulo = QStringLiteral("Preço de Venda"), .campo = QStringLiteral("EXTRA"), .x = 160, .largura = 30,
             .alinhamento = Qt::AlignRight, .tipo = CellKind::Money}});
}
